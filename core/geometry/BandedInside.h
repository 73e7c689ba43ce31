#pragma once
// A polygon's inside test asked for many points.

#include <cstddef>
#include <limits>
#include <vector>

#include "core/geometry/DPoly.h"

// CDPoly::PolyRgn of one polygon for many points: the polygon's edges, in the order the test takes
// them, sorted into bands across the ray's direction, each band holding the edges whose range
// across (InsideRay::RangeAcross) meets it. A point's test visits its band's edges only (a point
// without a place across visits them all); an edge left out of the band never counts for the
// point's ray, so every answer is PolyRgn's. The polygon's points are copied: it may change or
// go afterwards.
class BandedInside {
 public:
  explicit BandedInside(const CDPoly& polygon);

  bool Contains(const CDPoint& p) const;

 private:
  // The band of a value across; values beyond the edges' ranges go to the outer bands, which
  // hold every edge whose range is unbounded.
  std::size_t BandOf(double across) const;

  std::vector<CDPoly::InsideEdge> edges_;
  double low_ = std::numeric_limits<double>::infinity();
  double high_ = -std::numeric_limits<double>::infinity();
  double width_ = 0;
  std::vector<std::vector<CDPoly::InsideEdge>> bands_;
};
