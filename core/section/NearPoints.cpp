/*
 * Keeps finite points bucketed by grid cell in one vector sorted by cell, then number, so a query
 * binary-searches the three cell columns around q instead of scanning every point. Sort must run
 * after the last Add and before any Near, whose searches rely on that order.
 */
#include "core/section/NearPoints.h"

#include <algorithm>
#include <cmath>
#include <tuple>

bool PointCell::Has(const CDPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

PointCell PointCell::Of(const CDPoint& p) {
  // Floor rather than truncation: a quotient of -0.3 gives cell -1, not 0, so cells never straddle
  // zero.
  return {std::floor(p.x / kSize), std::floor(p.y / kSize)};
}

bool operator<(const PointCell& a, const PointCell& b) {
  return std::tie(a.x, a.y) < std::tie(b.x, b.y);
}

void NearPoints::Add(const CDPoint& p, std::size_t number) {
  if (PointCell::Has(p)) points_.push_back({PointCell::Of(p), number});
}

void NearPoints::Sort() {
  std::sort(points_.begin(), points_.end(), [](const Entry& a, const Entry& b) {
    return a.cell < b.cell || (!(b.cell < a.cell) && a.number < b.number);
  });
}

std::span<const std::size_t> NearPoints::Near(const CDPoint& q) {
  near_.clear();
  if (!PointCell::Has(q)) return near_;
  const PointCell at = PointCell::Of(q);
  const auto before = [](const Entry& entry, const PointCell& cell) { return entry.cell < cell; };
  const auto after = [](const PointCell& cell, const Entry& entry) { return cell < entry.cell; };
  for (const double dx : {-1.0, 0.0, 1.0}) {
    // The three cells of a column lie next to each other in the order.
    const auto from = std::lower_bound(points_.begin(), points_.end(), at.Beside(dx, -1), before);
    const auto to = std::upper_bound(from, points_.end(), at.Beside(dx, 1), after);
    for (auto it = from; it != to; ++it) near_.push_back(it->number);
  }
  // One number can appear twice, for example both ends of one edge in neighbouring cells, so
  // sorting then unique leaves each number once.
  std::sort(near_.begin(), near_.end());
  near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
  return near_;
}
