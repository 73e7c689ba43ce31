/*
 * Builds a CAD drawing of the case's section in the embedded CAD control, one layer per row of the
 * check grid, and saves it as a DXF file on OK. The constructor fills the grid and lists, and sets
 * each flag in layers_ from its default; when linkage is on, it turns off and locks the linkage
 * rows. It then draws once. Any change of a check, the paper or the scale goes through Rebuild,
 * which starts a new drawing, defines paper, scale, layers and pens again, and writes each layer
 * whose flag is 1 through WriteLayer. OnOK reads the grid again, asks for a path and saves.
 */
#include "stage/output/CadOutputDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

#include "bridge/Z_Tv5Gen6.h"
#include "core/base/AppIdentity.h"
#include "core/base/Utility.h"
#include "core/case/Case.h"
#include "core/deformation/ReinfArrange.h"
#include "core/deformation/Reinforce.h"
#include "core/geometry/DArc.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpSlide.h"
#include "core/section/SpSlideWork.h"
#include "core/section/SpStratum.h"
#include "core/section/SpWater.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
#include "platform/NumberText.h"
#include "platform/UiRegistry.h"
#include "platform/cad/DxfWriter.h"
#include "stage/controls/SheetGrid.h"
#include "stage/output/OutputFolder.h"
#include "stage/output/StagePrintBase.h"

namespace {

struct LayerEntry {
  const char* name;   // the layer's name in the drawing
  const char* label;  // the grid's text
  bool on;            // output by default
};

// Grid row r is layer index r - 1 in WriteLayer's switch, and kLinkageRows counts rows in the same
// order, so the entries' order ties these together.
constexpr std::array<LayerEntry, CCadOutputDlg::kLayerCount> kLayers{{
    {"GROUND", "地形", true},
    {"STRATUM_LINE", "地層境界", true},
    {"STRATUM_POLYGON", "地層ポリゴン", false},
    {"GROUND_BLOCK", "地形 (分割後)", true},
    {"STRATUM_LINE_BLOCK", "地層境界 (分割後)", true},
    {"STRATUM_POLYGON_BLOCK", "地層ポリゴン (分割後)", false},
    {"BLOCK_CUT_LINE", "ブロック分割線", true},
    {"SLIDE_N", "すべり面 (常時)", true},
    {"SLIDE_L1", "すべり面 (地震時)", true},
    {"WATER", "水位", true},
    {"REINFORCEMENT", "補強材", true},
    {"GRID", "目盛", true},
}};

constexpr std::array<int, 7> kScales{1000, 500, 200, 100, 50, 20, 10};
constexpr std::array<double, 7> kTextFactors{0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0};

// The rows the data linkage turns off and locks: terrain, strata, stratum polygons, rock bolts.
constexpr std::array<int, 4> kLinkageRows{1, 2, 3, 11};

// The control's own pens: the section's lines, the slip surfaces, the bolts and the grid.
constexpr short kSectionPen = 1;
constexpr short kSlidePen = 3;
constexpr short kDetailPen = 8;

// The control's text placements.
constexpr int kMiddleLeft = 6;
constexpr int kMiddleRight = 18;
constexpr int kMiddleCentre = 22;

// Pens defined by name on each Rebuild; their ids go into pens_ in this order.
struct NamedPen {
  const char* name;
  short style;
  short width;
  long colour;
  long fill;
};
constexpr std::array<NamedPen, 4> kNamedPens{{
    {"円弧 R", 2, 1, 0xFF00FF, 0xFF00FF},
    {"荷重", 0, 1, 0x00C800, 0x00C800},
    {"水抜きパイプ", 2, 1, 0x000000, 0xFFFFFF},
    {"不透水層線", 1, 1, 0x000000, 0xFFFFFF},
}};
// Index in kNamedPens and pens_ of the pen used for an arc's radius lines.
constexpr std::size_t kArcRadiusPen = 0;
// The water line's pen, defined after the four above: in the water line's own colour and
// dash-dotted, as the section view draws it.
constexpr const char* kWaterPenName = "水位";
constexpr short kDashDot = 3;

constexpr int kCheckCol = 1;
constexpr int kLabelCol = 2;
constexpr int kNameCol = 3;

// More values than this in one run of ticks or labels is a pitch too small for any drawing.
constexpr double kMaxRunValues = 10000;
// Slack for comparing doubles: a pitch within it of a whole number counts as whole, and a run
// reaches its end within it.
constexpr double kRunTolerance = 1e-13;

constexpr const char* kDxfFilter = "DXF ﾌｧｲﾙ (*.dxf)|*.dxf||";

// floor(v + 0.5), leaving 0 and the unset value as they are.
double RoundWhole(double v) {
  if (v == 0 || v == kNoValue) return v;
  // For example, 2.5 gives floor(30/10) = 3, and -2.5 gives floor(-20/10) = -2.
  return std::floor((v * 10 + 5) / 10);
}

// A pitch of 5.0 is whole and one of 2.5 is not; WriteGrid uses this to choose the label decimals.
bool IsWhole(double v) { return std::fabs(v - RoundWhole(v)) <= kRunTolerance; }

void Inform(const std::string& text, MsgIcon icon) {
  Ui().MessageBox(text, GetAppTitle(), MsgButtons::Ok, icon);
}

}  // namespace

