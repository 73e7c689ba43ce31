#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/geometry/DPoly.h"
#include "core/geometry/RecordCheck.h"
#include "core/geometry/SegmentIndex.h"
#include "tests/support/PolyTestUtil.h"

namespace {

constexpr int kOnBoth = 3;  // CrossLL: the crossing lies on both segments

// What the junction scans act on: touching ends, or a crossing on both segments with or without
// a tolerance.
bool TouchOrCross(const CDPoint& a1, const CDPoint& a2, const CDPoint& b1, const CDPoint& b2) {
  if (a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2) return true;
  CDPoint cross;
  return CrossLL(1e-6, &a1, &a2, &b1, &b2, &cross) == kOnBoth ||
         CrossLL(0.0, &a1, &a2, &b1, &b2, &cross) == kOnBoth;
}

bool MayMeet(const CDPoint& a1, const CDPoint& a2, const CDPoint& b1, const CDPoint& b2) {
  return SegmentBox::Of(a1, a2).Overlaps(SegmentBox::Of(b1, b2).Reach());
}

// ---- The boxes of segments ----

TEST(SegmentBoxTest, PairsThatTouchOrCrossAreNeverApart) {
  struct Case {
    const char* what;
    CDPoint a1, a2, b1, b2;
  };
  const Case cases[] = {
      {"crossing beyond an end, within the tolerance",
       {0, 0},
       {1, 0},
       {1 + 5e-7, -1},
       {1 + 5e-7, 1}},
      {"ends 7e-5 apart on the diagonal", {0, 0}, {1, 1}, {1 + 5e-5, 1 + 5e-5}, {2, 3}},
      {"ends 9.9e-5 apart in x", {0, 0}, {1, 0}, {1 + 9.9e-5, 0}, {2, 1}},
      {"steep segments touching", {0, 0}, {2e-4, 1}, {2e-4 + 4e-7, 1 + 4e-7}, {4e-4, 2}},
      {"crossing at a vertex", {0, 0}, {1, 1}, {1, 1}, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(TouchOrCross(c.a1, c.a2, c.b1, c.b2));
    EXPECT_TRUE(MayMeet(c.a1, c.a2, c.b1, c.b2));
    EXPECT_TRUE(MayMeet(c.b1, c.b2, c.a1, c.a2));
  }
}

// Segments whose crossings rounding could carry far from their ends, and segments of no number,
// have the whole plane for a box.
TEST(SegmentBoxTest, SegmentsABoxCannotBoundAreNearEverything) {
  struct Case {
    const char* what;
    CDPoint a1, a2;
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kLargest = record_check::kStoredCoordinateLimit;
  const Case cases[] = {
      {"no number", {kNaN, 0}, {1, 1}},
      {"infinite", {0, 0}, {1, kInf}},
      {"the no-value sentinel", {kNoValue, kNoValue}, {1, 1}},
      {"beyond the coordinates a shape may hold",
       {std::nextafter(kLargest, kInf), 0},
       {kLargest - 1, 1}},
      {"steeper than a box bounds", {0, 0}, {1e-5, 1}},
  };
  const CDPoint far1(-500, 700);
  const CDPoint far2(-400, 800);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(MayMeet(c.a1, c.a2, far1, far2));
    EXPECT_TRUE(MayMeet(far1, far2, c.a1, c.a2));
  }
}

TEST(SegmentBoxTest, SegmentsMoreThanAMillimetreApartAreApart) {
  EXPECT_FALSE(MayMeet({0, 0}, {1, 0}, {1.0011, -1}, {1.0011, 1}));
  // Out to the largest coordinate a stored shape may hold.
  constexpr double kLargest = record_check::kStoredCoordinateLimit;
  EXPECT_FALSE(MayMeet({kLargest, 0}, {kLargest - 1, 1}, {kLargest - 0.5, 1.0011}, {kLargest, 2}));
  EXPECT_FALSE(MayMeet({0, 0}, {1, 1}, {0.5, 1.0011}, {0.9, 1.5}));
  EXPECT_TRUE(MayMeet({0, 0}, {1, 0}, {1.0009, -1}, {1.0009, 1}));
  // A vertical segment as CrossLL finds it (its ends' x within 1e-9) bounds its crossings too.
  EXPECT_FALSE(MayMeet({0, 0}, {5e-10, 10}, {0.0011, 0}, {1, 10}));
}

// Segments of every slope up to the steepest a box bounds, at coordinates up to the largest,
// each across another through a point near one of its ends: every pair that touches or crosses
// has boxes that are not apart. Many such pairs have boxes that do not overlap as they are.
TEST(SegmentBoxTest, NearMissesAtTheLimitsAreNeverApart) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto logUniform = [&](double low, double high) {
    return low * std::pow(high / low, unit(random));
  };
  const auto sign = [&] { return unit(random) < 0.5 ? -1.0 : 1.0; };
  int acted = 0;
  int apartAsTheyAre = 0;
  for (int round = 0; round < 20000; ++round) {
    const double scale = logUniform(1, 0.9 * record_check::kStoredCoordinateLimit);
    const CDPoint a1(sign() * scale * unit(random), sign() * scale * unit(random));
    const double length = logUniform(1e-3, 10);
    const double angle = 2 * 3.141592653589793 * unit(random);
    const CDPoint a2(a1.x + length * std::cos(angle), a1.y + length * std::sin(angle));
    // A point within 2e-3 of a2, along A or across it.
    const double off = sign() * logUniform(1e-9, 2e-3);
    const double across = unit(random) < 0.5 ? 0.0 : sign() * logUniform(1e-9, 2e-3);
    const CDPoint p(a2.x + off * std::cos(angle) - across * std::sin(angle),
                    a2.y + off * std::sin(angle) + across * std::cos(angle));
    // B through p, nearly parallel to A or at any angle, reaching either side by its own amount.
    const double turn =
        unit(random) < 0.3 ? sign() * logUniform(1e-9, 1e-3) : 2 * 3.141592653589793 * unit(random);
    const double before = logUniform(1e-7, 10);
    const double after = logUniform(1e-7, 10);
    const CDPoint b1(p.x - before * std::cos(angle + turn), p.y - before * std::sin(angle + turn));
    const CDPoint b2(p.x + after * std::cos(angle + turn), p.y + after * std::sin(angle + turn));
    if (!TouchOrCross(a1, a2, b1, b2)) continue;
    ++acted;
    if (!SegmentBox::Of(a1, a2).Overlaps(SegmentBox::Of(b1, b2))) ++apartAsTheyAre;
    ASSERT_TRUE(MayMeet(a1, a2, b1, b2) && MayMeet(b1, b2, a1, a2))
        << "round " << round << ": (" << a1.x << ", " << a1.y << ")-(" << a2.x << ", " << a2.y
        << ") and (" << b1.x << ", " << b1.y << ")-(" << b2.x << ", " << b2.y << ")";
  }
  EXPECT_GT(acted, 5000);
  EXPECT_GT(apartAsTheyAre, 100);
}

// ---- The index ----

// The groups NextNear gives one after another.
std::vector<int> NearGroups(const SegmentIndex& index, const SegmentBox& reach) {
  std::vector<int> groups;
  for (int g = index.NextNear(0, reach); g >= 0; g = index.NextNear(g + 1, reach)) {
    groups.push_back(g);
  }
  return groups;
}

// The groups hold every segment of the line once, in order, and the groups near the reach,
// ascending, hold every segment whose box overlaps it.
void ExpectFindsEverySegmentNear(const SegmentIndex& index, const CDPoly& line,
                                 const SegmentBox& reach) {
  const int segments = line.GetSize() - 1;
  const int groups = index.GroupOf(segments);
  ASSERT_GT(groups, 0);
  EXPECT_EQ(index.FirstSegment(0), 0);
  for (int g = 0; g + 1 < groups; ++g) EXPECT_EQ(index.EndSegment(g), index.FirstSegment(g + 1));
  EXPECT_EQ(index.EndSegment(groups - 1), segments);

  const std::vector<int> near = NearGroups(index, reach);
  EXPECT_TRUE(std::adjacent_find(near.begin(), near.end(), std::greater_equal<>()) == near.end());
  for (int s = 0; s < segments; ++s) {
    if (!SegmentBox::Of(*line.GetAt(s), *line.GetAt(s + 1)).Overlaps(reach)) continue;
    const int g = index.GroupOf(s);
    EXPECT_GE(s, index.FirstSegment(g));
    EXPECT_LT(s, index.EndSegment(g));
    EXPECT_TRUE(std::binary_search(near.begin(), near.end(), g)) << "segment " << s;
  }
}

// A walk of n steps in random directions over a field of about 20 by 20.
std::unique_ptr<CDPoly> RandomLine(unsigned seed, int n) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(-1.5, 1.5);
  auto line = std::make_unique<CDPoly>();
  double x = 0;
  double y = 0;
  for (int i = 0; i < n; ++i) {
    line->Add(x, y);
    x = std::clamp(x + step(random), -10.0, 10.0);
    y = std::clamp(y + step(random), -10.0, 10.0);
  }
  return line;
}

