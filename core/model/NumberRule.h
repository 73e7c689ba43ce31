#pragma once
// What a dialog takes for a number, and so what a file may hold there: the value's name as the
// dialogs name it, and the range it must lie in, each bound included or not. A value not given
// (kNoValue, an empty field) keeps every rule; whether one must be given is the caller's matter.

#include <string>

struct NumberRule {
  const char* label;
  double min;
  bool minIncluded;
  double max;
  bool maxIncluded;

  // True for kNoValue and for a number inside the range (never for NaN or an infinity).
  bool Takes(double value) const;
  // The range in the user's words: "0より大きく100以下の数値", "0以上90未満の数値".
  std::string RangeText() const;
  // What the user is asked for in a row of a grid whose cell breaks the rule, naming the value
  // and its range: "2行目の湿潤単位体積重量γtには0より大きく100以下の数値を入力してください。".
  std::string RowRequest(int row) const;
};
