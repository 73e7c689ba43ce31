#pragma once
// Numbers of the dialogs' grids read back from what a cell was given, not from its rounded
// display: a cell that still holds the text its value was written with gives that value exactly
// (so opening a dialog and pressing OK changes nothing), a typed number is taken as typed.

#include <functional>
#include <optional>
#include <string>

class CSheetGrid;
struct NumberRule;

// kNoValue for an empty cell; nothing when the cell holds text that is not a whole number, or a
// number the grid's rule for the cell refuses (CSheetGrid::SetNumberRule).
// `held` is the value the cell was written with, `decimals` the decimals it was written with.
std::optional<double> ReadCellNumber(const CSheetGrid& grid, int col, int row, int decimals,
                                     double held);

// What the user is told of a cell that is neither empty nor a number the rule takes, naming its
// row, its value and the rule: "2行目の湿潤単位体積重量γtには0より大きく100以下の数値を入力してくだ
// さい。"; nothing for a cell that keeps the rule. `held` and `decimals` as for ReadCellNumber.
std::optional<std::string> CellRuleBreach(const CSheetGrid& grid, int col, int row, int decimals,
                                          double held, const NumberRule& rule);

// The rule a grid's cell breaks, named (as CellRuleBreach names it); nothing for a cell that keeps
// its rule or has none.
using CellBreachOf = std::function<std::optional<std::string>(int col, int row)>;
// Text that is not a number, in a cell with a rule, is named with the rule; in another cell it
// gets the grid's usual entry warning.
void NameRuleOfNotANumber(CSheetGrid& grid, CellBreachOf breach);
// The grid keeps its cells' rules: a cell that breaks its rule cannot be left, and says why.
void KeepCellRules(CSheetGrid& grid, const CellBreachOf& breach);
