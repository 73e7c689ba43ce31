/*
 * Builds the case pane: three action buttons, one tab-like button per case slot, and a display
 * group of two radio buttons and a check box. It turns their clicks into frame messages sent
 * through Ui().SendToFrame, always with lParam 0. The frame reports back through the other
 * methods. FillCaseButtons and MarkUsedCases read each slot of a CCaseArray for the caption and
 * the in-use lamp, SelectCase moves the chosen mark, and SetStabTypeFlags enables the display
 * choices for the current stage number. Besides its widgets, the pane keeps selected_ and
 * quakeChoice_, and the marks and radio states are drawn from these two values.
 */
#include "app/panes/PaneCase.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/panes/PanePictures.h"
#include "core/base/AppIdentity.h"
#include "core/base/CoreConfig.h"
#include "core/case/CaseArray.h"
#include "platform/UiRegistry.h"
#include "stage/controls/ExpButton.h"
#include "stage/controls/ExpStatic.h"
#include "stage/controls/StageDialog.h"

namespace {

constexpr Color kGroupLabelColour{0xE2C8AF};
// Slot n's button gets id 1014 + n, so slot 0 is 1014 and slot 2 is 1016.
constexpr int kFirstCaseButtonId = 1014;
constexpr int kCaseButtonHeight = 26;

// Only the case select, quake and blocks-only messages use wParam; the others leave it 0.
void SendToFrame(FrameMsg message, std::uintptr_t wParam = 0) {
  Ui().SendToFrame(message, wParam, 0);
}

// Slanted tab buttons whose lamp shows a slot in use.
void StyleCaseButton(CExpButton& button) {
  button.m_nStyle = 5;
  button.m_bToggle = true;
  button.m_nAlignH = Qt::AlignLeft;
  button.m_clrFace = Color{0xF8F9EB};
  button.m_clrFaceSub = Color{0x808080};
  button.m_clrCheck = Color{0xEDFDA5};
  button.m_clrCheckSub = Color{0x32B4FF};
  button.m_clrHighlight = Color{0xFFFFFF};
  button.m_clrLight = Color{0xFFFFFF};
  button.m_clrShadow = Color{0x7A7A7A};
  button.m_clrDarkShadow = Color{0x808080};
  button.setMinimumHeight(kCaseButtonHeight);
  // The pane's width decides the button's, not the case name: a long name ends in "…".
  button.setSizePolicy(QSizePolicy::Ignored, button.sizePolicy().verticalPolicy());
}

// The picture argument goes to SetPaneButtonPictures and the button has no caption, so the tooltip
// is its only readable text.
CExpButton* ActionButton(int id, const char* picture, const char* tooltip, QWidget* parent) {
  auto* button = new CExpButton(QString(), parent);
  SetId(button, id);
  button->m_nStyle = 7;
  button->m_bToggle = false;
  SetPaneButtonPictures(*button, QString::fromUtf8(picture));
  button->setToolTip(QString::fromUtf8(tooltip));
  return button;
}

CExpStatic* GroupLabel(int id, const char* text) {
  auto* label = new CExpStatic(QString::fromUtf8(text));
  // An id of 0 leaves the label without one, as with the display group's caption.
  if (id != 0) SetId(label, id);
  label->m_clrBrush = kGroupLabelColour;
  return label;
}

// A group frame that keeps its left edge and takes the pane's width.
QFrame* Group(int id, QVBoxLayout*& contents) {
  // contents is an out-parameter: the caller fills the returned frame through this layout.
  auto* frame = new QFrame;
  SetId(frame, id);
  frame->setFrameShape(QFrame::StyledPanel);
  contents = new QVBoxLayout(frame);
  contents->setContentsMargins(2, 2, 2, 2);
  contents->setSpacing(0);
  return frame;
}

}  // namespace

CPaneCaseDlg::CPaneCaseDlg(QWidget* parent)
    : QWidget(parent),
      normal_(new QRadioButton(QStringLiteral("常時"))),
      quake_(new QRadioButton(QStringLiteral("地震時"))),
      blocksOnly_(new QCheckBox(QStringLiteral("多平面ブロック分割のみ表示"))) {
  SetId(this, 311);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* actions = new QHBoxLayout;
  CExpButton* info = ActionButton(1006, "ケース\n情報", "ケースの情報", this);
  CExpButton* copy = ActionButton(1007, "ケース\nコピー", "ケースのコピー", this);
  CExpButton* clear = ActionButton(1008, "ケース\nクリア", "ケースのクリア", this);
  for (CExpButton* button : {info, copy, clear}) actions->addWidget(button);
  actions->addStretch();
  layout->addLayout(actions);
  // Info and copy go straight to the frame; clear asks the user first in OnClearCase.
  connect(info, &QAbstractButton::clicked, this, [] { SendToFrame(FrameMsg::WM_APP_CASE_INFO); });
  connect(copy, &QAbstractButton::clicked, this, [] { SendToFrame(FrameMsg::WM_APP_CASE_COPY); });
  connect(clear, &QAbstractButton::clicked, this, &CPaneCaseDlg::OnClearCase);

  QVBoxLayout* list = nullptr;
  layout->addWidget(Group(1009, list));
  list->addWidget(GroupLabel(1010, "一覧"));
  // caseButtons_ is indexed by slot, so SelectCase, FillCaseButtons and MarkUsedCases can reach
  // any button, and each click passes its own slot.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    auto* button = new CExpButton(QString(), this);
    SetId(button, kFirstCaseButtonId + slot);
    StyleCaseButton(*button);
    connect(button, &QAbstractButton::clicked, this, [this, slot] { OnCaseClicked(slot); });
    list->addWidget(button);
    caseButtons_[slot] = button;
  }
  // Slot 0 is drawn as chosen from the start; this sets only the mark, not selected_, and sends
  // nothing.
  caseButtons_[0]->m_bCheck = true;

  QVBoxLayout* display = nullptr;
  layout->addWidget(Group(1011, display));
  display->setSpacing(2);
  display->addWidget(GroupLabel(0, "多平面すべり面の表示"));
  SetId(normal_, 1054);
  SetId(quake_, 1055);
  SetId(blocksOnly_, 1057);
  auto* radios = new QHBoxLayout;
  radios->addWidget(normal_);
  radios->addWidget(quake_);
  radios->addStretch();
  display->addLayout(radios);
  display->addWidget(blocksOnly_);
  layout->addStretch();

  // Choice 0 is 常時 and 1 is 地震時; the same value goes to the frame as wParam.
  connect(normal_, &QAbstractButton::clicked, this, [this] { OnQuakeChosen(0); });
  connect(quake_, &QAbstractButton::clicked, this, [this] { OnQuakeChosen(1); });
  // The frame gets 1 for checked and 0 for unchecked in wParam.
  connect(blocksOnly_, &QAbstractButton::clicked, this,
          [](bool checked) { SendToFrame(FrameMsg::WM_APP_SHOW_BLOCKS_ONLY, checked ? 1 : 0); });
  // With both flags false, no message is sent and both radios start disabled; blocksOnly_ follows
  // the stage number.
  SetStabTypeFlags(false, false);
}

