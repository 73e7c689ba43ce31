#pragma once
// A point inside a closed polygon (one whose last point repeats its first): the middle of the
// longest chord that a slightly slanted line through the polygon's middle cuts from it.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "plane/DPoint.h"
#include "plane/PlaneConstants.h"

// The inner point of the n points that at(i) gives, whose extremes are left, right (x) and top,
// bottom (y); the no-value point when the line cuts no chord. The edges are the pairs of
// consecutive points: the polygon closes itself by its repeated point.
template <class PointAt>
CDPoint InnerPointOf(std::size_t n, PointAt at, double left, double right, double top,
                     double bottom) {
  constexpr int kOnBoth = 3;  // CrossLL: the crossing lies on both segments
  const CDPoint upper(left + 0.51323453 * (right - left), top + 10);
  const CDPoint lower(left + 0.50732167 * (right - left), bottom - 10);
  std::vector<CDPoint> crossings;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    CDPoint cross;
    if (CrossLL(0.0, &upper, &lower, &at(i), &at(i + 1), &cross) == kOnBoth) {
      crossings.push_back(cross);
    }
  }
  std::stable_sort(crossings.begin(), crossings.end(), [&upper](const auto& a, const auto& b) {
    return Hypot(upper, a) < Hypot(upper, b);
  });
  // Consecutive crossings pair up into the chords inside the polygon; the longest one wins.
  CDPoint inner(kNoValue, kNoValue);
  double longest = 0;
  for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
    const double length = Hypot(crossings[i], crossings[i + 1]);
    if (length > longest) {
      longest = length;
      inner = CDPoint((crossings[i].x + crossings[i + 1].x) / 2,
                      (crossings[i].y + crossings[i + 1].y) / 2);
    }
  }
  return inner;
}
