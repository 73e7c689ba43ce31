// CBlock: the boundary list, the record, water, strength, surcharge, cracks and names.

#include "core/stability/Block.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/base/CoreConfig.h"
#include "core/base/Utility.h"
#include "core/geometry/DPolyArray.h"
#include "core/model/Danmen.h"
#include "core/section/SpLoad.h"
#include "core/section/SpStratum.h"
#include "platform/Archive.h"

namespace {

// Rounding quantity code for areas, handed to CCoreConfig::GetRound.
constexpr int kRoundArea = 111;
// Entries this close on both cuts coincide in the tie pass of SortDEVY ...
constexpr double kTieTolerance = 1e-6;
// ... and in DelSameDEVY.
constexpr double kSameTolerance = 1e-5;
// Layers thinner than this on both cuts are not voids.
constexpr double kThinLayer = 1e-8;
// Slack of the level and side comparisons of the water level.
constexpr double kWaterSlack = 1e-5;

// Both cuts must differ by at most tol. With tol 1e-6, (5.0, 3.0) and (5.0000005, 3.0) agree.
bool Agree(const tagDEVY& a, const tagDEVY& b, double tol) {
  return std::fabs(a.leftY - b.leftY) <= tol && std::fabs(a.rightY - b.rightY) <= tol;
}

bool IsStratum(const CDPoly* shape) {
  return shape != nullptr && shape->WhatKind() == kKindStratumBlock;
}

// An entry counts as set only when neither cut holds kNoValue.
bool IsSet(const tagDEVY& e) { return e.leftY != kNoValue && e.rightY != kNoValue; }

double Mean(const tagDEVY& e) { return (e.leftY + e.rightY) / 2; }

// A horizontal boundary at one height on both cuts, with no shape and flag 0.
tagDEVY LevelEntry(double level) { return tagDEVY{level, level, nullptr, 0}; }

// Whether the water at one cut lies between a pair's upper and lower entries there. Water on the
// lower entry at this cut (within the slack) but clearly under it at the other cut crosses that
// boundary at this cut: it belongs under the boundary, as in a block reaching just past the
// crossing, so the pair does not take it by this cut and each soil keeps a layer of its own.
bool HoldsAtCut(double water, double upper, double lower, double otherWater, double otherLower) {
  // Example: water 2.0 and lower 2.000003 at this cut are within the slack. At the other cut the
  // water is 1.0 and the lower entry 1.5, so the water is more than the slack below it. The level
  // crosses here, and this pair rejects it.
  const bool crossesHere =
      std::fabs(water - lower) <= kWaterSlack && otherWater < otherLower - kWaterSlack;
  return water <= upper && water >= lower && !crossesHere;
}

// The fixed-size part of one boundary entry in the record: two doubles and the flag byte.
constexpr std::size_t kEntryRecordSize = 2 * sizeof(double) + 1;

// Shape links are not written, which is why an entry takes only kEntryRecordSize bytes.
void StoreEntry(Archive& ar, const tagDEVY& e) { ar << e.leftY << e.rightY << e.flag; }

tagDEVY LoadEntry(Archive& ar) {
  tagDEVY e;
  ar >> e.leftY >> e.rightY >> e.flag;
  return e;
}

}  // namespace

// The base arc is duplicated through Copy. The section pointer and the shape pointers inside the
// entries are shared with the source.
CBlock::CBlock(const CBlock& other)
    : leftX_(other.leftX_),
      rightX_(other.rightX_),
      devy_(other.devy_),
      water_(other.water_),
      remainArea_(other.remainArea_),
      section_(other.section_),
      baseC_(other.baseC_),
      basePhi_(other.basePhi_),
      strengthType_(other.strengthType_),
      secondStrengthCode_(other.secondStrengthCode_),
      arc_(other.arc_ ? other.arc_->Copy() : nullptr),
      result_(other.result_) {}

