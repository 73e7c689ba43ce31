// The bridge library's exports, called as the stage library calls them: through the exported C
// functions of Z_PtarvIn9.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/Z_PtarvIn.h"
#include "tests/support/ScriptedUi.h"

namespace {

struct Point {
  double x;
  double y;
  bool operator==(const Point&) const = default;
};

class PtarvInExportsTest : public testing::Test {
 protected:
  PtarvInExportsTest() { Z_PtarvIn_Init(); }
  ~PtarvInExportsTest() override { Z_PtarvIn_Exit(); }

  static int Add(int kind, const std::vector<Point>& points) {
    std::vector<double> xs;
    std::vector<double> ys;
    for (const Point& p : points) {
      xs.push_back(p.x);
      ys.push_back(p.y);
    }
    return Z_PtarvIn_AddShape(kind, static_cast<int>(points.size()), xs.data(), ys.data());
  }

  // A terrain falling from 20 to 10 m over 60 m, and two stratum lines across the whole section
  // that do not cross: with the bottom at 0 a hand count gives three polygons.
  static void AddSection() {
    ASSERT_EQ(Add(0, {{0, 20}, {20, 20}, {40, 10}, {60, 10}}), 0);
    ASSERT_EQ(Add(1, {{0, 15}, {60, 5}}), 0);
    ASSERT_EQ(Add(1, {{0, 8}, {60, 3}}), 1);
  }

  static std::vector<Point> Shape(int kind, int n) {
    const int count = Z_PtarvIn_GetCoordinats(kind, n, nullptr, nullptr, nullptr);
    if (count < 0) return {};
    std::vector<double> xs(static_cast<std::size_t>(count));
    std::vector<double> ys(static_cast<std::size_t>(count));
    Z_PtarvIn_GetCoordinats(kind, n, xs.data(), ys.data(), nullptr);
    std::vector<Point> points;
    for (std::size_t i = 0; i < xs.size(); ++i) points.push_back({xs[i], ys[i]});
    return points;
  }

