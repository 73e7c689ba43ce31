// CReinforce: parameters, geometry, zones, record and drawing of one rock bolt.

#include "core/deformation/Reinforce.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>

#include "core/base/Constants.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyArray.h"
#include "core/geometry/RecordCheck.h"
#include "core/geometry/ViewInfo.h"
#include "core/section/SpSlideWork.h"
#include "platform/Archive.h"
#include "platform/Canvas.h"

namespace {

// The first document version whose bar record holds the extra length.
constexpr int kExtraLengthVersion = 7;

// Tolerance for near-equal comparisons: the zero test of the extra length, whether the slip
// surface lies above a point, and whether one crossing lies farther along the bar than another.
constexpr double kCoincide = 1e-13;
// Cut points of the bar closer than this to the one before are merged.
constexpr double kSameCut = 1e-5;

// Pen colour DrawZone uses for zones in region L1; zones in region L2 use kL2Color.
const Color kL1Color{0x8040FF};
const Color kL2Color{0xFF4040};
// Radii in device units of the outline circles DrawZone draws: the small one at each stratum cut,
// the larger one at each zone end of a result set.
constexpr int kStratumCutRadius = 3;
constexpr int kZoneEndRadius = 5;
// The sets whose zones DrawZone shows.
constexpr int kDrawnSets = 3;

// The record stores each int as int32 (see Store); this reads one and widens it to int.
int ReadInt(Archive& ar) {
  std::int32_t v = 0;
  ar >> v;
  return v;
}

// The bounding square of a circle, held in the int range.
DevRect CircleAround(DevPoint c, int radius) {
  // The sums are formed in 64 bits so that a centre near the int limits cannot overflow: x =
  // INT_MAX with radius 5 gives INT_MAX + 5, which is clamped back to INT_MAX.
  const auto clamp = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
  };
  return {clamp(std::int64_t{c.x} - radius), clamp(std::int64_t{c.y} - radius),
          clamp(std::int64_t{c.x} + radius), clamp(std::int64_t{c.y} + radius)};
}

// Converts both logical points to device points, then draws a line with the pen currently selected
// on the canvas.
void DrawSegment(Canvas& canvas, const CViewInfo& view, const CDPoint& from, const CDPoint& to) {
  canvas.MoveTo(view.LPtoDP(from));
  canvas.LineTo(view.LPtoDP(to));
}

}  // namespace

// ---- Parameters ----

void CReinforce::Copy(const CReinforce& other) {
  // Without this guard, copying a bar onto itself would reach RemoveAll and throw away its own
  // zones.
  if (&other == this) return;
  number = other.number;
  side = other.side;
  stdBar = other.stdBar;
  head = other.head;
  sh = other.sh;
  alpha = other.alpha;
  length = other.length;
  extraLength = other.extraLength;
  results_ = other.results_;
  // Zones made for the former parameters would no longer fit them.
  RemoveAll();
}

// IsSameUseCale leaves out the number, so two bars that differ only in number are the same for
// calculation.
bool CReinforce::IsSame(const CReinforce& other) const {
  return number == other.number && IsSameUseCale(other);
}

bool CReinforce::IsSameUseCale(const CReinforce& other) const {
  return side == other.side && stdBar == other.stdBar && sh == other.sh && alpha == other.alpha &&
         length == other.length && extraLength == other.extraLength && head == other.head;
}

// A number or standard bar of -1 means unset, the side must be one of the two sides, and spacing,
// angle, length and extra length must all pass IsAllSet.
bool CReinforce::IsValid() const {
  return number != -1 && (side == kSideMinusX || side == kSidePlusX) && head.IsValid() &&
         stdBar != -1 && IsAllSet(sh, alpha, length, extraLength);
}

// Unlike Copy, this changes neither the number, the results nor the zones.
void CReinforce::SetParam(int barSide, int barStdBar, const CDPoint& barHead, double barSh,
                          double barAlpha, double barLength, double barExtra) {
  side = barSide;
  stdBar = barStdBar;
  head = barHead;
  sh = barSh;
  alpha = barAlpha;
  length = barLength;
  extraLength = barExtra;
}

// ---- Geometry ----

double CReinforce::GetAlphaAngRad() const {
  // The two sides mirror each other: alpha 30 gives -30° on the +x side and 210° on the -x side,
  // and both directions have the y component -sin 30°.
  const double a = DegToRad(alpha);
  return side == kSideMinusX ? a + std::numbers::pi : -a;
}

