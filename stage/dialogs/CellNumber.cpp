/*
 * Reads numbers back from the dialogs' sheet grids and turns out-of-rule values into messages.
 * ReadCellNumber gives back the held value while the cell's text still equals the text DblToText
 * produced for it, so an untouched cell keeps full precision. Otherwise it parses the whole text.
 * CellRuleBreach builds on this, and the two wiring functions hang a breach callback on a grid:
 * one for its not-a-number warning, the other to refuse leaving a cell.
 */
#include "stage/dialogs/CellNumber.h"

#include <cmath>
#include <utility>

#include "core/model/NumberRule.h"
#include "platform/NumberText.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"

std::optional<double> ReadCellNumber(const CSheetGrid& grid, int col, int row, int decimals,
                                     double held) {
  const std::string text = grid.Value(col, row).trimmed().toStdString();
  // Compared before any parsing, so a cell showing the rounded text of a held value returns the
  // held value itself, not the rounded figure.
  if (text == DblToText(decimals, held)) return held;
  if (text.empty()) return kNoValue;
  if (grid.HoldsRefusedText(col, row)) return std::nullopt;
  const auto parsed = ParseDoublePrefix(text);
  // The parse must use up the whole trimmed text and give a finite value. "12abc" and a text that
  // parses to an infinity or NaN both give nothing.
  if (!parsed || parsed->used != text.size() || !std::isfinite(parsed->value)) return std::nullopt;
  return parsed->value;
}

std::optional<std::string> CellRuleBreach(const CSheetGrid& grid, int col, int row, int decimals,
                                          double held, const NumberRule& rule) {
  const std::optional<double> value = ReadCellNumber(grid, col, row, decimals, held);
  if (value && rule.Takes(*value)) return std::nullopt;
  // Both an unreadable cell and a value the rule refuses get the rule's request for that row.
  return rule.RowRequest(row);
}

void NameRuleOfNotANumber(CSheetGrid& grid, CellBreachOf breach) {
  // The callback owns its own copy of breach, so it outlives the caller's object.
  grid.SetNotANumberWarning([breach = std::move(breach)](int col, int row) {
    if (const std::optional<std::string> message = breach(col, row)) {
      ShowRuleBreach(*message);
    } else {
      ReportNotANumber();
    }
  });
}

void KeepCellRules(CSheetGrid& grid, const CellBreachOf& breach) {
  // breach is copied both into the warning callback and into the LeaveCell lambda.
  NameRuleOfNotANumber(grid, breach);
  QObject::connect(&grid, &CSheetGrid::LeaveCell, &grid,
                   [breach](int col, int row, int, int, bool* cancel) {
                     if (const std::optional<std::string> message = breach(col, row)) {
                       ShowRuleBreach(*message);
                       *cancel = true;
                     }
                   });
}
