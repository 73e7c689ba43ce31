// The junction scans (InsCrossPoint between two lines and of a line with itself) against the
// scans that test every pair of segments, which is their rule: the same points to the bit, with
// the same flags, in the same order, in both lines.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/geometry/DPoly.h"
#include "tests/support/PolyTestUtil.h"

namespace {

using Points = std::vector<CDPoint>;

// ---- The scans that test every pair ----

constexpr int kOnBoth = 3;

bool FlagTouchingEnds(CDPoint& a1, CDPoint& a2, CDPoint& b1, CDPoint& b2) {
  const std::pair<CDPoint*, CDPoint*> pairs[] = {{&a1, &b1}, {&a1, &b2}, {&a2, &b1}, {&a2, &b2}};
  for (const auto& [a, b] : pairs) {
    if (*a == *b) {
      a->flag = 1;
      b->flag = 1;
      return true;
    }
  }
  return false;
}

std::shared_ptr<CDPoint> Junction(const CDPoint& at) {
  return std::make_shared<CDPoint>(at.x, at.y, 1);
}

// Every segment i against every segment k of other, both counts re-read; a crossing splits
// segment i (and, with both, segment k, whose new piece is passed over).
void EveryPairOfTwoLines(CDPoly& line, CDPoly& other, bool both) {
  for (int i = 0; i + 1 < line.GetSize(); ++i) {
    for (int k = 0; k + 1 < other.GetSize(); ++k) {
      CDPoint& a1 = *line.GetAt(i);
      CDPoint& a2 = *line.GetAt(i + 1);
      CDPoint& b1 = *other.GetAt(k);
      CDPoint& b2 = *other.GetAt(k + 1);
      if (FlagTouchingEnds(a1, a2, b1, b2)) continue;
      CDPoint cross;
      if (CrossLL(1e-6, &a1, &a2, &b1, &b2, &cross) != kOnBoth) continue;
      if (cross == a1) {
        a1.flag = 1;
      } else if (cross == a2) {
        a2.flag = 1;
      } else {
        line.InsertAt(i + 1, Junction(cross));
      }
      if (!both) continue;
      if (cross == b1) {
        b1.flag = 1;
      } else if (cross == b2) {
        b2.flag = 1;
      } else {
        other.InsertAt(k + 1, Junction(cross));
        ++k;
      }
    }
  }
}

// Every segment i against every segment j >= i + 2, the count re-read; a crossing goes in at
// j + 1, then at i + 1. A line whose ends nearly meet is closed instead.
void EveryPairOfOneLine(CDPoly& line) {
  CDPoint& first = *line.GetFirstPt();
  CDPoint& last = *line.GetLastPt();
  if (Hypot(first, last) < 0.001) {
    last.x = first.x;
    last.y = first.y;
    first.flag = 1;
    last.flag = 1;
    return;
  }
  for (int i = 0; i + 1 < line.GetSize(); ++i) {
    for (int j = i + 2; j + 1 < line.GetSize(); ++j) {
      CDPoint& a1 = *line.GetAt(i);
      CDPoint& a2 = *line.GetAt(i + 1);
      CDPoint& b1 = *line.GetAt(j);
      CDPoint& b2 = *line.GetAt(j + 1);
      if (FlagTouchingEnds(a1, a2, b1, b2)) continue;
      CDPoint cross;
      if (CrossLL(0.0, &a1, &a2, &b1, &b2, &cross) != kOnBoth) continue;
      line.InsertAt(j + 1, Junction(cross));
      line.InsertAt(i + 1, Junction(cross));
    }
  }
}

// ---- Lines ----

// n vertices from x0 to x1, alternately tooth below and above the height y.
Points SawTooth(int n, double x0, double x1, double y, double tooth) {
  Points points;
  for (int i = 0; i < n; ++i) {
    points.emplace_back(x0 + (x1 - x0) * i / (n - 1), i % 2 == 0 ? y - tooth : y + tooth);
  }
  return points;
}

// Steps of the given width and rise from (x0, 0): a horizontal tread, then a vertical riser.
Points Staircase(int steps, double x0, double width, double rise) {
  Points points;
  for (int k = 0; k < steps; ++k) {
    points.emplace_back(x0 + k * width, k * rise);
    points.emplace_back(x0 + (k + 1) * width, k * rise);
  }
  return points;
}

// A saw-tooth to the right and another back to the left between its teeth: each tooth of the
// way back crosses the way out.
Points FoldedZigZag(int teeth) {
  Points points = SawTooth(teeth + 1, 0, teeth, 0, 1);
  for (int j = 0; j < teeth; ++j) points.emplace_back(teeth - j - 0.5, j % 2 == 0 ? 0.8 : -0.8);
  return points;
}

// A ground-like line of n vertices: x rises by random steps, y wanders about 0. On a grid of 0.25
// the vertices of two such lines fall on each other's segments, and segments run along others.
Points RandomGround(unsigned seed, int n, bool onGrid) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> run(0.05, 0.6);
  std::uniform_real_distribution<double> rise(-0.5, 0.5);
  const auto snap = [onGrid](double v) { return onGrid ? std::round(v * 4) / 4 : v; };
  Points points;
  double x = 0;
  double y = 0;
  for (int i = 0; i < n; ++i) {
    points.emplace_back(snap(x), snap(y));
    x += run(random);
    y = 0.7 * y + rise(random);
  }
  return points;
}