CDPoint CReinforce::GetPointTail() const {
  return head + GetUnitVector(GetAlphaAngRad()) * GetInsL();
}

CDPoint CReinforce::GetPointExt() const {
  // The extension runs from the head against the bar direction, so Draw starts the bar behind the
  // head.
  if (extraLength > 0) return head - GetUnitVector(GetAlphaAngRad()) * extraLength;
  return head;
}

// A positive extra length is not inserted: length 5 with extra 0.5 gives 4.5. A zero or negative
// extra length leaves the whole length.
double CReinforce::GetInsL() const { return extraLength > 0 ? length - extraLength : length; }

bool CReinforce::IsYotyoZero() const { return std::fabs(extraLength) < kCoincide; }

// The extra length is not needed here: without it the bar still has a head, a direction and a
// tail.
bool CReinforce::HasGeometry() const { return head.IsValid() && IsAllSet(alpha, length); }

// ---- Zones and results ----

CReinforce::Result& CReinforce::GetResult(int set) {
  // Set indexes run from 0 to kSetCount - 1; any other index throws and names the set.
  if (set < 0 || set >= kSetCount)
    throw std::out_of_range("CReinforce: no result set " + std::to_string(set));
  return results_[static_cast<std::size_t>(set)];
}

const CReinforce::Result& CReinforce::GetResult(int set) const {
  return const_cast<CReinforce*>(this)->GetResult(set);
}

std::vector<CReinfZone>& CReinforce::Zones(int set) {
  if (set < 0 || set >= kSetCount)
    throw std::out_of_range("CReinforce: no result set " + std::to_string(set));
  return zones_[static_cast<std::size_t>(set)];
}

const std::vector<CReinfZone>& CReinforce::Zones(int set) const {
  return const_cast<CReinforce*>(this)->Zones(set);
}

const CReinfZone& CReinforce::GetZone(int set, int i) const {
  const std::vector<CReinfZone>& zones = Zones(set);
  if (i < 0 || i >= static_cast<int>(zones.size()))
    throw std::out_of_range("CReinforce: no zone " + std::to_string(i));
  return zones[static_cast<std::size_t>(i)];
}

int CReinforce::GetZoneSize(int set) const { return static_cast<int>(Zones(set).size()); }

const CReinfZone& CReinforce::GetZoneStratum(int i) const {
  if (i < 0 || i >= GetZoneStratumSize())
    throw std::out_of_range("CReinforce: no stratum zone " + std::to_string(i));
  return stratumZones_[static_cast<std::size_t>(i)];
}

// Only this set is cleared; the stratum zones and the other sets stay.
void CReinforce::ClearRes(int set) {
  GetResult(set) = Result();
  Zones(set).clear();
}

// Results are kept; only the zones of every set and the stratum zones go.
void CReinforce::RemoveAll() {
  stratumZones_.clear();
  for (std::vector<CReinfZone>& zones : zones_) zones.clear();
}

void CReinforce::RemoveAllZone(int set) { Zones(set).clear(); }

// Cuts the bar from head to tail at every stratum boundary, for example into 3 zones when it
// crosses two boundaries. Each zone starts in region L1. Its stratum is found from its midpoint
// and stays -1 when that midpoint lies in no polygon. CreateZone copies these zones, so this must
// run first.
int CReinforce::CreateZoneStratum(CDPolyArray& strata) {
  stratumZones_.clear();
  if (!HasGeometry()) return 0;
  CDPoly bar;
  bar.Add(head);
  bar.Add(GetPointTail());
  for (int i = 0; i < strata.GetSize(); ++i) bar.InsCrossPoint(strata.GetAt(i), false);
  // Merges cut points closer together than kSameCut, so that no zone of almost zero length is
  // made.
  bar.DelSamePoint(kSameCut);
  for (int i = 0; i + 1 < bar.GetSize(); ++i) {
    CReinfZone zone(*bar.GetAt(i), *bar.GetAt(i + 1), CReinfZone::kRegionL1, -1);
    const CDPoint mid = zone.GetPointMid();
    if (strata.FindPolygon(&mid) != nullptr) zone.stratum = strata.GetActiveShapeID();
    stratumZones_.push_back(zone);
  }
  return GetZoneStratumSize();
}

