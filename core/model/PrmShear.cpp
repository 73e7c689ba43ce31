// CPrmShear: the shear-deformation conditions and their record.

#include "core/model/PrmShear.h"

#include "core/geometry/RecordCheck.h"
#include "platform/Archive.h"

namespace {

// Documents before this version carry an unused value before ERB.
constexpr int kNoPadVersion = 7;

}  // namespace

// Copies each field; fit goes through its own Copy rather than plain assignment.
void CPrmShear::Copy(const CPrmShear& other) {
  fit.Copy(other.fit);
  g0 = other.g0;
  boltSpacing = other.boltSpacing;
  blockDepth = other.blockDepth;
  h = other.h;
  theta = other.theta;
  erb = other.erb;
}

// Compares the same fields that Copy copies, with fit compared through its own IsSame.
bool CPrmShear::IsSameUseCale(const CPrmShear& other) const {
  return fit.IsSame(other.fit) && g0 == other.g0 && boltSpacing == other.boltSpacing &&
         blockDepth == other.blockDepth && h == other.h && theta == other.theta && erb == other.erb;
}

// Of fit, only b and c must be given; each other field must not be kNoValue.
bool CPrmShear::IsValid() const {
  return fit.b != kNoValue && fit.c != kNoValue && g0 != kNoValue && boltSpacing != kNoValue &&
         blockDepth != kNoValue && h != kNoValue && theta != kNoValue && erb != kNoValue;
}

void CPrmShear::Store(Archive& ar, int version) const {
  fit.Store(ar, version);
  ar << g0 << boltSpacing << blockDepth << h << theta;
  // Versions before kNoPadVersion write a 0.0 between theta and erb, so a record saved in an older
  // version keeps that version's layout.
  if (version < kNoPadVersion) ar << 0.0;
  ar << erb;
}

void CPrmShear::Load(Archive& ar, int version) {
  // Starts from the current values, and *this changes only after the finite check, so a refused
  // record leaves the object as it was.
  CPrmShear read = *this;
  read.fit.Load(ar, version);
  ar >> read.g0 >> read.boltSpacing >> read.blockDepth >> read.h >> read.theta;
  // The pad is read and discarded, matching what Store writes for the same version.
  if (version < kNoPadVersion) {
    double unused = 0.0;
    ar >> unused;
  }
  ar >> read.erb;
  record_check::RequireFinite("shear condition record", {{"G0", read.g0},
                                                         {"bolt spacing", read.boltSpacing},
                                                         {"block depth", read.blockDepth},
                                                         {"h", read.h},
                                                         {"theta", read.theta},
                                                         {"Erb", read.erb}});
  *this = read;
}