CBlock& CBlock::operator=(const CBlock& other) {
  // The full copy is built before anything is assigned, so a throw while copying leaves this block
  // unchanged.
  if (this != &other) *this = CBlock(other);
  return *this;
}

void CBlock::Init() {
  water_ = tagDEVY{};
  remainArea_ = 0;
  baseC_ = kNoValue;
  basePhi_ = kNoValue;
  strengthType_ = 0;
  leftX_ = kNoValue;
  rightX_ = kNoValue;
  section_ = nullptr;
  arc_.reset();
}

// ---- Record ----

void CBlock::Store(Archive& ar, int version) const {
  // The entry count is written as a 32-bit value ahead of the entries, and Load uses it to know
  // how many to read.
  ar << leftX_ << rightX_ << static_cast<std::int32_t>(devy_.size());
  for (const tagDEVY& e : devy_) StoreEntry(ar, e);
  StoreEntry(ar, water_);
  ar << remainArea_ << baseC_ << basePhi_ << static_cast<std::int32_t>(strengthType_)
     << static_cast<std::int32_t>(secondStrengthCode_);
  result_.Store(ar, version);
}

void CBlock::Load(Archive& ar, int version) {
  double left = 0;
  double right = 0;
  std::int32_t count = 0;
  ar >> left >> right >> count;
  // A negative count cannot come from Store, so the record is rejected as badly formed.
  if (count < 0) {
    throw ArchiveException(ArchiveException::Cause::BadFormat,
                           "block record with a negative boundary count");
  }
  // The count and the fixed entry size go to the archive before any memory is reserved for the
  // entries.
  ar.RequireItems(static_cast<std::uint64_t>(count), kEntryRecordSize);
  std::vector<tagDEVY> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) entries.push_back(LoadEntry(ar));
  const tagDEVY water = LoadEntry(ar);
  double remain = 0;
  double c = 0;
  double phi = 0;
  std::int32_t type = 0;
  std::int32_t secondCode = 0;
  ar >> remain >> c >> phi >> type >> secondCode;
  // The result record loads into a copy of the current one. It starts from the present values and
  // is committed only with the rest.
  tagBLOCKRESULTSLICE result = result_;
  result.Load(ar, version);

  // Every read has finished by this point, so only plain assignments remain. The arc is dropped
  // because the record does not hold it.
  leftX_ = left;
  rightX_ = right;
  devy_ = std::move(entries);
  water_ = water;
  remainArea_ = remain;
  baseC_ = c;
  basePhi_ = phi;
  strengthType_ = type;
  secondStrengthCode_ = secondCode;
  arc_.reset();
  result_ = result;
}

bool CBlock::HasSameRecord(const CBlock& other) const {
  // Shape links are left out of the entry comparison, so a loaded block whose links are not yet
  // restored can still match.
  const auto sameEntry = [](const tagDEVY& a, const tagDEVY& b) {
    return SameBits(a.leftY, b.leftY) && SameBits(a.rightY, b.rightY) && a.flag == b.flag;
  };
  return SameBits(leftX_, other.leftX_) && SameBits(rightX_, other.rightX_) &&
         std::equal(devy_.begin(), devy_.end(), other.devy_.begin(), other.devy_.end(),
                    sameEntry) &&
         sameEntry(water_, other.water_) && SameBits(remainArea_, other.remainArea_) &&
         SameBits(baseC_, other.baseC_) && SameBits(basePhi_, other.basePhi_) &&
         strengthType_ == other.strengthType_ && secondStrengthCode_ == other.secondStrengthCode_;
}

void CBlock::SetLeftRightX(double left, double right) {
  leftX_ = left;
  rightX_ = right;
}

// ---- The boundary list ----

void CBlock::AddDEVY(const tagDEVY& entry) { devy_.push_back(entry); }

void CBlock::AppendDEVYArray(const std::vector<tagDEVY>& entries) {
  devy_.insert(devy_.end(), entries.begin(), entries.end());
}

