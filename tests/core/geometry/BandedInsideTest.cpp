#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "core/geometry/BandedInside.h"
#include "core/geometry/DPoly.h"
#include "tests/support/PolyTestUtil.h"

namespace {

using Points = std::vector<CDPoint>;

// The top soil of a section whose ground is a saw-tooth of the given teeth, closed below.
Points SawToothPolygon(int teeth) {
  Points points;
  for (int i = 0; i <= 2 * teeth; ++i) {
    const double x = 30.0 * i / (2 * teeth);
    points.push_back({x, 10 - x / 3 + (i % 2 == 0 ? -0.3 : 0.3)});
  }
  points.push_back({30, -5});
  points.push_back({0, -5});
  points.push_back(points.front());
  return points;
}

// A star of random radii round (5, 5).
Points RandomStar(unsigned seed, int corners) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> radius(0.5, 4);
  Points points;
  for (int i = 0; i < corners; ++i) {
    const double angle = 2 * std::numbers::pi * i / corners;
    const double r = radius(random);
    points.push_back({5 + r * std::cos(angle), 5 + r * std::sin(angle)});
  }
  return points;
}

// The points asked: random ones over the polygon's box and beyond, its vertices, the middles of
// its edges and points a hair off them.
Points AskedPoints(const Points& polygon, unsigned seed) {
  double left = polygon.front().x, right = left, bottom = polygon.front().y, top = bottom;
  for (const CDPoint& p : polygon) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6) continue;
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> x(left - 1, right + 1);
  std::uniform_real_distribution<double> y(bottom - 1, top + 1);
  Points asked;
  for (int i = 0; i < 2000; ++i) asked.push_back({x(random), y(random)});
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    const CDPoint& a = polygon[i];
    const CDPoint& b = polygon[i + 1];
    asked.push_back(a);
    asked.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    asked.push_back({a.x - 4e-5, a.y - 3e-5});
    asked.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2 + 1e-9});
  }
  return asked;
}

// Every answer is PolyRgn's: on many edges (banded), few (not), edges without a place across
// (beyond the test's reach or of no number) and points without one.
TEST(BandedInsideTest, AnswersAsPolyRgn) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  Points withNaN = RandomStar(5, 60);
  withNaN[7] = {kNaN, 3};
  Points farAway = SawToothPolygon(50);
  farAway[10] = {3e6, 2};
  struct Case {
    const char* what;
    Points polygon;
  } const cases[] = {
      {"saw-tooth of 2,000 teeth", SawToothPolygon(2000)},
      {"random star", RandomStar(3, 400)},
      {"a triangle", {{0, 0}, {1, 0.25}, {1, 1}}},
      {"all on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 0}}},
      {"a vertex of no number", withNaN},
      {"a vertex beyond the reach across", farAway},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto polygon = MakePoly(c.polygon);
    const BandedInside banded(*polygon);
    Points asked = AskedPoints(c.polygon, 9);
    asked.push_back({kNaN, 1});
    asked.push_back({2e6, 1});
    int inside = 0;
    for (const CDPoint& p : asked) {
      const bool expected = polygon->PolyRgn(&p);
      ASSERT_EQ(banded.Contains(p), expected) << p.x << " " << p.y;
      inside += expected ? 1 : 0;
    }
    EXPECT_GT(inside, 0);
  }
}

}  // namespace
