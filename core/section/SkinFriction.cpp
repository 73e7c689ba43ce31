/*
 * Reads, writes, copies, compares and evaluates a skin friction record made of a kind and a value,
 * and reads and writes a record of six values and a text. Both Load methods read into locals first
 * and set the members only at the end. The skin friction Load does so only after RequireFinite has
 * looked at the value.
 */
#include "core/section/SkinFriction.h"

#include <cstdint>

#include "core/geometry/RecordCheck.h"
#include "platform/Archive.h"

// ---- CSkinFriction ----

void CSkinFriction::Init() { *this = CSkinFriction(); }

void CSkinFriction::Store(Archive& ar, int /*version*/) const {
  ar << static_cast<std::int32_t>(kind_) << value_;
}

void CSkinFriction::Load(Archive& ar, int /*version*/) {
  std::int32_t kind = 0;
  double value = kNoValue;
  ar >> kind >> value;
  record_check::RequireFinite("skin friction record", "value", value);
  // Only kinds 0 and 1 have a meaning; anything above reads as "not derived".
  kind_ = kind > 1 ? 0 : kind;
  value_ = value;
}

void CSkinFriction::Copy(const CSkinFriction& other) { *this = other; }

bool CSkinFriction::IsSame(const CSkinFriction& other) const {
  return kind_ == other.kind_ && value_ == other.value_;
}

double CSkinFriction::GetData(int /*unused*/) const {
  if (kind_ != 1 || value_ == kNoValue) return kNoValue;
  // For a value of 5 this gives (50 + 12) / 1000 = 0.062, rounded to a step of 0.001.
  return RoundOff((value_ * 10.0 + 12.0) / 1000.0, 0.001);
}

// ---- CCFai ----

void CCFai::Store(Archive& ar) const {
  for (const double v : values_) ar << v;
  ar.WriteString(bikou_);
}

void CCFai::Load(Archive& ar) {
  std::array<double, 6> values{};
  for (double& v : values) ar >> v;
  std::string bikou = ar.ReadString();
  values_ = values;
  bikou_ = std::move(bikou);
}
