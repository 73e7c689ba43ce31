/*
 * Turns a slip surface into drawing points and three-point arcs, and traces an arc as points on
 * the circle through its three points. BuildSlideDrawing walks the points in order. A style-1
 * point with two more after it opens an arc that takes it and the next two. Every other point
 * stands alone. Each drawing point records its arc's index or -1. TraceArc fits the circle and
 * samples five points from the start to the end.
 */
#include "bridge/module/SlideDrawing.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

namespace {

struct Circle {
  CDPoint centre;
  double radius;
};

// The circle through three points; none when they lie on a line.
std::optional<Circle> CircleThrough(const CDPoint& a, const CDPoint& b, const CDPoint& c) {
  // d is twice the signed area of the triangle, and zero for points on one line.
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  if (std::abs(d) < 1e-12) return std::nullopt;
  const double a2 = a.x * a.x + a.y * a.y;
  const double b2 = b.x * b.x + b.y * b.y;
  const double c2 = c.x * c.x + c.y * c.y;
  const CDPoint centre((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                       (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
  return Circle{centre, std::hypot(a.x - centre.x, a.y - centre.y)};
}

double AngleOf(const Circle& circle, const CDPoint& p) {
  return std::atan2(p.y - circle.centre.y, p.x - circle.centre.x);
}

// The counter-clockwise turn from one angle to another, in [0, 2pi).
double TurnCcw(double from, double to) {
  double turn = std::fmod(to - from, 2 * std::numbers::pi);
  if (turn < 0) turn += 2 * std::numbers::pi;
  return turn;
}

}  // namespace

SlideDrawing BuildSlideDrawing(const tarv::CSpSlideFace& surface) {
  SlideDrawing drawing;
  const std::vector<CDPoint>& points = surface.Points();
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n;) {
    // A style-1 point among the last two is drawn alone: with four points and style 1 at index 2,
    // 2 + 2 < 4 fails.
    const bool arc = surface.GetStyle(static_cast<int>(i)) == 1 && i + 2 < n;
    if (!arc) {
      drawing.points.push_back({points[i], -1});
      ++i;
      continue;
    }
    const int index = static_cast<int>(drawing.arcs.size());
    drawing.arcs.push_back({{points[i], points[i + 1], points[i + 2]}});
    for (std::size_t k = 0; k < 3; ++k) drawing.points.push_back({points[i + k], index});
    i += 3;
  }
  return drawing;
}

std::vector<CDPoint> TraceArc(const SlideDrawing::Arc& arc) {
  const auto& [start, middle, end] = arc.through;
  const std::optional<Circle> circle = CircleThrough(start, middle, end);
  // Without a circle, only the end is returned, as a straight step.
  if (!circle) return {end};
  const double a0 = AngleOf(*circle, start);
  // The sweep runs the way that passes the middle point.
  const double ccw = TurnCcw(a0, AngleOf(*circle, end));
  // With the start at angle 0, the end at pi/2 and the middle at pi, the turn to the middle (pi)
  // exceeds the turn to the end. The sweep is then pi/2 - 2pi = -3pi/2, running clockwise through
  // the middle.
  const bool viaCcw = TurnCcw(a0, AngleOf(*circle, middle)) <= ccw;
  const double sweep = viaCcw ? ccw : ccw - 2 * std::numbers::pi;
  std::vector<CDPoint> points;
  // Gives t = 0.2, 0.4, 0.6, 0.8 and 1.0: five points, the start excluded. The 1.001 bound keeps
  // the last step despite rounding in the repeated additions.
  for (double t = 0.2; t < 1.001; t += 0.2) {
    const double a = a0 + sweep * t;
    points.emplace_back(circle->centre.x + circle->radius * std::cos(a),
                        circle->centre.y + circle->radius * std::sin(a));
  }
  return points;
}
