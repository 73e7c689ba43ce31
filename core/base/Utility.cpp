/*
 * Rounds values to a pitch, converts between numbers and text through the platform's
 * locale-independent formatting and parsing, and derives folder paths and short text excerpts.
 * Zero and kNoValue pass through every rounding unchanged. A parse succeeds only when it consumes
 * the whole blank-trimmed text; otherwise it returns kNoValue or the caller's default.
 */
#include "core/base/Utility.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "platform/NumberText.h"
#include "platform/ProgramDir.h"

namespace {

// Only spaces are trimmed, not tabs; all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The rounding pitch of a StrToDouble digits code: 0..7 decimals; every other code rounds to 1.0.
double PitchOfDigitsCode(int code) {
  static constexpr std::array<double, 8> kPitches = {1.0,    0.1,     0.01, 0.001,
                                                     0.0001, 0.00001, 1e-6, 1e-7};
  // Code 0 and every code outside 0..7 round to whole units.
  return code >= 0 && code <= 7 ? kPitches[static_cast<std::size_t>(code)] : 1.0;
}

// Appending an empty name ends the folder in exactly one separator.
std::string WithSeparator(const std::filesystem::path& dir) { return (dir / "").string(); }

}  // namespace

double RoundUp(double x, double pitch) {
  if (KeepsValue(x)) return x;
  const double p = UsablePitch(pitch);
  const double reciprocal = 1.0 / p;
  // For example, x = 1.23 with pitch 0.5 gives reciprocal 2, ceil(2.46) = 3, and 3 × 0.5 = 1.5.
  return std::ceil(reciprocal * x) * p;
}

double RoundDown(double x, double pitch) {
  if (KeepsValue(x)) return x;
  const double p = UsablePitch(pitch);
  const double reciprocal = 1.0 / p;
  return std::floor(reciprocal * x) * p;
}

double RoundOff(double x, double pitch) { return RoundOff(x, RoundingPitch::Of(pitch)); }

double RoundClickCoordinate(double v) {
  if (KeepsValue(v)) return v;
  // For example, v = 1.23456 gives 12345.6 + 5 = 12350.6, then 1235.06, floored to 1235, times
  // 0.001 = 1.235.
  return std::floor((v * 10000 + 5) / 10) * 0.001;
}

bool IsBetween(double a, double b, double v) {
  const double lo = a < b ? a : b;
  const double hi = a < b ? b : a;
  // Both ends allow a slack of 1e-13, so a v just past an end still counts as between.
  if (lo - v > 1e-13) return false;
  return v - hi <= 1e-13;
}

std::string DoubleToStr(double value, int decimals) {
  if (value == kNoValue || decimals > 7) return {};
  return FormatFixed(value, decimals < 0 ? 0 : decimals);
}

std::string DoubleToExpStr(double value) {
  if (value == kNoValue) return {};
  const std::string scientific = FormatScientific(value);
  const std::size_t e = scientific.find('e');
  const std::string_view mantissaText = std::string_view(scientific).substr(0, e);
  const auto mantissa = ParseDoublePrefix(mantissaText);
  if (!mantissa || mantissa->used != mantissaText.size()) return {};

  // The mantissa is rounded to one whole digit: 3.7e-4 has mantissa 3.7, which becomes "4", giving
  // "4E-4".
  std::string whole = FormatFixed(mantissa->value, 0);
  int exponent = StrToInt(scientific.substr(e + 1), kNoValueInt);
  // A mantissa of 9.5 or more rounds to 10: carry it into the exponent, 9.6e4 is 1E+5.
  if (whole == "10" || whole == "-10") {
    whole.pop_back();
    whole.back() = '1';
    ++exponent;
  }
  // Only a non-negative exponent needs an explicit "+", because FormatInt already writes the minus
  // sign.
  return whole + 'E' + (exponent >= 0 ? "+" : "") + FormatInt(exponent);
}

std::string IntToStr(int value) {
  if (value == kNoValueInt) return {};
  return FormatInt(value);
}

double StrToDouble(const std::string& text, int digitsCode) {
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return kNoValue;
  const auto parsed = ParseDoublePrefix(trimmed);
  // Trailing characters reject the text, so "1.5m" gives kNoValue.
  if (!parsed || parsed->used != trimmed.size()) return kNoValue;
  // A number beyond the range of a double would enter the data as an infinity.
  if (!std::isfinite(parsed->value)) return kNoValue;
  if (digitsCode == -1) return parsed->value;
  // For example, "1.23456" with code 3 rounds at pitch 0.001 to 1.235.
  return RoundOff(parsed->value, PitchOfDigitsCode(digitsCode));
}

int StrToInt(const std::string& text, int defaultValue) {
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty()) return defaultValue;
  const auto parsed = ParseIntPrefix(trimmed);
  if (!parsed || parsed->used != trimmed.size()) return defaultValue;
  return parsed->value;
}

std::string GetFileDir(const std::string& path) {
  // Only '/' counts as a separator: "a/b/c.txt" gives "a/b" and "c.txt" stays whole.
  const std::size_t separator = path.rfind('/');
  return separator == std::string::npos ? path : path.substr(0, separator);
}

std::string GetModuleDir() { return WithSeparator(DataDir()); }

std::string GetResourceDir() { return WithSeparator(ResourceDir()); }

std::string Excerpt(const std::string& text, std::size_t characters) {
  const auto startsCharacter = [](char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx and do not start a character.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  };
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The cut falls before the lead byte of character number characters + 1: "abcd" with 2 gives
    // "ab…". A text with no more characters than that comes back whole.
    if (startsCharacter(text[i]) && seen++ == characters) return text.substr(0, i) + "…";
  }
  return text;
}
