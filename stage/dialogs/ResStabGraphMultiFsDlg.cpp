/*
 * Shows the safety-factor figure of a copy of the case's stability results, for the normal or the
 * seismic case, and lets the user set its vertical range, zoom it and pan it. The constructor
 * copies and sorts the results into own_, and every edit goes into that copy. The range grid's
 * minimum, maximum and pitch are kept per case in graphFs.axes. StoreRange writes them back before
 * the shown case changes, and ShowRange loads the new case's values after. RenderFigure paints the
 * copy into figure_, which FigureArea draws and which its wheel and drag events change through
 * OnWheel and the drag handlers; only OnOK copies the graph settings back into the case.
 */
#include "stage/dialogs/ResStabGraphMultiFsDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "core/case/Case.h"
#include "core/geometry/ViewInfo.h"
#include "platform/qt/QtCanvas.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"

namespace {

// Columns of the one-row range grid; row 1 holds the values, and the header row holds the titles.
constexpr int kMinCol = 1;
constexpr int kMaxCol = 2;
constexpr int kPitchCol = 3;
constexpr int kRangeDecimals = 2;
// Width of each of the legend's two columns; DrawGraphFs receives it, and the right margin is
// weighed against twice this width.
constexpr int kLegendWidth = 30;
// Room kept after the legend's heading, before the figure's edge.
constexpr int kLegendEnd = 8;
// The plot's margins inside the figure: left, top, right (more where the legend's heading needs
// it), bottom.
constexpr int kPlotLeft = 55;
constexpr int kPlotTop = 32;
constexpr int kPlotRight = 44;
constexpr int kPlotBottom = 42;

// The area the figure is painted in; it hands its wheel and drags to the dialog.
class FigureArea : public QWidget {
 public:
  explicit FigureArea(CResStabGraphMultiFsDlg& dialog) : dialog_(dialog) {
    setMinimumSize(480, 320);
    SetId(this, 5390);
  }

 protected:
  // Re-renders first when the cached image no longer matches the widget's size, so a paint never
  // shows a figure stretched or cut to an old size.
  void paintEvent(QPaintEvent* /*event*/) override {
    if (dialog_.Figure().size() != size()) dialog_.RenderFigure();
    QPainter painter(this);
    painter.drawImage(0, 0, dialog_.Figure());
  }
  void resizeEvent(QResizeEvent* /*event*/) override { dialog_.RenderFigure(); }
  // Only the vertical wheel angle counts. The event is accepted so that no parent widget also
  // handles it.
  void wheelEvent(QWheelEvent* event) override {
    dialog_.OnWheel(event->angleDelta().y());
    event->accept();
  }
  // Only the left or middle button starts a pan. Moves without a started drag do nothing, because
  // OnDragMove checks dragging_.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
      dialog_.OnDragStart(event->position().toPoint());
    }
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    dialog_.OnDragMove(event->position().toPoint());
  }
  // Any button's release ends the drag, even one that did not start it.
  void mouseReleaseEvent(QMouseEvent* /*event*/) override { dialog_.OnDragEnd(); }

 private:
  CResStabGraphMultiFsDlg& dialog_;
};

}  // namespace

