/*
 * Compares, serializes and queries the soil properties of one stratum. Equality comes in two
 * levels: IsSameUseCalc covers the fields a calculation reads, and IsSame adds the name, colour,
 * remark, setting kind and skin-friction setting. Store writes the fields in a fixed order. Load
 * reads them back in that same order into a scratch object, checks that the five soil values are
 * finite, and only then replaces this object. Both switch accessors share one bounds check.
 */
#include "core/section/StratumProp.h"

#include <cstdint>
#include <stdexcept>

#include "core/geometry/RecordCheck.h"
#include "platform/Archive.h"

namespace {

// Turns a switch number into an array index. Both negative and too-large numbers throw, so n = -1
// and n = 3 never index the three-element array.
std::size_t SwitchIndex(int n) {
  if (n < 0 || n >= CStratumProp::kSwitchCount) {
    throw std::out_of_range("CStratumProp: stratum switch number out of range");
  }
  return static_cast<std::size_t>(n);
}

// Integers travel as 32-bit values so their width in the record does not depend on the size of
// int. Store writes the matching std::int32_t casts.
int ReadInt(Archive& ar) {
  std::int32_t v = 0;
  ar >> v;
  return v;
}

}  // namespace

bool CStratumProp::IsSame(const CStratumProp& other) const {
  // The skin friction is compared by its kind and its value rather than as a whole object.
  return name_ == other.name_ && color_ == other.color_ && remark_ == other.remark_ &&
         settingKind_ == other.settingKind_ && friction_.GetKind() == other.friction_.GetKind() &&
         friction_.GetValue() == other.friction_.GetValue() && IsSameUseCalc(other);
}

bool CStratumProp::IsSameUseCalc(const CStratumProp& other) const {
  const tagSATURATE& a = saturate_;
  const tagSATURATE& b = other.saturate_;
  return a.gammaT == b.gammaT && a.gammaSat == b.gammaSat && a.phi == b.phi && a.c == b.c &&
         a.tauP == b.tauP && extra_ == other.extra_ && switches_ == other.switches_;
}

void CStratumProp::Calc_tauP(int /*unused*/) {
  if (friction_.GetKind() == 0) return;
  // Kind 1 derives the value (kNoValue without one); other kinds have no skin friction.
  saturate_.tauP = friction_.GetData(0);
}

std::string CStratumProp::GetSettingStr() const {
  switch (settingKind_) {
    case 1:
      return "試験値";
    case 2:
      return "経験式";
    case 3:
      return "一般値";
    case 4:
      return "その他";
    default:
      return {};
  }
}

int CStratumProp::GetSwitch(int n) const { return switches_[SwitchIndex(n)]; }

void CStratumProp::SetSwitch(int n, int value) { switches_[SwitchIndex(n)] = value; }

void CStratumProp::Store(Archive& ar, int version) const {
  ar.WriteString(name_);
  ar << color_;
  ar << saturate_.gammaT << saturate_.gammaSat << saturate_.phi << saturate_.c;
  // The switches sit between c and tauP in the record, and Load must read them at that same
  // position.
  for (const int s : switches_) ar << static_cast<std::int32_t>(s);
  ar << saturate_.tauP;
  ar << static_cast<std::int32_t>(extra_);
  ar.WriteString(remark_);
  ar << static_cast<std::int32_t>(settingKind_);
  friction_.Store(ar, version);
}

void CStratumProp::Load(Archive& ar, int version) {
  // Everything is read into this scratch object first. An exception from the archive, the friction
  // record or the finite check therefore leaves this stratum untouched.
  CStratumProp read;
  read.name_ = ar.ReadString();
  ar >> read.color_;
  ar >> read.saturate_.gammaT >> read.saturate_.gammaSat >> read.saturate_.phi >> read.saturate_.c;
  for (int& s : read.switches_) s = ReadInt(ar);
  ar >> read.saturate_.tauP;
  read.extra_ = ReadInt(ar);
  read.remark_ = ar.ReadString();
  read.settingKind_ = ReadInt(ar);
  read.friction_.Load(ar, version);
  // Only the five doubles are checked. The integers and strings are accepted as read.
  record_check::RequireFinite("stratum soil record", {{"gamma t", read.saturate_.gammaT},
                                                      {"gamma sat", read.saturate_.gammaSat},
                                                      {"phi", read.saturate_.phi},
                                                      {"c", read.saturate_.c},
                                                      {"tau p", read.saturate_.tauP}});
  *this = std::move(read);
}
