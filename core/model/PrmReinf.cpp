// CPrmReinf: the rock-bolt conditions and their record.

#include "core/model/PrmReinf.h"

#include <cstdint>

#include "core/geometry/RecordCheck.h"
#include "platform/Archive.h"

namespace {

// Reads a 32-bit integer, the width that Store writes for barKind, shClamp and arrangeCheck, so
// the layout does not depend on the size of int.
int ReadInt(Archive& ar) {
  std::int32_t v = 0;
  ar >> v;
  return v;
}

}  // namespace

// The ranges object is moved out before the reset and moved back after it, so it is not replaced
// by a default one; InitRanges then resets its contents in place.
void CPrmReinf::Init() {
  CReinfRanges keep = std::move(ranges);
  *this = CPrmReinf();
  ranges = std::move(keep);
  InitRanges(ranges);
}

// Works like Init: every field comes from other except ranges, which keeps its own object and
// takes other's contents through CopyRanges.
void CPrmReinf::Copy(const CPrmReinf& other) {
  CReinfRanges keep = std::move(ranges);
  *this = other;
  ranges = std::move(keep);
  CopyRanges(ranges, other.ranges);
}

// Compares everything IsSameUseCale does, plus the full standard bar, tauC and fsa.
bool CPrmReinf::IsSame(const CPrmReinf& other) const {
  return stdBar.IsSame(other.stdBar) && tauC == other.tauC && fsa == other.fsa &&
         IsSameRanges(ranges, other.ranges) && IsSameUseCale(other);
}

bool CPrmReinf::IsSameUseCale(const CPrmReinf& other) const {
  return barKind == other.barKind && stdBar.IsSameUseCale(other.stdBar) && tauCQ == other.tauCQ &&
         fsaQ == other.fsaQ && tdFactor == other.tdFactor && reduction == other.reduction &&
         myu == other.myu && tauP1 == other.tauP1 && tauP2 == other.tauP2 &&
         shClamp == other.shClamp && arrangeCheck == other.arrangeCheck &&
         IsSameUseCaleRanges(ranges, other.ranges);
}

// Each kNoValue check marks an input the user has not given yet. myu is needed only when reduction
// is set.
bool CPrmReinf::IsValid() const {
  if (barKind != 0 && barKind != 1) return false;
  if (!stdBar.IsValid()) return false;
  if (tauCQ == kNoValue || fsaQ == kNoValue || tdFactor == kNoValue) return false;
  if (reduction && myu == kNoValue) return false;
  if (tauP1 == kNoValue || tauP2 == kNoValue) return false;
  // shClamp takes only 0, 1 or 2, and arrangeCheck only 0 or 1.
  return shClamp >= 0 && shClamp <= 2 && arrangeCheck >= 0 && arrangeCheck <= 1;
}

// A narrower test than IsValid: it needs only the standard bar and both tauP values.
bool CPrmReinf::IsValidShear() const {
  return stdBar.IsValid() && tauP1 != kNoValue && tauP2 != kNoValue;
}

// The field order here must match Load field for field; the ranges come last.
void CPrmReinf::Store(Archive& ar, int version) const {
  ar << static_cast<std::int32_t>(barKind);
  stdBar.Store(ar, version);
  ar << tauC << fsa << tauCQ << fsaQ << tdFactor;
  ar << reduction;
  ar << myu << tauP1 << tauP2;
  ar << static_cast<std::int32_t>(shClamp) << static_cast<std::int32_t>(arrangeCheck);
  StoreRanges(ranges, ar, version);
}

void CPrmReinf::Load(Archive& ar, int version) {
  // The fields are read into a copy, and *this is assigned only once the whole record has been
  // read.
  CPrmReinf read = *this;
  read.barKind = ReadInt(ar);
  read.stdBar.Load(ar, version);
  ar >> read.tauC >> read.fsa >> read.tauCQ >> read.fsaQ >> read.tdFactor;
  ar >> read.reduction;
  ar >> read.myu >> read.tauP1 >> read.tauP2;
  // Only the doubles are checked here; the integer switches read below get their range check from
  // IsValid instead.
  record_check::RequireFinite("reinforcement condition record", {{"tau c", read.tauC},
                                                                 {"Fsa", read.fsa},
                                                                 {"seismic tau c", read.tauCQ},
                                                                 {"seismic Fsa", read.fsaQ},
                                                                 {"Td factor", read.tdFactor},
                                                                 {"mu", read.myu},
                                                                 {"tau p1", read.tauP1},
                                                                 {"tau p2", read.tauP2}});
  read.shClamp = ReadInt(ar);
  read.arrangeCheck = ReadInt(ar);
  LoadRanges(read.ranges, ar, version);
  *this = std::move(read);
}
