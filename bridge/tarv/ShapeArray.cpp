/*
 * The polygons are kept in a vector in insertion order. FindPolygon scans from the last polygon to
 * the first, so a later polygon wins where polygons overlap. CopyStratumProp relies on this,
 * looking up each polygon's inner point in another array. GetCrossPoints gathers the crossings of
 * a segment with every polygon edge, sorts them by distance from p1 and drops repeated crossings.
 * Load reads into a local vector and replaces the array only once every polygon is read, so a
 * throw leaves it as it was.
 */
#include "bridge/tarv/ShapeArray.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bridge/tarv/RecordIo.h"
#include "plane/InsideRay.h"
#include "plane/PlaneConstants.h"
#include "platform/Archive.h"

namespace tarv {

namespace {

constexpr int kOnBoth = 3;  // CrossLL: the crossing lies on both segments

// Calls visit(a, b) for every edge of the polygon, the closing one too when its last point does
// not repeat its first.
template <class Visit>
void ForEachEdge(const std::vector<CDPoint>& points, Visit visit) {
  ForEachInsideEdge(
      points.size(), [&points](std::size_t i) -> const CDPoint& { return points[i]; }, visit);
}

}  // namespace

int CShapeArray::Add(CSpStratum polygon) {
  polygons_.push_back(std::move(polygon));
  return GetSize() - 1;
}

int CShapeArray::FindPolygon(const CDPoint& p) const {
  // The scan runs backward so that the last containing polygon is found first.
  for (int i = GetSize() - 1; i >= 0; --i) {
    if (PolygonContains(GetAt(i).Points(), p)) return i;
  }
  return -1;
}

void CShapeArray::CopyStratumProp(const CShapeArray& other) {
  for (CSpStratum& polygon : polygons_) {
    const int source = other.FindPolygon(polygon.CalcInnerPoint());
    if (source >= 0) polygon.SetProperty(other.GetAt(source).GetProperty());
  }
}

std::vector<CDPoint> CShapeArray::GetCrossPoints(const CDPoint& p1, const CDPoint& p2) const {
  std::vector<CDPoint> crossings;
  for (const CSpStratum& polygon : polygons_) {
    ForEachEdge(polygon.Points(), [&](const CDPoint& a, const CDPoint& b) {
      CDPoint cross;
      // Only crossings lying on both the segment and the edge count, not those on a line's
      // extension.
      if (CrossLL(kSamePoint, &p1, &p2, &a, &b, &cross) == kOnBoth) {
        crossings.emplace_back(cross.x, cross.y);
      }
    });
  }
  // A stable sort keeps the order in which crossings were found when their distances are equal.
  std::stable_sort(crossings.begin(), crossings.end(), [&p1](const CDPoint& a, const CDPoint& b) {
    return Hypot(p1, a) < Hypot(p1, b);
  });
  std::vector<CDPoint> distinct;
  for (const CDPoint& p : crossings) {
    // Each crossing is compared only with the last one kept, which removes a shared edge's
    // duplicate once the two copies are adjacent after sorting.
    if (distinct.empty() || !(distinct.back() == p)) distinct.push_back(p);
  }
  return distinct;
}

void CShapeArray::Load(Archive& ar) {
  const std::size_t n = ReadCount(ar, kMaxShapes, 1, "stratum polygons");
  std::vector<CSpStratum> polygons;
  // A failed Load leaves polygons_ untouched.
  for (std::size_t i = 0; i < n; ++i) polygons.emplace_back().Load(ar);
  polygons_ = std::move(polygons);
}

}  // namespace tarv