  static std::vector<int> Links(const std::function<int(int*)>& query) {
    const int count = query(nullptr);
    std::vector<int> links(static_cast<std::size_t>(std::max(count, 0)));
    EXPECT_EQ(query(links.data()), count);
    return links;
  }
};

ZPtarvInTisoProperty Soil(const char* name) {
  ZPtarvInTisoProperty soil{};
  std::strncpy(soil.name, name, sizeof soil.name - 1);
  soil.colour = 0x00FF00;
  soil.gammaT = 18;
  soil.gammaSat = 19;
  soil.cohesion = 12;
  soil.phi = 28;
  return soil;
}

// Every query, each as it answers when it refuses.
std::vector<std::pair<const char*, std::function<int()>>> Queries() {
  static double x[8];
  static double y[8];
  static int links[8];
  static char text[16];
  static ZPtarvInPoint point;
  static ZPtarvInTisoProperty soil;
  static ZPtarvInCasePac pac;
  return {
      {"GetShapeCount 0", [] { return Z_PtarvIn_GetShapeCount(0); }},
      {"GetShapeCount 1", [] { return Z_PtarvIn_GetShapeCount(1); }},
      {"GetShapeCount 2", [] { return Z_PtarvIn_GetShapeCount(2); }},
      {"GetShapeCount 3", [] { return Z_PtarvIn_GetShapeCount(3); }},
      {"GetShapeCount 6", [] { return Z_PtarvIn_GetShapeCount(6); }},
      {"GetCoordinats", [] { return Z_PtarvIn_GetCoordinats(0, 0, x, y, nullptr); }},
      {"GetShapeName", [] { return Z_PtarvIn_GetShapeName(0, 0, text, sizeof text); }},
      {"GetSlideCoordinats", [] { return Z_PtarvIn_GetSlideCoordinats(3, 0, x, y, links, links); }},
      {"CreatePolygon", [] { return Z_PtarvIn_CreatePolygon(0.01, 0); }},
      {"CreatePolygon_RoundEdge", [] { return Z_PtarvIn_CreatePolygon_RoundEdge(); }},
      {"GetPolyInner", [] { return Z_PtarvIn_GetPolyInner(0, &point, links); }},
      {"FindPolygon", [] { return Z_PtarvIn_FindPolygon(1, 1); }},
      {"GetCrossPointsByPolygon",
       [] { return Z_PtarvIn_GetCrossPointsByPolygon(0, 0, 1, 1, x, y); }},
      {"GetTisoProperty", [] { return Z_PtarvIn_GetTisoProperty(&soil, 0); }},
      {"GetCasePac", [] { return Z_PtarvIn_GetCasePac(&pac); }},
      {"GetPolygonNodes", [] { return Z_PtarvIn_GetPolygonNodes(x, y); }},
      {"GetPolygonCount", [] { return Z_PtarvIn_GetPolygonCount(); }},
      {"GetPolygonLink", [] { return Z_PtarvIn_GetPolygonLink(0, links); }},
      {"GetBlankCount", [] { return Z_PtarvIn_GetBlankCount(); }},
      {"GetPolygonLink_Blank", [] { return Z_PtarvIn_GetPolygonLink_Blank(0, links); }},
      {"GetPolygonLink_Waterline", [] { return Z_PtarvIn_GetPolygonLink_Waterline(links); }},
      {"GetNodeCount", [] { return Z_PtarvIn_GetNodeCount(); }},
      {"GetNode", [] { return Z_PtarvIn_GetNode(0, x, y); }},
      {"GetLinkCount_Poly", [] { return Z_PtarvIn_GetLinkCount_Poly(0); }},
      {"GetLink_Poly", [] { return Z_PtarvIn_GetLink_Poly(0, 0); }},
      {"GetLinkCount_Blank", [] { return Z_PtarvIn_GetLinkCount_Blank(0); }},
      {"GetLink_Blank", [] { return Z_PtarvIn_GetLink_Blank(0, 0); }},
      {"GetLinkCount_Waterline", [] { return Z_PtarvIn_GetLinkCount_Waterline(); }},
      {"GetLink_Waterline", [] { return Z_PtarvIn_GetLink_Waterline(0, &point, links); }},
      {"GetTikeiLink", [] { return Z_PtarvIn_GetTikeiLink(links); }},
  };
}

TEST_F(PtarvInExportsTest, EveryQueryRefusesUntilACaseIsSelected) {
  for (const auto& [name, query] : Queries()) EXPECT_EQ(query(), -1) << name;
  // Without a condition list (after Exit) the building exports refuse too.
  Z_PtarvIn_Exit();
  for (const auto& [name, query] : Queries()) EXPECT_EQ(query(), -1) << name;
  EXPECT_EQ(Add(0, {{0, 0}, {1, 1}}), -1);
  const ZPtarvInTisoProperty soil = Soil("砂");
  const double xs[] = {0, 1, 1};
  const double ys[] = {0, 0, 1};
  EXPECT_EQ(Z_PtarvIn_AddPrePolygon(3, xs, ys, &soil), -1);
  char name[8] = "x";
  EXPECT_EQ(Z_PtarvIn_GetMainName(name, sizeof name), -1);
  EXPECT_STREQ(name, "x");
  Z_PtarvIn_Exit();  // twice in a row is harmless
  Z_PtarvIn_Init();
  EXPECT_EQ(Z_PtarvIn_GetMainName(name, sizeof name), 0);
}

// A selected case without a terrain has no polygon list: kind 6 answers -1 ("no list") as every
// query on the terrain's polygons does, and 0 once a terrain without polygons stands.
TEST_F(PtarvInExportsTest, WithoutATerrainThereIsNoPolygonList) {
  ASSERT_EQ(Add(1, {{0, 15}, {60, 5}}), 0);  // creates and selects the case
  ASSERT_EQ(Z_PtarvIn_GetShapeCount(1), 1);
  const std::pair<const char*, std::function<int()>> polygonQueries[] = {
      {"GetShapeCount 6", [] { return Z_PtarvIn_GetShapeCount(6); }},
      {"GetCoordinats 6", [] { return Z_PtarvIn_GetCoordinats(6, 0, nullptr, nullptr, nullptr); }},
      {"CreatePolygon", [] { return Z_PtarvIn_CreatePolygon(0.01, 0); }},
      {"FindPolygon", [] { return Z_PtarvIn_FindPolygon(1, 1); }},
      {"GetCrossPointsByPolygon",
       [] { return Z_PtarvIn_GetCrossPointsByPolygon(0, 0, 1, 1, nullptr, nullptr); }},
      {"GetPolygonCount", [] { return Z_PtarvIn_GetPolygonCount(); }},
  };
  for (const auto& [name, query] : polygonQueries) EXPECT_EQ(query(), -1) << name;
  ASSERT_EQ(Add(0, {{0, 20}, {60, 10}}), 0);
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(6), 0);
}

