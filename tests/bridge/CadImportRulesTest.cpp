// The CAD import's rules without its dialog: entities, the join, the coordinate mapping and the
// conversion of the rows into the module state.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bridge/Z_PtarvIn.h"
#include "bridge/module/CadImportRules.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace {

CadImportEntity Polyline(std::vector<CadPoint> points) { return {1, std::move(points)}; }
CadImportEntity Arc(std::vector<CadPoint> points) { return {2, std::move(points)}; }

TEST(ImportEntityOf, APolylineKeepsItsPointsAndAnArcGivesStartMiddleAndEnd) {
  DxfEntity polyline;
  polyline.points = {{0, 0}, {3, 1}, {2, 5}};
  const CadImportEntity taken = ImportEntityOf(polyline);
  EXPECT_EQ(taken.kind, 1);
  ExpectPoints(taken.points, polyline.points);

  const double pi = std::numbers::pi;
  const struct {
    const char* what;
    double start;
    double end;
    std::vector<CadPoint> points;
  } arcs[] = {
      {"a quarter",
       0,
       pi / 2,
       {{12, 5}, {10 + 2 * std::cos(pi / 4), 5 + 2 * std::sin(pi / 4)}, {10, 7}}},
      // An end angle below the start goes once more round: from 270° through 360° to 450°.
      {"across zero", 3 * pi / 2, pi / 2, {{10, 3}, {12, 5}, {10, 7}}},
  };
  for (const auto& a : arcs) {
    SCOPED_TRACE(a.what);
    DxfEntity arc;
    arc.kind = DxfEntity::kArc;
    arc.centre = {10, 5};
    arc.radius = 2;
    arc.start = a.start;
    arc.end = a.end;
    const CadImportEntity entity = ImportEntityOf(arc);
    EXPECT_EQ(entity.kind, 2);
    ExpectPoints(entity.points, a.points);
  }
}

TEST(SlideSurfaceOf, TurnsOrdersAndJoinsTheEntities) {
  // Two polylines drawn right to left, the second starting where the first ends.
  const tarv::CSpSlideFace joined =
      SlideSurfaceOf({Polyline({{20, 0}, {15, 2}, {10, 5}}), Polyline({{10, 5}, {5, 8}, {0, 10}})});
  ExpectPoints(PointsOf(joined), {{0, 10}, {5, 8}, {10, 5}, {15, 2}, {20, 0}});
  EXPECT_EQ(joined.Styles(), std::vector<int>(5, 0));

  // An arc contributes its three points, the first with style 1, also when it meets the line
  // before it (the style then goes to the point it coincided with).
  const tarv::CSpSlideFace arc =
      SlideSurfaceOf({Polyline({{0, 10}, {4, 6}}), Arc({{4, 6}, {6, 4}, {10, 3}})});
  ExpectPoints(PointsOf(arc), {{0, 10}, {4, 6}, {6, 4}, {10, 3}});
  EXPECT_EQ(arc.Styles(), (std::vector<int>{0, 1, 0, 0}));

  // A first point at (-999.9, -999.9) is a point like any other.
  const tarv::CSpSlideFace far = SlideSurfaceOf({Polyline({{-999.9, -999.9}, {0, 0}})});
  ExpectPoints(PointsOf(far), {{-999.9, -999.9}, {0, 0}});
}

// A point within 0.001 of the one before in x and y is left out; where pieces do not meet, the
// line bridges them straight and names the gap.
TEST(JoinPieces, NamesEachGapItBridges) {
  const JoinedLine line =
      JoinPieces({Polyline({{6, 1}, {9, 1}}), Polyline({{3.0009, 2}, {0, 0}}),
                  Polyline({{3, 1.9995}, {4, 1}}), Polyline({{4, 1.5}, {5, 3}})});
  ExpectPoints(line.points, {{0, 0}, {3.0009, 2}, {4, 1}, {4, 1.5}, {5, 3}, {6, 1}, {9, 1}});
  EXPECT_EQ(line.styles, std::vector<int>(7, 0));
  ASSERT_EQ(line.gaps.size(), 2U);
  ExpectPoints({line.gaps[0].from, line.gaps[0].to}, {{4, 1}, {4, 1.5}});
  ExpectPoints({line.gaps[1].from, line.gaps[1].to}, {{5, 3}, {6, 1}});
}

// The extents run over every point of every row, x as y; an entity of one point counts for
// nothing.
TEST(ExtentsOfRows, TakeEveryPointOfEveryRow) {
  EXPECT_FALSE(ExtentsOfRows({}).Found());
  CadImportRows rows;
  rows[kCadTerrainRow] = {Polyline({{5, 0}, {-3, 1}, {8, 2}})};
  rows[kCadStrataRow] = {Polyline({{-50, -50}})};
  rows[kCadSlideRow] = {Arc({{1, -4}, {2, 9}, {3, 0}})};
  const CadExtents extents = ExtentsOfRows(rows);
  EXPECT_EQ(extents.xMin, -3);
  EXPECT_EQ(extents.xMax, 8);
  EXPECT_EQ(extents.yMin, -4);
  EXPECT_EQ(extents.yMax, 9);
}