bool CCadOutputDlg::Run(CCase& target, bool linkage, COutputFolder& folder, QWidget* parent) {
  return RunDialog<CCadOutputDlg>(target, linkage, folder, parent);
}

CCadOutputDlg::CCadOutputDlg(CCase& target, bool linkage, COutputFolder& folder, QWidget* parent)
    : StageDialog(parent),
      case_(target),
      linkage_(linkage),
      folder_(folder),
      cad_(new CZ_Tv5Gen6),
      grid_(new CSheetGrid),
      paper_(new QComboBox),
      scale_(new QComboBox) {
  setWindowTitle(QStringLiteral("CAD 出力"));
  BuildLayout();
  // The list follows kCadPapers in order, so a combo index is also an index into it, which Rebuild
  // relies on.
  for (const CadPaper& paper : kCadPapers) paper_->addItem(QString::fromUtf8(paper.text));
  for (const int scale : kScales) scale_->addItem(QStringLiteral("1:%1").arg(scale));
  FillGrid();
  cad_->CadSetMode48(1);
  cad_->CadInit();

  // filling_ guards the ButtonClicked handler while the check cells are written here.
  filling_ = true;
  // The indexes are set before the change handlers are connected below, so this start fires none
  // of them.
  paper_->setCurrentIndex(paperIndex_);
  scale_->setCurrentIndex(scaleIndex_);
  for (std::size_t i = 0; i < kLayers.size(); ++i) layers_[i] = kLayers[i].on ? 1 : 0;
  if (linkage_) {
    for (const int row : kLinkageRows) {
      grid_->SetLock(SheetBlock(CSheetGrid::kAll, row), true);
      // row - 1 is the layer index of the row.
      layers_[static_cast<std::size_t>(row - 1)] = 0;
    }
  }
  for (int row = 1; row <= kLayerCount; ++row) {
    grid_->SetText(SheetBlock(kCheckCol, row), layers_[static_cast<std::size_t>(row - 1)] != 0
                                                   ? QStringLiteral("1")
                                                   : QStringLiteral("0"));
  }
  filling_ = false;
  // The first draw fits the view. Later rebuilds from a check keep the view, while those from a
  // paper or scale change fit it again.
  Rebuild(true);

  connect(paper_, &QComboBox::currentIndexChanged, this, &CCadOutputDlg::OnPaperChanged);
  connect(scale_, &QComboBox::currentIndexChanged, this, &CCadOutputDlg::OnScaleChanged);
  // Only the check column counts, and not while filling_ is set.
  connect(grid_, &CSheetGrid::ButtonClicked, this, [this](int col, int /*row*/, int /*state*/) {
    if (col == kCheckCol && !filling_) RebuildLayers();
  });
  // A click on the check column's header (row 0) switches every row.
  connect(grid_, &CSheetGrid::Click, this, [this](int col, int row) {
    if (col == kCheckCol && row == 0) OnHeaderClick();
  });
}

