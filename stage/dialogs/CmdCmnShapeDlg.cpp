/*
 * Edits the active case's ground line, stratum boundaries and water line in place on three grid
 * pages held in a tab widget, so every change reaches the case at once. BindCase backs up the
 * shapes and the grid settings before any page loads. OK stores the pages, refuses a row with only
 * one coordinate, drops the empty rows, marks the case edited and warns when the geometry changed.
 * Cancel copies the backups back. Both end in Close, which detaches the pages from the case and
 * notifies the frame, while reverse, mirror and copy act on the current tab or the case's current
 * data.
 */
#include "stage/dialogs/CmdCmnShapeDlg.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/AppIdentity.h"
#include "core/base/Utility.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "platform/UiRegistry.h"
#include "stage/controls/ExpButton.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/ResizeManage.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnShapeChildDlg.h"
#include "stage/dialogs/CmdCmnShapeWaterChildDlg.h"

namespace {

// The size the dialog opens with, in dialog units, and how far its height may change.
constexpr int kWidthDlu = 175;
constexpr int kHeightDlu = 337;
constexpr int kShrinkHeight = 210;
constexpr int kGrowHeight = 1000;

constexpr Color kGroundColor{0x70F0A0};
constexpr Color kStrataColor{0x90B0C8};
constexpr Color kHeaderText{0};

// A mirrored coordinate; an unset one stays unset.
double Mirrored(double x) { return x == kNoValue ? x : -x; }

void MirrorLine(CDPoly& line) {
  // Only x is negated, in place on each point; y and unset x values are left as they are.
  for (const auto& p : line.Points()) p->x = Mirrored(p->x);
}

// One coordinate pair of a line for the clipboard text: "X\tY", or a lone tab past its end.
std::string PairText(const CDPoly& line, int i) {
  // The lone tab keeps the columns of a shorter line aligned with those of longer ones.
  if (i >= line.GetSize()) return "\t";
  const CDPoint* p = line.GetAt(i);
  // Both coordinates are written with three decimals.
  return DblToText(3, p->x) + '\t' + DblToText(3, p->y);
}

// The ground, every stratum boundary and the water line side by side, tab-separated: a title
// line, a column line and one line per point index.
std::string ShapesText(const CSpGround& ground, const CDPolyArray& strata, const CSpWater& water) {
  // The strata come first and the water last, the same order the title and column lines use.
  std::vector<const CDPoly*> others;
  for (int i = 0; i < strata.GetSize(); ++i) others.push_back(strata.GetAt(i));
  others.push_back(&water);

  std::string text = "地形\t";
  // Each name is wrapped in tabs so that it heads the X column of its own pair and leaves the Y
  // column empty, as "地形\t" does for the ground.
  for (int i = 0; i < strata.GetSize(); ++i) text += '\t' + strata.GetAt(i)->GetName() + '\t';
  text += "\t水位\t\n";
  text += "X座標(m)\tY座標(m)";
  for (std::size_t i = 0; i < others.size(); ++i) text += "\tX座標(m)\tY座標(m)";
  text += '\n';

  // The row count is that of the longest line. With a ground of 3 points and one boundary of 5
  // points there are 5 rows, and the ground's rows 4 and 5 are lone tabs.
  int rows = ground.GetSize();
  for (const CDPoly* line : others) rows = std::max(rows, line->GetSize());
  for (int i = 0; i < rows; ++i) {
    text += PairText(ground, i);
    for (const CDPoly* line : others) text += '\t' + PairText(*line, i);
    text += '\n';
  }
  return text;
}

// Whether the line, without the empty rows that OK drops, has the backup's points.
// What OK tells of a changed section: strata recognition for changed lines (the water line
// bounds no stratum), and a division the new section no longer gives, which keeps every step
// off it until it is made again.
std::string TerrainChangedText(bool lines, bool staleDivision) {
  // `lines` selects the message for a ground or stratum change; when it is false only the water
  // line changed.
  std::string text = lines ? "地形構成要素が変更されました。\n「地層認識」の更新を行ってください。"
                           : "水位が変更されました。";
  if (staleDivision) {
    text +=
        "\n\nブロック分割が、変更した断面と合わなくなりました。ブロック分割の画面で［OK］を"
        "押してブロックを作り直すまで、ステップ 2 から 4 の計算と出力を行いません。";
  }
  return text;
}

bool SameAsBackup(const CDPoly& line, const CDPoly& backup) {
  // The comparison runs on a copy, so the case's line keeps its empty rows until OK drops them.
  const std::unique_ptr<CDPoly> kept = line.PlainCopy();
  kept->DelSpacePoint();
  return kept->IsSame(&backup);
}

CExpButton* ToolButton(const char* caption, const char* tip, int id, QWidget* parent) {
  auto* button = new CExpButton(QString::fromUtf8(caption), parent);
  button->setToolTip(QString::fromUtf8(tip));
  SetId(button, id);
  return button;
}

}  // namespace