CResStabGraphMultiFsDlg::CResStabGraphMultiFsDlg(CCase& target, QWidget* parent)
    : StageDialog(parent),
      case_(target),
      area_(new FigureArea(*this)),
      range_(new CSheetGrid),
      normal_(new QRadioButton(QStringLiteral("常時"))),
      quake_(new QRadioButton(QStringLiteral("地震時"))) {
  // The dialog works on its own copy of the results, so Cancel leaves the case unchanged.
  own_.Copy(target.GetResStab2());
  own_.SortSerial(tagMLTSORT{3, 0});
  setWindowTitle(QStringLiteral("安全率図"));
  SetId(range_, 5437);
  SetId(normal_, 5399);
  SetId(quake_, 5397);
  auto* autoRange = MakeButton("自動設定", 5440);

  range_->SetHeaderBackColor(Color{0xFFFFDB});
  range_->SetMaxCols(3);
  range_->SetMaxRows(1);
  range_->SetDecimalPlaces(SheetBlock(CSheetGrid::kAll, CSheetGrid::kAll), kRangeDecimals);
  range_->SetText(SheetBlock(kMinCol, CSheetGrid::kHeaderRow), QStringLiteral("最小"));
  range_->SetText(SheetBlock(kMaxCol, CSheetGrid::kHeaderRow), QStringLiteral("最大"));
  range_->SetText(SheetBlock(kPitchCol, CSheetGrid::kHeaderRow), QStringLiteral("ピッチ"));
  // The height fits exactly the header, one data row and the frame on both sides, so the one row
  // shows with no empty space below it.
  range_->setFixedHeight(range_->horizontalHeader()->sizeHint().height() +
                         range_->verticalHeader()->defaultSectionSize() + 2 * range_->frameWidth() +
                         2);

  auto* shown = new QGroupBox(QStringLiteral("表示"));
  auto* shownLayout = new QHBoxLayout(shown);
  shownLayout->addWidget(normal_);
  shownLayout->addWidget(quake_);
  auto* rangeBox = new QGroupBox(QStringLiteral("表示範囲"));
  auto* rangeLayout = new QHBoxLayout(rangeBox);
  rangeLayout->addWidget(range_, 1);
  rangeLayout->addWidget(autoRange);
  auto* controls = new QHBoxLayout;
  controls->addWidget(shown);
  controls->addWidget(rangeBox, 1);
  const OkCancelRow buttons = MakeOkCancelRow();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(area_, 1);
  layout->addLayout(controls);
  layout->addLayout(buttons.layout);
  SetTabChain({normal_, quake_, range_, autoRange, buttons.ok, buttons.cancel});

  // A stored case other than 0 or 1 is taken as 0; only an enabled case can be chosen.
  if (own_.graphFs.currentCase != 0 && own_.graphFs.currentCase != 1) own_.graphFs.currentCase = 0;
  // shownCase_ names the case whose range the grid holds; it starts at the stored case.
  shownCase_ = own_.graphFs.currentCase;
  own_.graphFs.ResetIndex(shownCase_);
  const CPrmStab& prm = target.GetPrmStab();
  normal_->setEnabled(prm.IsNormal());
  quake_->setEnabled(prm.IsQuake());
  // When exactly one case is enabled, the shown case is forced to it. For example, a stored 0 with
  // only the seismic case enabled shows case 1; with both or neither enabled, the stored case
  // stays.
  if (prm.IsNormal() != prm.IsQuake()) shownCase_ = prm.IsQuake() ? 1 : 0;
  (shownCase_ == 1 ? quake_ : normal_)->setChecked(true);
  ShowRange(shownCase_);

  connect(normal_, &QRadioButton::clicked, this, &CResStabGraphMultiFsDlg::OnCaseClicked);
  connect(quake_, &QRadioButton::clicked, this, &CResStabGraphMultiFsDlg::OnCaseClicked);
  connect(autoRange, &QPushButton::clicked, this, &CResStabGraphMultiFsDlg::OnAutoRange);
  // After any cell edit, the range is read into the current case's axes, and the pitch cell is
  // rewritten from what was stored, so it shows the value the axes now hold.
  connect(range_, &CSheetGrid::Change, this, [this](int /*col*/, int /*row*/) {
    shownCase_ = ChosenCase();
    StoreRange(shownCase_);
    SpreadSetDbl(*range_, kPitchCol, 1, kRangeDecimals, "",
                 own_.graphFs.axes.at(static_cast<std::size_t>(shownCase_)).pitchY);
    RenderFigure();
  });
  resize(720, 560);
}

// Falls back to shownCase_ only when neither button is checked.
int CResStabGraphMultiFsDlg::ChosenCase() const {
  if (quake_->isChecked()) return 1;
  if (normal_->isChecked()) return 0;
  return shownCase_;
}

// Each cell's value goes into the given case's axes, with that axis's present value passed to
// SpreadGetDbl as the fallback.
void CResStabGraphMultiFsDlg::StoreRange(int resultCase) {
  CDrawResGraphSetMltFs::Axes& axes = own_.graphFs.axes.at(static_cast<std::size_t>(resultCase));
  axes.minY = SpreadGetDbl(*range_, kMinCol, 1, axes.minY);
  axes.maxY = SpreadGetDbl(*range_, kMaxCol, 1, axes.maxY);
  axes.pitchY = SpreadGetDbl(*range_, kPitchCol, 1, axes.pitchY);
}

void CResStabGraphMultiFsDlg::ShowRange(int resultCase) {
  const CDrawResGraphSetMltFs::Axes& axes =
      own_.graphFs.axes.at(static_cast<std::size_t>(resultCase));
  SpreadSetDbl(*range_, kMinCol, 1, kRangeDecimals, "", axes.minY);
  SpreadSetDbl(*range_, kMaxCol, 1, kRangeDecimals, "", axes.maxY);
  SpreadSetDbl(*range_, kPitchCol, 1, kRangeDecimals, "", axes.pitchY);
}

