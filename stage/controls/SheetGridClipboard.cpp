// CSheetGrid: the clipboard, and the paste that fills the cells from it.

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "stage/controls/SheetModel.h"

namespace {

// The clipboard's text as rows of cells: tab-separated cells, one line per row, as spreadsheets
// copy them; the line break after the last row ends the table.
std::vector<QStringList> ClipboardTable() {
  // Only '\n' splits rows; an empty clipboard gives one empty line, which the next step drops, so
  // the table comes back empty.
  QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
  // Only one trailing empty line is dropped. "a\tb\nc\n" gives the rows "a","b" and "c", while a
  // blank line in the middle stays as a row of one empty cell.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  std::vector<QStringList> table;
  table.reserve(static_cast<std::size_t>(lines.size()));
  for (QString& line : lines) {
    // Text copied with CRLF line ends leaves a '\r' on each line, which would otherwise end up in
    // the row's last cell.
    if (line.endsWith(u'\r')) line.chop(1);
    table.push_back(line.split(u'\t'));
  }
  return table;
}

// The refused cells a warning names one by one; the rest are counted.
constexpr std::size_t kNamedRefusals = 20;

}  // namespace

// A single row with a single cell counts as one value, not several: "5\n" gives one row of one
// cell and yields false, while "5\t6" or "5\n6" yields true.
bool CSheetGrid::ClipboardHoldsSeveralCells() {
  const std::vector<QStringList> table = ClipboardTable();
  return table.size() > 1 || (table.size() == 1 && table.front().size() > 1);
}

// The text is written in the same form ClipboardTable reads back: a 2×2 block holding a, b, c and
// d gives "a\tb\nc\td\n".
void CSheetGrid::ClipboardCopy() {
  const SheetBlock block = FirstSelectedBlock();
  QString text;
  for (int row = block.row; row <= block.row2; ++row) {
    for (int col = block.col; col <= block.col2; ++col) {
      if (col > block.col) text += u'\t';
      text += Text(col, row);
    }
    text += u'\n';
  }
  QGuiApplication::clipboard()->setText(text);
}

// Copying comes first so that the clipboard gets the texts the cells held before they are cleared.
void CSheetGrid::ClipboardCut() {
  ClipboardCopy();
  ClearUnlocked(FirstSelectedBlock());
}

// As PasteBy::Program, the paste leaves the selection where it is and emits no Change signals.
void CSheetGrid::ClipboardPaste() { Paste(PasteBy::Program); }

void CSheetGrid::SetPasteGrows(bool grows) { pasteGrows_ = grows; }

void CSheetGrid::SetPasteTakesWholeRows(bool whole) { pasteWholeRows_ = whole; }

// Grid addresses are one-based and the model's are zero-based, hence the -1 on the way in and the
// +1 on Change.
void CSheetGrid::Paste(PasteBy by) {
  const std::vector<QStringList> table = ClipboardTable();
  const SheetBlock block = FirstSelectedBlock();
  // A block whose column or row is below 1 takes no paste.
  if (table.empty() || block.col < 1 || block.row < 1) return;
  // A block at row 3 with a four-row table gives lastRow 6.
  const int lastRow = block.row + static_cast<int>(table.size()) - 1;
  const int rowsBefore = MaxRows();
  // Without growing, table rows below MaxRows are cut off by the model.
  if (pasteGrows_ && lastRow > rowsBefore) SetMaxRows(lastRow);
  const sheet_grid::PasteOutcome outcome =
      model_->Paste(block.row - 1, block.col - 1, table, pasteWholeRows_);
  if (!outcome.refused.empty()) WarnPasteRefusals(outcome);
  // Rows grown for pasted rows that were all refused go again.
  if (MaxRows() > rowsBefore) SetMaxRows(std::max(rowsBefore, outcome.lastRowTaken + 1));
  if (by == PasteBy::User) {
    int lastCol = block.col;
    for (const QStringList& line : table) {
      // The selection spans the widest table line: lines of 2 and 3 cells pasted at column 4 give
      // lastCol 6.
      lastCol = std::max(lastCol, block.col + static_cast<int>(line.size()) - 1);
    }
    SetSelection(block.col, block.row, lastCol, lastRow);
    for (const sheet_grid::CellAt& cell : outcome.changed) emit Change(cell.col + 1, cell.row + 1);
  }
}

// When warnNotANumber_ is set, it gets only the first refused cell, one-based, in place of the
// message.
void CSheetGrid::WarnPasteRefusals(const sheet_grid::PasteOutcome& outcome) const {
  const sheet_grid::CellAt& first = outcome.refused.front();
  if (warnNotANumber_) {
    warnNotANumber_(first.col + 1, first.row + 1);
    return;
  }
  std::string text = pasteWholeRows_
                         ? "貼り付けた値のうち、次のセルの値は受け付けられないため、その行は元の"
                           "ままです。"
                         : "貼り付けた値のうち、次のセルの値は受け付けられないため、そのセルは元の"
                           "ままです。";
  // With 25 refused cells, 20 are named and the last line counts the other 5.
  const std::size_t named = std::min(outcome.refused.size(), kNamedRefusals);
  for (std::size_t i = 0; i < named; ++i) {
    text += '\n' + CellRequest(outcome.refused[i].col + 1, outcome.refused[i].row + 1);
  }
  if (outcome.refused.size() > named) {
    text += "\n（ほかに" + std::to_string(outcome.refused.size() - named) + "個のセル）";
  }
  ShowRuleBreach(text);
}
