#pragma once
// The check every entered value of a shape passes: a range, then the rounding of its quantity;
// and the entry range of a coordinate that every input path (typing, pasting, interpolating,
// importing) keeps, so that nothing the user enters makes a document that cannot be opened again.

#include <string>

// A value outside [lo, hi] becomes kNoValue; the others are rounded with the quantity code while
// the process-wide rounding switch is on. kNoValue stays as it is.
double RoundInRange(double value, double lo, double hi, int roundCode);

// A coordinate as a section takes it from the user or an import: no value (kNoValue), or a finite
// number within ±kCoordinateLimit.
bool IsEntryCoordinate(double value);
// The shortest text that reads back as the value, in fixed notation up to a size a section's
// numbers could have and in scientific beyond: "150000", "-123456.789", "1e+20".
std::string ShortestText(double value);
// The refusal of a coordinate beyond the entry range, naming it as it is shortest written:
// "座標 150000 が ±9999.999 の範囲を超えています。".
std::string CoordinateBeyondEntryRange(double value);
