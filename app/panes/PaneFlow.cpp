/*
 * Builds the flow pane: four stacked tabs, one per analysis step, and under the current tab a band
 * holding that step's page of command buttons beside a shared vertical scroll bar. A page button
 * sends its FrameMsg to the frame on a click. It is enabled only while the CommandAvailable
 * callback given to SetCommandAvailable answers true for that message, and UpdateCommands asks
 * again. Choosing a tab runs Layout, which places the tabs and sizes the band, then ShowPage,
 * which hides the other pages, fits the scroll bar and moves the page up by its saved position.
 * Each page keeps its own position in positions_, so returning to a step shows it where the user
 * left it.
 */
#include "app/panes/PaneFlow.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/UiRegistry.h"
#include "stage/controls/ExpButton.h"
#include "stage/controls/QtColor.h"
#include "stage/controls/StageDialog.h"

namespace {

constexpr Color kPageColour{0xEAFFEA};
constexpr int kPageButtonHeight = 44;
// What the flat style keeps free around a caption: 4 pixels above it and 5 below.
constexpr int kCaptionInsets = 9;
constexpr int kPageMargin = 10;
// An arrow click moves one pixel; kPageStep is the pixel count for a trough click, applied in
// OnScrollAction.
constexpr int kLineStep = 1;
constexpr int kPageStep = 5;

constexpr std::array<const char*, CPaneFlowDlg::kStageCount> kTabTexts = {
    "1: 基本条件", "2: 多平面安定解析", "3: すべり変形計算", "4: せん断変形計算"};
// Indexed by tab: choosing tab i sends kStageMessages[i].
constexpr std::array<FrameMsg, CPaneFlowDlg::kStageCount> kStageMessages = {
    FrameMsg::WM_APP_STAGE1, FrameMsg::WM_APP_STAGE2, FrameMsg::WM_APP_STAGE3,
    FrameMsg::WM_APP_STAGE4};

using Command = CFlowStageDlg::Command;

constexpr Command kStage1[] = {
    {1012, "現場の設定", FrameMsg::WM_CMD_COMMON_JOBSITE},
    {1013, "地形座標の入力", FrameMsg::WM_CMD_COMMON_SHAPE_SHOW},
    {1014, "地層認識", FrameMsg::WM_CMD_COMMON_POLYGON},
    {1015, "土質定数", FrameMsg::WM_CMD_COMMON_SOIL},
};
constexpr Command kStage2[] = {
    {1024, "計算条件", FrameMsg::WM_CMD_STAB_PATTERN_SHOW},
    {1026, "ブロック分割", FrameMsg::WM_CMD_STAB_BLOCK_SHOW},
    {1030, "c 逆算", FrameMsg::WM_CMD_STAB_GYAKU},
    {1033, "安定計算", FrameMsg::WM_CMD_STAB_STABILITY},
};
constexpr Command kStage3[] = {
    {1027, "対策工諸元", FrameMsg::WM_CMD_SLIDE_ELEMENT},
    {1026, "対策工配置", FrameMsg::WM_CMD_SLIDE_ARRANGE_SHOW},
    {1028, "計算条件", FrameMsg::WM_CMD_SLIDE_PATTERN},
    {1031, "計算・出力", FrameMsg::WM_CMD_SLIDE_STABILITY},
};
constexpr Command kStage4[] = {
    {1013, "対策工諸元", FrameMsg::WM_CMD_SHEAR_ELEMENT},
    {1011, "対策工配置", FrameMsg::WM_CMD_SHEAR_ARRANGE_SHOW},
    {1012, "土のせん断剛性率の\nひずみ依存性の設定", FrameMsg::WM_CMD_SHEAR_FIT},
    {1055, "せん断変形・出力", FrameMsg::WM_CMD_SHEAR_STABILITY},
    {1014, "局所破壊・出力", FrameMsg::WM_CMD_SHEAR_FOCUS},
};

// Page commands carry no parameters, so wParam and lParam are both 0.
void SendToFrame(FrameMsg message) { Ui().SendToFrame(message, 0, 0); }

// Flat framed buttons in the pages' blue on pink.
void StylePageButton(CExpButton& button) {
  button.m_nStyle = 3;
  button.m_bToggle = true;
  button.m_bMultiLine = true;
  button.m_clrText = Color{0xA00000};
  button.m_clrFace = Color{0xFFBCA3};
  button.m_clrFaceSub = Color{0xA00000};
  button.m_clrCheck = Color{0xEFE2FF};
  button.m_clrCheckSub = Color{0xEFE2B7};
  button.m_clrHighlight = Color{0xD0D0D0};
  button.m_clrLight = Color{0xFFFFFF};
  button.m_clrShadow = Color{0xB4A791};
  button.m_clrDarkShadow = Color{0x808080};
}

// A page button's height: 44 pixels, or more where its caption needs it. The flat style starts a
// caption of several lines half a line down; with half a line free below it too, it stands
// centred, as a caption of one line does at 44 pixels.
int PageButtonHeight(const CExpButton& button) {
  // The line count is the number of breaks plus one. With a line spacing of 15, one line gives
  // 2*15+9 = 39 and so the 44 minimum, while two lines give 3*15+9 = 54.
  const int lines = static_cast<int>(button.text().count(QLatin1Char('\n'))) + 1;
  return std::max(kPageButtonHeight,
                  (lines + 1) * button.fontMetrics().lineSpacing() + kCaptionInsets);
}

// Gradient tabs; the current one drawn pressed.
void StyleTab(CExpButton& tab) {
  tab.m_nStyle = 2;
  tab.m_bToggle = true;
  tab.m_nAlignH = Qt::AlignLeft;
  tab.m_clrFace = Color{0xFFFFFF};
  tab.m_clrFaceSub = Color{0xBEBEBE};
  tab.m_clrCheck = Color{0xFFFFFF};
  tab.m_clrCheckSub = Color{0xFFA060};
  tab.m_clrLight = Color{0xFAFAFA};
  tab.m_clrShadow = Color{0x9D9D96};
}

// The arrow between two steps of a page: the order in which the commands are meant to run.
QLabel* FlowArrow() {
  auto* arrow = new QLabel(QStringLiteral("▼"));
  arrow->setAlignment(Qt::AlignCenter);
  QPalette palette = arrow->palette();
  palette.setColor(QPalette::WindowText, ToQColor(Color{0x808080}));
  arrow->setPalette(palette);
  return arrow;
}

void SetChecked(CExpButton& button, bool checked) {
  // The button is repainted only when its mark changes.
  if (button.m_bCheck == checked) return;
  button.m_bCheck = checked;
  button.update();
}

}  // namespace

