#include "core/geometry/BandedInside.h"

#include <algorithm>
#include <cmath>

BandedInside::BandedInside(const CDPoly& polygon) {
  CDPoly::AppendInsideEdges(polygon.Points(), edges_);
  std::vector<CDPoly::InsideRay::AcrossRange> ranges;
  ranges.reserve(edges_.size());
  for (const CDPoly::InsideEdge& edge : edges_) {
    ranges.push_back(CDPoly::InsideRay::RangeAcross(edge.a, edge.b));
    for (const double bound : {ranges.back().low, ranges.back().high}) {
      if (!std::isfinite(bound)) continue;
      low_ = std::min(low_, bound);
      high_ = std::max(high_, bound);
    }
  }
  // About as many bands as edges in each: a short edge lies in one or two.
  const auto count = static_cast<std::size_t>(std::sqrt(static_cast<double>(edges_.size())));
  if (!(low_ < high_) || count < 2) return;
  width_ = (high_ - low_) / static_cast<double>(count);
  bands_.resize(count);
  for (std::size_t e = 0; e < edges_.size(); ++e) {
    const bool bounded = std::isfinite(ranges[e].low) && std::isfinite(ranges[e].high);
    const std::size_t first = bounded ? BandOf(ranges[e].low) : 0;
    const std::size_t last = bounded ? BandOf(ranges[e].high) : count - 1;
    for (std::size_t k = first; k <= last; ++k) bands_[k].push_back(edges_[e]);
  }
}

bool BandedInside::Contains(const CDPoint& p) const {
  const CDPoly::InsideRay ray(p);
  const double across = CDPoly::InsideRay::Across(p);
  if (bands_.empty() || std::isnan(across)) return ray.CrossesOddly(edges_);
  return ray.CrossesOddly(bands_[BandOf(across)]);
}

std::size_t BandedInside::BandOf(double across) const {
  // The quotient and the floor are monotonic: a value inside an edge's range falls in a band
  // between those of the range's ends.
  const double k = std::floor((across - low_) / width_);
  if (!(k > 0)) return 0;
  return std::min(static_cast<std::size_t>(k), bands_.size() - 1);
}