CCmdCmnShapeDlg* CCmdCmnShapeDlg::Open(CManageCore& core, QWidget* parent) {
  auto* const dialog = new CCmdCmnShapeDlg(parent);
  dialog->BindCase(&core);
  return dialog;
}

CCmdCmnShapeDlg::CCmdCmnShapeDlg(QWidget* parent)
    : StageDialog(parent),
      tabs_(new QTabWidget(this)),
      ground_(new CCmdCmnShapeChildDlg),
      strata_(new CCmdCmnShapeChildDlg),
      water_(new CCmdCmnShapeWaterChildDlg),
      reverse_(ToolButton("↑↓", "座標点列を逆順に入れ替え", 4222, this)),
      mirror_(ToolButton("反転", "X座標の符合を逆にして反転", 4253, this)),
      copy_(ToolButton("CP", "地表・地層境界・水位の座標をクリップボードへコピー", 4216, this)),
      mouseInput_(new QCheckBox(QStringLiteral("マウス入力"), this)) {
  setObjectName(QStringLiteral("CCmdCmnShapeDlg"));
  setWindowTitle(QStringLiteral("地形座標の入力"));
  SetId(tabs_, 4215);
  SetId(mouseInput_, 4223);
  tabs_->addTab(ground_, QStringLiteral("地表"));
  tabs_->addTab(strata_, QStringLiteral("地層境界"));
  tabs_->addTab(water_, QStringLiteral("水位"));
  // The tab values double as the page modes, so the first page edits the ground line and the
  // second the boundaries, and HighlightKind reports the same number.
  ground_->SetMode(kTabGround);
  strata_->SetMode(kTabStrata);
  ground_->Grid().SetHeaderBackColor(kGroundColor);
  strata_->Grid().SetHeaderBackColor(kStrataColor);
  // Only the ground and strata grids get the header text colour; the water page keeps its own.
  for (CShapeGridPage* page :
       {static_cast<CShapeGridPage*>(ground_), static_cast<CShapeGridPage*>(strata_)}) {
    page->Grid().SetHeaderForeColor(kHeaderText);
  }

  auto* top = new QHBoxLayout;
  top->addStretch();
  top->addWidget(reverse_);
  top->addWidget(mirror_);
  auto* tools = new QHBoxLayout;
  tools->addWidget(copy_);
  tools->addWidget(mouseInput_);
  tools->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(tabs_, 1);
  layout->addLayout(tools);
  layout->addLayout(MakeOkCancelRow().layout);

  const QFontMetrics metrics(font());
  // Dialog units are converted to pixels as a quarter of the average character width across and an
  // eighth of the line height down. With a width of 7 and a height of 16 this gives 306 × 674
  // pixels.
  resize(kWidthDlu * metrics.averageCharWidth() / 4, kHeightDlu * metrics.height() / 8);
  SetTrackLimits(0, -kShrinkHeight, 0, kGrowHeight);

  // Every tab change highlights the new page's selection in the view.
  connect(tabs_, &QTabWidget::currentChanged, this, &CCmdCmnShapeDlg::ShowActivePage);
  connect(reverse_, &QPushButton::clicked, this, &CCmdCmnShapeDlg::OnReverse);
  connect(mirror_, &QPushButton::clicked, this, &CCmdCmnShapeDlg::OnMirror);
  connect(copy_, &QPushButton::clicked, this, &CCmdCmnShapeDlg::OnCopy);
  connect(mouseInput_, &QCheckBox::toggled, this, &CCmdCmnShapeDlg::OnMouseInput);
}

