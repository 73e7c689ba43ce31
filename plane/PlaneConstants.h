#pragma once
// The values that plane geometry shares with everything built on it: the no-value sentinels and
// the same-point distance. The core names them through core/base (Utility.h, Constants.h).

#include <climits>

// Nothing entered or computed; compared exactly, never with a tolerance. Shown as empty text.
inline constexpr double kNoValue = -9e32;
inline constexpr int kNoValueInt = INT_MIN;
// A view area that is not set yet; also the start value of minimum searches.
inline constexpr double kAreaNotSet = 9e32;
// Two points closer than this are the same point.
inline constexpr double kSamePoint = 1e-4;