TEST_F(PtarvInExportsTest, KindsFourAndFiveAreRefusedAndSixIsTheTerrainsPolygons) {
  AddSection();
  for (const int kind : {-1, 4, 5, 7}) {
    EXPECT_EQ(Z_PtarvIn_GetShapeCount(kind), -1) << kind;
    EXPECT_EQ(Add(kind, {{0, 0}, {1, 0}, {1, 1}}), -1) << kind;
  }
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(6), 0);
  EXPECT_EQ(Add(6, {{0, 0}, {1, 0}}), -1);  // a polygon takes three points at least
  EXPECT_EQ(Add(6, {{0, 0}, {10, 0}, {10, 5}}), 0);
  ASSERT_EQ(Z_PtarvIn_GetShapeCount(6), 1);
  EXPECT_EQ(Shape(6, 0), (std::vector<Point>{{0, 0}, {10, 0}, {10, 5}, {0, 0}}));
  char name[16];
  Z_PtarvIn_GetShapeName(6, 0, name, sizeof name);
  EXPECT_STREQ(name, "地層1");

  // n equal to the count: -1 and nothing written.
  double x[8] = {-7, -7};
  double y[8] = {-7, -7};
  for (const int kind : {0, 1, 6}) {
    const int count = Z_PtarvIn_GetShapeCount(kind);
    EXPECT_EQ(Z_PtarvIn_GetCoordinats(kind, count, x, y, nullptr), -1) << kind;
    EXPECT_EQ(Z_PtarvIn_GetSlideCoordinats(kind, count, x, y, nullptr, nullptr), -1) << kind;
  }
  EXPECT_EQ(x[0], -7);
  EXPECT_EQ(y[0], -7);
}

// The section's three polygons from the top down; points in them are found, their inner points
// lie in them, and a segment across them crosses their edges where a hand calculation puts it.
TEST_F(PtarvInExportsTest, PolygonsOfATerrainAndTwoStratumLines) {
  AddSection();
  ASSERT_EQ(Z_PtarvIn_CreatePolygon(0.01, 1), 3);
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(6), 3);
  const char* names[] = {"地層1", "地層2", "地層3"};
  for (int i = 0; i < 3; ++i) {
    char name[16];
    Z_PtarvIn_GetShapeName(6, i, name, sizeof name);
    EXPECT_STREQ(name, names[i]);
  }
  // At x = 30: the terrain at 15, the first line at 10, the second at 5.5, the bottom at 0.
  struct Probe {
    double y;
    int polygon;
  };
  for (const Probe probe : {Probe{14, 0}, Probe{11, 0}, Probe{9, 1}, Probe{6, 1}, Probe{5, 2},
                            Probe{0.5, 2}, Probe{16, -1}, Probe{-1, -1}}) {
    EXPECT_EQ(Z_PtarvIn_FindPolygon(30, probe.y), probe.polygon) << probe.y;
  }
  for (int i = 0; i < 3; ++i) {
    ZPtarvInPoint inner{};
    int inside = -1;
    EXPECT_EQ(Z_PtarvIn_GetPolyInner(i, &inner, &inside), 1);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(Z_PtarvIn_FindPolygon(inner.x, inner.y), i);
  }
  EXPECT_EQ(Z_PtarvIn_GetPolyInner(3, nullptr, nullptr), -1);

  ASSERT_EQ(Z_PtarvIn_GetCrossPointsByPolygon(30, 100, 30, -100, nullptr, nullptr), 4);
  double x[4];
  double y[4];
  Z_PtarvIn_GetCrossPointsByPolygon(30, 100, 30, -100, x, y);
  const double expected[] = {15, 10, 5.5, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(x[i], 30, 1e-9) << i;
    EXPECT_NEAR(y[i], expected[i], 1e-9) << i;
  }
  // Walked the other way, the same points in the opposite order.
  Z_PtarvIn_GetCrossPointsByPolygon(30, -100, 30, 100, x, y);
  EXPECT_NEAR(y[0], 0, 1e-9);
  EXPECT_NEAR(y[3], 15, 1e-9);
}