void CCadOutputDlg::BuildLayout() {
  SetId(cad_, 3081);
  SetId(grid_, 3080);
  SetId(paper_, 3082);
  SetId(scale_, 3083);
  auto* allOn = MakeButton("全ON", 3003);
  auto* allOff = MakeButton("全OFF", 3004);
  connect(allOn, &QPushButton::clicked, this, [this] { SetAllRows(true); });
  connect(allOff, &QPushButton::clicked, this, [this] { SetAllRows(false); });

  auto* switches = new QHBoxLayout;
  switches->addWidget(allOn);
  switches->addWidget(allOff);
  switches->addStretch();
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("用紙")), 0, 0);
  lists->addWidget(paper_, 0, 1);
  lists->addWidget(new QLabel(QStringLiteral("縮尺")), 1, 0);
  lists->addWidget(scale_, 1, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(grid_, 1);
  left->addLayout(switches);
  left->addLayout(lists);
  const OkCancelRow buttons = MakeOkCancelRow({}, {.ok = "出力"});
  auto* right = new QVBoxLayout;
  right->addWidget(cad_, 1);
  right->addLayout(buttons.layout);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);

  QWidget* const order[] = {grid_, allOn, allOff, paper_, scale_, buttons.ok, buttons.cancel};
  // Chains each widget to the next in the order listed.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  resize(960, 600);
}

void CCadOutputDlg::FillGrid() {
  grid_->SetHeaderBackColor(Color{0xFFFFDB});
  grid_->SetLockBackColor(Color{0xB8FFFF});
  grid_->SetMaxCols(3);
  grid_->SetMaxRows(kLayerCount);
  grid_->SetCellType(SheetBlock(kCheckCol, CSheetGrid::kAll), SheetCellType::CheckBox);
  grid_->SetLock(SheetBlock(kLabelCol, CSheetGrid::kAll, kNameCol, CSheetGrid::kAll), true);
  grid_->SetText(SheetBlock(kCheckCol, CSheetGrid::kHeaderRow), QStringLiteral("出力"));
  grid_->SetText(SheetBlock(kLabelCol, CSheetGrid::kHeaderRow), QStringLiteral("項目"));
  grid_->SetText(SheetBlock(kNameCol, CSheetGrid::kHeaderRow), QStringLiteral("レイヤ名"));
  grid_->SetColWidth(kCheckCol, 44);
  grid_->SetColWidth(kLabelCol, 150);
  grid_->SetColWidth(kNameCol, 190);
  for (int row = 1; row <= kLayerCount; ++row) {
    const LayerEntry& layer = kLayers[static_cast<std::size_t>(row - 1)];
    grid_->SetText(SheetBlock(kLabelCol, row), QString::fromUtf8(layer.label));
    grid_->SetText(SheetBlock(kNameCol, row), QString::fromUtf8(layer.name));
  }
  // The three column widths plus 60.
  grid_->setMinimumWidth(44 + 150 + 190 + 60);
}

// Rows are 1-based; a row is locked only when linkage is on and the row is in kLinkageRows.
bool CCadOutputDlg::IsLockedRow(int row) const {
  return linkage_ && std::find(kLinkageRows.begin(), kLinkageRows.end(), row) != kLinkageRows.end();
}

// Each check cell's text is parsed as an integer prefix, and text that does not parse counts as 0.
// Rebuild draws only a flag of exactly 1, and OnOK counts only that as on. The current paper and
// scale indexes are read as well.
void CCadOutputDlg::ReadGrid() {
  for (int row = 1; row <= kLayerCount; ++row) {
    const std::optional<ParsedInt> flag =
        ParseIntPrefix(grid_->Value(kCheckCol, row).toStdString());
    layers_[static_cast<std::size_t>(row - 1)] = flag ? flag->value : 0;
  }
  paperIndex_ = paper_->currentIndex();
  scaleIndex_ = scale_->currentIndex();
}

// Writes the same check into rows 1..kLayerCount as one block, then rebuilds once.
void CCadOutputDlg::SetAllRows(bool on) {
  filling_ = true;
  grid_->SetText(SheetBlock(kCheckCol, 1, kCheckCol, kLayerCount),
                 on ? QStringLiteral("1") : QStringLiteral("0"));
  filling_ = false;
  RebuildLayers();
}