// ---- CFlowStageDlg ----

CFlowStageDlg::CFlowStageDlg(int id, std::span<const Command> commands, QWidget* parent)
    : QWidget(parent) {
  SetId(this, id);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(kPageColour));
  setPalette(palette);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
  for (const Command& command : commands) {
    // An arrow goes before every button but the first, so n commands give n-1 arrows.
    if (!buttons_.empty()) layout->addWidget(FlowArrow());
    auto* button = new CExpButton(QString::fromUtf8(command.text), this);
    SetId(button, command.id);
    StylePageButton(*button);
    button->setMinimumHeight(PageButtonHeight(*button));
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(false);  // until the frame says it serves the command
    // The page watches its own buttons' Enter and Leave events to light the lamp of the hovered
    // one (see eventFilter).
    button->installEventFilter(this);
    // The command is captured by value, so the lambda keeps its own copy of the row.
    connect(button, &QAbstractButton::clicked, this,
            [this, command, button] { OnCommand(command, button); });
    layout->addWidget(button);
    buttons_.push_back(button);
    // messages_ runs parallel to buttons_: entry i is the message of button i.
    messages_.push_back(command.message);
  }
  layout->addStretch();
}

void CFlowStageDlg::UpdateCommands(const CommandAvailable& available) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // An empty callback disables every button.
    buttons_[i]->setEnabled(available && available(messages_[i]));
  }
}

