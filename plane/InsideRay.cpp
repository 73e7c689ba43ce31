/*
 * Filters edges cheaply, then counts those whose crossing with the point's ray CrossLL finds on
 * both segments; an odd count means inside.
 */
#include "plane/InsideRay.h"

#include <algorithm>

bool InsideRay::MayCross(const CDPoint& a, const CDPoint& b) const {
  using inside_ray::kOffRay;
  // The ray runs right and upward, so an edge wholly left of or below the point by more than
  // kOffRay cannot meet it.
  if (std::max(a.x, b.x) < p_.x - kOffRay || std::max(a.y, b.y) < p_.y - kOffRay) return false;
  return !inside_ray::BothOnOneSide(Side(a), Side(b));
}

bool InsideRay::Crosses(const CDPoint& a, const CDPoint& b) const {
  CDPoint cross;
  return MayCross(a, b) && CrossLL(0.0, &p_, &end_, &a, &b, &cross) == inside_ray::kOnBoth;
}

InsideRay::AcrossRange InsideRay::RangeAcross(const CDPoint& a, const CDPoint& b) {
  const double acrossA = Across(a);
  const double acrossB = Across(b);
  // An end beyond kAcrossReach has no Across, so the range is unbounded and the edge is never left
  // out.
  if (std::isnan(acrossA) || std::isnan(acrossB)) {
    constexpr double kUnbounded = std::numeric_limits<double>::infinity();
    return {-kUnbounded, kUnbounded};
  }
  using inside_ray::kAcrossMargin;
  return {std::min(acrossA, acrossB) - kAcrossMargin, std::max(acrossA, acrossB) + kAcrossMargin};
}

bool PolygonContains(std::span<const CDPoint> polygon, const CDPoint& p) {
  const InsideRay ray(p);
  int count = 0;
  ForEachInsideEdge(
      polygon.size(), [polygon](std::size_t i) -> const CDPoint& { return polygon[i]; },
      [&ray, &count](const CDPoint& a, const CDPoint& b) {
        if (ray.Crosses(a, b)) ++count;
      });
  return count % 2 == 1;
}
