#pragma once
// Points found by place: the polygon assembly asks which line ends, piece ends or edge ends are
// the same point as a given one, among thousands of them.

#include <cstddef>
#include <span>
#include <vector>

#include "core/geometry/DPoint.h"

// The cell of a point in a grid twice the same-point distance wide. Two points are the same when
// they lie closer than that distance, so a point that is the same as q lies in q's cell or a
// neighbouring one (the quotient and the floor are monotonic). Only finite points have a cell.
struct PointCell {
  double x;
  double y;

  static constexpr double kSize = 2 * kSamePoint;

  static bool Has(const CDPoint& p);
  static PointCell Of(const CDPoint& p);
  // The cell dx, dy cells away.
  PointCell Beside(double dx, double dy) const { return {x + dx, y + dy}; }

  friend bool operator<(const PointCell& a, const PointCell& b);
};

// Points by their cell, each with a number, so that the numbers of the points that are the same
// point as q are found among the few in q's cell or a neighbouring one. A point without a cell is
// the same as none.
class NearPoints {
 public:
  void Add(const CDPoint& p, std::size_t number);
  // After the last Add.
  void Sort();

  // The numbers, ascending and each once, of the points in q's cell or a neighbouring one: among
  // them every point that is the same point as q. Valid until the next call.
  std::span<const std::size_t> Near(const CDPoint& q);

 private:
  struct Entry {
    PointCell cell;
    std::size_t number;
  };

  std::vector<Entry> points_;  // by cell, then number
  std::vector<std::size_t> near_;
};