bool CReinforce::Calc_Cross(const CSpSlideWork& slip, CDPoint& cross) const {
  const CDPoint tail = GetPointTail();
  CDPoly crossings;
  // Only crossings between the head and the tail count; with none, CreateZone treats the bar as a
  // single region.
  if (!slip.GetCrossPointArray(&head, &tail, &crossings, 0)) return false;
  // The crossing farthest along the bar: the largest x into +x, the smallest into -x.
  const double direction = side == kSideMinusX ? -1.0 : 1.0;
  cross = *crossings.GetAt(0);
  for (int i = 1; i < crossings.GetSize(); ++i) {
    const CDPoint& c = *crossings.GetAt(i);
    // On the +x side, crossings at x = 2 and x = 3.5 give 3.5. A crossing less than kCoincide
    // farther along the bar does not replace the earlier one.
    if ((c.x - cross.x) * direction > kCoincide) cross = c;
  }
  return true;
}

int CReinforce::CreateZone(int set, const CSpSlideWork& slip) {
  std::vector<CReinfZone>& zones = Zones(set);
  Result& result = GetResult(set);
  // H and H2 are unset and the zones cleared before the geometry test, so a bar without geometry
  // leaves neither an old result nor old zones.
  zones.clear();
  result.H = kNoValue;
  result.H2 = kNoValue;
  if (!HasGeometry()) return 0;
  const double insL = GetInsL();
  const CDPoint tail = GetPointTail();
  // Whether the slip surface lies above a point of the bar: the part there is anchored. A surface
  // that does not reach the point counts as lying above it.
  const auto slipAbove = [&slip](const CDPoint& p) {
    const double ys = slip.GetY(p.x);
    return ys == kNoValue || ys - p.y > kCoincide;
  };

  CDPoint cross;
  if (!Calc_Cross(slip, cross)) {
    // With no crossing, the midpoint decides for the whole bar. The whole insertion length goes,
    // unrounded, to H (not anchored) or to H2 (anchored).
    const bool anchored = slipAbove((head + tail) / 2);
    const int region = anchored ? CReinfZone::kRegionL2 : CReinfZone::kRegionL1;
    result.H = anchored ? 0.0 : insL;
    result.H2 = anchored ? insL : 0.0;
    for (CReinfZone zone : stratumZones_) {
      zone.region = region;
      zones.push_back(zone);
    }
    Calc_ZoneL(set);
    return GetZoneSize(set);
  }

  // k: the part of the bar beyond the crossing; the part before it is the other one.
  const bool beyondAnchored = slipAbove((cross + tail) / 2);
  const int k = beyondAnchored ? CReinfZone::kRegionL2 : CReinfZone::kRegionL1;
  const int before = 1 - k;
  // H is the L1 length and H2 the L2 length. With insL 4.5, a crossing 1.2 from the head and the
  // part beyond it anchored, H = 1.2 and H2 = 3.3.
  result.H = RoundReinf(beyondAnchored ? Hypot(head, cross) : Hypot(cross, tail));
  result.H2 = RoundReinf(insL - result.H);

  // Zones before the crossing take the region before it; once the crossing is passed, every later
  // zone takes k.
  int region = before;
  for (CReinfZone zone : stratumZones_) {
    switch (zone.CheckInZone(cross)) {
      case CReinfZone::kInside: {
        // A zone that contains the crossing is split there: the first half keeps the region before
        // the crossing and the second half takes k.
        CReinfZone after = zone;
        zone.end = cross;
        zone.region = before;
        after.start = cross;
        after.region = k;
        zones.push_back(zone);
        zones.push_back(after);
        region = k;
        continue;
      }
      case CReinfZone::kAtEnd:
        // The crossing lies on a stratum boundary: the zone stays whole.
        zone.region = region;
        zones.push_back(zone);
        region = k;
        continue;
      default:
        // Also a zone that starts at the crossing: it keeps the part that is current.
        zone.region = region;
        zones.push_back(zone);
    }
  }
  Calc_ZoneL(set);
  return GetZoneSize(set);
}