const tagDEVY* CBlock::GetIndexDEVY(int i) const {
  return i >= 0 && i < GetDEVYsize() ? &devy_[static_cast<std::size_t>(i)] : nullptr;
}

const tagDEVY* CBlock::GetLastDEVY() const { return devy_.empty() ? nullptr : &devy_.back(); }

void CBlock::SwapDEVY(int a, int b) {
  // at() throws on a bad index before either entry is touched.
  tagDEVY& p = devy_.at(static_cast<std::size_t>(a));
  tagDEVY& q = devy_.at(static_cast<std::size_t>(b));
  std::swap(p.leftY, q.leftY);
  std::swap(p.rightY, q.rightY);
  std::swap(p.shape, q.shape);
}

void CBlock::SortDEVY() {
  const int n = GetDEVYsize();
  // Selection pass: an entry below moves up when it lies higher by the larger of its two
  // differences.
  for (int i = 0; i < n; ++i) {
    for (int k = i + 1; k < n; ++k) {
      const double dl = devy_[k].leftY - devy_[i].leftY;
      const double dr = devy_[k].rightY - devy_[i].rightY;
      // The larger difference decides. Example: entry i at (4, 6) and entry k at (5, 5.5) give dl
      // = 1 and dr = -0.5, so d = 1 and k moves up to i.
      const double d = std::fabs(dl) > std::fabs(dr) ? dl : dr;
      if (d > 0) SwapDEVY(i, k);
    }
  }
  // Tie pass: of two coincident entries, the one that continues the shape above goes first.
  for (int i = 0; i + 1 < n; ++i) {
    // Only neighbouring pairs are compared, in one forward pass. The shape of the entry above i is
    // what the tie is judged against.
    const CDPoly* above = i == 0 ? nullptr : devy_[i - 1].shape;
    if (Agree(devy_[i], devy_[i + 1], kTieTolerance) && devy_[i].shape != above) {
      SwapDEVY(i, i + 1);
    }
  }
}

void CBlock::DelSameDEVY() {
  // At each step, continued holds the shape of the entry at i+1 as it stood after the previous
  // step. It starts null, so at i = 0 the pair merges only when entry 0 has no shape, or when it
  // is the final pair of a block without an arc.
  const CDPoly* continued = nullptr;
  int i = 0;
  while (i + 1 < GetDEVYsize()) {
    bool removed = false;
    if (Agree(devy_[i], devy_[i + 1], kSameTolerance)) {
      const bool lastPair = i + 2 == GetDEVYsize();
      // In a block without an arc, a coincident final pair merges whatever its shapes are.
      if (devy_[i].shape == continued || (arc_ == nullptr && lastPair)) {
        devy_.erase(devy_.begin() + i + 1);
        removed = true;
      }
    }
    if (i + 1 < GetDEVYsize()) continued = devy_[i + 1].shape;
    // After a removal i stays put, so a run of three coincident entries collapses one entry per
    // step.
    if (!removed) ++i;
  }
}

const CSpStratumBlock* CBlock::SearchDevyStratum(int i) const {
  if (i < 0 || i >= GetDEVYsize()) return nullptr;
  // The search walks upward from i, so a layer with no stratum of its own reports the nearest
  // stratum above it.
  for (int k = i; k >= 0; --k) {
    if (IsStratum(devy_[k].shape)) return dynamic_cast<const CSpStratumBlock*>(devy_[k].shape);
  }
  return nullptr;
}

void CBlock::ReplaceShape(const CDPoly* from, const CDPoly* to) {
  for (tagDEVY& e : devy_) {
    if (e.shape == from) e.shape = to;
  }
  if (water_.shape == from) water_.shape = to;
}

