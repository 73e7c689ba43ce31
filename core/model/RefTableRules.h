#pragma once
// The rules of the reference tables' values: what the dialogs that edit a soil's constants (the
// soil table's editor, the strata's soil dialog) and a bar's values (the bar table's editor, the
// bar of step 3) take, and so what a soil or bar file may hold. Every value may be left out.

#include "core/model/NumberRule.h"

namespace soil_rules {

// Unit weights above 0 up to 100 kN/m3, friction angles from 0 to below 90°, cohesions from 0 up
// to 100000 kN/m2.
inline constexpr NumberRule kGammaT{"湿潤単位体積重量γt", 0, false, 100, true};
inline constexpr NumberRule kGammaSat{"飽和単位体積重量γsat", 0, false, 100, true};
inline constexpr NumberRule kPhi{"内部摩擦角φ", 0, true, 90, false};
inline constexpr NumberRule kC{"粘着力c", 0, true, 100000, true};
inline constexpr NumberRule kPhiSat{"飽和時の内部摩擦角φ", 0, true, 90, false};
inline constexpr NumberRule kCSat{"飽和時の粘着力c", 0, true, 100000, true};

}  // namespace soil_rules

namespace bar_rules {

// No value below 0, none beyond what any bar or drilled hole measures.
inline constexpr NumberRule kW{"単位質量w", 0, true, 1000, true};                      // kg/m
inline constexpr NumberRule kD{"直径d", 0, true, 1000, true};                          // mm
inline constexpr NumberRule kAs{"断面積As", 0, true, 10000, true};                     // cm2
inline constexpr NumberRule kDrillD{"削孔径D", 0, true, 1000, true};                   // mm
inline constexpr NumberRule kSigmaSaN{"常時の引張応力度σsa", 0, true, 10000, true};    // N/mm2
inline constexpr NumberRule kSigmaSaQ{"地震時の引張応力度σsa", 0, true, 10000, true};  // N/mm2

}  // namespace bar_rules
