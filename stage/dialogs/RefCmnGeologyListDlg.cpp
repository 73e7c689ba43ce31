/*
 * The soil table's grid side: SetupGrid lays out a name column and four number columns, and
 * FillRow, ReadRow and CheckCell move or check a row's shown values through the one list
 * kNumberColumns. LastFile and DefaultFile name the SystemConfig paths the editor compares and
 * saves to. Run edits the given table in place, while PickSoil hands a copy to the picker.
 */
#include "stage/dialogs/RefCmnGeologyListDlg.h"

#include <QString>

#include "core/base/CoreConfig.h"
#include "core/model/RefTableRules.h"
#include "core/model/SystemConfig.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CellNumber.h"

namespace {

using Row = CRefGeology::Row;

// The shown values of a row.
using NumberColumn = RefTableNumber<Row>;
// Each entry ties a grid column to a Row member, the decimals it is written with and its rule.
// FillRow, ReadRow and CheckCell all walk this list, so an entry here is shown, read back and
// checked together. Column 1 is the name, so the numbers start at 2.
constexpr NumberColumn kNumberColumns[] = {
    {2, &Row::gammaT, 2, soil_rules::kGammaT},
    {3, &Row::gammaSat, 2, soil_rules::kGammaSat},
    {4, &Row::phi, 4, soil_rules::kPhi},
    {5, &Row::c, 2, soil_rules::kC},
};
constexpr int kNameCol = 1;
constexpr int kColumnCount = 5;

}  // namespace

void GeologyTableTraits::SetupGrid(CSheetGrid& grid) {
  const CUnitFilter filter = CCoreConfig::GetUnitFilter();
  grid.SetMaxCols(kColumnCount);
  grid.SetDecimalPlaces(SheetBlock(2, CSheetGrid::kAll, 3, CSheetGrid::kAll), 2);
  // The angle and cohesion columns take their grid decimals from the unit filter rather than from
  // their entries, which FillRow uses.
  grid.SetDecimalPlaces(SheetBlock(4, CSheetGrid::kAll), filter.Digit(161));
  grid.SetDecimalPlaces(SheetBlock(5, CSheetGrid::kAll), filter.Digit(131));
  grid.SetHeaderBackColor(Color::Rgb(219, 255, 255));
  const char* const headers[kColumnCount] = {"種類", "湿潤単位\n体積重量\n(kN/m3)",
                                             "飽和単位\n体積重量\n(kN/m3)", "内部\n摩擦角\n(°)",
                                             "粘着力\n(kN/m2)"};
  for (int col = 1; col <= kColumnCount; ++col) {
    grid.SetText(SheetBlock(col, CSheetGrid::kHeaderRow), QString::fromUtf8(headers[col - 1]));
  }
  grid.SetColWidth(kNameCol, 180);
  // Fill runs right after SetupGrid in the constructor and sets the row count to the table's, so
  // this count holds only until then.
  grid.SetMaxRows(20);
}

void GeologyTableTraits::FillRow(CSheetGrid& grid, int gridRow, const Row& row) {
  SpreadSetText(grid, kNameCol, gridRow, row.name);
  for (const NumberColumn& number : kNumberColumns) {
    SpreadSetDbl(grid, number.col, gridRow, number.decimals, "", row.*number.member);
  }
}

void GeologyTableTraits::ReadRow(const CSheetGrid& grid, int gridRow, Row& row) {
  row.name = SpreadGetCellText(grid, kNameCol, gridRow);
  for (const NumberColumn& number : kNumberColumns) {
    // The row's present value is handed in as the held one; a cell that yields no number leaves
    // the member at kNoValue.
    row.*number.member =
        ReadCellNumber(grid, number.col, gridRow, number.decimals, row.*number.member)
            .value_or(kNoValue);
  }
}

std::optional<std::string> GeologyTableTraits::CheckCell(const CSheetGrid& grid, int col,
                                                         int gridRow, const Row& held) {
  // The name column matches no entry and so never reports a breach.
  return RefTableCellBreach<Row>(kNumberColumns, grid, col, gridRow, held);
}

std::string GeologyTableTraits::LastFile() { return SystemConfig::GetLastGeology(); }

std::string GeologyTableTraits::DefaultFile() { return SystemConfig::GetDefaultGeology(); }

bool CRefCmnGeologyListDlg::Run(CRefGeology& table, QWidget* parent) {
  CRefCmnGeologyListDlg dialog(table, Mode::Edit, parent);
  return dialog.RunEditor();
}

std::optional<CRefGeology::Row> CRefCmnGeologyListDlg::PickSoil(const CRefGeology& table,
                                                                QWidget* parent) {
  // The picker reads the grid back into this copy only; the picked row is returned by value before
  // the copy goes.
  CRefGeology copy;
  copy.Copy(table);
  CRefCmnGeologyListDlg dialog(copy, Mode::Pick, parent);
  return dialog.RunPicker();
}
