#pragma once
// The entry range of a coordinate (kCoordinateLimit) as the grids that take coordinates name their
// X and Y cells: "2行目のX座標には-9999.999以上9999.999以下の数値を入力してください。".

#include "core/base/Constants.h"
#include "core/model/NumberRule.h"

inline constexpr NumberRule kCoordinateX{"X座標", -kCoordinateLimit, true, kCoordinateLimit, true};
inline constexpr NumberRule kCoordinateY{"Y座標", -kCoordinateLimit, true, kCoordinateLimit, true};
