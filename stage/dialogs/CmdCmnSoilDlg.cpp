/*
 * Edits the soil name, display colour and four constants of each stratum block of a case on one
 * grid. The edits go to work_, a copy of the case's ground, and the case changes only when OK
 * copies the copy back. Row i + 1 shows block i, and the kConstants table ties each constants
 * column to its member and rule, so loading, storing and checking all walk the same table. Leaving
 * a cell checks and stores it. The up and down buttons swap adjacent blocks, and the reference
 * button fills the active row from a picked soil.
 */
#include "stage/dialogs/CmdCmnSoilDlg.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <string>

#include "core/base/AppIdentity.h"
#include "core/base/CoreConfig.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/model/RefTableRules.h"
#include "core/section/SpStratum.h"
#include "platform/UiRegistry.h"
#include "platform/qt/ModalRunner.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/QtColor.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CellNumber.h"
#include "stage/dialogs/RefCmnGeologyListDlg.h"

namespace {

constexpr int kNameCol = 1;
constexpr int kColourCol = 2;
constexpr int kColumnCount = 6;
// Constants are written with 4 decimals whatever their cells show.
constexpr int kWrittenDecimals = 4;

// A constants column: its cell, the block's value and its rule, the soil table's.
struct ConstantColumn {
  int col;
  // A pointer to the member lets one loop read and write all four constants of a block's
  // tagSATURATE.
  double tagSATURATE::*member;
  const NumberRule& rule;
};
constexpr ConstantColumn kConstants[] = {
    {3, &tagSATURATE::gammaT, soil_rules::kGammaT},
    {4, &tagSATURATE::gammaSat, soil_rules::kGammaSat},
    {5, &tagSATURATE::phi, soil_rules::kPhi},
    {6, &tagSATURATE::c, soil_rules::kC},
};

// Returns null for the name and colour columns and for any column outside the table, which
// CheckCell treats as having no rule.
const ConstantColumn* ConstantAt(int col) {
  for (const ConstantColumn& constant : kConstants) {
    if (constant.col == col) return &constant;
  }
  return nullptr;
}

}  // namespace

bool CCmdCmnSoilDlg::Run(CManageCore& core, CCase& target, QWidget* parent) {
  const CDPolyArray* strata = target.GetGround().GetPolyArray();
  // Without recognised strata there are no blocks to edit, so the dialog is not opened.
  if (strata == nullptr || strata->IsEmpty()) {
    Ui().MessageBox("先に[地層認識]を行って下さい。", GetAppTitle(), MsgButtons::Ok, MsgIcon::None);
    return false;
  }
  return RunDialog<CCmdCmnSoilDlg>(core, target, parent);
}

