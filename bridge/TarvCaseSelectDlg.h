#pragma once
// CTarvCaseSelectDlg: "Tarv ファイルの読込み". Lists the cases of a loaded slope-stability document
// from its second case on (the first is not offered), each with how it is calculated, beside the
// site's name, the survey line and the remarks of its condition list; OK takes the chosen row's
// case, and without a chosen row asks for one and stays open.
//
// A plain selection dialog: OK is its default button (Enter), Escape and the close button act as
// ｷｬﾝｾﾙ.

#include <QDialog>
#include <vector>

#include "bridge/tarv/Case.h"
#include "bridge/tarv/ConditionList.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

class CTarvCaseSelectDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kPrompt = "ケース名を選択してください。";

  CTarvCaseSelectDlg(const tarv::CConditionList& conditions, const std::vector<tarv::CCase>& cases,
                     QWidget* parent = nullptr);

  // The chosen case's index in the document's case list; -1 until OK took a row.
  int ChosenCase() const { return chosen_; }

  // OK: the selected row's case, or the prompt when no row is selected.
  void OnOK();

  QTreeWidget* CaseList() const { return list_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 private:
  int chosen_ = -1;
  QTreeWidget* list_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};