CDPoint CBlock::LayerProbe(int i) const {
  // In from the cut by this share of the width: at a cut the layer's top and base are the
  // strata's own heights, and a little way in they still are, to well within the layer.
  constexpr double kInFromTheCut = 1e-3;
  const tagDEVY& top = devy_[i];
  const tagDEVY& bottom = devy_[i + 1];
  // Equal thickness counts as left. Example: top (10, 8) and bottom (6, 7) give 4 on the left and
  // 1 on the right, so t = 0.001 and the probe sits just inside the left cut.
  const bool leftThicker = top.leftY - bottom.leftY >= top.rightY - bottom.rightY;
  const double t = leftThicker ? kInFromTheCut : 1 - kInFromTheCut;
  const auto along = [t](double left, double right) { return left + (right - left) * t; };
  return CDPoint(along(leftX_, rightX_),
                 (along(top.leftY, top.rightY) + along(bottom.leftY, bottom.rightY)) / 2);
}

bool CBlock::IsThinLayer(int i) const {
  const tagDEVY& top = devy_[i];
  const tagDEVY& bottom = devy_[i + 1];
  return std::fabs(top.leftY - bottom.leftY) <= kThinLayer &&
         std::fabs(top.rightY - bottom.rightY) <= kThinLayer;
}

void CBlock::SetHang(const CDPolyArray* strata) {
  const int layers = GetDEVYsize() - 1;
  // With an empty list, layers is -1, and std::max keeps the vector size at 0.
  std::vector<bool> linked(static_cast<std::size_t>(std::max(layers, 0)), false);
  for (int i = 0; i < layers; ++i) {
    tagDEVY& e = devy_[i];
    // Flags are cleared on every call, so a void mark from an earlier call never lingers, even
    // with null strata.
    e.flag = 0;
    if (strata == nullptr || IsThinLayer(i)) continue;
    if (const CDPoly* found = strata->FindSmallestPolygon(LayerProbe(i))) {
      e.shape = found;
      linked[static_cast<std::size_t>(i)] = true;
    } else if (i > 0) {
      e.flag = 1;  // the top layer lies in the polygon whose top it is
    }
  }
  if (strata == nullptr) return;
  // A layer that gives no stratum of its own continues the one above it.
  const CDPoly* above = nullptr;
  // The first linked layer seeds the carry. Unlinked layers above it therefore take the link of
  // the layer below them.
  const auto firstLinked = std::find(linked.begin(), linked.end(), true);
  if (firstLinked != linked.end()) {
    above = devy_[static_cast<std::size_t>(firstLinked - linked.begin())].shape;
  }
  // The loop stops before the base entry, so its shape is never overwritten here.
  for (int i = 0; i < layers; ++i) {
    if (linked[static_cast<std::size_t>(i)]) {
      above = devy_[i].shape;
    } else {
      devy_[i].shape = above;
    }
  }
}

// Entry 0 never counts as hanging, matching SetHang, which never marks it.
bool CBlock::IsHang(int i) const { return i > 0 && i < GetDEVYsize() && devy_[i].flag != 0; }

void CBlock::SetBaseShape(const CDPoly* shape) {
  if (!devy_.empty()) devy_.back().shape = shape;
}

// ---- Strength ----

void CBlock::SetBaseCF(double c, double phi) {
  baseC_ = c;
  basePhi_ = phi;
}

void CBlock::SetStrengthType(int type, int secondCode) {
  strengthType_ = type;
  secondStrengthCode_ = secondCode;
}

void CBlock::TakeBaseStrength() {
  // Index n-2 is the layer just above the base entry. With fewer than two entries the index is
  // negative, the search returns null and the base strength stays as it was.
  const CSpStratumBlock* stratum = SearchDevyStratum(GetDEVYsize() - 2);
  if (stratum == nullptr) return;
  const tagSATURATE& soil = *stratum->GetPropStructure();
  SetBaseCF(strengthType_ == 3 ? 0 : soil.c, soil.phi);
}