// A walk of n unit steps in random directions, which comes back across itself.
Points RandomWalk(unsigned seed, int n, bool onGrid) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> turn(0, 2 * 3.141592653589793);
  const auto snap = [onGrid](double v) { return onGrid ? std::round(v * 2) / 2 : v; };
  Points points;
  double x = 0;
  double y = 0;
  for (int i = 0; i < n; ++i) {
    points.emplace_back(snap(x), snap(y));
    const double angle = turn(random);
    x += std::cos(angle);
    y += std::sin(angle);
  }
  return points;
}

// The vertices from..to - 1 of the line.
Points Piece(const Points& points, int from, int to) {
  return Points(points.begin() + from, points.begin() + to);
}

// The line with some vertices' coordinates replaced.
Points With(Points points, const std::vector<std::pair<int, CDPoint>>& replaced) {
  for (const auto& [index, p] : replaced) points[index] = p;
  return points;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- The comparison ----

::testing::AssertionResult SameBits(const CDPoly& got, const CDPoly& want) {
  if (got.GetSize() != want.GetSize()) {
    return ::testing::AssertionFailure()
           << got.GetSize() << " points instead of " << want.GetSize();
  }
  for (int i = 0; i < got.GetSize(); ++i) {
    const CDPoint& g = *got.GetAt(i);
    const CDPoint& w = *want.GetAt(i);
    if (std::bit_cast<std::uint64_t>(g.x) != std::bit_cast<std::uint64_t>(w.x) ||
        std::bit_cast<std::uint64_t>(g.y) != std::bit_cast<std::uint64_t>(w.y) ||
        g.flag != w.flag) {
      return ::testing::AssertionFailure()
             << "point " << i << " is (" << g.x << ", " << g.y << ", " << g.flag << ") instead of ("
             << w.x << ", " << w.y << ", " << w.flag << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// A line against another, or against itself when other is empty.
struct ScanCase {
  std::string what;
  Points line;
  Points other;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.what; }

class DPolyJunctionScanTest : public testing::TestWithParam<ScanCase> {};

TEST_P(DPolyJunctionScanTest, GivesWhatTestingEveryPairGives) {
  const ScanCase& c = GetParam();
  if (c.other.empty()) {
    auto line = MakePoly(c.line);
    auto expected = MakePoly(c.line);
    line->InsCrossPoint(nullptr, true);
    EveryPairOfOneLine(*expected);
    EXPECT_TRUE(SameBits(*line, *expected));
    return;
  }
  for (const bool both : {true, false}) {
    SCOPED_TRACE(both ? "into both lines" : "into this line");
    auto line = MakePoly(c.line);
    auto other = MakePoly(c.other);
    auto expectedLine = MakePoly(c.line);
    auto expectedOther = MakePoly(c.other);
    line->InsCrossPoint(other.get(), both);
    EveryPairOfTwoLines(*expectedLine, *expectedOther, both);
    EXPECT_TRUE(SameBits(*line, *expectedLine)) << "this line";
    EXPECT_TRUE(SameBits(*other, *expectedOther)) << "other line";
  }
}

std::vector<ScanCase> ScanCases() {
  const Points longSawTooth = SawTooth(3000, 0, 30, 0, 0.3);
  const Points shortLine = {{10, 0}, {10.05, 0.01}, {10.1, 0}};
  const Points sawTooth = SawTooth(1000, 0, 10, 0, 0.3);
  return {
      {"saw-tooth across a short straight line", longSawTooth, shortLine},
      {"short straight line across a saw-tooth", shortLine, longSawTooth},
      // The line it crosses grows long enough to be grouped, and grouped again, mid-scan.
      {"saw-tooth across a line crossing eighty teeth",
       SawTooth(500, 0, 5, 0, 0.3),
       {{1, 0.01}, {1.8, -0.01}}},
      {"saw-tooth along a line through its tips", sawTooth, {{6, 0.3}, {6.2, 0.3}}},
      {"saw-tooth along a line within 1e-4 of its tips",
       sawTooth,
       {{6.2, -0.3 + 5e-5}, {6, -0.3 + 5e-5}}},
      {"saw-tooth across a saw-tooth", sawTooth, SawTooth(11, 6, 6.1, 0.1, 0.4)},
      {"saw-tooth across a saw-tooth crossing it at vertices", SawTooth(1001, 0, 10, 0, 1),
       SawTooth(11, 4, 4.2, 0, 1)},
      {"saw-tooth against a piece of itself", SawTooth(200, 0, 4, 0, 0.3),
       Piece(SawTooth(200, 0, 4, 0, 0.3), 60, 80)},
      {"staircases half a step apart", Staircase(40, 0, 1, 0.5), Staircase(40, 0.5, 1, 0.5)},
      {"vertical line across a saw-tooth", {{5.00001, -1}, {5.00001, 1}}, sawTooth},
      {"saw-tooth steeper than the boxes bound", SawTooth(100, 0, 1e-3, 0, 1),
       SawTooth(11, -1e-3, 2e-3, 0.2, 0.3)},
      {"saw-tooth with coordinates beyond the boxes' range",
       With(SawTooth(150, 0, 3, 0, 0.3), {{50, {2e5, 0}}, {51, {1, 3e5}}}),
       SawTooth(20, 0.5, 1.5, 0.1, 0.5)},
      {"saw-tooth with vertices of no number",
       With(SawTooth(150, 0, 3, 0, 0.3), {{10, {kNaN, 0}},
                                          {50, {1, kInf}},
                                          {51, {-kInf, 1}},
                                          {120, {kNoValue, kNoValue}},
                                          {149, {kNaN, kNaN}}}),
       SawTooth(20, 0, 3, 0.1, 0.5)},
      {"random grounds", RandomGround(1, 120, false), RandomGround(2, 120, false)},
      {"random grounds on a grid", RandomGround(3, 120, true), RandomGround(4, 120, true)},
      {"random walk across a random ground", RandomWalk(5, 100, false),
       RandomGround(6, 100, false)},
      {"folded zig-zag crossing itself", FoldedZigZag(60), {}},
      {"random walk crossing itself", RandomWalk(7, 120, false), {}},
      {"random walk on a grid crossing itself", RandomWalk(8, 120, true), {}},
      {"zig-zag with vertices of no number crossing itself",
       With(FoldedZigZag(40), {{20, {kNaN, 0}}, {60, {1, kInf}}}),
       {}},
  };
}

INSTANTIATE_TEST_SUITE_P(Lines, DPolyJunctionScanTest, testing::ValuesIn(ScanCases()),
                         [](const testing::TestParamInfo<ScanCase>& param) {
                           return "Case" + std::to_string(param.index);
                         });

}  // namespace
