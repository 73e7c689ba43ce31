#pragma once
// What every record of the slope-stability modules shares: it begins with its own version, every
// count in it has a bound, and every double in it is finite. A damaged record throws
// ArchiveException before anything is allocated by what it claims.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plane/DPoint.h"
#include "platform/Archive.h"

namespace tarv {

// The version of every record this reader knows; a record of another version is refused.
inline constexpr std::int32_t kRecordVersion = 1;

// Reads a record's version; throws ArchiveException (BadFormat) for one that is not known.
void ReadRecordVersion(Archive& ar, const char* record);
// Reads a count: refused (BadFormat) when negative or above the bound, and (EndOfFile) when the
// bytes left cannot hold that many items of at least itemSize bytes each.
std::size_t ReadCount(Archive& ar, std::int32_t bound, std::size_t itemSize, const char* what);
// Reads one value; a double that is not finite is refused (BadFormat): no sound document holds
// one, and every value read reaches the module's arithmetic.
void ReadValue(Archive& ar, double& value);
void ReadValue(Archive& ar, std::int32_t& value);
// Reads the values in their order, as ReadValue does.
template <class... Values>
void ReadValues(Archive& ar, Values&... values) {
  (ReadValue(ar, values), ...);
}
// A point count and that many x, y pairs.
std::vector<CDPoint> ReadPoints(Archive& ar);
// A count (at most bound) and that many int32 values.
std::vector<int> ReadIndices(Archive& ar, std::int32_t bound, const char* what);

// The bounds of the counts (also in docs/bridge-and-cad-import.md's record table).
inline constexpr std::int32_t kMaxPoints = 100000;
inline constexpr std::int32_t kMaxShapes = 10000;
inline constexpr std::int32_t kMaxEntries = 10000;
inline constexpr std::int32_t kMaxCases = 1000;

}  // namespace tarv