bool CBlock::GetCF(double& c, double& phi) const {
  const CSpStratumBlock* stratum = SearchDevyStratum(GetDEVYsize() - 2);
  if (stratum == nullptr) {
    c = kNoValue;
    phi = kNoValue;
    return false;
  }
  const tagSATURATE& soil = *stratum->GetPropStructure();
  // Strength types other than 2 and 3 still return true but leave c and phi as the caller passed
  // them.
  if (strengthType_ == 2) {
    c = soil.c;
    phi = soil.phi;
  } else if (strengthType_ == 3) {
    c = 0;
    phi = soil.phi;
  }
  return true;
}

int CBlock::IsGyaku() const {
  if (strengthType_ == 0 || strengthType_ == 1) return 1;
  const CSpStratumBlock* stratum = SearchDevyStratum(GetDEVYsize() - 2);
  // A base stratum marks itself for back analysis through a nonzero extra value.
  return stratum != nullptr && stratum->GetExtraInt() != 0 ? 1 : 0;
}

// ---- Water ----

bool CBlock::HasWaterLevel() const { return IsSet(water_); }

void CBlock::GetWaterLev(double& left, double& right) const {
  left = water_.leftY;
  right = water_.rightY;
}

void CBlock::SetWaterLev(const std::vector<tagDEVY>& water) {
  if (!water.empty() && !devy_.empty()) {
    const tagDEVY& w = water.front();
    const tagDEVY& top = devy_.front();
    const tagDEVY& base = devy_.back();
    // The water is accepted when it lies at or above the base on at least one cut.
    if (IsSet(w) && (base.leftY <= w.leftY || base.rightY <= w.rightY)) {
      // Each cut is clamped between base and top. Example: top (10, 9), base (2, 3) and water (12,
      // 1) give a level of (10, 3).
      water_ = tagDEVY{std::min(top.leftY, std::max(base.leftY, w.leftY)),
                       std::min(top.rightY, std::max(base.rightY, w.rightY)), w.shape, 0};
      // The insertion result is not used. The water entry is kept even if no pair takes it.
      SetWaterLev2();
      return;
    }
  }
  water_ = tagDEVY{};
}

int CBlock::SetWaterLev2() {
  if (GetDEVYsize() < 2 || !HasWaterLevel()) return 0;
  const double wl = water_.leftY;
  const double wr = water_.rightY;
  const double wm = Mean(water_);
  for (int i = 0; i + 1 < GetDEVYsize(); ++i) {
    const tagDEVY& r = devy_[i];
    const tagDEVY& p = devy_[i + 1];
    // A pair takes the level when it matches the upper entry exactly, when either cut lies between
    // the pair's heights, or when the level's mean lies strictly between the two entries' means.
    const bool takes = (wl == r.leftY && wr == r.rightY) ||
                       HoldsAtCut(wl, r.leftY, p.leftY, wr, p.rightY) ||
                       HoldsAtCut(wr, r.rightY, p.rightY, wl, p.leftY) ||
                       (std::min(Mean(p), Mean(r)) < wm && wm < std::max(Mean(p), Mean(r)));
    if (!takes) continue;
    const CDPoly* shape = r.shape;
    // When the upper entry continues the shape of the entry above it, the new boundary takes the
    // shape from two entries up. This needs i > 1.
    if (i > 1 && r.shape == devy_[i - 1].shape) shape = devy_[i - 2].shape;
    // Returning right after the insert means the level is inserted at most once per call.
    devy_.insert(devy_.begin() + i + 1, tagDEVY{wl, wr, shape, 0});
    return 1;
  }
  return 0;
}

void CBlock::SetWaterMatShape(const std::vector<tagDEVY>& water) {
  if (!water.empty() && !devy_.empty()) {
    const tagDEVY& w = water.front();
    const tagDEVY& base = devy_.back();
    // Only the shape link is restored. The heights stay as loaded.
    if (IsSet(w) && (w.leftY >= base.leftY || w.rightY >= base.rightY)) water_.shape = w.shape;
  }
  SetWaterMatShape2();
}