// The order matters: the grid still holds the range of the case shown before the click, so it is
// stored under the old shownCase_ before the new case is read and its range loaded.
void CResStabGraphMultiFsDlg::OnCaseClicked() {
  StoreRange(shownCase_);
  shownCase_ = ChosenCase();
  own_.graphFs.ResetIndex(shownCase_);
  ShowRange(shownCase_);
  RenderFigure();
}

// The copy computes the range for the chosen case and the grid shows it; RenderFigure's StoreRange
// then reads the same values back.
void CResStabGraphMultiFsDlg::OnAutoRange() {
  own_.SetGraphFsMaxMin(ChosenCase());
  ShowRange(ChosenCase());
  RenderFigure();
}

// Each step up multiplies the zoom by 1.25 and each step down by 0.8, which undoes it, clamped to
// kMinZoom and kMaxZoom; for example, 1.0 becomes 1.25 and then 1.5625, and 1.25 steps back to
// 1.0. Only the delta's sign counts, so a small high-resolution wheel step zooms as far as a full
// notch.
void CResStabGraphMultiFsDlg::OnWheel(int delta) {
  if (delta > 0) zoom_ = std::min(zoom_ * 1.25, kMaxZoom);
  if (delta < 0) zoom_ = std::max(zoom_ * 0.8, kMinZoom);
  RenderFigure();
}

// grabMouse keeps the moves and the release coming to the area even when the cursor leaves it.
void CResStabGraphMultiFsDlg::OnDragStart(QPoint at) {
  dragFrom_ = at;
  dragging_ = true;
  area_->grabMouse();
}

// Adds the movement since the last event to pan_, so the figure follows the cursor; a move from
// (100,50) to (110,45) adds (10,-5).
void CResStabGraphMultiFsDlg::OnDragMove(QPoint at) {
  if (!dragging_) return;
  pan_ += at - dragFrom_;
  dragFrom_ = at;
  RenderFigure();
}

void CResStabGraphMultiFsDlg::OnDragEnd() {
  if (!dragging_) return;
  dragging_ = false;
  area_->releaseMouse();
}

// Renders into figure_ at the area's size. It first stores the grid's range into the chosen case
// and makes that case current, so the figure always matches the grid; as a result, every redraw
// also writes the grid into own_.
void CResStabGraphMultiFsDlg::RenderFigure() {
  ++renderCount_;
  figure_ = QImage(area_->size(), QImage::Format_RGB32);
  figure_.fill(Qt::white);
  if (figure_.isNull()) return;
  const DevRect graph{0, 0, figure_.width(), figure_.height()};
  StoreRange(ChosenCase());
  own_.graphFs.currentCase = ChosenCase();
  {
    // The canvas is scoped to this block, so it ends before the repaint is requested.
    const std::unique_ptr<QtCanvas> canvas = QtCanvas::OnImage(figure_);
    CViewInfo view(case_.GetViewInfo());
    view.dc = canvas.get();
    view.zoom = zoom_;
    // Zoom counts as on only when it is above the minimum.
    view.zoomOn = zoom_ > kMinZoom;
    // The legend's heading stands over its two columns at least; where it is wider than they
    // are, the right margin grows to hold it.
    const int heading =
        CResStab2::kLegendIndent + CResStab2::LegendHeadingWidth(&view) + kLegendEnd;
    // For example, a heading of 90 px gives max(44, 90 - 60) = 44, and one of 120 px gives 60.
    const int right = std::max(kPlotRight, heading - 2 * kLegendWidth);
    // The plot grows about its centre with the zoom and moves with the pan.
    const double halfWidth = (graph.Width() - kPlotLeft - right) * zoom_ / 2;
    const double halfHeight = (graph.Height() - kPlotTop - kPlotBottom) * zoom_ / 2;
    const double centreX = (kPlotLeft + graph.Width() - right) / 2.0 + pan_.x();
    const double centreY = (kPlotTop + graph.Height() - kPlotBottom) / 2.0 + pan_.y();
    const DevRect plot{
        static_cast<int>(centreX - halfWidth), static_cast<int>(centreY - halfHeight),
        static_cast<int>(centreX + halfWidth), static_cast<int>(centreY + halfHeight)};
    own_.DrawGraphFs(&view, graph, plot, kLegendWidth);
  }
  area_->update();
}

// Takes the chosen case and the grid's range last, then copies only graphFs back into the case;
// the sort and everything else in own_ stay in the copy.
void CResStabGraphMultiFsDlg::OnOK() {
  shownCase_ = ChosenCase();
  own_.graphFs.currentCase = shownCase_;
  StoreRange(shownCase_);
  case_.GetResStab2().graphFs.Copy(own_.graphFs);
  StageDialog::OnOK();
}