CCmdCmnSoilDlg::CCmdCmnSoilDlg(CManageCore& core, CCase& target, QWidget* parent)
    : StageDialog(parent),
      core_(core),
      case_(target),
      grid_(new CSheetGrid),
      up_(MakeButton("▲ 上へ", 4231)),
      down_(MakeButton("▼ 下へ", 4232)),
      reference_(MakeButton("参考値", 4210)) {
  // All editing happens on this copy.
  work_.Copy(&target.GetGround());
  setWindowTitle(QStringLiteral("土質定数"));
  SetId(grid_, 4224);
  auto* hint = new QLabel(QStringLiteral("※表示色をクリックすると変更することができます。"));

  const OkCancelRow buttons = MakeOkCancelRow({up_, down_, reference_});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addWidget(hint);
  layout->addLayout(buttons.layout);
  SetTabChain({grid_, up_, down_, reference_, buttons.ok, buttons.cancel});

  SetupSoilGrid();
  LoadSoilGrid();
  grid_->SetActiveCell(kNameCol, 1);
  // The move buttons are set for the first row only when the grid has an active row, which it
  // lacks when there are no blocks.
  if (grid_->ActiveRow() >= 1) UpdateMoveButtons(grid_->ActiveRow());
  resize(700, 380);

  connect(up_, &QPushButton::clicked, this, [this] { MoveActiveRow(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MoveActiveRow(+1); });
  connect(reference_, &QPushButton::clicked, this, &CCmdCmnSoilDlg::PickReferenceSoil);
  connect(grid_, &CSheetGrid::Click, this, &CCmdCmnSoilDlg::OnGridClick);
  connect(grid_, &CSheetGrid::LeaveCell, this, &CCmdCmnSoilDlg::OnLeaveCell);
  // Text that is not a number breaks the column's rule, and is named with it.
  NameRuleOfNotANumber(*grid_, [this](int col, int row) { return CheckCell(col, row); });
}

int CCmdCmnSoilDlg::BlockCount() const {
  const CDPolyArray* strata = work_.GetPolyArray();
  return strata != nullptr ? strata->GetSize() : 0;
}

CSpStratumBlock& CCmdCmnSoilDlg::Block(int index) const {
  // The reference dynamic_cast throws std::bad_cast if the entry is not a CSpStratumBlock.
  return dynamic_cast<CSpStratumBlock&>(*work_.GetPolyArray()->GetAt(index));
}

void CCmdCmnSoilDlg::SetupSoilGrid() {
  const CUnitFilter filter = CCoreConfig::GetUnitFilter();
  grid_->SetHeaderBackColor(Color{0xFFFFDB});
  grid_->SetMaxCols(kColumnCount);
  grid_->SetDecimalPlaces(SheetBlock(3, CSheetGrid::kAll, 4, CSheetGrid::kAll), 2);
  grid_->SetDecimalPlaces(SheetBlock(5, CSheetGrid::kAll), filter.Digit(161));
  grid_->SetDecimalPlaces(SheetBlock(6, CSheetGrid::kAll), filter.Digit(131));
  // The colour is chosen in the colour dialog, never typed.
  grid_->SetLock(SheetBlock(kColourCol, CSheetGrid::kAll), true);
  const char* const headers[kColumnCount] = {"地層名",
                                             "表示\n色",
                                             "湿潤単位\n体積重量\nγt\n(kN/m3)",
                                             "飽和単位\n体積重量\nγsat\n(kN/m3)",
                                             "内部\n摩擦角\nφ (°)",
                                             "粘着力\nc\n(kN/m2)"};
  for (int col = 1; col <= kColumnCount; ++col) {
    grid_->SetText(SheetBlock(col, CSheetGrid::kHeaderRow), QString::fromUtf8(headers[col - 1]));
  }
  grid_->SetColWidth(kNameCol, 180);
  grid_->SetColWidth(kColourCol, 44);
}

void CCmdCmnSoilDlg::LoadSoilGrid() {
  grid_->SetReDraw(false);
  // The row count follows the block count; each row is filled from its block with four decimals.
  grid_->SetMaxRows(BlockCount());
  for (int i = 0; i < BlockCount(); ++i) {
    const CSpStratumBlock& block = Block(i);
    const int row = i + 1;
    SpreadSetText(*grid_, kNameCol, row, block.GetPropPtr()->GetName());
    grid_->SetBackColor(SheetBlock(kColourCol, row), block.GetPropColor());
    for (const ConstantColumn& constant : kConstants) {
      SpreadSetDbl(*grid_, constant.col, row, kWrittenDecimals, "",
                   block.GetPropStructure()->*constant.member);
    }
  }
  grid_->SetReDraw(true);
}

void CCmdCmnSoilDlg::StoreSoilGrid() {
  for (int i = 0; i < BlockCount(); ++i) {
    CSpStratumBlock& block = Block(i);
    const int row = i + 1;
    block.GetPropPtr()->SetName(SpreadGetCellText(*grid_, kNameCol, row));
    block.GetPropPtr()->SetColor(grid_->BackColor(kColourCol, row));
    for (const ConstantColumn& constant : kConstants) {
      double& value = block.GetPropStructure()->*constant.member;
      // A cell that yields no number leaves the block's previous value.
      value = ReadCellNumber(*grid_, constant.col, row, kWrittenDecimals, value).value_or(value);
    }
  }
}

void CCmdCmnSoilDlg::UpdateMoveButtons(int row) {
  if (row < 1) return;
  // Up is enabled from row 2 on, and down on every row but the last.
  up_->setEnabled(row >= 2);
  down_->setEnabled(row < grid_->MaxRows());
}

void CCmdCmnSoilDlg::MoveActiveRow(int step) {
  const int row = grid_->ActiveRow();
  const int target = row + step;
  if (row < 1 || target < 1 || target > BlockCount()) return;
  // The grid is stored first, so unsaved cell edits travel with their block.
  StoreSoilGrid();
  CDPolyArray& strata = *work_.GetPolyArray();
  // upper is the 0-based index of the higher of the two rows. Releasing the block below it and
  // inserting it at upper swaps them. For row 3 with step -1 the target is 2, upper is 1, and
  // block 2 moves to index 1, which is row 2.
  const int upper = std::min(row, target) - 1;
  strata.InsertAt(upper, strata.Release(upper + 1));
  LoadSoilGrid();
  // The active column is kept while the cursor follows the moved block.
  grid_->SetActiveCell(grid_->ActiveCol(), target);
  UpdateMoveButtons(target);
}

void CCmdCmnSoilDlg::PickReferenceSoil() {
  const int col = grid_->ActiveCol();
  const int row = grid_->ActiveRow();
  const std::optional<CRefGeology::Row> soil =
      CRefCmnGeologyListDlg::PickSoil(core_.GetRefData().geology, this);
  // A picked soil needs an active cell. Its name and constants go into the active row of the grid,
  // and the colour is kept. The blocks get them when the grid is next stored.
  if (!soil || col < 1 || col > kColumnCount || row < 1) return;
  SpreadSetText(*grid_, kNameCol, row, soil->name);
  const double values[] = {soil->gammaT, soil->gammaSat, soil->phi, soil->c};
  for (std::size_t i = 0; i < std::size(kConstants); ++i) {
    SpreadSetDbl(*grid_, kConstants[i].col, row, kWrittenDecimals, "", values[i]);
  }
}

std::optional<std::string> CCmdCmnSoilDlg::CheckCell(int col, int row) const {
  const ConstantColumn* constant = ConstantAt(col);
  if (constant == nullptr || row < 1 || row > BlockCount()) return std::nullopt;
  // The block's current value is passed on, presumably as the value held if the cell yields no
  // number.
  const double held = Block(row - 1).GetPropStructure()->*constant->member;
  return CellRuleBreach(*grid_, col, row, kWrittenDecimals, held, constant->rule);
}

bool CCmdCmnSoilDlg::CheckAllCells() {
  for (int row = 1; row <= BlockCount(); ++row) {
    for (const ConstantColumn& constant : kConstants) {
      if (const std::optional<std::string> message = CheckCell(constant.col, row)) {
        ShowRuleBreach(*message);
        // The first breaching cell, scanned by rows and then by columns, becomes active after the
        // message.
        grid_->SetActiveCell(constant.col, row);
        return false;
      }
    }
  }
  return true;
}

void CCmdCmnSoilDlg::OnGridClick(int col, int row) {
  // Only the locked colour column opens the colour dialog.
  if (col != kColourCol || row < 1) return;
  QColorDialog dialog(ToQColor(grid_->BackColor(col, row)), this);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (RunModal(dialog) != Accepted) return;
  const QColor chosen = dialog.selectedColor();
  grid_->SetBackColor(SheetBlock(col, row),
                      Color::Rgb(chosen.red(), chosen.green(), chosen.blue()));
}

void CCmdCmnSoilDlg::OnLeaveCell(int col, int row, int /*newCol*/, int newRow, bool* cancel) {
  if (const std::optional<std::string> message = CheckCell(col, row)) {
    ShowRuleBreach(*message);
    *cancel = true;
    return;
  }
  // Each accepted leave stores the whole grid, so work_ always holds what the grid shows.
  StoreSoilGrid();
  if (newRow >= 1) UpdateMoveButtons(newRow);
}

CCmdCmnSoilDlg::SoilSame CCmdCmnSoilDlg::IsSameSoil() const {
  SoilSame same{true, true};
  const CDPolyArray* strata = case_.GetGround().GetPolyArray();
  const int count = strata != nullptr ? strata->GetSize() : 0;
  // Blocks are compared by index, so moving a block counts as a change. calcValues compares only
  // what IsSameUseCalc looks at.
  for (int i = 0; i < count; ++i) {
    const auto& caseBlock = dynamic_cast<const CSpStratumBlock&>(*strata->GetAt(i));
    const CStratumProp& before = *caseBlock.GetPropPtr();
    const CStratumProp& after = *Block(i).GetPropPtr();
    same.all = same.all && before.IsSame(after);
    same.calcValues = same.calcValues && before.IsSameUseCalc(after);
  }
  return same;
}

void CCmdCmnSoilDlg::OnOK() {
  if (!CheckAllCells()) return;
  StoreSoilGrid();
  const SoilSame same = IsSameSoil();
  if (!same.all) {
    case_.MarkEdited();
    // The soil results are cleared only when a value the calculation uses changed; a name or
    // colour change alone keeps them.
    if (!same.calcValues) case_.ClearResultsReading(CalcInput::kSoilConstants);
    case_.GetGround().Copy(&work_);
    // In stratum block mode the division is rebuilt from the copied-back blocks.
    if (case_.IsStratumBlockMode()) case_.RebuildDivision();
  }
  StageDialog::OnOK();
}
