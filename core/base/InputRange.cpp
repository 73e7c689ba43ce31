/*
 * Formats and range-checks numbers that the user enters.
 */
#include "core/base/InputRange.h"

#include <charconv>
#include <cmath>
#include <iterator>

#include "core/base/Constants.h"
#include "core/base/CoreConfig.h"
#include "core/base/Utility.h"
#include "platform/NumberText.h"

std::string ShortestText(double value) {
  constexpr double kFixedUpTo = 1e9;
  // to_chars without a precision gives the shortest text that reads back to the same double;
  // magnitudes of 1e9 and above switch to scientific.
  const std::chars_format format =
      std::fabs(value) < kFixedUpTo ? std::chars_format::fixed : std::chars_format::scientific;
  char text[64];
  const std::to_chars_result written =
      std::to_chars(std::begin(text), std::end(text), value, format);
  return std::string(text, written.ptr);
}

double RoundInRange(double value, double lo, double hi, int roundCode) {
  if (value == kNoValue) return value;
  // A value outside the range is not clamped but dropped.
  if (value < lo || value > hi) return kNoValue;
  return CCoreConfig::GetRound(value, roundCode);
}

bool IsEntryCoordinate(double value) {
  // NaN and infinities fail; 10000 fails, while 9999.999 passes.
  return value == kNoValue || (std::isfinite(value) && std::fabs(value) <= kCoordinateLimit);
}

std::string CoordinateBeyondEntryRange(double value) {
  return "座標 " + ShortestText(value) + " が ±" + FormatFixed(kCoordinateLimit, 3) +
         " の範囲を超えています。";
}