// Reaches from a point to most of the field, and the whole plane.
std::vector<SegmentBox> Reaches() {
  std::vector<SegmentBox> reaches;
  for (const double size : {0.0, 0.3, 2.0, 8.0, 30.0}) {
    for (const double at : {-9.0, -2.5, 0.0, 4.0, 9.5}) {
      reaches.push_back(SegmentBox::Of({at, -at}, {at + size, -at + size / 3}).Reach());
    }
  }
  reaches.push_back(SegmentBox::Everywhere());
  return reaches;
}

TEST(SegmentIndexTest, FindsEveryGroupNearABoxInOrder) {
  for (const int vertices : {2, 20, 33, 34, 200, 1000}) {
    SCOPED_TRACE(std::to_string(vertices) + " vertices");
    const auto line = RandomLine(static_cast<unsigned>(vertices), vertices);
    const SegmentIndex index(*line);
    for (const SegmentBox& reach : Reaches()) ExpectFindsEverySegmentNear(index, *line, reach);
  }
}

TEST(SegmentIndexTest, ALineOfFewSegmentsIsOneGroupNearEverything) {
  const auto line = MakePoly({{0, 0}, {1, 0}, {2, 1}});
  const SegmentIndex index(*line);
  const SegmentBox far = SegmentBox::Of({50, 50}, {60, 60}).Reach();
  EXPECT_EQ(index.NextNear(0, far), 0);
  EXPECT_EQ(index.NextNear(1, far), -1);
  EXPECT_EQ(index.GroupOf(1), 0);
  EXPECT_EQ(index.GroupOf(2), 1);
  EXPECT_EQ(index.EndSegment(0), 2);
}

