#pragma once
// The inside test of a polygon (point in polygon): a ray from the point to the right and upwards
// crosses an odd number of the polygon's edges. The ray, the edges as the test keeps them and the
// pass over a polygon's edges are here, inline: the slice division asks for the stratum of a layer
// in many slices of every circle (CDPolyArray::FindPolygon over the strata's outlines), and beside
// that short work the calls cost a tenth of the search.

#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "plane/DPoint.h"
#include "plane/PlaneConstants.h"

namespace inside_ray {

inline constexpr int kOnBoth = 3;  // CrossLL: the crossing lies on both segments

// The ray's slant keeps it off the vertical and horizontal directions of typical vertices.
inline constexpr double kRayAngle = 0.33;
inline constexpr double kLongRay = 30000.0;
// An edge that lies wholly this far left of or below the point never counts in the test.
inline constexpr double kMargin = 1e-6;
// The ray runs to the right and upwards, and a crossing counts only strictly right of the point,
// where the ray lies at or above the point: an edge wholly left of the point or wholly below it
// is not tested, nor an edge whose ends lie on one side of the ray's line. The margin lies far
// above the rounding of a computed crossing and far below any drawn distance.
inline constexpr double kOffRay = kMargin;
// The distance of a point from the ray's line times the ray's length.
inline constexpr double kOffLine = kOffRay * kLongRay;

// Both ends of an edge, at these sides (InsideRay::Side), lie clearly on one side of the ray's
// line.
inline bool BothOnOneSide(double sa, double sb) {
  return (sa > kOffLine && sb > kOffLine) || (sa < -kOffLine && sb < -kOffLine);
}

// An edge whose ends lie farther than this from the ray's line on either side, and whose line
// lies this far from the ray's ends, between them, counts without its crossing computed where the
// crossing's rounding (below kCrossingError, from terms of the size kTermRounding times the
// coordinates and slopes, a wide bound of a few roundings) cannot move it across an end: twice
// CrossLL's same-point distance, far above any rounding of the coordinates.
inline constexpr double kClearOfLine = 2 * kSamePoint;
inline constexpr double kClearSide = kClearOfLine * kLongRay;
inline constexpr double kCrossingError = 1e-6;
inline constexpr double kTermRounding = 1e-13;
inline constexpr double kDistinctSlopes = 1e-4;
// For a ray from p and a point q, both within kAcrossReach of the origin in x and y, kLongRay
// times (Across(q) - Across(p)) differs from Side(q) by less than 1e-3: the rounding of the ray's
// run and rise (below 2e-10, as they are taken from coordinates up to 1e6) times differences up to
// 2e6, and that of the products and of Across. An edge end farther than kAcrossMargin across from
// p thus lies at a side beyond 3 - 1e-3 on that side, far outside the test's kOffLine.
inline constexpr double kAcrossReach = 1e6;
inline constexpr double kAcrossMargin = 1e-4;
inline const double kRayRun = std::cos(kRayAngle);
inline const double kRayRise = std::sin(kRayAngle);

}  // namespace inside_ray

// An edge of a polygon for the inside test, with the greatest x of its ends as the test compares
// it (infinite where that is not a number, which the test never passes over) and its slope
// (SegmentSlope(a, b)), which every ray's crossing with it reads, and the terms of the test that
// depend on the edge alone, found once for every ray that asks it.
struct InsideEdge {
  CDPoint a;
  CDPoint b;
  double reach;
  double slope;
  double top;       // std::max(a.y, b.y)
  double runX;      // b.x - a.x
  double runY;      // b.y - a.y
  double clear;     // how far the ray's ends lie from the edge's line at least, to be clear of it
  double absAY;     // |a.y|
  double absXs;     // |a.x| + |b.x|
  double absSlope;  // |slope|
};

