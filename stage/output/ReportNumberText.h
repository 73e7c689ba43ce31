#pragma once
// Numbers as report text, shared by the Word and the Excel report writers. An unset value gives
// empty text, so that a report field or cell stays blank. The texts do not depend on the
// process locale: always "." as decimal separator, as printf gives in the "C" locale.

#include <climits>
#include <string>

// Fixed-point text with the decimals the rounding settings give for the quantity code (clamped
// to 0..7); the value is not rounded by the code's rounding mode first. -9e32 and +9e32 give "".
std::string SetWordDbl(double value, int code);
// Decimal text; INT_MIN and the empty marker give "".
std::string SetWordInt(int value, int empty = INT_MIN);
// Decimal text with "," every three digits from the right (1234567 gives "1,234,567"); INT_MIN
// and the empty marker give "". A minus sign is never separated from the digits.
std::string SetWordComma3(int value, int empty = INT_MIN);

// The workbook writer's names of the same operations.
inline std::string SetExcelDbl(double value, int code) { return SetWordDbl(value, code); }
inline std::string SetExcelInt(int value, int empty = INT_MIN) { return SetWordInt(value, empty); }
inline std::string SetExcelComma3(int value, int empty = INT_MIN) {
  return SetWordComma3(value, empty);
}

// What the reports print where a safety factor stands that the method could not give.
inline constexpr const char* kNoSafetyFactor = "算出不可";
// Why a pair of start and end blocks can have no safety factor, as reports and dialogs say it:
// its iteration did not converge, or it closed on an end face that cannot hold the run (not
// pressed, or m_e below its limit at the closing Fs or at limit equilibrium). The stored pair
// tells the two apart only by the marker 99.999, so one count names both.
inline constexpr const char* kNoSafetyFactorReason =
    "（収束しない、または終点ブロックの端面が解法の前提を満たさない）";
// Why an iteration gave no safety factor where it did not converge (the 99.999 marker).
inline constexpr const char* kNotConvergedReason = "（収束しない）";
// 算出不可 with the reason a safety factor is missing: an iteration that did not converge, or
// (where the record cannot tell which) the reasons of a pair without one.
inline std::string NoSafetyFactorWithReason(bool notConverged) {
  return std::string(kNoSafetyFactor) +
         (notConverged ? kNotConvergedReason : kNoSafetyFactorReason);
}
// The sentence that says how many pairs of start and end blocks have no safety factor, after the
// counted pairs ("28,680 組", "常時 3 組・地震時 5 組"), with the reasons a pair can have none.
std::string NoSafetyFactorText(const std::string& counted);
// The count of pairs as that sentence and the dialogs write it: "28,680 組".
std::string PairCountText(int pairs);

// The tangent of an angle in degrees; -9e32 and +9e32 are returned unchanged.
double TanFai(double degrees);