CCmdCmnShapeDlg::~CCmdCmnShapeDlg() = default;

void CCmdCmnShapeDlg::BindCase(CManageCore* core) {
  // The core must have an active case; it stays bound in case_ until Close.
  case_ = core->GetActiveCase();
  case_->SetMouseEdit(false);
  case_->SetCurDanmen(&case_->GetDanmen());
  // The backups are taken before the pages load, so Cancel restores the state the editor opened
  // with.
  backupGround_.CopyPoints(&case_->GetGround());
  backupStrata_.Copy(&case_->GetStratum());
  backupWater_.CopyWater(&case_->GetWater());
  backupGrid_.Copy(case_->GetPrmGrid());

  for (CShapeGridPage* page :
       {static_cast<CShapeGridPage*>(ground_), static_cast<CShapeGridPage*>(strata_),
        static_cast<CShapeGridPage*>(water_)}) {
    // Each page needs the case before ReloadPages reads from it.
    page->SetCase(case_);
  }
  water_->SetWater(&case_->GetWater());
  ReloadPages();
  // QTabWidget emits currentChanged only when the index really changes, so an editor already on
  // the ground tab shows its page directly.
  if (tabs_->currentIndex() != kTabGround) {
    tabs_->setCurrentIndex(kTabGround);  // shows the page through the tab change
  } else {
    ShowActivePage();
  }
}

void CCmdCmnShapeDlg::SetPoint(double x, double y) {
  if (!mouseInput_->isChecked()) return;
  // The tab index is cast to Tab, so it relies on the tab order matching the enum.
  Page(static_cast<Tab>(tabs_->currentIndex())).SetMousePoint(x, y);
}

// kTabWater, and any value outside the enum, falls through to the water page.
CShapeGridPage& CCmdCmnShapeDlg::Page(Tab tab) const {
  switch (tab) {
    case kTabGround:
      return *ground_;
    case kTabStrata:
      return *strata_;
    case kTabWater:
      break;
  }
  return *water_;
}

void CCmdCmnShapeDlg::ReloadPages() {
  // The strata page must fill its list and take its selection before loading, or it would load no
  // boundary or a stale one.
  ground_->LoadPage();
  strata_->FillBoundaryList();
  strata_->TakeListSelection();
  strata_->LoadPage();
  water_->LoadPage();
}

void CCmdCmnShapeDlg::StorePages() {
  // Each page's cell edit is ended first, so text still being typed is part of what StorePage
  // writes.
  for (Tab tab : {kTabGround, kTabStrata, kTabWater}) Page(tab).EndEdit();
  ground_->StorePage();
  strata_->StorePage();
  water_->StorePage();
}

void CCmdCmnShapeDlg::ShowActivePage() {
  if (case_ == nullptr) return;
  Page(static_cast<Tab>(tabs_->currentIndex())).ShowSelection();
}

void CCmdCmnShapeDlg::OnReverse() { Page(static_cast<Tab>(tabs_->currentIndex())).ReverseRows(); }

void CCmdCmnShapeDlg::OnMirror() {
  // The pages are loaded again from the mirrored lines: text they refused would be lost.
  if (!GridsHoldNumbers()) return;
  // Nothing changes unless the user confirms with OK.
  if (Ui().MessageBox("この処理は、X座標の符合を逆にします。よろしいですか？", "地形編集",
                      MsgButtons::OkCancel, MsgIcon::Question) != MsgResult::Ok) {
    return;
  }
  MirrorLine(case_->GetGround());
  CDPolyArray& strata = case_->GetStratum();
  for (int i = 0; i < strata.GetSize(); ++i) MirrorLine(*strata.GetAt(i));
  MirrorLine(case_->GetWater());
  CPrmGrid& grid = case_->GetPrmGrid();
  // Mirroring also reverses the grid's x range, so the new left edge is the old right edge
  // negated. With x1 = -10 and x2 = 30 the range becomes x1 = -30 and x2 = 10.
  const double left = grid.x1;
  grid.x1 = Mirrored(grid.x2);
  grid.x2 = Mirrored(left);
  ReloadPages();
  ShowActivePage();
}