void CBlock::SetWaterMatShape2() {
  if (!HasWaterLevel()) return;
  for (int i = 1; i < GetDEVYsize(); ++i) {
    tagDEVY& e = devy_[i];
    // Exact equality is used. It finds the boundary because SetWaterLev2 inserted the very same
    // doubles.
    if (e.leftY != water_.leftY || e.rightY != water_.rightY) continue;
    // The water level divides one stratum: the boundary belongs to the stratum above it.
    const CSpStratumBlock* stratum = SearchDevyStratum(i - 1);
    // If no stratum lies above the boundary, it takes the top entry's shape.
    e.shape = stratum != nullptr ? stratum : devy_.front().shape;
    return;
  }
}

bool CBlock::StartFromWaterRecord(const std::vector<tagDEVY>& water) {
  water_ = tagDEVY{};
  if (water.empty() || devy_.empty()) return false;
  const tagDEVY& w = water.front();
  const tagDEVY& base = devy_.back();
  // Unlike SetWaterLev, the level is not clamped between base and top. It is rejected only when
  // the base lies above it on both cuts.
  if (!IsSet(w) || !(base.leftY <= w.leftY || base.rightY <= w.rightY)) return false;
  water_ = tagDEVY{w.leftY, w.rightY, w.shape, 0};
  return true;
}

void CBlock::SetWaterLevStWL(const std::vector<tagDEVY>& water, double level) {
  const bool fromRecord = StartFromWaterRecord(water);
  if (!fromRecord && level == kNoValue) return;
  // A given level replaces the recorded one only when it lies at or above the record on both cuts,
  // within the slack.
  if (level != kNoValue && level >= water_.leftY - kWaterSlack &&
      level >= water_.rightY - kWaterSlack) {
    water_ = LevelEntry(level);
  }
  SetWaterLev2();
}

void CBlock::SetWaterLevCrWL(const std::vector<tagDEVY>& water, const CDPoint& point) {
  const bool fromRecord = StartFromWaterRecord(water);
  if (!fromRecord && !point.IsValid()) return;
  if (point.IsValid()) {
    // Flag nonzero means the point covers the blocks to its right, so this block qualifies when
    // its left cut lies at or right of the point's x.
    const bool coversRight = point.flag != 0;
    const bool onItsSide =
        coversRight ? leftX_ >= point.x - kWaterSlack : rightX_ <= point.x + kWaterSlack;
    if (onItsSide) water_ = LevelEntry(point.y);
  }
  SetWaterLev2();
}

bool CBlock::IsExtendedWater() const { return HasWaterLevel() && water_.shape == nullptr; }

bool CBlock::IsSuibotu() const {
  if (devy_.empty()) return false;
  const tagDEVY& top = devy_.front();
  // Water up to 1e-5 below the top on both cuts still counts as submerged.
  return water_.leftY - top.leftY > -kWaterSlack && water_.rightY - top.rightY > -kWaterSlack;
}

double CBlock::GetTansuiArea() const {
  if (!IsSuibotu() || GetDEVYsize() < 2) return 0;
  // The mean thickness of layer 0. Example: entry 0 at (10, 9) and entry 1 at (8, 8) give 1.5,
  // which with width 4 gives 6 before rounding.
  const double depth =
      ((devy_[0].leftY - devy_[1].leftY) + (devy_[0].rightY - devy_[1].rightY)) / 2;
  return CCoreConfig::GetRound(depth * GetWidth(), kRoundArea);
}

// ---- Surcharge ----