// Switches every row on when any unlocked row reads exactly "0", and otherwise switches every row
// off. Locked rows are left out of the test, so with linkage on and every other row checked, a
// click switches every row off.
void CCadOutputDlg::OnHeaderClick() {
  bool anyOff = false;
  for (int row = 1; row <= kLayerCount; ++row) {
    if (!IsLockedRow(row) && grid_->Value(kCheckCol, row) == QStringLiteral("0")) anyOff = true;
  }
  SetAllRows(anyOff);
}

// Reads the checks and rebuilds without fitting, because only the layers' contents changed.
void CCadOutputDlg::RebuildLayers() {
  ReadGrid();
  Rebuild(false);
  cad_->CadRefresh();
}

void CCadOutputDlg::OnPaperChanged(int index) {
  paperIndex_ = index;
  // The paper is set here and again inside Rebuild, which starts a new drawing.
  cad_->CadSetPaper(static_cast<short>(paperIndex_), 1, 10.0, 0, 0);
  Rebuild(true);
  cad_->CadRefresh();
}

void CCadOutputDlg::OnScaleChanged(int index) {
  scaleIndex_ = index;
  cad_->CadSetScale(static_cast<short>(kScales[static_cast<std::size_t>(scaleIndex_)]));
  Rebuild(true);
  cad_->CadRefresh();
}

// 4 times the factor of the chosen scale: 1:100 gives 4, and 1:500 gives 0.8.
double CCadOutputDlg::TextHeight() const {
  return 4 * kTextFactors[static_cast<std::size_t>(scaleIndex_)];
}

// Everything is defined anew after CadNewDrawing, so pens_ and waterPen_ always hold the current
// drawing's ids, and the pens exist before WriteLayer selects them. The drawing area is centred on
// the grid's centre at half the paper's size.
void CCadOutputDlg::Rebuild(bool fit) {
  const CadPaper& paper = kCadPapers[static_cast<std::size_t>(paperIndex_)];
  const CDPoint centre = case_.GetPrmGrid().GetCenter();
  cad_->CadNewDrawing();
  cad_->CadSetPaper(static_cast<short>(paperIndex_), 1, 10.0, 0, 0);
  cad_->CadSetDrawingArea(1, paper.width / 2, paper.height / 2, centre.x, centre.y);
  cad_->CadSetScale(static_cast<short>(kScales[static_cast<std::size_t>(scaleIndex_)]));
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    cad_->CadDefineLayer(static_cast<short>(i), kLayers[i].name, kLayers[i].name);
  }
  cad_->CadResetLayers();
  for (std::size_t i = 0; i < kNamedPens.size(); ++i) {
    const NamedPen& pen = kNamedPens[i];
    pens_[i] = cad_->CadDefinePen(pen.name, pen.style, pen.width, pen.colour, pen.fill);
  }
  // The water pen takes the water line's colour at each rebuild.
  const auto waterColour = static_cast<long>(case_.GetWater().GetColor().ref);
  waterPen_ = cad_->CadDefinePen(kWaterPenName, kDashDot, 1, waterColour, waterColour);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (layers_[static_cast<std::size_t>(layer)] == 1) WriteLayer(layer);
  }
  if (fit) cad_->CadZoomFit();
}

