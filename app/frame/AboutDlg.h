#pragma once
// The About box: the program's version line and a button that opens the user's read-me shipped
// beside the program.

#include <filesystem>

#include "stage/controls/StageDialog.h"

class CAboutDlg : public StageDialog {
  Q_OBJECT

 public:
  static constexpr int kIdVersion = 1053;
  static constexpr int kIdReadme = 1054;

  // Readme表示 opens the readme file in its viewer, or says why it cannot.
  explicit CAboutDlg(const std::filesystem::path& readme, QWidget* parent = nullptr);
};

// " Version" with the version and the subtitle right after it, no blank between.
QString AboutVersionText();