void CCmdCmnShapeDlg::OnCopy() {
  const std::string text = ShapesText(case_->GetGround(), case_->GetStratum(), case_->GetWater());
  // The confirmation is shown only when the clipboard accepted the text.
  if (CopyTextToClipboard(text)) {
    Ui().MessageBox("地表・地層境界・水位の座標をクリップボードにコピーしました", GetAppTitle(),
                    MsgButtons::Ok, MsgIcon::None);
  }
}

void CCmdCmnShapeDlg::OnMouseInput(bool on) {
  if (case_ == nullptr) return;
  // Switching mouse input resets any pending mouse move, and the section is redrawn to show the
  // new state.
  case_->SetMouseEdit(on);
  case_->ResetMouseMove();
  RedrawSection();
}

CCmdCmnShapeDlg::Changes CCmdCmnShapeDlg::CompareWithBackup() const {
  const CDPolyArray& strata = case_->GetStratum();
  // The lines count as the same only if the ground matches and the strata count is unchanged; the
  // loop then runs only while every earlier boundary matched.
  bool sameLines = SameAsBackup(case_->GetGround(), backupGround_) &&
                   strata.GetSize() == backupStrata_.GetSize();
  bool sameNames = true;
  for (int i = 0; sameLines && i < strata.GetSize(); ++i) {
    sameLines = SameAsBackup(*strata.GetAt(i), *backupStrata_.GetAt(i));
    sameNames = sameNames && strata.GetAt(i)->GetName() == backupStrata_.GetAt(i)->GetName();
  }
  const bool sameWater = SameAsBackup(case_->GetWater(), backupWater_);
  // The water line counts toward geometry but not toward lines, because strata are recognised from
  // the ground and stratum lines only.
  return Changes{.geometry = !sameLines || !sameWater, .lines = !sameLines, .names = !sameNames};
}

bool CCmdCmnShapeDlg::HasUnappliedChanges() {
  if (case_ == nullptr) return false;
  // The pages are stored first, so the comparison sees what the grids hold.
  StorePages();
  return CompareWithBackup().Any();
}