// The layer index chooses what is written. Layers 3 to 6 write nothing unless the case is in
// stratum block mode, and layer 6 also needs at least one block. select picks the layer and then
// the pen before each write.
void CCadOutputDlg::WriteLayer(int layer) {
  const bool divided = case_.IsStratumBlockMode() != 0;
  const auto select = [this, layer](short pen) {
    cad_->CadSelectLayer(static_cast<short>(layer));
    cad_->CadSelectPen(pen);
  };
  switch (layer) {
    case 0:
      select(kSectionPen);
      WritePolyline(case_.GetGround());
      break;
    case 1:
      select(kSectionPen);
      WriteStrata(&case_.GetStratum());
      break;
    case 2:
      select(kSectionPen);
      WriteStratumBlocks(case_.GetDanmen().GetTisoBlockArray());
      break;
    case 3:
      if (!divided) break;
      select(kSectionPen);
      WritePolyline(case_.GetGroundDiv());
      break;
    case 4:
      if (!divided) break;
      select(kSectionPen);
      WriteStrata(&case_.GetStratumDiv());
      break;
    case 5:
      if (!divided) break;
      select(kSectionPen);
      WriteStratumBlocks(case_.GetDanmenDiv().GetTisoBlockArray());
      break;
    case 6:
      if (!divided || case_.GetBlockList().GetBlockSize() < 1) break;
      select(kSectionPen);
      WriteBlockCuts(case_.GetBlockList());
      break;
    case 7:
    case 8:
      // Layers 7 and 8 are result cases 0 and 1. WriteSlide selects its own layer and pens,
      // because it switches pens partway through.
      WriteSlide(layer - 7);
      break;
    case 9:
      select(waterPen_);
      WriteWater(case_.GetWater());
      break;
    case 10:
      if (case_.GetReinfArrange().GetSize() < 0) break;
      select(kDetailPen);
      WriteReinforcement();
      break;
    case 11:
      select(kDetailPen);
      WriteGrid();
      break;
    default:
      break;
  }
}

// One line through every point in order.
void CCadOutputDlg::WritePolyline(const CDPoly& line) {
  cad_->CadBeginLine();
  for (int i = 0; i < line.GetSize(); ++i) cad_->CadAddVertex(line.GetAt(i)->x, line.GetAt(i)->y);
  cad_->CadEndLine();
}

void CCadOutputDlg::WriteLine(double x1, double y1, double x2, double y2) {
  cad_->CadBeginLine();
  cad_->CadAddVertex(x1, y1);
  cad_->CadAddVertex(x2, y2);
  cad_->CadEndLine();
}

// Width and height are both TextHeight(). The angle is passed as given; WriteGrid gives π/2 to
// turn the x labels.
void CCadOutputDlg::WriteText(const std::string& text, double x, double y, double angle,
                              int placement) {
  const double h = TextHeight();
  cad_->CadAddText(text, x, y, h, h, 0, angle, static_cast<short>(placement));
  cad_->CadEndLine();
}

void CCadOutputDlg::WriteStrata(const CDPolyArray* strata) {
  if (strata == nullptr) return;
  for (int i = 0; i < strata->GetSize(); ++i) WritePolyline(*strata->GetAt(i));
}

// Each stratum block is written as an outline of its points filled with its property's colour,
// then its property name centred at an inner point. Entries that are not CSpStratumBlock are
// skipped.
void CCadOutputDlg::WriteStratumBlocks(const CDPolyArray* blocks) {
  if (blocks == nullptr) return;
  for (int i = 0; i < blocks->GetSize(); ++i) {
    const auto* block = dynamic_cast<const CSpStratumBlock*>(blocks->GetAt(i));
    if (block == nullptr) continue;
    cad_->CadBeginLine();
    for (int k = 0; k < block->GetSize(); ++k) {
      cad_->CadAddVertex(block->GetAt(k)->x, block->GetAt(k)->y);
    }
    // The fill is set while the line is still open, before CadEndLine.
    cad_->CadSetFillColor(static_cast<long>(block->GetPropColor().ref));
    cad_->CadEndLine();
    const CDPoint label = block->GetInnerPoint();
    WriteText(block->GetPropPtr()->GetName(), label.x, label.y, 0, kMiddleCentre);
  }
}

void CCadOutputDlg::WriteBlockCuts(const CBlockList& blocks) {
  // As the block division draws them: the first block both its cuts, every block after it the
  // cut on its far side, so each of the n + 1 cuts once.
  const bool fromLeft = !blocks.IsRightUpper();
  for (int i = 0; i < blocks.GetBlockSize(); ++i) {
    const CBlock& b = *blocks.GetBlockPtr(i);
    if (!fromLeft || i == 0) {
      WriteLine(b.GetLeftX(), b.GetLeftTopY(), b.GetLeftX(), b.GetLeftBottomY());
    }
    if (fromLeft || i == 0) {
      WriteLine(b.GetRightX(), b.GetRightTopY(), b.GetRightX(), b.GetRightBottomY());
    }
  }
}