// Points inserted into the line move the segments after them and widen their group's box, even
// far beyond it or to the whole plane; a group split into many pieces is grouped again.
TEST(SegmentIndexTest, SplitsMoveTheSegmentsAndWidenTheirGroup) {
  struct Insertion {
    int segment;
    CDPoint at;
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  std::vector<Insertion> insertions = {{5, {40, 40}}, {100, {kNaN, 0}}, {150, {-3, 2}}};
  for (int k = 0; k < 40; ++k) insertions.push_back({60 + k, {0.01 * k, 0.02 * k}});

  const auto line = RandomLine(5, 200);
  SegmentIndex index(*line);
  for (const Insertion& insertion : insertions) {
    const int s = insertion.segment;
    const int group = index.GroupOf(s);
    const int end = index.EndSegment(group);
    line->InsertAt(s + 1, std::make_shared<CDPoint>(insertion.at));
    index.Split(s, *line->GetAt(s), insertion.at, *line->GetAt(s + 2));
    EXPECT_EQ(index.EndSegment(group), end + 1);
    for (const SegmentBox& reach : Reaches()) ExpectFindsEverySegmentNear(index, *line, reach);
  }
  const int groups = index.GroupOf(line->GetSize() - 1);
  index.Refresh();
  EXPECT_GT(index.GroupOf(line->GetSize() - 1), groups) << "grouped again";
  for (const SegmentBox& reach : Reaches()) ExpectFindsEverySegmentNear(index, *line, reach);

  // A short line that junctions make long is grouped too.
  const auto grown = MakePoly({{0, 0}, {40, 0}});
  SegmentIndex grownIndex(*grown);
  for (int k = 39; k > 0; --k) {
    grown->InsertAt(1, std::make_shared<CDPoint>(k, 0));
    grownIndex.Split(0, *grown->GetAt(0), *grown->GetAt(1), *grown->GetAt(2));
  }
  grownIndex.Refresh();
  EXPECT_GT(grownIndex.GroupOf(grown->GetSize() - 1), 1);
  EXPECT_EQ(NearGroups(grownIndex, SegmentBox::Of({20.5, 0}, {20.5, 0}).Reach()).size(), 1u);
  for (const SegmentBox& reach : Reaches()) ExpectFindsEverySegmentNear(grownIndex, *grown, reach);
}

}  // namespace
