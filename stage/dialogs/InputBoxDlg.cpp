/*
 * A prompt label sits over a text field limited to 100 bytes, with OK and Cancel beneath.
 */
#include "stage/dialogs/InputBoxDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "stage/controls/ExpEdit.h"

namespace {
constexpr int kMaxTextBytes = 100;
}  // namespace

CInputBoxDlg::CInputBoxDlg(QWidget* parent)
    : StageDialog(parent), prompt_(new QLabel(this)), edit_(new CExpEdit(this)) {
  setObjectName(QStringLiteral("CInputBoxDlg"));
  SetId(prompt_, 3001);
  SetId(edit_, 3000);
  edit_->m_nType = CExpEdit::kText;
  edit_->m_nMaxBytes = kMaxTextBytes;
  // The field is at least 40 average characters wide.
  edit_->setMinimumWidth(edit_->fontMetrics().averageCharWidth() * 40);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(edit_);
  layout->addLayout(MakeOkCancelRow().layout);
  setFixedSize(sizeHint());
}

void CInputBoxDlg::SetText(const std::string& caption, const std::string& prompt,
                           const std::string& initial) {
  setWindowTitle(QString::fromStdString(caption));
  prompt_->setText(QString::fromStdString(prompt));
  edit_->setText(QString::fromStdString(initial));
  // The size is fixed again because new texts change the size hint.
  setFixedSize(sizeHint());
}

bool CInputBoxDlg::EnterPressesOk(const QWidget& focused) const {
  return &focused == edit_ || StageDialog::EnterPressesOk(focused);
}

void CInputBoxDlg::OnOK() {
  // The trimmed text is saved before the base OnOK ends the dialog.
  result_ = edit_->text().trimmed().toStdString();
  StageDialog::OnOK();
}