// The inside test's ray from one point, asked of one polygon or of many.
class InsideRay {
 public:
  inline explicit InsideRay(const CDPoint& p);
  // Whether the edge a-b counts as a crossing.
  bool Crosses(const CDPoint& a, const CDPoint& b) const;
  // The inside test over a polygon's edges ordered by reach from the greatest down: the same
  // answer, without visiting the edges that lie wholly left of the point. Edges that cannot count
  // for this ray (its point's Across lies outside their RangeAcross) may be left out.
  inline bool CrossesOddly(std::span<const InsideEdge> edges) const;

  // Where q lies across the direction that every ray runs in; not a number for a point beyond
  // 1e6 from the origin in x or y, where the rounding bound of RangeAcross is not proven.
  static inline double Across(const CDPoint& q);
  // The values of Across for which the edge a-b may count for a ray from a point with that
  // value: outside them, both ends lie farther from the ray's line than the test's margin on
  // one side, by a width far beyond every rounding. Unbounded where an end has no Across.
  struct AcrossRange {
    double low;
    double high;
  };
  static AcrossRange RangeAcross(const CDPoint& a, const CDPoint& b);

 private:
  // The ends of the edge a-b do not both lie on one side of the ray or left of or below the
  // point: the edge may count.
  bool MayCross(const CDPoint& a, const CDPoint& b) const;
  // Whether the edge counts, where it does or does not by a margin far wider than any rounding
  // of its crossing: CrossLL need not compute it. Else unsure.
  enum class Verdict { kCounts, kMisses, kUnsure };
  // sa and sb are the sides of the edge's ends (Side).
  inline Verdict ClearVerdict(const InsideEdge& edge, double sa, double sb) const;
  // The side of q from the ray's line: its distance from the line times the ray's length,
  // signed.
  inline double Side(const CDPoint& q) const;

  CDPoint p_;
  CDPoint end_;
  // The ray's run and rise, and its slope as CrossLL finds it.
  double dx_;
  double dy_;
  double slope_;
};

// Calls visit(a, b) for every edge the inside test takes of the n points that at(i) gives: the
// closing edge is skipped when the polygon is closed by a repeated point already.
template <class PointAt, class Visit>
void ForEachInsideEdge(std::size_t n, PointAt at, Visit visit) {
  if (n == 0) return;
  const std::size_t edges = at(n - 1) == at(0) ? n - 1 : n;
  for (std::size_t i = 0; i < edges; ++i) visit(at(i), at(i + 1 < n ? i + 1 : 0));
}

// Whether p lies inside the polygon through the points, closed or not.
bool PolygonContains(std::span<const CDPoint> polygon, const CDPoint& p);

// Whether p lies inside the polygon of the n points that at(i) gives, closed by the edge from its
// last point back to its first (of no length where the point repeats): a horizontal ray from p
// to the right crosses an odd number of edges. An edge counts when its ends lie on either side of
// p's height (an end at that height counts as above) and p lies left of it, by the sign of one
// cross product. The test above takes a crossing that CrossLL finds within its same-point
// distance (1e-4) of an edge's end, so a point that close outside a pointed end is inside there;
// here nothing is taken within a tolerance, and only a point within the rounding of that product
// (about 1e-12 on a section) of an edge may count either way.
template <class PointAt>
bool ContainsExactly(std::size_t n, PointAt at, const CDPoint& p) {
  bool inside = false;
  for (std::size_t i = 0; i < n; ++i) {
    const CDPoint& a = at(i);
    const CDPoint& b = at(i + 1 < n ? i + 1 : 0);
    if ((a.y > p.y) == (b.y > p.y)) continue;
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (side != 0 && (side > 0) == (b.y > a.y)) inside = !inside;
  }
  return inside;
}

// The ray's point takes p's coordinates alone: the test never reads its flag, and a copy of the
// flag would read it with its padding, a piece wider than the store that has mostly just written
// it, which cannot be forwarded.
inline InsideRay::InsideRay(const CDPoint& p)
    : p_(p.x, p.y),
      end_(p.x + inside_ray::kLongRay * std::cos(inside_ray::kRayAngle),
           p.y + inside_ray::kLongRay * std::sin(inside_ray::kRayAngle)),
      dx_(end_.x - p.x),
      dy_(end_.y - p.y),
      slope_(SegmentSlope(p_, end_)) {}

