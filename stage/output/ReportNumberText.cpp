/*
 * Turns numbers into the report texts that the Word and Excel writers share. It gives fixed-point
 * text with the decimals from the unit settings, plain integers and integers grouped by three,
 * each empty for an unset value, plus the tangent of an angle and the sentence on pairs without a
 * safety factor.
 */
#include "stage/output/ReportNumberText.h"

#include <algorithm>
#include <cmath>

#include "core/base/CoreConfig.h"
#include "core/base/Utility.h"
#include "platform/NumberText.h"

namespace {

constexpr int kMaxDecimals = 7;
constexpr double kDegreesToRadians = 0.017453292519943295;

bool IsUnset(double value) { return value == kNoValue || value == -kNoValue; }

}  // namespace

std::string SetWordDbl(double value, int code) {
  if (IsUnset(value)) return {};
  const int decimals = std::clamp(CCoreConfig::GetUnitFilter().Digit(code), 0, kMaxDecimals);
  return FormatFixed(value, decimals);
}

std::string SetWordInt(int value, int empty) {
  if (value == INT_MIN || value == empty) return {};
  return FormatInt(value);
}

std::string SetWordComma3(int value, int empty) {
  const std::string plain = SetWordInt(value, empty);
  // Keeps a leading minus ahead of the grouping, so that "-1234567" gives "-1,234,567". Commas go
  // in at i = 2 and i = 5, where 8 - i is a multiple of 3.
  const std::size_t firstDigit = !plain.empty() && plain.front() == '-' ? 1 : 0;
  std::string text = plain.substr(0, firstDigit);
  for (std::size_t i = firstDigit; i < plain.size(); ++i) {
    // A comma before every group of three digits counted from the last.
    if (i > firstDigit && (plain.size() - i) % 3 == 0) text += ',';
    text += plain[i];
  }
  return text;
}

double TanFai(double degrees) {
  if (IsUnset(degrees)) return degrees;
  return std::tan(degrees * kDegreesToRadians);
}

std::string NoSafetyFactorText(const std::string& counted) {
  return counted + "は安全率を算出できません" + kNoSafetyFactorReason;
}

std::string PairCountText(int pairs) { return SetWordComma3(pairs) + " 組"; }