void CBlock::CalcKajuSeibun(bool direction) {
  // Both the normal and the seismic sums are zeroed first, so stale totals disappear even when the
  // section has no loads.
  for (const int k : {0, kCaseSeismic}) {
    for (int c = 0; c < tagBLOCKRESULTSLICE::kLoadComponentCount; ++c) result_.LoadSum(k, c) = 0;
  }
  const CDPolyArray* loads = section_ != nullptr ? section_->GetAryLoad() : nullptr;
  if (loads == nullptr) return;
  const double width = GetWidth();
  // The base angle is read from the result record, so it must be stored there before this call.
  const double baseAngle = result_.value[tagBLOCKRESULTSLICE::kBaseAngle];
  for (int i = 0; i < loads->GetSize(); ++i) {
    const auto* load = dynamic_cast<const CSpLoad*>(loads->GetAt(i));
    tagLOAD q;
    // Shapes that are not surcharge loads, and loads whose CalcQ reports false for this strip, add
    // nothing.
    if (load == nullptr || !load->CalcQ(direction, leftX_, rightX_, width, baseAngle, q)) continue;
    const double parts[] = {q.horizontal, q.vertical1, q.vertical2, q.normal, q.tangential};
    for (int c = 0; c < tagBLOCKRESULTSLICE::kLoadComponentCount; ++c) {
      // A load adds to each case whose switch is on, so one load can count in both the normal and
      // the seismic sums.
      if (load->GetNormalCaseOn() != 0) result_.LoadSum(0, c) += parts[c];
      if (load->GetQuakeCaseOn() != 0) result_.LoadSum(kCaseSeismic, c) += parts[c];
    }
  }
}

// ---- Cracks and names ----

int CBlock::SearchCrackDevy() const {
  // The loop skips the top entry and the base entry and looks only at inner boundaries.
  for (int i = 1; i + 1 < GetDEVYsize(); ++i) {
    if (IsCrackDevy(i) != 0) return i;
  }
  return -1;
}

int CBlock::IsCrackDevy(int i) const {
  const tagDEVY* e = GetIndexDEVY(i);
  // A crack is an entry linked to some shape that is not a stratum polygon.
  return e != nullptr && e->shape != nullptr && !IsStratum(e->shape) ? 1 : 0;
}

std::string CBlock::GetTisoName(int i) const {
  // Index n-1, the base entry, still passes and reports the stratum found upward from it.
  if (i < 0 || i + 1 > GetDEVYsize()) return "-";
  const CSpStratumBlock* stratum = SearchDevyStratum(i);
  return stratum != nullptr ? stratum->GetName() : "水";
}

// ---- Remaining area ----

void CBlock::SetRemainArea(double upper, double lower) {
  remainArea_ = 0;
  // The area stays 0 for an inverted range, a submerged block or a list with no layer.
  if (upper <= lower || IsSuibotu() || GetDEVYsize() < 2) return;
  const tagDEVY& top = devy_.front();
  const tagDEVY& base = devy_.back();
  const auto atOrAbove = [](const tagDEVY& a, const tagDEVY& b) {
    return a.leftY >= b.leftY && a.rightY >= b.rightY;
  };
  // An upper level at or above the top on both cuts, within the slack, is cut at the top itself.
  const bool upperOverTop = upper >= top.leftY - kWaterSlack && upper >= top.rightY - kWaterSlack;
  const tagDEVY upperCut = upperOverTop ? top : LevelEntry(upper);
  // The area is zero when the water lies at or above the upper cut, the base lies at or above it,
  // or the lower level lies at or above the top.
  if ((HasWaterLevel() && atOrAbove(water_, upperCut)) || atOrAbove(base, upperCut) ||
      atOrAbove(LevelEntry(lower), top)) {
    return;
  }
  tagDEVY lowerCut =
      HasWaterLevel() && atOrAbove(water_, LevelEntry(lower)) ? water_ : LevelEntry(lower);
  double segment = 0;
  // When the base lies at or above the lower cut, the base becomes the lower bound and the arc
  // segment under it is added.
  if (atOrAbove(base, lowerCut)) {
    lowerCut = base;
    segment = GetKoArea();
  }
  // Trapezoid rule: upper cut (8, 8), lower cut (5, 3) and width 2 give ((8-3)+(8-5))*2*0.5 = 8,
  // plus the segment.
  remainArea_ =
      ((upperCut.rightY - lowerCut.rightY) + (upperCut.leftY - lowerCut.leftY)) * GetWidth() * 0.5 +
      segment;
}