// Without the fitted minimum the coordinates are only scaled; with it the extents' lower left
// lands on the offset. The proposed bottom lies half the drawing's height below it, in whole
// metres towards zero.
TEST(CadMapping, ScalesOrFitsTheLowerLeftOntoTheOffset) {
  CadExtents extents;
  extents.xMin = 2;
  extents.yMin = 1;
  extents.xMax = 12;
  extents.yMax = 6;
  const struct {
    CadMapping mapping;
    CadPoint lowerLeft;
    CadPoint upperRight;
    double bottom;
  } cases[] = {
      {{.scale = 2, .offset = {100, 50}, .low = {2, 1}}, {4, 2}, {24, 12}, -3},
      {{.scale = 2, .fitMinimum = true, .offset = {100, 50}, .low = {2, 1}},
       {100, 50},
       {120, 60},
       45},
      {{.scale = 0.5, .fitMinimum = true, .offset = {0, 0.2}, .low = {2, 1}},
       {0, 0.2},
       {5, 2.7},
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mapping.scale);
    SCOPED_TRACE(c.mapping.fitMinimum);
    ExpectPoints({c.mapping({2, 1}), c.mapping({12, 6})}, {c.lowerLeft, c.upperRight});
    EXPECT_EQ(AutoBottomLevel(extents, c.mapping), c.bottom);
  }
}

// The terrain and the water row each give the one line their pieces join into; the stratum row
// gives each of its entities as drawn, and takes at most kZPtarvInMaxStratumLines of them.
TEST(RowLines, JoinTheTerrainAndWaterAndKeepEachStratumLine) {
  const std::vector<CadImportEntity> pieces{Polyline({{5, 1}, {3, 2}}), Polyline({{0, 0}, {3, 2}})};
  for (const int row : {kCadTerrainRow, kCadWaterRow}) {
    const auto lines = RowLines(row, pieces);
    ASSERT_EQ(lines.size(), 1U) << row;
    ExpectPoints(lines[0], {{0, 0}, {3, 2}, {5, 1}});
  }
  const auto strata = RowLines(kCadStrataRow, pieces);
  ASSERT_EQ(strata.size(), 2U);
  ExpectPoints(strata[0], {{5, 1}, {3, 2}});
  ExpectPoints(strata[1], {{0, 0}, {3, 2}});

  EXPECT_EQ(TakenEntityCount(kCadStrataRow, 401), kZPtarvInMaxStratumLines);
  EXPECT_EQ(TakenEntityCount(kCadStrataRow, 3), 3);
  EXPECT_EQ(TakenEntityCount(kCadTerrainRow, 401), 401);
}

using ImportRowsTest = BridgeTest;

// OK's conversion: the rows' lines mapped into shapes of their kinds, the slip surface joined as
// drawn and then mapped, made active in a new case, and the model bottom.
TEST_F(ImportRowsTest, FillsTheModuleStateWithTheMappedRows) {
  CadImportRows rows;
  rows[kCadTerrainRow] = {Polyline({{10, 5}, {20, 2}}), Polyline({{0, 8}, {10, 5}})};
  rows[kCadStrataRow] = {Polyline({{0, 4}, {20, 1}}), Polyline({{0, 3}, {20, 0}})};
  rows[kCadWaterRow] = {Polyline({{0, 6}, {20, 3}})};
  rows[kCadSlideRow] = {Polyline({{12, 4}, {8, 1}}), Arc({{4, 7}, {6, 3}, {8, 1}})};
  const CadMapping mapping{.scale = 10, .fitMinimum = true, .offset = {100, 0}, .low = {0, 0}};
  ImportRows(rows, mapping, -12.5);

  EXPECT_EQ(Z_PtarvIn_GetShapeCount(0), 1);
  ExpectPoints(ShapePoints(0, 0), {{100, 80}, {200, 50}, {300, 20}});
  ASSERT_EQ(Z_PtarvIn_GetShapeCount(1), 2);
  ExpectPoints(ShapePoints(1, 1), {{100, 30}, {300, 0}});
  ExpectPoints(ShapePoints(2, 0), {{100, 60}, {300, 30}});
  ASSERT_EQ(Z_PtarvIn_GetShapeCount(3), 1);
  ExpectPoints(ShapePoints(3, 0), {{140, 70}, {160, 30}, {180, 10}, {220, 40}});
  double xs[4];
  double ys[4];
  int styles[4] = {-1, -1, -1, -1};
  ASSERT_EQ(Z_PtarvIn_GetCoordinats(3, 0, xs, ys, styles), 4);
  EXPECT_EQ(std::vector<int>(styles, styles + 4), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(Z_PtarvIn_GetSlidePointsCount(), 4);  // with its drawing object
  EXPECT_EQ(Z_PtarvIn_GetModelBottom(), -12.5);
}

// Rows without entities add no shape; the case that takes the slip surface is there all the same.
TEST_F(ImportRowsTest, EmptyRowsGiveAnEmptyCase) {
  ImportRows({}, CadMapping{}, 3);
  for (const int kind : {0, 1, 2, 3}) EXPECT_EQ(Z_PtarvIn_GetShapeCount(kind), 0) << kind;
  EXPECT_EQ(Z_PtarvIn_GetSlidePointsCount(), 0);
  EXPECT_EQ(Z_PtarvIn_GetModelBottom(), 3);
}

}  // namespace