void CCadOutputDlg::WriteWater(const CSpWater& water) {
  // An unset point breaks the line, as the section view draws it.
  bool open = false;
  // For example, the points A, B, an unset point, C and D give two lines, A–B and C–D.
  for (int i = 0; i < water.GetSize(); ++i) {
    const CDPoint& p = *water.GetAt(i);
    if (!p.IsValid()) {
      if (open) cad_->CadEndLine();
      open = false;
      continue;
    }
    if (!open) cad_->CadBeginLine();
    cad_->CadAddVertex(p.x, p.y);
    open = true;
  }
  if (open) cad_->CadEndLine();
}

void CCadOutputDlg::WriteSlide(int resultCase) {
  // Null when there is no typical point for this result case; then nothing is written.
  const CMltPoint* point = case_.GetResStab2().GetSelectRepPt(resultCase);
  if (point == nullptr) return;
  // A typical point may name blocks the list no longer holds: then there is no slip line.
  const std::unique_ptr<CSpSlide> slide = case_.GetBlockList().CreateSlideLine(
      point->startBlock, point->endBlock, case_.GetResStab2().IsSlideTopArc(resultCase));
  if (!slide) return;
  const std::unique_ptr<CSpSlideWork> work = slide->CreateDrawObj();
  if (!work) return;
  cad_->CadSelectLayer(static_cast<short>(7 + resultCase));
  cad_->CadSelectPen(kSlidePen);
  // Closed means no line is open, Open means a straight line is open, and AfterArc means the last
  // thing written was an arc and its radius lines.
  enum class State { Closed, Open, AfterArc };
  State state = State::Closed;
  for (int i = 0; i < work->GetSize(); ++i) {
    const CDPoint& p = *work->GetAt(i);
    // A point flagged -1 is taken as straight even when an arc could be found for it.
    const CDArc* arc = p.GetFlag() == -1 ? nullptr : work->GetArcFromPointIndex(i);
    if (arc == nullptr) {
      if (state == State::AfterArc) cad_->CadEndLine();
      if (state != State::Open) cad_->CadBeginLine();
      cad_->CadAddVertex(p.x, p.y);
      state = State::Open;
      continue;
    }
    // An open straight line ends at the arc's point, so the line and the arc meet.
    if (state == State::Open) {
      cad_->CadAddVertex(p.x, p.y);
      cad_->CadEndLine();
    }
    cad_->CadAddArc(arc->centre.x, arc->centre.y, arc->R, arc->start, arc->end);
    cad_->CadEndLine();
    cad_->CadSelectPen(pens_[kArcRadiusPen]);
    const CDPoint start = arc->GetStart();
    const CDPoint end = arc->GetEnd();
    WriteLine(arc->centre.x, arc->centre.y, start.x, start.y);
    WriteLine(arc->centre.x, arc->centre.y, end.x, end.y);
    state = State::AfterArc;
  }
  if (state == State::Open) cad_->CadEndLine();
}

// Each bar is a line from its ext point to its tail, with its number 0.5 past the tail along the
// bar's angle; with alpha 0, the number sits 0.5 to the right of the tail.
void CCadOutputDlg::WriteReinforcement() {
  const CReinfArrange& arrange = case_.GetReinfArrange();
  for (int i = 0; i < arrange.GetSize(); ++i) {
    const CReinforce& bar = *arrange.GetAt(i);
    const CDPoint ext = bar.GetPointExt();
    const CDPoint tail = bar.GetPointTail();
    WriteLine(ext.x, ext.y, tail.x, tail.y);
    const double alpha = bar.GetAlphaAngRad();
    WriteText(FormatInt(bar.number), tail.x + 0.5 * std::cos(alpha), tail.y + 0.5 * std::sin(alpha),
              0, kMiddleLeft);
  }
}

