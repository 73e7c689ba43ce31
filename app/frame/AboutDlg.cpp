/*
 * Builds the About box from the application title, the version line and a Readme button that opens
 * the given read-me file.
 */
#include "app/frame/AboutDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/AppIdentity.h"
#include "platform/UiRegistry.h"
#include "stage/controls/ExpStatic.h"

// Shared by the dialog and callers that need the same text, so both show one version line.
QString AboutVersionText() {
  return QString::fromStdString(" Version" + GetAppVersion(2) + GetAppSubTitle());
}

CAboutDlg::CAboutDlg(const std::filesystem::path& readme, QWidget* parent) : StageDialog(parent) {
  setObjectName(QStringLiteral("CAboutDlg"));
  setWindowTitle(QStringLiteral("バージョン情報"));

  auto* title = new QLabel(QString::fromStdString(GetAppTitle()), this);
  auto* version = new CExpStatic(AboutVersionText(), this);
  SetId(version, kIdVersion);
  auto* readmeButton = MakeButton("Readme表示", kIdReadme);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(version);
  // The button row gets the Readme button and no Cancel button.
  layout->addLayout(MakeOkCancelRow({readmeButton}, {.cancel = nullptr}).layout);

  // The read-me path is captured by value, so the button keeps its own copy however long the
  // dialog lives.
  connect(readmeButton, &QPushButton::clicked, this, [readme] { OpenInViewerOrSay(readme); });
}
