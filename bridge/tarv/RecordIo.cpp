/*
 * Each check that fails turns into an ArchiveException thrown by Refuse, which is noreturn, so
 * nothing after a refusal runs.
 */
#include "bridge/tarv/RecordIo.h"

#include <cmath>

namespace tarv {

namespace {

[[noreturn]] void Refuse(const std::string& message) {
  throw ArchiveException(ArchiveException::Cause::BadFormat, message);
}

}  // namespace

void ReadRecordVersion(Archive& ar, const char* record) {
  std::int32_t version = 0;
  ar >> version;
  // Only the exact version is accepted; older and newer versions are refused alike.
  if (version != kRecordVersion) {
    Refuse(std::string(record) + " of version " + std::to_string(version));
  }
}

std::size_t ReadCount(Archive& ar, std::int32_t bound, std::size_t itemSize, const char* what) {
  std::int32_t count = 0;
  ar >> count;
  // The sign and the bound are checked first. RequireItems then checks the bytes left for count ×
  // itemSize before the caller allocates anything. For example, 5 points need at least 80 bytes.
  if (count < 0 || count > bound) Refuse(std::to_string(count) + " " + what);
  ar.RequireItems(static_cast<std::uint64_t>(count), itemSize);
  return static_cast<std::size_t>(count);
}

void ReadValue(Archive& ar, double& value) {
  ar >> value;
  if (!std::isfinite(value)) Refuse("a value that is not finite");
}

void ReadValue(Archive& ar, std::int32_t& value) { ar >> value; }

std::vector<CDPoint> ReadPoints(Archive& ar) {
  const std::size_t n = ReadCount(ar, kMaxPoints, 2 * sizeof(double), "points");
  std::vector<CDPoint> points(n);
  for (CDPoint& p : points) ReadValues(ar, p.x, p.y);
  return points;
}

std::vector<int> ReadIndices(Archive& ar, std::int32_t bound, const char* what) {
  const std::size_t n = ReadCount(ar, bound, sizeof(std::int32_t), what);
  std::vector<int> values(n);
  for (int& v : values) {
    std::int32_t stored = 0;
    // Each stored value is read as int32 and then widened to int.
    ar >> stored;
    v = stored;
  }
  return values;
}

}  // namespace tarv