// Two stratum lines that cross split the ground between them into two polygons more.
TEST_F(PtarvInExportsTest, CrossingStratumLinesGiveAPolygonOnEachSide) {
  ASSERT_EQ(Add(0, {{0, 20}, {60, 20}}), 0);
  ASSERT_EQ(Add(1, {{0, 15}, {60, 3}}), 0);
  ASSERT_EQ(Add(1, {{0, 8}, {60, 12}}), 1);
  EXPECT_EQ(Z_PtarvIn_CreatePolygon(0.01, 0), 4);
}

// A stratum line that stops 0.05 short of the terrain joins it at the tolerance 0.1 and splits
// the ground; at 0.01 it stays a dead end and bounds nothing.
TEST_F(PtarvInExportsTest, TheToleranceDecidesWhetherALineEndJoinsTheTerrain) {
  struct Case {
    double tolerance;
    int polygons;
  };
  for (const Case c : {Case{0.1, 2}, Case{0.01, 1}}) {
    Z_PtarvIn_Init();
    ASSERT_EQ(Add(0, {{0, 20}, {60, 20}}), 0);
    ASSERT_EQ(Add(1, {{0, 10}, {30, 19.95}}), 0);
    EXPECT_EQ(Z_PtarvIn_CreatePolygon(c.tolerance, 0), c.polygons) << c.tolerance;
  }
}

TEST_F(PtarvInExportsTest, APolygonGivenBeforehandLendsItsSoil) {
  AddSection();
  const ZPtarvInTisoProperty clay = Soil("粘性土");
  const double xs[] = {10, 50, 50, 10};
  const double ys[] = {6, 6, 9, 9};
  EXPECT_EQ(Z_PtarvIn_AddPrePolygon(4, xs, ys, &clay), 0);
  EXPECT_EQ(Z_PtarvIn_AddPrePolygon(2, xs, ys, &clay), -1);
  EXPECT_EQ(Z_PtarvIn_AddPrePolygon(4, xs, ys, nullptr), -1);
  ASSERT_EQ(Z_PtarvIn_CreatePolygon(0.01, 0), 3);
  for (int i = 0; i < 3; ++i) {
    ZPtarvInTisoProperty soil{};
    ASSERT_EQ(Z_PtarvIn_GetTisoProperty(&soil, i), 1);
    if (i == 1) {
      EXPECT_STREQ(soil.name, "粘性土");
      EXPECT_EQ(soil.colour, 0x00FF00);
      EXPECT_EQ(soil.gammaT, 18);
      EXPECT_EQ(soil.gammaSat, 19);
      EXPECT_EQ(soil.cohesion, 12);
      EXPECT_EQ(soil.phi, 28);
    } else {
      EXPECT_STREQ(soil.name, "") << i;
    }
  }
  EXPECT_EQ(Z_PtarvIn_GetTisoProperty(nullptr, 0), -1);
  ZPtarvInTisoProperty untouched = clay;
  EXPECT_EQ(Z_PtarvIn_GetTisoProperty(&untouched, 3), -1);
  EXPECT_STREQ(untouched.name, "粘性土");
}