// In each region, every zone but the last gets its rounded geometric length, and the last takes
// what is left of H or H2, so the lengths add up to the total exactly. For example, H 3.3 with a
// first zone of 1.04 leaves 2.26 for the last. The pointers stay valid because the vector is not
// resized inside the loop.
void CReinforce::Calc_ZoneL(int set) {
  const Result& result = GetResult(set);
  for (const int part : {CReinfZone::kRegionL1, CReinfZone::kRegionL2}) {
    std::vector<CReinfZone*> partZones;
    for (CReinfZone& zone : Zones(set)) {
      if (zone.region == part) partZones.push_back(&zone);
    }
    if (partZones.empty()) continue;
    double others = 0.0;
    for (std::size_t i = 0; i + 1 < partZones.size(); ++i) {
      CReinfZone& zone = *partZones[i];
      zone.length = RoundReinf(GetDistance(zone.start, zone.end));
      others += zone.length;
    }
    const double total = part == CReinfZone::kRegionL1 ? result.H : result.H2;
    partZones.back()->length = RoundReinf(total - others);
  }
}

// This is the first zone after the crossing. The result is -1 when there are fewer than two zones
// or all zones share one region.
int CReinforce::FindZoneSlideID(int set) const {
  const std::vector<CReinfZone>& zones = Zones(set);
  for (std::size_t i = 1; i < zones.size(); ++i) {
    if (zones[i].region != zones[i - 1].region) return static_cast<int>(i);
  }
  return -1;
}

bool CReinforce::FindZoneSlidePoint(int set, CDPoint* point) const {
  const int i = FindZoneSlideID(set);
  if (i < 0) return false;
  *point = GetZone(set, i).start;
  return true;
}

// ---- Drawing ----

void CReinforce::Draw(CViewInfo* view, bool dotted) const {
  if (!HasGeometry()) return;
  Canvas& canvas = *view->dc;
  const ScopedPen pen(canvas,
                      Pen{dotted ? PenStyle::Dot : PenStyle::Solid, active ? 3 : 1, kBlack});
  DrawSegment(canvas, *view, GetPointExt(), GetPointTail());
}

void CReinforce::DrawZone(CViewInfo* view) const {
  Canvas& canvas = *view->dc;
  const ScopedCanvasState restore(canvas);
  // A null brush leaves the circles as outlines.
  canvas.SelectBrush(Brush{BrushStyle::Null, kBlack});
  canvas.SelectPen(Pen{PenStyle::Solid, 1, kBlack});
  for (const CReinfZone& zone : stratumZones_) {
    canvas.Ellipse(CircleAround(view->LPtoDP(zone.end), kStratumCutRadius));
  }
  // Sets 0 to 2 are drawn; Zones throws if kSetCount is below kDrawnSets.
  for (int set = 0; set < kDrawnSets; ++set) {
    for (const CReinfZone& zone : Zones(set)) {
      const bool anchored = zone.region == CReinfZone::kRegionL2;
      canvas.SelectPen(Pen{PenStyle::Solid, 2, anchored ? kL2Color : kL1Color});
      canvas.Ellipse(CircleAround(view->LPtoDP(zone.end), kZoneEndRadius));
      DrawSegment(canvas, *view, zone.start, zone.end);
    }
  }
}

// ---- Record ----

void CReinforce::Store(Archive& ar, int version) const {
  // Number, side and standard bar go out as int32, then the head and the doubles. The extra length
  // is written only from kExtraLengthVersion on.
  ar << static_cast<std::int32_t>(number) << static_cast<std::int32_t>(side)
     << static_cast<std::int32_t>(stdBar) << head.x << head.y << sh << alpha << length;
  if (version >= kExtraLengthVersion) ar << extraLength;
}

void CReinforce::Load(Archive& ar, int version) {
  const int readNumber = ReadInt(ar);
  const int readSide = ReadInt(ar);
  const int readStdBar = ReadInt(ar);
  CDPoint readHead;
  double readSh = kNoValue;
  double readAlpha = kNoValue;
  double readLength = kNoValue;
  double readExtra = kNoValue;
  ar >> readHead.x >> readHead.y >> readSh >> readAlpha >> readLength;
  // A record older than kExtraLengthVersion leaves the extra length at kNoValue.
  if (version >= kExtraLengthVersion) ar >> readExtra;
  constexpr std::string_view kRecord = "rock-bolt record";
  record_check::RequirePoint(kRecord, "head", readHead);
  record_check::RequireFinite(kRecord, {{"spacing", readSh},
                                        {"angle", readAlpha},
                                        {"length", readLength},
                                        {"extra length", readExtra}});
  // Members are assigned only after the whole record is read and checked. Zones and results are
  // left untouched.
  number = readNumber;
  SetParam(readSide, readStdBar, readHead, readSh, readAlpha, readLength, readExtra);
}