inline double InsideRay::Side(const CDPoint& q) const {
  return (q.x - p_.x) * dy_ - (q.y - p_.y) * dx_;
}

inline InsideRay::Verdict InsideRay::ClearVerdict(const InsideEdge& edge, double sa,
                                                  double sb) const {
  using inside_ray::kClearSide;
  // The ray's ends against the edge's line, the sides scaled by the edge's run and rise, which
  // bound its length: farther than kClearOfLine from the line on opposite sides, the exact
  // crossing of the lines lies inside the ray, at least that far from its ends; on one side, it
  // lies outside the ray, at least that far from it.
  const auto edgeSide = [&](const CDPoint& q) {
    return edge.runX * (q.y - edge.a.y) - edge.runY * (q.x - edge.a.x);
  };
  const double clear = edge.clear;
  const double sp = edgeSide(p_);
  const double se = edgeSide(end_);
  const bool rayAcross = (sp > clear && se < -clear) || (sp < -clear && se > clear);
  const bool rayAside = (sp > clear && se > clear) || (sp < -clear && se < -clear);
  if (!rayAcross && !rayAside) return Verdict::kUnsure;
  if (rayAcross) {
    // To count, each end of the edge lies farther than kClearOfLine from the ray's line, on
    // opposite sides: neither is within CrossLL's same-point distance of the ray's ends, and the
    // exact crossing lies inside the edge, at least that far from its ends.
    if (!((sa > kClearSide && sb < -kClearSide) || (sa < -kClearSide && sb > kClearSide))) {
      return Verdict::kUnsure;
    }
  }
  // A vertical edge takes CrossLL's vertical step, whose rounding stays far within the margins.
  // Otherwise the crossing is computed from both slopes; its rounding error stays below
  // kCrossingError where the slopes differ by more than the error of their terms allows (which
  // also keeps them far from CrossLL's parallel case, a difference below 1e-6). Along the ray's
  // run, which CrossLL tests it on, the crossing then stays on its side of the ray's ends.
  if (!std::isinf(edge.slope)) {
    const double apart = std::fabs(slope_ - edge.slope);
    const double terms = edge.absAY + std::fabs(p_.y) +
                         (edge.absXs + std::fabs(p_.x)) * (std::fabs(slope_) + edge.absSlope);
    if (!(apart > inside_ray::kDistinctSlopes &&
          apart * inside_ray::kCrossingError > inside_ray::kTermRounding * terms)) {
      return Verdict::kUnsure;
    }
  }
  return rayAcross ? Verdict::kCounts : Verdict::kMisses;
}

inline bool InsideRay::CrossesOddly(std::span<const InsideEdge> edges) const {
  const double left = p_.x - inside_ray::kOffRay;
  int count = 0;
  const double below = p_.y - inside_ray::kOffRay;
  for (const InsideEdge& edge : edges) {
    // This edge and every one after it lie wholly left of the point.
    if (edge.reach < left) break;
    // The rest of MayCross: the edge's reach is its greatest x.
    if (edge.top < below) continue;
    const double sa = Side(edge.a);
    const double sb = Side(edge.b);
    if (inside_ray::BothOnOneSide(sa, sb)) continue;
    const Verdict verdict = ClearVerdict(edge, sa, sb);
    CDPoint cross;
    if (verdict == Verdict::kCounts ||
        (verdict == Verdict::kUnsure && CrossLL(0.0, &p_, &end_, slope_, &edge.a, &edge.b,
                                                edge.slope, &cross) == inside_ray::kOnBoth)) {
      ++count;
    }
  }
  return count % 2 == 1;
}

inline double InsideRay::Across(const CDPoint& q) {
  using inside_ray::kAcrossReach;
  if (!(std::fabs(q.x) <= kAcrossReach && std::fabs(q.y) <= kAcrossReach)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return q.x * inside_ray::kRayRise - q.y * inside_ray::kRayRun;
}
