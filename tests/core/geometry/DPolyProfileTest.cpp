/*
 * Checks CDPoly's queries over a line or closed polygon: heights at x and x at heights, a
 * polygon's extremes over x, overhang and approximation tests, the boundary records (tagDEVY) a
 * shape gives over a vertical strip, pieces and walks along the line, angles and offset lines.
 * Each test builds shapes with MakePoly from point lists and compares results with hand-worked
 * values, with kNoValue standing for a result that does not exist. Two tests hold a batched path
 * to the one-query path bit for bit: GetYs against GetY, and GetEdgesForCuts with
 * GetDEVYOfEdgeCuts against GetDEVYArray called cut by cut.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyEdgeCuts.h"
#include "tests/support/PolyTestUtil.h"

namespace {

// Compares a returned point with the expected one. An expected point that is not valid means no
// point was found, and then both coordinates must be exactly kNoValue; otherwise each coordinate
// must lie within tol and the flag must be 0.
void ExpectAt(const CDPoint& got, const CDPoint& want, double tol = 1e-12) {
  if (!want.IsValid()) {
    EXPECT_EQ(got.x, kNoValue);
    EXPECT_EQ(got.y, kNoValue);
    return;
  }
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_EQ(got.flag, 0);
}

// ---- Heights over x ----

TEST(DPolyProfileTest, GetYTakesTheFirstSegmentMet) {
  // One query: a label for the failure message, the line's vertices, the x asked for and the y
  // expected.
  struct Case {
    const char* what;
    std::vector<CDPoint> line;
    double x;
    double y;
  };
  // Worked example for "inside a segment": x 2.5 on the segment from (0,0) to (5,2) gives 2 * 2.5
  // / 5 = 1. Both ends of the vertical step lie at x 5, so whichever comes first in the list
  // decides: 2 in the first case, 4 in the second. An x beyond either end, or a line of one point,
  // gives kNoValue.
  const Case cases[] = {
      {"vertical step, lower point first", {{0, 0}, {5, 2}, {5, 4}, {10, 4}}, 5, 2},
      {"vertical step, upper point first", {{0, 0}, {5, 4}, {5, 2}, {10, 2}}, 5, 4},
      {"inside a segment", {{0, 0}, {5, 2}, {5, 4}, {10, 4}}, 2.5, 1},
      {"at the first point", {{0, 0}, {5, 2}}, 0, 0},
      {"at the last point", {{0, 0}, {5, 2}, {5, 4}, {10, 4}}, 10, 4},
      {"drawn right to left", {{10, 4}, {0, 0}}, 2.5, 1},
      {"right to left, at its first point", {{10, 4}, {5, 2}, {0, 0}}, 10, 4},
      {"right to left, at its last point", {{10, 4}, {5, 2}, {0, 0}}, 0, 0},
      {"folding back, at the fold", {{0, 0}, {10, 4}, {5, 6}}, 10, 4},
      {"left of the line", {{0, 0}, {5, 2}}, -1, kNoValue},
      {"right of the line", {{0, 0}, {5, 2}}, 5.5, kNoValue},
      {"one point", {{0, 0}}, 0, kNoValue},
  };
  // EXPECT_DOUBLE_EQ also passes when both sides are kNoValue, so the cases with no height need no
  // separate check.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(MakePoly(c.line)->GetY(c.x), c.y) << c.what;
}

// The heights at a row of ascending x are GetY's, bit for bit, whether the line is walked once
// (its vertices running left to right) or asked x by x: at and between vertices, beyond both
// ends, at repeated x and at 0 and -0.
TEST(DPolyProfileTest, GetYsGivesGetYAtEveryX) {
  // The row covers lines whose x rises, falls, repeats at a vertical step or folds back, and lines
  // with one point or none.
  const std::vector<std::vector<CDPoint>> lines = {
      {{-3, 1}, {0, 0.3}, {0.7, 2}, {4.1, 1.9}, {9, 5}},
      {{0, 0}, {5, 2}, {5, 4}, {10, 4}},
      {{10, 4}, {5, 2}, {0, 0}},
      {{0, 0}, {10, 4}, {5, 6}},
      {{0, 0}},
      {},
  };
  // Ascending x with a repeat at 0.7, -0.0 just before 0.0, values outside every line's range and
  // values exactly on vertices.
  const std::vector<double> xs = {-4,  -3,  -1, -0.0, 0.0, 0.1, 0.7, 0.7,
                                  1.3, 4.1, 5,  6,    9,   9.5, 10,  11};
  for (const std::vector<CDPoint>& points : lines) {
    const std::unique_ptr<CDPoly> line = MakePoly(points);
    // The preset 42 checks that GetYs appends after what the vector holds: 42 must stay first and
    // the size must grow by exactly one per x.
    std::vector<double> ys = {42.0};
    line->GetYs(xs, ys);
    ASSERT_EQ(ys.size(), xs.size() + 1);
    EXPECT_EQ(ys.front(), 42.0);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      // Comparing bit patterns tells -0.0 from 0.0, which an equality test on doubles treats as
      // equal.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ys[i + 1]),
                std::bit_cast<std::uint64_t>(line->GetY(xs[i])))
          << "line of " << points.size() << " points at x " << xs[i];
    }
  }
}

// Worked: y 2 on (0,0)-(2,4) is reached at x 2 / 4 * 2 = 1. y 4 is both the first segment's end
// and the second's start and gives 2; y 3 is reached only at the final point (2,3), which gives
// kNoValue.
TEST(DPolyProfileTest, GetXTakesTheFirstSegmentStartingOrPassingAtY) {
  struct Case {
    const char* what;
    std::vector<CDPoint> line;
    double y;
    double x;
  };
  const Case cases[] = {
      {"inside the first segment", {{0, 0}, {2, 4}, {4, 0}}, 2, 1},
      {"at a segment's first point", {{0, 0}, {2, 4}, {4, 0}}, 4, 2},
      {"vertical segment", {{1, 0}, {1, 4}}, 2, 1},
      {"the last point is not tested on its own", {{0, 1}, {2, 3}}, 3, kNoValue},
      {"never reached", {{0, 0}, {2, 4}}, 5, kNoValue},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(MakePoly(c.line)->GetX(c.y), c.x) << c.what;
}

// The highest and the lowest point of a closed polygon over x, with the segment that gives it. A
// pointed end in the middle of the point list only ends segments; it is the polygon's height at
// its own x all the same.
TEST(DPolyProfileTest, GetYMaxAndGetYMinOfAClosedPolygon) {
  // The house's points are 0 (0,0), 1 (4,0), 2 (4,3), 3 (2,4), 4 (0,3), 5 (0,0); the expected
  // segment numbers are the index of the edge's second point, so the roof edge from point 3 to
  // point 4, which gives 3 + 0.5 * 1 = 3.5 at x 1, is reported as 4.
  const auto house = MakePoly({{0, 0}, {4, 0}, {4, 3}, {2, 4}, {0, 3}, {0, 0}});
  // The pointed polygon runs (0,0), (6,2), (8,1), (6,-2) and back, so x 8 is a single vertex where
  // one edge ends and the next begins; both extremes there are 1 and carry number 2, the edge
  // ending at that vertex.
  const auto pointed = MakePoly({{0, 0}, {6, 2}, {8, 1}, {6, -2}, {0, 0}});
  struct Case {
    const char* what;
    const CDPoly& polygon;
    double x;
    bool found;
    double ymax;
    int maxSegment;
    double ymin;
    int minSegment;
  };
  const Case cases[] = {
      {"inner x", *house, 1, true, 3.5, 4, 0, 1},
      {"vertical edge: both of its ends count", *house, 4, true, 3, 2, 0, 2},
      {"left vertical edge", *house, 0, true, 3, 4, 0, 1},
      {"outside", *house, 5, false, kNoValue, -1, kNoValue, -1},
      {"the pointed right end", *pointed, 8, true, 1, 2, 1, 2},
      {"the pointed left end, which starts segments", *pointed, 0, true, 0, 1, 0, 1},
      {"a vertex with segments on both sides", *pointed, 6, true, 2, 2, -2, 3},
      {"past the pointed end", *pointed, 8.5, false, kNoValue, -1, kNoValue, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // y and segment start at values no case expects, so an outside x must itself write kNoValue
    // and -1 rather than leave them.
    double y = 0;
    int segment = -7;
    EXPECT_EQ(c.polygon.GetYMax(c.x, &segment, y), c.found);
    EXPECT_DOUBLE_EQ(y, c.ymax);
    EXPECT_EQ(segment, c.maxSegment);
    EXPECT_EQ(c.polygon.GetYMin(c.x, &segment, y), c.found);
    EXPECT_DOUBLE_EQ(y, c.ymin);
    EXPECT_EQ(segment, c.minSegment);
    // A null segment pointer is accepted; only the found flag is checked then.
    EXPECT_EQ(c.polygon.GetYMax(c.x, nullptr, y), c.found);
  }
}

TEST(DPolyProfileTest, GetNextYListsEveryHeightAtX) {
  // The zigzag crosses x 2 once on each of its three segments, at y 2, 6 and 10.
  auto zig = MakePoly({{0, 0}, {4, 4}, {0, 8}, {4, 12}});
  std::vector<double> heights;
  std::vector<int> positions;
  int pos = 0;
  double y = 0;
  // pos works as a cursor: each successful call leaves it one past the segment used, so the loop
  // resumes there and stops when no later segment reaches x.
  while (zig->GetNextY(2, &pos, y)) {
    heights.push_back(y);
    positions.push_back(pos);
  }
  EXPECT_EQ(heights, (std::vector<double>{2, 6, 10}));
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));

  pos = 0;
  // At x 4 the first call skips the vertex (4,4), where the first segment ends and the second
  // starts, and returns 12 from the last segment.
  ASSERT_TRUE(zig->GetNextY(4, &pos, y));  // the last segment's right end
  EXPECT_EQ(y, 12);
  EXPECT_EQ(pos, 3);
  // From pos 3 no segment remains, so even an x the line covers gives false.
  pos = 3;
  EXPECT_FALSE(zig->GetNextY(2, &pos, y));
  pos = 0;
  // x 5 lies right of every point.
  EXPECT_FALSE(zig->GetNextY(5, &pos, y));
}

TEST(DPolyProfileTest, GetNextXListsEveryXAtHeight) {
  // The peak reaches y 2 at x 2 on its rising edge and at x 6 on its falling edge.
  auto peak = MakePoly({{0, 0}, {4, 4}, {8, 0}});
  int pos = 0;
  double x = 0;
  ASSERT_TRUE(peak->GetNextX(2, &pos, x));
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_EQ(pos, 1);
  ASSERT_TRUE(peak->GetNextX(2, &pos, x));
  EXPECT_DOUBLE_EQ(x, 6);
  EXPECT_EQ(pos, 2);
  // A failed search still advances pos, here to 3, past the last segment.
  EXPECT_FALSE(peak->GetNextX(2, &pos, x));
  EXPECT_EQ(pos, 3);
}

TEST(DPolyProfileTest, IsOverHungFindsFoldsAndInnerSteps) {
  struct Case {
    const char* what;
    std::vector<CDPoint> line;
    bool overhung;
  };
  // Per the cases, a line is overhung when x turns back inside it or when a vertical step joins
  // two inner points; a vertical first or last segment is not, and the drawing direction does not
  // matter. The step from x 5 to 5.0004 still counts as vertical, so an x difference that small is
  // treated as none.
  const Case cases[] = {
      {"plain profile", {{0, 0}, {5, 5}, {10, 0}}, false},
      {"drawn right to left", {{10, 0}, {5, 5}, {0, 0}}, false},
      {"folds back", {{0, 0}, {5, 5}, {3, 6}, {10, 0}}, true},
      {"inner vertical step", {{0, 0}, {5, 2}, {5, 4}, {10, 4}}, true},
      {"vertical at the start", {{0, 0}, {0, 3}, {10, 3}}, false},
      {"vertical at the end", {{0, 0}, {10, 0}, {10, 3}}, false},
      {"step below the slack", {{0, 0}, {5, 2}, {5.0004, 4}, {10, 4}}, true},
      {"two points", {{5, 0}, {0, 0}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MakePoly(c.line)->IsOverHung(), c.overhung) << c.what;
}

// The first line's middle vertex (5,1) lies above y 0 while its ends lie below, and that gives
// true. Lines wholly below, wholly outside x 0..10, on the ground itself, null or empty all give
// false.
TEST(DPolyProfileTest, IsPolyOverYComparesAtEveryVertexX) {
  auto ground = MakePoly({{0, 0}, {10, 0}});
  EXPECT_TRUE(ground->IsPolyOverY(MakePoly({{2, -1}, {5, 1}, {8, -1}}).get()));
  EXPECT_FALSE(ground->IsPolyOverY(MakePoly({{2, -1}, {8, -1}}).get()));
  EXPECT_FALSE(ground->IsPolyOverY(MakePoly({{12, 5}, {18, 5}}).get()));
  EXPECT_FALSE(ground->IsPolyOverY(MakePoly({{0, 0}, {10, 0}}).get()));
  EXPECT_FALSE(ground->IsPolyOverY(nullptr));
  EXPECT_FALSE(ground->IsPolyOverY(MakePoly({}).get()));
}

// Worked sum: (1,1) is 1 from the line, (2,-2) is 2, and (20,0), beyond its end, is 10 from the
// end point (10,0), giving 13.
TEST(DPolyProfileTest, ApproximationDistanceSumsTheOtherPointsDistances) {
  auto line = MakePoly({{0, 0}, {10, 0}});
  EXPECT_DOUBLE_EQ(line->GetPolyApproximationDist(MakePoly({{1, 1}, {2, -2}, {20, 0}}).get()), 13);
}

// ---- Boundary entries ----

void ExpectEntries(const std::vector<tagDEVY>& records, const CDPoly* shape,
                   const std::vector<std::pair<double, double>>& expected) {
  // The count is checked first so the index loop cannot run past either vector; every record must
  // carry the shape it came from and a zero flag.
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_NEAR(records[i].leftY, expected[i].first, 1e-12) << i;
    EXPECT_NEAR(records[i].rightY, expected[i].second, 1e-12) << i;
    EXPECT_EQ(records[i].shape, shape);
    EXPECT_EQ(records[i].flag, 0);
  }
}

// Each case gives a line, a strip from x1 to x2, a limit on the record's mean height, and the
// expected left and right heights of each record.
TEST(DPolyDevyTest, GetDEVYArrayGivesTheSegmentsSpanningTheStrip) {
  struct Case {
    const char* what;
    std::vector<CDPoint> line;
    double x1, x2, ylimit;
    std::vector<std::pair<double, double>> entries;
  };
  // Records hold a segment's heights at x1 and x2: on (0,0)-(4,4) the strip 2..3 gives 2 and 3. An
  // end 0.0005 short of x2 or 0.0008 past x1 still reaches the cut, and that end's own height is
  // used, so the segment ending at (3.9995,1) gives 1 / 3.9995 and 1; an end 0.002 short does not
  // reach. A mean of (0 + 1) / 2 = 0.5 is kept at limit 0.5. The folded line's vertical edge gives
  // no record.
  const Case cases[] = {
      {"one segment spans the strip", {{0, 0}, {4, 4}, {10, 4}}, 2, 3, -100, {{2, 3}}},
      {"strip from a vertex", {{0, 0}, {4, 4}, {10, 4}}, 4, 6, -100, {{4, 4}}},
      {"segment ending 0.0005 before x2 reaches it",
       {{0, 0}, {3.9995, 1}, {10, 1}},
       1,
       4,
       -100,
       {{1 / 3.9995, 1}}},
      {"segment starting 0.0008 after x1 reaches it", {{1.0008, 2}, {5, 3}}, 1, 5, -100, {{2, 3}}},
      {"segment 0.002 short does not", {{0, 0}, {3.998, 1}, {10, 1}}, 1, 4, -100, {}},
      {"mean below the limit is dropped", {{0, 0}, {10, 0}}, 2, 3, 0.5, {}},
      {"mean at the limit is kept", {{0, 0}, {10, 1}}, 0, 10, 0.5, {{0, 1}}},
      {"a folded line gives each segment its own heights",
       {{0, 0}, {10, 0}, {10, 5}, {0, 5}},
       2,
       3,
       -100,
       {{0, 0}, {5, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto line = MakePoly(c.line);
    std::vector<tagDEVY> records(3);  // replaced, not appended to
    EXPECT_EQ(line->GetDEVYArray(records, c.x1, c.x2, c.ylimit),
              static_cast<int>(c.entries.size()));
    ExpectEntries(records, line.get(), c.entries);
  }
}

// The records of each edge over a row of cuts are the records GetDEVYArray gives cut by cut, bit
// for bit and in its order: edges whose ends lie on a cut, within the snap distance of one or
// just beyond it, a steep edge, a vertical one, a folded line, cuts narrower than the snap
// distance and limits that drop some records. No record lies above its edge's entry ceiling.
TEST(DPolyDevyTest, AnEdgeOverARowOfCutsGivesWhatEachCutGives) {
  // The line puts ends near cuts (2.0004, 2.0006, 4.9985, 12.0008), a steep edge from x 2.0004 to
  // 2.0006, a vertical one at 4.9985 and a fold back from 7.3 to 6.1.
  auto line = MakePoly({{-3, 1},
                        {0, 0},
                        {2.0004, 3},
                        {2.0006, 40},
                        {4.9985, 38},
                        {4.9985, 30},
                        {7.3, 31},
                        {6.1, 2},
                        {9.7, 2.5},
                        {12.0008, -1},
                        {15, -1}});
  // Cuts sit on vertices (0, 6.1, 9.7) and near them (2.0003, 2.0007, 4.999, 5.0004, 7.2999, 7.31,
  // 12), and the strips between 2 and 2.0007 are narrower than 0.001.
  const std::vector<double> xs = {-1,  0,   0.5,    1,    2,   2.0003, 2.0007, 3,  4.999, 5.0004,
                                  6.1, 6.9, 7.2999, 7.31, 9.7, 11,     12,     13, 14.5};
  std::vector<double> limits;
  // Every fourth cut gets a limit of 30, above the low parts of the line, so records dropped by
  // the limit are compared as well.
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) limits.push_back(i % 4 == 3 ? 30.0 : -100.0);

  std::vector<std::vector<tagDEVY>> expected(limits.size());
  for (std::size_t i = 0; i < limits.size(); ++i) {
    // The reference: GetDEVYArray per cut, which fills each vector with that cut's records.
    line->GetDEVYArray(expected[i], xs[i], xs[i + 1], limits[i]);
  }
  std::vector<std::vector<tagDEVY>> found(limits.size());
  std::vector<CDPoly::EdgeRange> edges;
  // The edges the row of cuts can touch, gathered once for the whole span from the first cut to
  // the last.
  line->GetEdgesForCuts(xs.front(), xs.back(), edges);
  for (const CDPoly::EdgeRange& edge : edges) {
    // For each edge the callback gets a cut's index and one record; appending per cut, edge after
    // edge, must reproduce GetDEVYArray's order within each cut.
    line->GetDEVYOfEdgeCuts(edge, xs, limits, [&](std::size_t cut, const tagDEVY& record) {
      found[cut].push_back(record);
      // No entry lies above the edge's ceiling, which lets the division pass over an edge.
      EXPECT_LE(record.leftY, edge.EntryCeiling());
      EXPECT_LE(record.rightY, edge.EntryCeiling());
    });
  }
  bool several = false;  // the fixture gives several records in some cuts and none in others
  bool none = false;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "cut " << xs[i] << " to " << xs[i + 1]);
    // Counts must match before the bitwise comparison indexes both vectors.
    ASSERT_EQ(found[i].size(), expected[i].size());
    several = several || found[i].size() > 1;
    none = none || found[i].empty();
    for (std::size_t k = 0; k < found[i].size(); ++k) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(found[i][k].leftY),
                std::bit_cast<std::uint64_t>(expected[i][k].leftY));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(found[i][k].rightY),
                std::bit_cast<std::uint64_t>(expected[i][k].rightY));
      EXPECT_EQ(found[i][k].shape, line.get());
    }
  }
  // Without these the comparison would also pass if no cut had several records or every cut had
  // some, leaving those paths unexercised.
  EXPECT_TRUE(several);
  EXPECT_TRUE(none);
}

// The division keeps every edge of a stratum and passes over those that no cut within its range
// reaches: what it keeps is what GetEdgesForCuts gives, in order, for ranges that reach all,
// some and none of the edges, from either side and within the snap distance of an end.
TEST(DPolyDevyTest, AnEdgeMissesTheCutsThatGetEdgesForCutsLeavesOut) {
  // The edges run left to right to x 2, rise vertically there, go on to 5, turn back to 4 and run
  // on to 9.
  const std::vector<CDPoint> points = {{-3, 1}, {0, 0}, {2, 3}, {2, 40}, {5, 30}, {4, 2}, {9, -1}};
  const auto line = MakePoly(points);
  // The ranges cover all edges, a middle span, a sliver between 4.5 and 4.6, and pairs starting or
  // ending just beyond the ends at x 2, 9 and -3, close to how far a range may lie from an edge
  // and still keep it.
  const struct {
    double left;
    double right;
  } ranges[] = {{-10, 20},    {0.5, 1.5},   {2.0015, 3},    {2.0025, 3},
                {9.0019, 12}, {9.0021, 12}, {-20, -3.0021}, {4.5, 4.6}};
  for (const auto& range : ranges) {
    SCOPED_TRACE(testing::Message() << range.left << " to " << range.right);
    std::vector<CDPoly::EdgeRange> expected;
    line->GetEdgesForCuts(range.left, range.right, expected);
    std::vector<CDPoly::EdgeRange> kept;
    // Each edge is judged alone from its two end points; the ones that do not miss the range must
    // be exactly GetEdgesForCuts's list, in the same order.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const CDPoly::EdgeRange edge(points[i], points[i + 1]);
      if (!edge.MissesCuts(range.left, range.right)) kept.push_back(edge);
    }
    ASSERT_EQ(kept.size(), expected.size());
    for (std::size_t k = 0; k < kept.size(); ++k) {
      EXPECT_EQ(kept[k].left, expected[k].left);
      EXPECT_EQ(kept[k].right, expected[k].right);
    }
  }
}

// A cut within the snap distance beyond an edge's right end takes the edge's height there, which
// rises above both ends where the edge rises to the right: the ceiling stays above it, on steep
// and gentle edges, drawn either way.
TEST(DPolyDevyTest, EntriesBeyondAnEdgesEndStayBelowItsCeiling) {
  // Each strip lies just beyond an edge's right end; on (0,0)-(1,10) the height at x 1.0005 is
  // 10.005, above both ends.
  const struct {
    std::vector<CDPoint> edge;
    double x1;
    double x2;
  } cases[] = {
      {{{0, 0}, {1, 10}}, 1.0005, 1.0009},
      {{{1, 1e4}, {0, 0}}, 1.0005, 1.0009},
      {{{-3, -7}, {2, -6.5}}, 2.0002, 2.0011},
  };
  for (const auto& c : cases) {
    const auto line = MakePoly(c.edge);
    std::vector<CDPoly::EdgeRange> edges;
    line->GetEdgesForCuts(c.x1, c.x2, edges);
    ASSERT_EQ(edges.size(), 1u);
    std::vector<tagDEVY> records;
    // A limit of -1e300 keeps every record, so exactly one must come back.
    ASSERT_EQ(line->GetDEVYArray(records, c.x1, c.x2, -1e300), 1);
    const double top = std::max(c.edge[0].y, c.edge[1].y);
    // The height at the cut must rise above the higher end, or the case would not test the ceiling
    // where it matters.
    EXPECT_GT(std::max(records[0].leftY, records[0].rightY), top) << c.x1;
    EXPECT_LE(records[0].leftY, edges[0].EntryCeiling()) << c.x1;
    EXPECT_LE(records[0].rightY, edges[0].EntryCeiling()) << c.x1;
  }
}

TEST(DPolyDevyTest, GetDEVYArrayBlockGivesTopAndBottomOfAPolygon) {
  // On the house, strip 1..3: the top record takes 3.5 at x 1 from one roof edge and 3.5 at x 3
  // from the other, and the bottom gives 0 and 0. A limit of 1 drops the bottom's mean of 0; a
  // strip reaching x 5 leaves the polygon, gives no records and empties the vector.
  auto polygon = MakePoly({{0, 0}, {4, 0}, {4, 3}, {2, 4}, {0, 3}, {0, 0}});
  std::vector<tagDEVY> records(1);
  EXPECT_EQ(polygon->GetDEVYArrayBlock(records, 1, 3, -100), 2);
  ExpectEntries(records, polygon.get(), {{3.5, 3.5}, {0, 0}});
  EXPECT_EQ(polygon->GetDEVYArrayBlock(records, 1, 3, 1), 1);
  ExpectEntries(records, polygon.get(), {{3.5, 3.5}});
  EXPECT_EQ(polygon->GetDEVYArrayBlock(records, 1, 5, -100), 0);
  EXPECT_TRUE(records.empty());
}

// Cut positions are kept to 0.001: a polygon that ends closer than that to a cut reaches it.
TEST(DPolyDevyTest, GetDEVYArrayBlockReadsAnEndCloserThanTheCutsRoundingAtTheCut) {
  // The ends at x 0.0004 and 8.0009 lie within 0.001 of the cuts 0 and 8.001 and are read there,
  // so those strips give a top and a bottom; the cuts -0.001 and 8.002 lie 0.0014 and 0.0011 away
  // and give nothing.
  auto polygon = MakePoly({{0.0004, 1}, {4, 3}, {8.0009, 1}, {4, -1}, {0.0004, 1}});
  std::vector<tagDEVY> records;
  struct Case {
    double left;
    double right;
    int entries;
  };
  const Case cases[] = {{0, 8.001, 2}, {0, 4, 2}, {-0.001, 4, 0}, {4, 8.002, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ".." << c.right);
    EXPECT_EQ(polygon->GetDEVYArrayBlock(records, c.left, c.right, -100), c.entries);
  }
  polygon->GetDEVYArrayBlock(records, 0, 8.001, -100);
  // At the pointed ends top and bottom meet, so both records read height 1 at each cut.
  ExpectEntries(records, polygon.get(), {{1, 1}, {1, 1}});
  // AtCut moves a cut onto the x of a polygon end that lies within that rounding; the other cuts
  // here, 5 and -0.001, come back unchanged.
  EXPECT_EQ(polygon->AtCut(0), 0.0004);
  EXPECT_EQ(polygon->AtCut(8.001), 8.0009);
  EXPECT_EQ(polygon->AtCut(5), 5);
  EXPECT_EQ(polygon->AtCut(-0.001), -0.001);
}

TEST(DPolyDevyTest, GetDEVYWaterGivesTheLinesHeights) {
  // The record holds the line's heights at the strip ends, 1 at x 0 and 3 at x 4; a strip past the
  // line's end at 4 gives none and empties the vector.
  auto water = MakePoly({{0, 1}, {4, 3}});
  std::vector<tagDEVY> records(2);
  EXPECT_EQ(water->GetDEVYWater(records, 0, 4), 1);
  ExpectEntries(records, water.get(), {{1, 3}});
  EXPECT_EQ(water->GetDEVYWater(records, 0, 5), 0);
  EXPECT_TRUE(records.empty());
}

// ---- Pieces and walks along the line ----

TEST(DPolyWalkTest, GetKukanShapeTakesThePartBetweenTheProjections) {
  auto line = MakePoly({{0, 0}, {2, 0, 1}, {4, 0}, {4, 4}});
  const CDPoint a(1, 1);
  const CDPoint b(5, 3);
  // a projects to (1,0) on the first segment and b to (4,3) on the last, and the piece runs
  // between them through the vertices in between, whichever point is given first.
  ExpectPoints(*line->GetKukanShape(&a, &b), {{1, 0}, {2, 0}, {4, 0}, {4, 3}});
  ExpectPoints(*line->GetKukanShape(&b, &a), {{1, 0}, {2, 0}, {4, 0}, {4, 3}});
  const CDPoint c(0.5, 1);
  const CDPoint d(1.5, -1);
  // c and d project inside the first segment, giving just two points.
  ExpectPoints(*line->GetKukanShape(&c, &d), {{0.5, 0}, {1.5, 0}});
  // A line of one point has no segment to project onto and gives an empty piece.
  EXPECT_EQ(MakePoly({{1, 1}})->GetKukanShape(&a, &b)->GetSize(), 0);

  // Along the line the piece measures 3 from (1,0) to (4,0) and 3 up to (4,3), 6 in all; with
  // false the result is the straight distance between a and b themselves, sqrt(4² + 2²) =
  // sqrt(20).
  EXPECT_DOUBLE_EQ(line->GetKukanlength(&a, &b, true), 6);
  EXPECT_DOUBLE_EQ(line->GetKukanlength(&a, &b, false), std::sqrt(20.0));
}

TEST(DPolyWalkTest, GetMoveOnlinePtWalksAlongTheLine) {
  auto line = MakePoly({{0, 0}, {4, 0}, {4, 4}});
  struct Case {
    const char* what;
    CDPoint from;
    double dist;
    bool backward;
    CDPoint expected;
  };
  // Worked: from (1,0), 5 forward is 3 to the corner (4,0) and 2 up, reaching (4,2). A negative
  // distance with backward set moves forward. The off-line point (2,1) starts from its projection
  // (2,0). Distances past either end give no point, while landing exactly on an end is found.
  const Case cases[] = {
      {"forward in the segment", {1, 0}, 2, false, {3, 0}},
      {"forward round the corner", {1, 0}, 5, false, {4, 2}},
      {"from a point off the line", {2, 1}, 1, false, {3, 0}},
      {"backward", {1, 0}, 0.5, true, {0.5, 0}},
      {"negative distance turns round", {1, 0}, -2, true, {3, 0}},
      {"backward from a vertex", {4, 0}, 1, true, {3, 0}},
      {"backward from inside the second segment", {4, 1}, 2, true, {3, 0}},
      {"zero distance", {1, 0}, 0, false, {1, 0}},
      {"longer than the rest of the line", {1, 0}, 10, false, {kNoValue, kNoValue}},
      {"longer than the way back", {1, 0}, 1.5, true, {kNoValue, kNoValue}},
      {"exactly to the end", {1, 0}, 7, false, {4, 4}},
      {"exactly back to the start", {1, 0}, 1, true, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectAt(line->GetMoveOnlinePt(&c.from, c.dist, c.backward), c.expected);
  }
  const CDPoint p(0, 0);
  // A one-point line has no segment to walk along.
  ExpectAt(MakePoly({{0, 0}})->GetMoveOnlinePt(&p, 1, false), {kNoValue, kNoValue});
}

TEST(DPolyWalkTest, GetKukanDistPointWalksOnALeftToRightCopy) {
  auto line = MakePoly({{4, 4}, {4, 0}, {0, 0}});
  // Walked as if drawn left to right: from (1,0), 2 forward reaches (3,0) and 0.5 backward reaches
  // (0.5,0); a distance of -3 returns the start point itself.
  ExpectAt(line->GetKukanDistPoint(false, CDPoint(1, 0), false, 2), {3, 0});
  ExpectAt(line->GetKukanDistPoint(true, CDPoint(1, 0), false, 0.5), {0.5, 0});
  ExpectAt(line->GetKukanDistPoint(false, CDPoint(1, 0), false, -3), {1, 0});
  ExpectPoints(*line, {{4, 4}, {4, 0}, {0, 0}});  // the line itself stays
}

TEST(DPolyWalkTest, GetKukanShapeDistCutsAPieceAroundAPoint) {
  auto line = MakePoly({{8, 4}, {4, 4}, {4, 0}, {0, 0}});  // right to left on purpose
  struct Case {
    const char* what;
    bool first;
    double d1, d2, tol;
    std::vector<CDPoint> piece;
  };
  // Walked left to right the line is (0,0), (4,0), (4,4), (8,4), from (2,0). With first set, d1
  // goes toward the end and d2 toward the start: 3 forward is 2 to (4,0) and 1 up to (4,1), 1 back
  // is (1,0). Without it, 3 back passes the start and stops at (0,0) while 1 forward gives (3,0).
  // An end at (4,0.0005) lies within tol 1e-3 of the vertex (4,0) and is moved onto it.
  const Case cases[] = {
      {"d1 towards the end, d2 towards the start", true, 3, 1, 1e-3, {{1, 0}, {4, 0}, {4, 1}}},
      {"d1 towards the start, shorter line, one segment", false, 3, 1, 1e-3, {{0, 0}, {3, 0}}},
      {"an end near a vertex moves onto it", true, 2.0005, 0.5, 1e-3, {{1.5, 0}, {4, 0}}},
      {"negative distances count as 0", true, -1, -1, 1e-3, {{2, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPoints(*line->GetKukanShapeDist(c.first, CDPoint(2, 0), c.d1, c.d2, c.tol), c.piece,
                 1e-12);
  }
  // An empty line gives an empty piece.
  EXPECT_EQ(MakePoly({})->GetKukanShapeDist(true, CDPoint(2, 0), 1, 1, 1e-3)->GetSize(), 0);
}

// ---- Angles and offset lines ----

TEST(DPolyAngleTest, GetR_AngleIsTheNormalsAngleInDegrees) {
  struct Case {
    const char* what;
    std::vector<CDPoint> line;
    int mode;
    double angle;
  };
  // In mode 0 the rising and the falling 45° lines both give 45, whichever way they are drawn;
  // mode 1 on the falling line and mode 2 on the rising line give 135, and the horizontal line
  // gives 90 in both modes tried.
  const Case cases[] = {
      {"horizontal, mode 0", {{0, 0}, {10, 0}}, 0, 90},
      {"horizontal, mode 1", {{0, 0}, {10, 0}}, 1, 90},
      {"rising, mode 0", {{0, 0}, {10, 10}}, 0, 45},
      {"rising, other mode", {{0, 0}, {10, 10}}, 2, 135},
      {"falling, mode 0", {{0, 10}, {10, 0}}, 0, 45},
      {"falling, mode 1", {{0, 10}, {10, 0}}, 1, 135},
      {"rising, drawn right to left", {{10, 10}, {0, 0}}, 0, 45},
  };
  const CDPoint p(5, 5);
  for (const Case& c : cases) {
    EXPECT_NEAR(MakePoly(c.line)->GetR_Angle(&p, c.mode), c.angle, 1e-12) << c.what;
  }
  // A single point has no segment and gives kNoValue.
  EXPECT_EQ(MakePoly({{0, 0}})->GetR_Angle(&p, 0), kNoValue);
}

TEST(DPolyAngleTest, Get_AngleIsTheSegmentsDirectionInDegrees) {
  // In the last check p lies sqrt(2) ≈ 1.41 from the vertical segment (4,0)-(4,4) and 5 from
  // (0,0)-(4,0), so the vertical one, running upward, gives 90.
  const CDPoint p(5, 5);
  // The direction runs from the first point to the second: (0,10) to (10,0) is atan2(-10, 10) =
  // -45 degrees and the reversed segment is 135; the true flag turns -45 into 45.
  EXPECT_NEAR(MakePoly({{0, 10}, {10, 0}})->Get_Angle(&p, 0, false), -45, 1e-12);
  EXPECT_NEAR(MakePoly({{0, 10}, {10, 0}})->Get_Angle(&p, 0, true), 45, 1e-12);
  EXPECT_NEAR(MakePoly({{10, 0}, {0, 10}})->Get_Angle(&p, 0, false), 135, 1e-12);
  // The nearest segment decides.
  EXPECT_NEAR(MakePoly({{0, 0}, {4, 0}, {4, 4}})->Get_Angle(&p, 0, false), 90, 1e-12);
}

TEST(DPolyOffsetTest, GetDistanceShapeOffsetsEverySegment) {
  struct Case {
    const char* what;
    std::vector<CDPoint> line;
    double d;
    std::vector<CDPoint> offset;
  };
  // Worked: the horizontal edge offsets to y 1 and the rising edge (10,0)-(10,10) to x 9; they
  // meet at (9,1), which replaces both offset ends. Where the line turns down, the offset edge
  // lies at x 11 and the ends (10,1) and (11,0) are both kept. The end segment (10,0)-(10,0.5)
  // offsets to x 9 below y 1, inside the first offset, and is dropped.
  const Case cases[] = {
      {"straight line", {{0, 0}, {10, 0}}, 1, {{0, 1}, {10, 1}}},
      {"drawn right to left: still upward", {{10, 0}, {0, 0}}, 1, {{10, 1}, {0, 1}}},
      {"inner corner joins at the crossing",
       {{0, 0}, {10, 0}, {10, 10}},
       1,
       {{0, 1}, {9, 1}, {9, 10}}},
      {"outer corner keeps both ends",
       {{0, 0}, {10, 0}, {10, -10}},
       1,
       {{0, 1}, {10, 1}, {11, 0}, {11, -10}}},
      {"an end segment whose offset falls inside is removed",
       {{0, 0}, {10, 0}, {10, 0.5}},
       1,
       {{0, 1}, {10, 1}}},
      {"one point", {{0, 0}}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPoints(*MakePoly(c.line)->GetDistanceShape(c.d, nullptr), c.offset, 1e-12);
  }
  // With a reference line the direction comes from the reference.
  auto slanted = MakePoly({{0, 0}, {10, 1}});
  // Both points of the slanted line move 1 up in y, as the horizontal reference's offset does,
  // giving (0,1) and (10,2) rather than an offset square to the slant.
  ExpectPoints(*slanted->GetDistanceShape(1, MakePoly({{0, 0}, {10, 0}}).get()), {{0, 1}, {10, 2}},
               1e-12);
}

}  // namespace
