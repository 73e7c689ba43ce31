// CPrmSlide: the slide-deformation conditions and their record.

#include "core/model/PrmSlide.h"

#include <cstdint>

#include "core/geometry/RecordCheck.h"
#include "platform/Archive.h"

namespace {

// Documents up to this version carry an unused value at the end of the record.
constexpr int kLastVersionWithPad = 6;

// The derived delta c is rounded to this pitch, that is, to three decimals.
constexpr double kDeltaCPitch = 0.001;

}  // namespace

void CPrmSlide::Store(Archive& ar, int version) const {
  ar << static_cast<std::int32_t>(deltaCMode);
  ar << s2 << s3 << l << deltaCEntered << deltaCDerived << h << khPitch;
  // For versions up to and including 6, a 0.0 pad follows khPitch; this is the same boundary Load
  // uses.
  if (version <= kLastVersionWithPad) ar << 0.0;
}

void CPrmSlide::Load(Archive& ar, int version) {
  // The record is read into a default-constructed object, so every field comes from the record,
  // and *this is assigned only after the check.
  CPrmSlide read;
  std::int32_t mode = 0;
  ar >> mode;
  read.deltaCMode = mode;
  ar >> read.s2 >> read.s3 >> read.l >> read.deltaCEntered >> read.deltaCDerived >> read.h >>
      read.khPitch;
  if (version <= kLastVersionWithPad) {
    double unused = 0.0;
    ar >> unused;
  }
  record_check::RequireFinite("slide condition record", {{"s2", read.s2},
                                                         {"s3", read.s3},
                                                         {"l", read.l},
                                                         {"entered delta c", read.deltaCEntered},
                                                         {"derived delta c", read.deltaCDerived},
                                                         {"h", read.h},
                                                         {"kh pitch", read.khPitch}});
  *this = read;
}

// Compares the mode and the derivation inputs s2, s3 and l, plus everything IsSameUseCale
// compares.
bool CPrmSlide::IsSame(const CPrmSlide& other) const {
  return deltaCMode == other.deltaCMode && s2 == other.s2 && s3 == other.s3 && l == other.l &&
         IsSameUseCale(other);
}

bool CPrmSlide::IsSameUseCale(const CPrmSlide& other) const {
  return deltaCEntered == other.deltaCEntered && deltaCDerived == other.deltaCDerived &&
         h == other.h && khPitch == other.khPitch;
}

bool CPrmSlide::IsValid() const {
  // The mode picks which delta c must be given. khPitch must also reach kMinKhPitch.
  const double deltaC = IsDerived() ? deltaCDerived : deltaCEntered;
  return deltaC != kNoValue && h != kNoValue && khPitch != kNoValue && khPitch >= kMinKhPitch;
}

// These are the inputs of CalcDeltaC; here l may still be zero or negative.
bool CPrmSlide::IsValidDeltaC() const { return s2 != kNoValue && s3 != kNoValue && l != kNoValue; }

void CPrmSlide::CalcDeltaC() {
  // A slide surface without length gives no cohesion rather than an infinite one.
  deltaCDerived = IsValidDeltaC() && l > 0.0 ? RoundOff((s2 + s3) / l, kDeltaCPitch) : kNoValue;
}

// In derived mode, each call recomputes and overwrites deltaCDerived, which is why this method is
// not const. In entered mode, the entered value is returned as is, and may be kNoValue.
double CPrmSlide::GetDeltaC() {
  if (!IsDerived()) return deltaCEntered;
  CalcDeltaC();
  return deltaCDerived;
}