std::optional<CCmdCmnShapeDlg::LineCell> CCmdCmnShapeDlg::FindRefusedCell() const {
  // The shown tab is searched first, so a refused cell on the page the user is looking at is
  // reported before those on other tabs.
  for (const Tab tab :
       {static_cast<Tab>(tabs_->currentIndex()), kTabGround, kTabStrata, kTabWater}) {
    const CSheetGrid& grid = Page(tab).Grid();
    if (!grid.HoldsRefusedText()) continue;
    // Grid rows and columns are counted from 1.
    for (int row = 1; row <= grid.MaxRows(); ++row) {
      for (int col = 1; col <= grid.MaxCols(); ++col) {
        if (grid.HoldsRefusedText(col, row)) {
          // The strata grid shows one boundary at a time, so the boundary is the one the page
          // currently shows.
          return LineCell{tab, tab == kTabStrata ? strata_->Boundary() : -1, col, row};
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<CCmdCmnShapeDlg::LineCell> CCmdCmnShapeDlg::FindHalfPoint() const {
  const auto halfOf = [](const CDPoly& line, Tab tab, int boundary) -> std::optional<LineCell> {
    for (int i = 0; i < line.GetSize(); ++i) {
      const CDPoint& p = *line.GetAt(i);
      // A point is half filled when exactly one of its coordinates is unset. The reported cell is
      // the unset one, on grid row i + 1.
      if ((p.x == kNoValue) != (p.y == kNoValue)) {
        const int lacking = p.x == kNoValue ? CShapeGridPage::kColX : CShapeGridPage::kColY;
        return LineCell{tab, boundary, lacking, i + 1};
      }
    }
    return std::nullopt;
  };
  if (std::optional<LineCell> cell = halfOf(case_->GetGround(), kTabGround, -1)) return cell;
  const CDPolyArray& strata = case_->GetStratum();
  for (int i = 0; i < strata.GetSize(); ++i) {
    if (std::optional<LineCell> cell = halfOf(*strata.GetAt(i), kTabStrata, i)) return cell;
  }
  return halfOf(case_->GetWater(), kTabWater, -1);
}

void CCmdCmnShapeDlg::ShowCell(const LineCell& cell) {
  tabs_->setCurrentIndex(cell.tab);
  // The boundary must be on the grid before its cell is made active.
  if (cell.tab == kTabStrata) strata_->ShowBoundary(cell.boundary);
  CShapeGridPage& page = Page(cell.tab);
  page.Grid().SetActiveCell(cell.col, cell.row);
  page.Grid().setFocus();
  page.ShowSelection();
}

std::string CCmdCmnShapeDlg::PlaceOf(const LineCell& cell) const {
  // The place is the tab caption in brackets; on the strata tab the boundary's name follows.
  std::string place = "「" + tabs_->tabText(cell.tab).toStdString() + "」";
  if (cell.tab == kTabStrata) place += "の" + case_->GetStratum().GetAt(cell.boundary)->GetName();
  return place;
}

bool CCmdCmnShapeDlg::GridsHoldNumbers() {
  const std::optional<LineCell> refused = FindRefusedCell();
  if (!refused) return true;
  ShowCell(*refused);
  // The message joins the place with the cell's own request text, taken from its grid.
  ShowRuleBreach(PlaceOf(*refused) + "の" +
                 Page(refused->tab).Grid().CellRequest(refused->col, refused->row));
  return false;
}

void CCmdCmnShapeDlg::OnOK() {
  if (case_ == nullptr) return;
  StorePages();
  // A row that holds one coordinate is no point: OK would drop it, and with it what was entered.
  if (const std::optional<LineCell> half = FindHalfPoint()) {
    ShowCell(*half);
    ShowRuleBreach(
        PlaceOf(*half) + "の" + Page(half->tab).Grid().CellRequest(half->col, half->row) +
        "\n（X座標かY座標の一方だけの行は、点になりません。点にしないときは、その行の両方の"
        "セルを空にしてください。）");
    return;
  }
  // The changes are measured before the empty rows are dropped, and the comparison ignores those
  // rows, so dropping them alone never counts as an edit.
  const Changes changes = CompareWithBackup();
  CDPolyArray& strata = case_->GetStratum();
  case_->GetGround().DelSpacePoint();
  for (int i = 0; i < strata.GetSize(); ++i) strata.GetAt(i)->DelSpacePoint();
  case_->GetWater().DelSpacePoint();

  if (changes.Any()) {
    // A change to the boundary names alone also marks the case edited.
    case_->MarkEdited();
  }
  if (changes.geometry) {
    // Only a geometry change clears the terrain results and raises the warning, which also reports
    // whether the block division no longer fits the section.
    case_->ClearResultsReading(CalcInput::kTerrain);
    Ui().MessageBox(TerrainChangedText(changes.lines, case_->DivisionStaleness().blocks),
                    GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
  }
  // The grid range is recomputed from the final shapes before the editor closes.
  case_->SetGridAutoRange();
  Close(true);
}

void CCmdCmnShapeDlg::OnCancel() {
  if (case_ == nullptr) return;
  // The backups are copied into the case's objects, so pages and views keep pointing at the same
  // shapes.
  case_->GetGround().CopyPoints(&backupGround_);
  case_->GetStratum().Copy(&backupStrata_);
  case_->GetWater().CopyWater(&backupWater_);
  case_->GetPrmGrid().Copy(backupGrid_);
  Close(false);
}

void CCmdCmnShapeDlg::Close(bool ok) {
  // The mouse-move highlight and the current section are cleared, so the view stops highlighting
  // in this editor's section.
  case_->SetCurDanmenMouseMove(-1, 0, -1);
  case_->SetCurDanmen(nullptr);
  // A cell edit that ends while the frame closes the editor must not reach the case any more.
  for (Tab tab : {kTabGround, kTabStrata, kTabWater}) Page(tab).SetCase(nullptr);
  Ui().SendToFrame(FrameMsg::WM_CMD_COMMON_SHAPE_CLOSE, ok ? 1 : 0, 0);
}
