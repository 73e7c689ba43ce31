#include "core/model/NumberRule.h"

#include <charconv>
#include <iterator>

#include "core/base/Utility.h"

namespace {

// A bound as the user reads it: the shortest fixed-point text that reads back as it, "100000",
// "0.5".
std::string BoundText(double bound) {
  char text[400];  // room for any double in fixed notation
  const std::to_chars_result written =
      std::to_chars(std::begin(text), std::end(text), bound, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

}  // namespace

bool NumberRule::Takes(double value) const {
  if (value == kNoValue) return true;
  const bool aboveMin = minIncluded ? value >= min : value > min;
  const bool belowMax = maxIncluded ? value <= max : value < max;
  return aboveMin && belowMax;  // both false for NaN
}

std::string NumberRule::RangeText() const {
  return BoundText(min) + (minIncluded ? "以上" : "より大きく") + BoundText(max) +
         (maxIncluded ? "以下" : "未満") + "の数値";
}

std::string NumberRule::RowRequest(int row) const {
  return std::to_string(row) + "行目の" + label + "には" + RangeText() + "を入力してください。";
}
