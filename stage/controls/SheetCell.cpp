/*
 * Converts between numbers and the text of CSheetGrid cells, and offers small grid helpers.
 * Writers map the sentinels kNoValue and kNoValueInt to a caller-given empty text, and readers map
 * unreadable text back to a sentinel or a given default. Decimal counts are clamped to 0..7 before
 * formatting. The selection and navigation helpers turn whole-row or whole-column markers into
 * real bounds and wrap the active cell around the grid.
 */
#include "stage/controls/SheetCell.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/NumberText.h"

namespace {

constexpr int kMaxDecimals = 7;

// Example: 9 becomes 7, and -2 becomes 0, so a negative count from a field setting shows no
// decimals.
int CutDecimals(int decimals) { return std::clamp(decimals, 0, kMaxDecimals); }

// Only spaces and tabs are trimmed. An all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string DblToText(int decimals, double value) {
  if (value == kNoValue) return {};
  std::string text = FormatFixed(value, CutDecimals(decimals));
  // A value that rounds to zero has no sign: "-0.0000" would read as a negative height.
  if (text.front() == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return text;
}

// The mantissa must parse to its last character, else the text is empty. The exponent is rebuilt
// with an explicit '+' when not negative. Example: mantissa 1.5, exponent 3, decimals 2 gives
// "1.50E+3", and exponent -4 gives "E-4".
std::string DblToExpText(int decimals, double value) {
  if (value == kNoValue) return {};
  const std::string scientific = FormatScientific(value);
  const std::size_t e = scientific.find('e');
  if (e == std::string::npos) return {};
  const std::string_view mantissaText = std::string_view(scientific).substr(0, e);
  const auto mantissa = ParseDoublePrefix(mantissaText);
  if (!mantissa || mantissa->used != mantissaText.size()) return {};
  const int exponent = StrToInt(std::string(TrimBlanks(scientific.substr(e + 1))), kNoValueInt);
  return FormatFixed(mantissa->value, CutDecimals(decimals)) + 'E' + (exponent >= 0 ? "+" : "") +
         FormatInt(exponent);
}

std::string SpreadGetCellText(const CSheetGrid& grid, int col, int row) {
  return grid.Text(col, row).toStdString();
}

std::string SpreadGetValue(const CSheetGrid& grid, int col, int row) {
  return grid.Value(col, row).toStdString();
}

// Text that does not start with a number, or that parses to infinity or NaN, yields the caller's
// empty value.
double SpreadGetDbl(const CSheetGrid& grid, int col, int row, double empty) {
  const std::string text = SpreadGetCellText(grid, col, row);
  const auto parsed = ParseDoublePrefix(TrimBlanks(text));
  return parsed && std::isfinite(parsed->value) ? parsed->value : empty;
}

int SpreadGetInt(const CSheetGrid& grid, int col, int row) {
  std::string text = SpreadGetCellText(grid, col, row);
  // Thousands separators are dropped first, so "1,234" reads as 1234.
  std::erase(text, ',');
  const auto parsed = ParseIntPrefix(TrimBlanks(text));
  return parsed ? parsed->value : kNoValueInt;
}

void SpreadSetText(CSheetGrid& grid, int col, int row, const std::string& text) {
  grid.SetText(SheetBlock(col, row), QString::fromStdString(text));
}

void SpreadSetInt(CSheetGrid& grid, int col, int row, int value, const std::string& emptyText) {
  SpreadSetText(grid, col, row, value == kNoValueInt ? emptyText : FormatInt(value));
}

void SpreadSetDbl(CSheetGrid& grid, int col, int row, int decimals, const std::string& emptyText,
                  double value) {
  SpreadSetText(grid, col, row, value == kNoValue ? emptyText : DblToText(decimals, value));
}

void SpreadSetCol4Text(CSheetGrid& grid, int row, Color color, const std::string& text) {
  grid.SetForeColor(SheetBlock(4, row), color);
  SpreadSetText(grid, 4, row, text);
}

void SpreadSetCol5Double(CSheetGrid& grid, int row, Color color, const std::string& emptyText,
                         double value) {
  grid.SetForeColor(SheetBlock(5, row), color);
  // Column 5 always shows one decimal.
  SpreadSetDbl(grid, 5, row, 1, emptyText, value);
}

void SpreadClearBlock(CSheetGrid& grid, int col1, int row1, int col2, int row2) {
  // A reversed block is ignored rather than swapped.
  if (col1 > col2 || row1 > row2) return;
  grid.ClearUnlocked(SheetBlock(col1, row1, col2, row2));
}

SheetBlock SpreadGetSelBlock(const CSheetGrid& grid, bool exact) {
  SheetBlock block = grid.GetSelection(0);
  if (!exact) {
    // Only a marker at both ends of an axis is expanded to 1..MaxCols or 1..MaxRows. exact keeps
    // the markers for callers that treat whole rows or columns themselves.
    const bool allCols = block.col == CSheetGrid::kAll && block.col2 == CSheetGrid::kAll;
    const bool allRows = block.row == CSheetGrid::kAll && block.row2 == CSheetGrid::kAll;
    if (allCols) {
      block.col = 1;
      block.col2 = grid.MaxCols();
    }
    if (allRows) {
      block.row = 1;
      block.row2 = grid.MaxRows();
    }
  }
  // The swaps leave col ≤ col2 and row ≤ row2, whatever direction the selection was dragged.
  if (block.col > block.col2) std::swap(block.col, block.col2);
  if (block.row > block.row2) std::swap(block.row, block.row2);
  return block;
}

void SpreadNextCell(CSheetGrid& grid) {
  // Example with MaxCols 5: active (5, 3) moves to (1, 4). Past the last row it goes back to row
  // 1.
  int col = grid.ActiveCol() + 1;
  int row = grid.ActiveRow();
  if (col > grid.MaxCols()) {
    col = 1;
    ++row;
  }
  if (row > grid.MaxRows()) row = 1;
  grid.MoveActiveCell(col, row);
}