// The node list holds the polygons' distinct points, each polygon walked from its last point to
// its first; the polygon with soil and the two blank ones name their points in it.
TEST_F(PtarvInExportsTest, NodesAndLinksOfThePolygons) {
  AddSection();
  ASSERT_EQ(Add(2, {{0, 12}, {60, 4}}), 0);
  const ZPtarvInTisoProperty clay = Soil("粘性土");
  const double xs[] = {10, 50, 50, 10};
  const double ys[] = {6, 6, 9, 9};
  Z_PtarvIn_AddPrePolygon(4, xs, ys, &clay);
  ASSERT_EQ(Z_PtarvIn_CreatePolygon(0.01, 0), 3);

  const int count = Z_PtarvIn_GetPolygonNodes(nullptr, nullptr);
  std::vector<double> nx(static_cast<std::size_t>(count));
  std::vector<double> ny(static_cast<std::size_t>(count));
  ASSERT_EQ(Z_PtarvIn_GetPolygonNodes(nx.data(), ny.data()), count);
  EXPECT_EQ(Z_PtarvIn_GetNodeCount(), count);
  std::vector<Point> nodes;
  for (int i = 0; i < count; ++i) {
    double x = 0;
    double y = 0;
    ASSERT_EQ(Z_PtarvIn_GetNode(i, &x, &y), 1);
    EXPECT_EQ(x, nx[static_cast<std::size_t>(i)]);
    EXPECT_EQ(y, ny[static_cast<std::size_t>(i)]);
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), Point{x, y}), 0) << "node " << i << " twice";
    nodes.push_back({x, y});
  }
  EXPECT_EQ(Z_PtarvIn_GetNode(count, nullptr, nullptr), -1);

  // The first polygon's points, last to first, are the first nodes.
  const std::vector<Point> top = Shape(6, 0);
  for (std::size_t k = 0; k + 1 < top.size(); ++k) {
    EXPECT_EQ(nodes[k], top[top.size() - 1 - k]) << k;
  }

  const auto expectLinks = [&nodes](const std::vector<Point>& polygon,
                                    const std::vector<int>& links) {
    ASSERT_EQ(links.size(), polygon.size() - 1);
    for (std::size_t k = 0; k < links.size(); ++k) {
      ASSERT_GE(links[k], 0);
      EXPECT_EQ(nodes[static_cast<std::size_t>(links[k])], polygon[polygon.size() - 1 - k]);
    }
  };
  ASSERT_EQ(Z_PtarvIn_GetPolygonCount(), 1);
  const std::vector<int> middle = Links([](int* l) { return Z_PtarvIn_GetPolygonLink(0, l); });
  expectLinks(Shape(6, 1), middle);
  EXPECT_EQ(Z_PtarvIn_GetLinkCount_Poly(0), static_cast<int>(middle.size()));
  EXPECT_EQ(Z_PtarvIn_GetLink_Poly(0, 2), middle[2]);
  EXPECT_EQ(Z_PtarvIn_GetLink_Poly(0, static_cast<int>(middle.size())), -1);
  EXPECT_EQ(Z_PtarvIn_GetPolygonLink(1, nullptr), -1);

  ASSERT_EQ(Z_PtarvIn_GetBlankCount(), 2);
  expectLinks(Shape(6, 0), Links([](int* l) { return Z_PtarvIn_GetPolygonLink_Blank(0, l); }));
  const std::vector<int> bottom =
      Links([](int* l) { return Z_PtarvIn_GetPolygonLink_Blank(1, l); });
  expectLinks(Shape(6, 2), bottom);
  EXPECT_EQ(Z_PtarvIn_GetLinkCount_Blank(1), static_cast<int>(bottom.size()));
  EXPECT_EQ(Z_PtarvIn_GetLink_Blank(1, 0), bottom[0]);

  // The terrain's points are nodes; of the water line's, only those that are.
  const std::vector<int> terrain = Links([](int* l) { return Z_PtarvIn_GetTikeiLink(l); });
  ASSERT_EQ(terrain.size(), 4u);
  EXPECT_EQ(nodes[static_cast<std::size_t>(terrain[2])], (Point{40, 10}));
  const std::vector<int> water =
      Links([](int* l) { return Z_PtarvIn_GetPolygonLink_Waterline(l); });
  EXPECT_EQ(water, (std::vector<int>{-1, -1}));
  ASSERT_EQ(Z_PtarvIn_GetLinkCount_Waterline(), 2);
  ZPtarvInPoint at{};
  int node = 0;
  EXPECT_EQ(Z_PtarvIn_GetLink_Waterline(1, &at, &node), 1);
  EXPECT_EQ(at.x, 60);
  EXPECT_EQ(at.y, 4);
  EXPECT_EQ(node, -1);
  EXPECT_EQ(Z_PtarvIn_GetLink_Waterline(2, &at, &node), -1);
}

