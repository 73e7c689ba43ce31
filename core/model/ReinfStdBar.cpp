// CReinfStdBar: one standard bar and its record.

#include "core/model/ReinfStdBar.h"

#include "core/geometry/RecordCheck.h"
#include "platform/Archive.h"

namespace {

// The nominal size is in the record from this document version on.
constexpr int kKeiVersion = 7;

}  // namespace

// Two bars are the same only when the three texts match and every value that IsSameUseCale
// compares matches too.
bool CReinfStdBar::IsSame(const CReinfStdBar& other) const {
  return name == other.name && kei == other.kei && remark == other.remark && IsSameUseCale(other);
}

// Compares only the numbers (w, d, as, drill diameter and both sigma sa values), never the texts.
bool CReinfStdBar::IsSameUseCale(const CReinfStdBar& other) const {
  return w == other.w && d == other.d && as == other.as && drillD == other.drillD &&
         sigmaSaN == other.sigmaSaN && sigmaSaQ == other.sigmaSaQ;
}

// Both sigma sa values may still be kNoValue. Every other value and both texts must be set.
bool CReinfStdBar::IsValid() const {
  return !name.empty() && !kei.empty() && w != kNoValue && d != kNoValue && as != kNoValue &&
         drillD != kNoValue;
}

void CReinfStdBar::Store(Archive& ar, int version) const {
  ar.WriteString(name);
  // Load must get the same version: below kKeiVersion the record holds no kei, and Load reads
  // none.
  if (version >= kKeiVersion) ar.WriteString(kei);
  ar.WriteString(remark);
  ar << w << d << as << drillD << sigmaSaN << sigmaSaQ;
}

void CReinfStdBar::Load(Archive& ar, int version) {
  // Reads into a local bar and assigns it only at the end, so no earlier step changes this bar.
  CReinfStdBar read;
  read.name = ar.ReadString();
  if (version >= kKeiVersion) read.kei = ar.ReadString();
  read.remark = ar.ReadString();
  ar >> read.w >> read.d >> read.as >> read.drillD >> read.sigmaSaN >> read.sigmaSaQ;
  // Every value read, the two sigma sa values included, must be a finite number. The labels name
  // them in what the check reports.
  record_check::RequireFinite("standard bar record", {{"w", read.w},
                                                      {"d", read.d},
                                                      {"As", read.as},
                                                      {"drill diameter", read.drillD},
                                                      {"normal sigma sa", read.sigmaSaN},
                                                      {"seismic sigma sa", read.sigmaSaQ}});
  *this = std::move(read);
}
