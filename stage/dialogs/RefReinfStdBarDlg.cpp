/*
 * The standard-bar table's grid side has two text columns (name and 呼び径) and six number columns
 * from kNumberColumns, under two header rows. The stress title spans the normal and seismic
 * columns. FillRow, ReadRow and CheckCell share the column list, and the constructor adds a note
 * to the form built by RefTableDlg. Run edits the table in place, while PickBar gives the picker a
 * copy, so the caller's table stays untouched.
 */
#include "stage/dialogs/RefReinfStdBarDlg.h"

#include <QString>
#include <QVBoxLayout>

#include "core/model/RefTableRules.h"
#include "core/model/SystemConfig.h"
#include "stage/controls/ExpStatic.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CellNumber.h"

namespace {

using Bar = CReinfStdBar;

// The shown numbers of a bar.
using NumberColumn = RefTableNumber<Bar>;
// The decimals serve twice: SetupGrid sets each column's grid decimals from them and FillRow
// writes with them.
constexpr NumberColumn kNumberColumns[] = {
    {3, &Bar::w, 2, bar_rules::kW},
    {4, &Bar::d, 1, bar_rules::kD},
    {5, &Bar::as, 3, bar_rules::kAs},
    {6, &Bar::drillD, 1, bar_rules::kDrillD},
    {7, &Bar::sigmaSaN, 1, bar_rules::kSigmaSaN},
    {8, &Bar::sigmaSaQ, 1, bar_rules::kSigmaSaQ},
};
constexpr int kNameCol = 1;
constexpr int kKeiCol = 2;
constexpr int kStressCol = 7;  // the normal case; the seismic case beside it
constexpr int kColumnCount = 8;

struct Header {
  int col;
  int row;
  const char* text;
};
// Column 7 has text on both header rows: the first carries the shared stress title, and the second
// splits it into the normal and seismic cases for columns 7 and 8.
constexpr Header kHeaders[] = {
    {1, CSheetGrid::kHeaderRow, "材料名"},
    {2, CSheetGrid::kHeaderRow, "呼び径"},
    {3, CSheetGrid::kHeaderRow, "単位質量\nw(kg/m)"},
    {4, CSheetGrid::kHeaderRow, "直径\nd(mm)"},
    {5, CSheetGrid::kHeaderRow, "断面積\nAs(cm2)"},
    {6, CSheetGrid::kHeaderRow, "削孔径\nD(mm)"},
    {7, CSheetGrid::kHeaderRow, "引張応力度\nσsa(N/mm2)"},
    {7, CSheetGrid::kHeaderRow2, "常時"},
    {8, CSheetGrid::kHeaderRow2, "地震時"},
};

}  // namespace

void StdBarTableTraits::SetupGrid(CSheetGrid& grid) {
  grid.SetMaxCols(kColumnCount);
  grid.SetColHeaderRows(2);
  for (const NumberColumn& number : kNumberColumns) {
    grid.SetDecimalPlaces(SheetBlock(number.col, CSheetGrid::kAll), number.decimals);
  }
  grid.SetHeaderBackColor(Color::Rgb(219, 255, 255));
  for (const Header& header : kHeaders) {
    grid.SetText(SheetBlock(header.col, header.row), QString::fromUtf8(header.text));
  }
  // Each column before the stress pair has one header text stretched down over both header rows,
  // while the stress title stretches across two columns on the first row.
  for (int col = 1; col < kStressCol; ++col) {
    grid.AddCellSpan(col, CSheetGrid::kHeaderRow, 1, 2);
  }
  grid.AddCellSpan(kStressCol, CSheetGrid::kHeaderRow, 2, 1);
  grid.SetColWidth(kNameCol, 130);
  for (int col = kKeiCol; col <= kColumnCount; ++col) grid.SetColWidth(col, 88);
  // Fill, which the constructor runs after SetupGrid, sets the row count to the table's.
  grid.SetMaxRows(0);
}

void StdBarTableTraits::FillRow(CSheetGrid& grid, int gridRow, const Bar& bar) {
  SpreadSetText(grid, kNameCol, gridRow, bar.name);
  // 呼び径 is text, so it is copied as is and never checked by CheckCell.
  SpreadSetText(grid, kKeiCol, gridRow, bar.kei);
  for (const NumberColumn& number : kNumberColumns) {
    SpreadSetDbl(grid, number.col, gridRow, number.decimals, "", bar.*number.member);
  }
}

void StdBarTableTraits::ReadRow(const CSheetGrid& grid, int gridRow, Bar& bar) {
  bar.name = SpreadGetCellText(grid, kNameCol, gridRow);
  bar.kei = SpreadGetCellText(grid, kKeiCol, gridRow);
  for (const NumberColumn& number : kNumberColumns) {
    // The bar's present value goes in as the held one; a cell that yields no number stores
    // kNoValue.
    bar.*number.member =
        ReadCellNumber(grid, number.col, gridRow, number.decimals, bar.*number.member)
            .value_or(kNoValue);
  }
}

std::optional<std::string> StdBarTableTraits::CheckCell(const CSheetGrid& grid, int col,
                                                        int gridRow, const Bar& held) {
  return RefTableCellBreach<Bar>(kNumberColumns, grid, col, gridRow, held);
}

std::string StdBarTableTraits::LastFile() { return SystemConfig::GetLastReinf(); }

std::string StdBarTableTraits::DefaultFile() { return SystemConfig::GetDefaultReinf(); }

bool CRefReinfStdBarDlg::Run(CRefReinf& table, QWidget* parent) {
  CRefReinfStdBarDlg dialog(table, Mode::Edit, parent);
  return dialog.RunEditor();
}

// The copy takes whatever the picker reads back, and the chosen bar is returned by value.
std::optional<CReinfStdBar> CRefReinfStdBarDlg::PickBar(const CRefReinf& table, QWidget* parent) {
  CRefReinf copy;
  copy.Copy(table);
  CRefReinfStdBarDlg dialog(copy, Mode::Pick, parent);
  return dialog.RunPicker();
}

CRefReinfStdBarDlg::CRefReinfStdBarDlg(CRefReinf& live, Mode mode, QWidget* parent)
    : RefTableDlg(live, mode, parent) {
  setObjectName(QStringLiteral("CRefReinfStdBarDlg"));
  // The bar values are meant net of corrosion; the note says so above the grid.
  auto* note = new CExpStatic;
  SetId(note, 7362);
  note->m_clrText = Color::Rgb(255, 0, 0);
  // In pick mode nothing can be entered, so the note drops its request to enter.
  note->setText(IsPicker() ? QStringLiteral("※腐食代を考慮した値")
                           : QStringLiteral("※腐食代を考慮した値を入力してください"));
  // The note is inserted as the form layout's second item; the cast relies on the form's top
  // layout being a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, note);
}