// At most 500 nodes: the points past them name no node.
TEST_F(PtarvInExportsTest, TheNodeListStopsAt500) {
  std::vector<Point> terrain;
  for (int i = 0; i <= 700; ++i) terrain.push_back({i * 0.1, 10 + (i % 2) * 0.5});
  ASSERT_EQ(Add(0, terrain), 0);
  ASSERT_EQ(Z_PtarvIn_CreatePolygon(0.001, 0), 1);
  EXPECT_EQ(Z_PtarvIn_GetNodeCount(), 500);
  ASSERT_EQ(Z_PtarvIn_GetBlankCount(), 1);
  const std::vector<int> links = Links([](int* l) { return Z_PtarvIn_GetPolygonLink_Blank(0, l); });
  ASSERT_EQ(links.size(), 703u);  // the terrain's 701 points and the bottom's two corners
  for (std::size_t k = 0; k < links.size(); ++k) {
    EXPECT_EQ(links[k], k < 500 ? static_cast<int>(k) : -1) << k;
  }
}

TEST_F(PtarvInExportsTest, NoPolygonSetIsRefusedWithTheMessageWhenAskedFor) {
  ASSERT_EQ(Add(0, {{0, 0}, {0, 10}}), 0);  // a vertical terrain encloses nothing
  EXPECT_EQ(Z_PtarvIn_CreatePolygon(0.01, 0), -1);
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
  TestUi().ExpectMessageBox(MsgResult::Ok, "CADデータからの地形取り込みができません");
  EXPECT_EQ(Z_PtarvIn_CreatePolygon(0.01, 1), -1);
  TestUi().VerifyAllAnswered();
  EXPECT_EQ(TestUi().LastMessageBox().caption, "RUrevavirazo");
  EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
  EXPECT_EQ(Z_PtarvIn_GetShapeCount(6), 0);
  EXPECT_EQ(Z_PtarvIn_CreatePolygon(-1, 1), -1);  // a negative tolerance: refused, no message
}

// Without a bottom the lines enclose only what they enclose among themselves; a terrain alone is
// one polygon.
TEST_F(PtarvInExportsTest, TheRoundedEdgeConstructionHasNoBottom) {
  ASSERT_EQ(Add(0, {{0, 10}, {60, 10}, {60, 0}}), 0);
  ASSERT_EQ(Z_PtarvIn_CreatePolygon_RoundEdge(), 1);
  EXPECT_EQ(Shape(6, 0), (std::vector<Point>{{0, 10}, {60, 10}, {60, 0}, {0, 10}}));

  Z_PtarvIn_Init();
  ASSERT_EQ(Add(0, {{0, 10}, {60, 10}}), 0);
  ASSERT_EQ(Add(1, {{10, 10}, {30, 4}, {50, 10}}), 0);
  ASSERT_EQ(Z_PtarvIn_CreatePolygon_RoundEdge(), 1);
  EXPECT_EQ(Z_PtarvIn_FindPolygon(30, 8), 0);
  EXPECT_EQ(Z_PtarvIn_FindPolygon(30, 2), -1);
  EXPECT_EQ(Z_PtarvIn_CreatePolygon(0.01, 0), 2);  // with the bottom, the ground below as well
}

TEST_F(PtarvInExportsTest, NamesAreCutWithoutSplittingACharacter) {
  ASSERT_EQ(Add(1, {{0, 0}, {1, 1}}), 0);
  char name[8];  // "地層境界" is 12 bytes
  EXPECT_EQ(Z_PtarvIn_GetShapeName(1, 0, name, sizeof name), 12);
  EXPECT_STREQ(name, "地層");
}

}  // namespace