void CPaneCaseDlg::SelectCase(int n) {
  // Choosing the current slot again returns before WM_APP_INFO_REFRESH, although OnCaseClicked
  // still sends WM_APP_CASE_SELECT.
  if (n == selected_) return;
  selected_ = n;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    caseButtons_[slot]->m_bCheck = slot == n;
    caseButtons_[slot]->update();
  }
  SendToFrame(FrameMsg::WM_APP_INFO_REFRESH);
}

void CPaneCaseDlg::FillCaseButtons(const CCaseArray& cases) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Slot 0 named "A" reads "1: A". The tooltip repeats the text because the pane's width may cut
    // the caption short.
    const std::string& name = cases.GetCase(slot)->GetPrmJobsite().names[1];
    const QString text = QStringLiteral("%1: ").arg(slot + 1) + QString::fromStdString(name);
    caseButtons_[slot]->setText(text);
    caseButtons_[slot]->setToolTip(text);
  }
}

void CPaneCaseDlg::MarkUsedCases(const CCaseArray& cases) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const bool used = cases.GetCase(slot)->GetInUse() == 1;
    // Only a changed lamp is repainted; an in-use value other than 1 counts as unused.
    if (caseButtons_[slot]->m_bLamp == used) continue;
    caseButtons_[slot]->m_bLamp = used;
    caseButtons_[slot]->update();
  }
}

void CPaneCaseDlg::SetStabTypeFlags(bool hasNormal, bool hasQuake) {
  // The radios are live only at stage number 1, and only for a kind the case has; the check box is
  // live at every stage but 0.
  const int stage = CCoreConfig::GetStageNo();
  normal_->setEnabled(stage == 1 && hasNormal);
  quake_->setEnabled(stage == 1 && hasQuake);
  // When only one kind exists, that kind is forced and announced: normal only gives choice 0 and
  // quake only gives 1, each sent as WM_APP_SHOW_QUAKE. With both kinds or neither, the user's
  // choice stays and nothing is sent.
  if (hasNormal != hasQuake) {
    quakeChoice_ = hasQuake ? 1 : 0;
    SendToFrame(FrameMsg::WM_APP_SHOW_QUAKE, quakeChoice_);
  }
  blocksOnly_->setEnabled(stage != 0);
  ShowQuakeChoice();
}

void CPaneCaseDlg::ResetQuakeChoice() {
  // Unlike OnQuakeChosen, this tells the frame nothing; it only redraws the radios.
  quakeChoice_ = 0;
  ShowQuakeChoice();
}

void CPaneCaseDlg::OnCaseClicked(int slot) {
  SelectCase(slot);
  SendToFrame(FrameMsg::WM_APP_CASE_SELECT, slot);
}

void CPaneCaseDlg::OnClearCase() {
  // A selected_ outside the slot range means no slot is chosen, so there is no caption to show in
  // the question.
  if (selected_ < 0 || selected_ >= kSlotCount) return;  // no slot selected
  const std::string text = "現在選択されているケースをクリアしますか？\n[ " +
                           caseButtons_[selected_]->text().toStdString() + " ]";
  // Only OK sends the clear; the question shows the button's full caption, with both number and
  // name.
  if (Ui().MessageBox(text, GetAppTitle(), MsgButtons::OkCancel, MsgIcon::Question) ==
      MsgResult::Ok) {
    SendToFrame(FrameMsg::WM_APP_CASE_CLEAR);
  }
}

void CPaneCaseDlg::OnQuakeChosen(int choice) {
  quakeChoice_ = choice;
  ShowQuakeChoice();
  SendToFrame(FrameMsg::WM_APP_SHOW_QUAKE, choice);
}

void CPaneCaseDlg::ShowQuakeChoice() {
  normal_->setChecked(quakeChoice_ == 0);
  quake_->setChecked(quakeChoice_ == 1);
}