// Returns multiples of pitch from the first one not below start up to end. A pitch that is not
// positive gives nothing, and so does a run of more than kMaxRunValues values.
std::vector<double> CCadOutputDlg::AxisRun(double start, double end, double pitch) {
  if (!(pitch > 0)) return {};
  double v = start;
  // Rounds start to the nearest multiple of pitch. For example, start 1.1 with pitch 0.5 gives
  // floor(27/10)·0.5 = 1.0, and the next line moves it up to 1.5. Start 1.3 gives floor(3.1)·0.5 =
  // 1.5, which stays. A start of 0 or the unset value is kept as it is.
  if (start != 0 && start != kNoValue) v = std::floor(((10 / pitch) * start + 5) / 10) * pitch;
  if (start - v > kRunTolerance) v += pitch;
  if ((end - v) / pitch + 1 > kMaxRunValues) return {};
  std::vector<double> run;
  // The tolerance keeps an end reached with rounding error, such as 2.9999999999999996 for 3, in
  // the run.
  for (; end - v > -kRunTolerance; v += pitch) run.push_back(v);
  return run;
}

// Writes an L-shaped frame: down the left edge from y2 to y1, then along the bottom to x2. Ticks
// reach 0.3 outside the axes, and labels sit 0.4 outside, with the x labels turned by π/2.
void CCadOutputDlg::WriteGrid() {
  const CPrmGrid& grid = case_.GetPrmGrid();
  const double x1 = grid.x1;
  const double y1 = grid.y1;
  cad_->CadBeginLine();
  cad_->CadAddVertex(x1, grid.y2);
  cad_->CadAddVertex(x1, y1);
  cad_->CadAddVertex(grid.x2, y1);
  cad_->CadEndLine();
  // Labels get 0 decimals only when both label pitches are whole, and 1 otherwise.
  const int decimals = IsWhole(grid.xLabelPitch) && IsWhole(grid.yLabelPitch) ? 0 : 1;
  for (const double v : AxisRun(x1, grid.x2, grid.xLinePitch)) WriteLine(v, y1, v, y1 - 0.3);
  for (const double v : AxisRun(x1, grid.x2, grid.xLabelPitch)) {
    WriteText(FormatFixed(v, decimals), v, y1 - 0.4, std::numbers::pi / 2, kMiddleRight);
  }
  for (const double v : AxisRun(y1, grid.y2, grid.yLinePitch)) WriteLine(x1, v, x1 - 0.3, v);
  for (const double v : AxisRun(y1, grid.y2, grid.yLabelPitch)) {
    WriteText(FormatFixed(v, decimals), x1 - 0.4, v, 0, kMiddleRight);
  }
}

void CCadOutputDlg::OnOK() {
  ReadGrid();
  // With no flag at 1, a warning is shown and the dialog stays open.
  if (std::none_of(layers_.begin(), layers_.end(), [](int flag) { return flag == 1; })) {
    Inform("出力する項目が全てOFFになっています。", MsgIcon::Warning);
    return;
  }
  const std::optional<std::filesystem::path> chosen =
      Ui().FileDialog(FileDialogKind::Save, {kDxfFilter, "dxf", folder_.StartFolder(), "*.dxf"});
  // Cancelling the file dialog closes this dialog through OnOK without saving.
  if (!chosen) {
    StageDialog::OnOK();
    return;
  }
  std::filesystem::path path = *chosen;
  // A name without an extension gets .dxf. A name with another extension is kept as typed and then
  // checked by IsDxfPath, and a failed check keeps the dialog open.
  if (path.extension().empty()) path += ".dxf";
  if (!IsDxfPath(path)) {
    Inform(
        "CADデータは DXF ﾌｧｲﾙ (*.dxf) で出力します。\n拡張子 .dxf のファイル名を指定してください。",
        MsgIcon::Warning);
    return;
  }
  // The control's save counts as done only when it returns 1; otherwise the error is reported with
  // the path and the dialog stays open.
  if (cad_->CadSaveFile(path.string()) != 1) {
    Inform(WriteFailureText("CAD出力に失敗しました。", path, cad_->SaveError()), MsgIcon::Warning);
    return;
  }
  // The folder is remembered only after a successful save.
  folder_.Remember(path);
  Inform("CAD出力が完了しました。", MsgIcon::Information);
  StageDialog::OnOK();
}