void CFlowStageDlg::OnCommand(const Command& command, CExpButton* button) {
  // The block division stays marked on its page while the user works in it.
  if (command.message == FrameMsg::WM_CMD_STAB_BLOCK_SHOW) {
    // The clicked button is checked and every other button on the page is cleared; other commands
    // leave the marks as they are.
    for (CExpButton* other : buttons_) SetChecked(*other, other == button);
  }
  SendToFrame(command.message);
}

bool CFlowStageDlg::eventFilter(QObject* watched, QEvent* event) {
  // Enter lights the watched button and Leave clears every lamp. The event is passed on, so the
  // button still receives it.
  if (event->type() == QEvent::Enter) SetHover(qobject_cast<CExpButton*>(watched));
  if (event->type() == QEvent::Leave) SetHover(nullptr);
  return QWidget::eventFilter(watched, event);
}

void CFlowStageDlg::SetHover(const CExpButton* hovered) {
  for (CExpButton* button : buttons_) {
    const bool lit = button == hovered;
    if (button->m_bLamp == lit) continue;
    button->m_bLamp = lit;
    button->update();
  }
}

// Each page gets its own id and row table; page i belongs to tab i.
CFlowStage1Dlg::CFlowStage1Dlg(QWidget* parent) : CFlowStageDlg(313, kStage1, parent) {}
CFlowStage2Dlg::CFlowStage2Dlg(QWidget* parent) : CFlowStageDlg(314, kStage2, parent) {}
CFlowStage3Dlg::CFlowStage3Dlg(QWidget* parent) : CFlowStageDlg(315, kStage3, parent) {}
CFlowStage4Dlg::CFlowStage4Dlg(QWidget* parent) : CFlowStageDlg(316, kStage4, parent) {}

// ---- CPaneFlowDlg ----

CPaneFlowDlg::CPaneFlowDlg(QWidget* parent)
    : QWidget(parent), host_(new QWidget(this)), scroll_(new QScrollBar(Qt::Vertical, this)) {
  SetId(this, 310);
  for (int i = 0; i < kStageCount; ++i) {
    tabs_[i] = new CExpButton(QString::fromUtf8(kTabTexts[i]), this);
    // The tabs take ids 1000 to 1003.
    SetId(tabs_[i], 1000 + i);
    StyleTab(*tabs_[i]);
    connect(tabs_[i], &QAbstractButton::clicked, this, [this, i] { SelectStage(i); });
  }
  SetId(host_, 1004);
  SetId(scroll_, 1005);
  // All four pages live in host_ and are built once; only the current one is shown.
  pages_ = {new CFlowStage1Dlg(host_), new CFlowStage2Dlg(host_), new CFlowStage3Dlg(host_),
            new CFlowStage4Dlg(host_)};
  for (int i = 0; i < kStageCount; ++i) {
    // Each page's height is measured here once, from its size hint; ShowPage and MovePage use this
    // stored value from then on.
    heights_[i] = pages_[i]->sizeHint().height();
    pages_[i]->hide();
  }
  scroll_->setSingleStep(kLineStep);
  connect(scroll_, &QAbstractSlider::actionTriggered, this, &CPaneFlowDlg::OnScrollAction);
  connect(scroll_, &QAbstractSlider::valueChanged, this, &CPaneFlowDlg::OnScrolled);
  // A starting size, so the first Layout has a height to share out before anything else resizes
  // the pane.
  resize(200, 600);
  Layout();
  ShowPage();
}

void CPaneFlowDlg::SelectStage(int n) {
  // Choosing the current tab again sends nothing.
  if (n == current_) return;
  current_ = n;
  Layout();
  ShowPage();
  // The frame hears of the new step only after the pane has switched.
  SendToFrame(kStageMessages[n]);
}

void CPaneFlowDlg::ResetToFirstStage() {
  // Unlike SelectStage, this runs even when the first step is current, and it sends no stage
  // message.
  current_ = 0;
  Layout();
  ShowPage();
}

void CPaneFlowDlg::SetCommandAvailable(CommandAvailable available) {
  available_ = std::move(available);
  UpdateCommands();
}

void CPaneFlowDlg::UpdateCommands() {
  // Every page is updated, not only the shown one, so a tab switch shows buttons that are already
  // current.
  for (CFlowStageDlg* page : pages_) page->UpdateCommands(available_);
}

void CPaneFlowDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
  ShowPage();  // the band's height sets how far the page scrolls
}

QSize CPaneFlowDlg::minimumSizeHint() const {
  int width = 0;
  for (const CFlowStageDlg* page : pages_) {
    width = std::max(width, page->minimumSizeHint().width());
  }
  // The width fits the widest page beside the scroll bar, or the widest tab; the height fits the
  // four tabs alone, so the band may shrink to nothing.
  width += scroll_->sizeHint().width();
  for (const CExpButton* tab : tabs_) width = std::max(width, tab->sizeHint().width());
  return {width, kStageCount * TabHeight()};
}

// A tab is the font height plus 14 pixels tall.
int CPaneFlowDlg::TabHeight() const { return fontMetrics().height() + 14; }

void CPaneFlowDlg::Layout() {
  const int h = TabHeight();
  const int w = width();
  const int bottom = height();
  for (int i = 0; i < kStageCount; ++i) {
    // Tabs up to the current one stack from the top and the rest from the bottom. With h = 30, a
    // pane height of 600 and current_ = 1, the tabs sit at 0, 30, 540 and 570.
    const int y = i <= current_ ? i * h : bottom - (kStageCount - i) * h;
    tabs_[i]->setGeometry(0, y, w, h);
  }
  const int top = (current_ + 1) * h;
  // Continuing that example: top = 60 and band = 600 - 2*30 - 60 = 480. A pane shorter than its
  // tabs gives a band of 0 rather than a negative height.
  const int band = std::max(0, bottom - (kStageCount - 1 - current_) * h - top);
  const int barWidth = scroll_->sizeHint().width();
  scroll_->setGeometry(w - barWidth, top, barWidth, band);
  host_->setGeometry(0, top, std::max(0, w - barWidth), band);
}

void CPaneFlowDlg::ShowPage() {
  for (int i = 0; i < kStageCount; ++i) {
    if (i == current_) continue;
    pages_[i]->hide();
    SetChecked(*tabs_[i], false);
  }
  // A page 700 tall in a band of 480 gives a range of 0 to 220; a page shorter than the band gives
  // 0, so there is nothing to scroll.
  const int pageHeight = heights_[current_];
  const int pageSize = std::min(pageHeight, host_->height());
  const int maximum = pageHeight - pageSize;
  // The saved position is clamped because the band may have shrunk since it was stored.
  positions_[current_] = std::clamp(positions_[current_], 0, maximum);
  {
    // The bar is shared by all four pages and may still hold another page's value. Without the
    // blocker, setRange could clamp that value and OnScrolled would store it as this page's
    // position before setValue reads it.
    const QSignalBlocker quiet(scroll_);
    scroll_->setRange(0, maximum);
    // A page step equal to the visible height sizes the slider's handle; a trough click still
    // moves only kPageStep (see OnScrollAction).
    scroll_->setPageStep(pageSize);
    scroll_->setValue(positions_[current_]);
  }
  // MovePage is called directly because the blocked signals never reached OnScrolled.
  MovePage();
  pages_[current_]->show();
  SetChecked(*tabs_[current_], true);
}

void CPaneFlowDlg::MovePage() {
  // The page sits above the band's top by its scroll position, so position 220 puts the page's
  // pixel 220 at the band's top edge.
  pages_[current_]->setGeometry(0, -positions_[current_], host_->width(), heights_[current_]);
}

void CPaneFlowDlg::OnScrollAction(int action) {
  // The slider has moved by a whole page already; the pane pages by a few pixels instead.
  if (action == QAbstractSlider::SliderPageStepAdd) {
    // actionTriggered arrives before the value moves, so setting the slider position here replaces
    // the page jump; the slider keeps the result within its range.
    scroll_->setSliderPosition(scroll_->value() + kPageStep);
  } else if (action == QAbstractSlider::SliderPageStepSub) {
    scroll_->setSliderPosition(scroll_->value() - kPageStep);
  }
}

void CPaneFlowDlg::OnScrolled(int position) {
  // Saving the position per page lets each step keep its own scroll position across tab switches.
  positions_[current_] = position;
  MovePage();
}
