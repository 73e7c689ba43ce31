/*
 * Tests the common terrain data model and its XML file form. The model holds a site record, a
 * condition record, a vertex list and features made of shapes, and MakeVertex turns the shapes'
 * coordinates into shared, numbered vertices. Writing is checked byte for byte against a
 * hand-written fixture and, case by case, by fragments. Reading is checked by the values
 * recovered, by the rules that depend on the file version, and by the refusal of foreign or broken
 * files, which leaves the structure untouched. Dialog paths run through the scripted UI: each
 * expected file dialog or message box is queued before the call, and the calls made are recorded
 * for checking.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/AppIdentity.h"
#include "core/format/TerrainXml.h"
#include "core/format/ZCmnStructure.h"
#include "platform/ProgramDir.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Head of every refusal message; when the XML itself failed, the reader's error with its line
// follows after a line break.
constexpr char kNotTerrainData[] = "ZELKO共通地形データ(XML形式) に対応したデータではありません。";

const fs::path kFixtures = BRIXO_TEST_DATA;

// The id becomes the shape's vertex number, where -1 means no vertex.
CZCmnShape Shape(int id, const std::string& text = {}) {
  CZCmnShape shape;
  shape.SetVertexNum(id);
  shape.SetText(text);
  return shape;
}

// The content of the fixture terrain-small.xml, built through the model's setters.
void FillSmall(CZCmnStructure& data) {
  data.SetApp("RUrevavirazo", "1.03", "");
  CZCmnJobSite site;
  site.SetSiteName("現場Ａ①");
  site.SetLineName("測線1");
  site.SetCaseName("ケース1");
  site.SetComment(0, "a<b&c>d");
  // kNoValue marks a value as unset, and the writer puts such values as empty words between
  // commas.
  site.SetSiteArea(0, 50, kNoValue, 30);
  site.SetSiteGrid(1, 1, kNoValue, kNoValue);
  // Any nonzero flag reads back as 1, and the unset delta-y is not written.
  site.SetSiteAutoGrid(5, kNoValue);
  data.SetSite(site);
  const double xy[][2] = {{0, 10}, {20, 15.5}, {40, 20}};
  // Vertices numbered 0, 1 and 2 in order; the shapes below refer to them by these numbers.
  for (int i = 0; i < 3; ++i) {
    CZCmnVertex vertex;
    vertex.SetXY(i, xy[i][0], xy[i][1]);
    data.AddNewVertex(vertex);
  }

  CZCmnFeature ground;
  ground.SetGround("地表面", 0);
  ground.AddNewShape(Shape(0, "常時, 地震時"));
  ground.AddNewShape(Shape(1));
  ground.AddNewShape(Shape(2));
  data.AddNewFeature(ground);

  CZCmnFeature polygon;
  polygon.SetStratumPolygon("砂", "", 0, 0xFFFFFF);
  polygon.AddNewShape(Shape(0));
  polygon.AddNewShape(Shape(1));
  data.AddNewFeature(polygon);

  CZCmnFeature slide;
  slide.SetSlide("すべり線", 255);
  CZCmnShape arc = Shape(1);
  // The arc type comes first and the strength type second, the order in which GetType returns them
  // in ReaderRules.
  arc.SetType(0, 0);
  arc.SetArc(10, 30, 15.25);  // angles unset: centre and radius only
  slide.AddNewShape(arc);
  CZCmnShape straight = Shape(2);
  straight.SetType(1, 0);
  straight.SetArc(1, 2, 3, 0.5, 1.5);  // not an arc piece: never written
  slide.AddNewShape(straight);
  data.AddNewFeature(slide);

  CZCmnFeature water;
  water.SetWater("水位線", 0xFF0000, 9.81);
  data.AddNewFeature(water);

  CZCmnFeature cartoon;
  cartoon.SetCartoon("印", 0);
  cartoon.SetCartoonLine();
  cartoon.AddNewShape(Shape(-1));  // without vertex: an empty SHAPE
  data.AddNewFeature(cartoon);

  CZCmnFeature load;
  load.SetLoad("荷重", 0);
  load.SetLoadConcent(2.5, 10, 45);
  load.SetLoadModel(true, false, true);
  data.AddNewFeature(load);

  CZCmnCondition cond;
  // Quake and QX method take 1 here, since RecordAccessors shows that 2 is not kept.
  cond.SetQuake(1);
  cond.SetFsp(1.2);
  cond.SetFspQ(1.0);
  cond.SetQXMethod(1);
  data.SetCond(cond);
}

// A document of the given body under the root, as another program might write it.
std::string Document(const std::string& body) {
  // Places the body directly under the terrain root, after the declaration the writer uses.
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<ZELKO_APP_COMMON_DATASTRUCTURE>" +
         body + "</ZELKO_APP_COMMON_DATASTRUCTURE>";
}

// ---- The model

TEST(ZCmnStructureTest, MakeVertexSharesPointsWithinTheTolerance) {
  struct Case {
    const char* what;
    double x2, y2;
    bool viaSetVertexXY;
    int vertices;
  };
  // MakeVertex shares two points only when both x and y differ by less than 1e-4. Each case puts
  // two points into one feature, so the second shape's number is 0 when they are shared and 1
  // otherwise.
  const Case cases[] = {
      {"closer than 1e-4 in both", 1.00009, 2.00009, false, 1},
      {"1.1e-4 apart in x", 1.00011, 2.0, false, 2},
      {"1.1e-4 apart in y", 1.0, 2.00011, false, 2},
      {"the same after three-decimal rounding", 1.0004, 2.0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZCmnStructure data;
    CZCmnFeature line;
    line.SetStratumLine("L", 0);
    CZCmnShape a, b;
    // SetVertexXY rounds to three decimals first, so 1.0004 becomes 1.0 before the comparison;
    // SetVertex keeps the coordinate as given.
    if (c.viaSetVertexXY) {
      a.SetVertexXY(1.0, 2.0);
      b.SetVertexXY(c.x2, c.y2);
    } else {
      a.SetVertex(-1, 1.0, 2.0);
      b.SetVertex(-1, c.x2, c.y2);
    }
    line.AddNewShape(a);
    line.AddNewShape(b);
    data.AddNewFeature(line);
    data.MakeVertex();
    EXPECT_EQ(data.GetSizeVertex(), c.vertices);
    EXPECT_EQ(data.GetAtFeature(0)->GetAtShape(1)->GetVertexNum(), c.vertices - 1);
  }
}

TEST(ZCmnStructureTest, MakeVertexNumbersInOrderOfFirstAppearanceAcrossFeatures) {
  CZCmnStructure data;
  // A stale vertex numbered 7, which MakeVertex must discard.
  CZCmnVertex stale;
  stale.SetXY(7, 99, 99);
  data.AddNewVertex(stale);
  const double points[][2][2] = {{{0, 0}, {5, 1}}, {{5, 1}, {9, 2}}};
  for (const auto& feature : points) {
    CZCmnFeature f;
    f.SetStratumLine("L", 0);
    for (const auto& p : feature) {
      CZCmnShape shape;
      shape.SetVertexXY(p[0], p[1]);
      f.AddNewShape(shape);
    }
    data.AddNewFeature(f);
  }
  // The points are (0,0), (5,1), (5,1) and (9,2); the repeated (5,1) keeps the number it got on
  // its first appearance in the first feature, so three vertices are numbered 0 to 2.
  data.MakeVertex();
  ASSERT_EQ(data.GetSizeVertex(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(data.GetAtVertex(i)->GetNum(), i);
  EXPECT_EQ(data.GetAtVertex(2)->GetX(), 9);
  EXPECT_EQ(data.GetAtFeature(1)->GetAtShape(0)->GetVertexNum(), 1);
  EXPECT_EQ(data.GetAtFeature(1)->GetAtShape(1)->GetVertexNum(), 2);
  // FindSameXY uses the same tolerance: 5e-5 away finds vertex 1, while 1.1e-4 away finds none.
  EXPECT_EQ(data.FindSameXY(5.00005, 1), 1);
  EXPECT_EQ(data.FindSameXY(5.00011, 1), -1);
}

TEST(ZCmnStructureTest, SetVertexXYRoundsSetCoordinatesToThreeDecimals) {
  CZCmnShape shape;
  shape.SetVertex(4, 1, 1);
  // SetVertexXY resets the vertex number set before to -1; kNoValue passes through unrounded, and
  // 5.12345 becomes 5.123.
  shape.SetVertexXY(kNoValue, 5.12345);
  EXPECT_EQ(shape.GetVertexNum(), -1);
  EXPECT_EQ(shape.GetVertexX(), kNoValue);
  EXPECT_EQ(shape.GetVertexY(), 5.123);
}

TEST(ZCmnStructureTest, RecordAccessors) {
  CZCmnCondition cond;
  // These flags keep only accepted values, and 2 is replaced by 0.
  cond.SetQuake(2);
  cond.SetQXMethod(2);
  EXPECT_EQ(cond.GetQuake(), 0);
  EXPECT_EQ(cond.GetQXMethod(), 0);

  CZCmnJobSite site;
  // Comment indexes run from 0 to 9; setting outside them is ignored, and reading outside them
  // returns empty.
  site.SetComment(9, "last");
  site.SetComment(10, "beyond");
  site.SetComment(-1, "before");
  EXPECT_EQ(site.GetComment(9), "last");
  EXPECT_EQ(site.GetComment(10), "");
  EXPECT_EQ(site.GetComment(-1), "");
  int flag = -1;
  double deltaY = 0;
  // The flag is stored as 0 or 1, so 3 reads back as 1.
  site.SetSiteAutoGrid(3, 2.5);
  site.GetSiteAutoGrid(flag, deltaY);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(deltaY, 2.5);

  CZCmnFeature load;
  load.SetLoad("q", 0);
  // A concentrated load read through the distributed getter gives its position as x1 and its value
  // as q1, with the other two unset.
  load.SetLoadConcent(2, 10, 45);
  double x1 = 0, x2 = 0, q1 = 0, q2 = 0;
  load.GetLoadDist(x1, x2, q1, q2);
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(x2, kNoValue);
  EXPECT_EQ(q1, 10);
  EXPECT_EQ(q2, kNoValue);
  EXPECT_TRUE(load.IsLoadConcent());
  EXPECT_FALSE(load.IsLoadDist());
  // A load without shapes: index 0 and negative indexes both give null.
  EXPECT_EQ(load.GetAtShape(0), nullptr);
  EXPECT_EQ(load.GetAtShape(-1), nullptr);
}

TEST(ZCmnStructureTest, TypeTestsNeedTheExactTypeAndKind) {
  CZCmnFeature f;
  // SetCartoon alone sets no kind, so the feature is neither line nor circle.
  f.SetCartoon("c", 0);
  EXPECT_FALSE(f.IsCartoonLine());
  EXPECT_FALSE(f.IsCartoonCircle());
  f.SetCartoonCircle(1, 2, 3);
  EXPECT_TRUE(f.IsCartoonCircle());
  // Each type setter replaces the type: the hara ground is a type of its own, not a ground, and
  // the cartoon circle is gone.
  f.SetGroundHara("g", 0);
  EXPECT_TRUE(f.IsGroundHara());
  EXPECT_FALSE(f.IsGround());
  EXPECT_FALSE(f.IsCartoonCircle());
  f.SetLoad("l", 0);
  EXPECT_FALSE(f.IsLoadDist());  // no kind yet
  f.SetLoadDist(0, 1, 2, 3);
  EXPECT_TRUE(f.IsLoadDist());
}

TEST(ZCmnStructureTest, FeatureCopiesAreDeep) {
  CZCmnFeature f;
  f.SetStratumLine("L", 1);
  f.AddNewShape(Shape(3, "a"));
  // The copy constructor, SetData and the later RemoveShape on the source show that each feature
  // owns its shapes.
  CZCmnFeature copy(f);
  copy.GetAtShape(0)->SetText("changed");
  EXPECT_EQ(f.GetAtShape(0)->GetText(), "a");
  CZCmnFeature other;
  other.SetData(f);
  f.RemoveShape();
  EXPECT_EQ(other.GetSizeShape(), 1);
  // Init clears both the shapes and the name.
  other.Init();
  EXPECT_EQ(other.GetSizeShape(), 0);
  EXPECT_EQ(other.GetName(), "");
}

TEST(ZCmnStructureTest, InitKeepsTheConditionRecord) {
  CZCmnStructure data;
  FillSmall(data);
  // Init empties the site, vertices and features and resets the read version to 140, but leaves
  // the condition as set.
  data.Init();
  EXPECT_EQ(data.GetSizeFeature(), 0);
  EXPECT_EQ(data.GetSizeVertex(), 0);
  EXPECT_EQ(data.GetReadVersion(), 140);
  CZCmnJobSite site;
  data.GetSite(site);
  EXPECT_EQ(site.GetSiteName(), "");
  CZCmnCondition cond;
  data.GetCond(cond);
  EXPECT_EQ(cond.GetQuake(), 1);
  EXPECT_EQ(cond.GetFsp(), 1.2);
}

// ---- Writing

// The expected file was spelled out by hand (CP932, CR LF), not written by this code.
TEST(ZCmnStructureTest, WritesTheExpectedFile) {
  CZCmnStructure data;
  FillSmall(data);
  const fs::path path = DataDir() / "small.xml";
  // WriteXMLDirect writes without a dialog and records the path that GetXmlFile returns.
  ASSERT_TRUE(data.WriteXMLDirect(path.string())) << data.GetError();
  EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(kFixtures / "terrain-small.xml"));
  EXPECT_EQ(data.GetXmlFile(), path.string());
}

TEST(ZCmnStructureTest, WriterEdgeCases) {
  struct Case {
    const char* what;
    void (*fill)(CZCmnStructure&);
    const char* expected;  // a run of lines the file holds
  };
  // Each case fills an empty structure and looks for one run of lines in the written bytes, so
  // only that part of the layout is pinned.
  const Case cases[] = {
      {"an empty structure: an empty vertex list and no feature", [](CZCmnStructure&) {},
       " <VERTEX_LIST>\r\n </VERTEX_LIST>\r\n <COND>\r\n  <QUAKEFLAG>0</QUAKEFLAG>\r\n"
       "  <FSP>,</FSP>\r\n  <QXMETHOD>0</QXMETHOD>\r\n </COND>\r\n"},
      {"an unset area is three commas, a set delta-y is written",
       [](CZCmnStructure& d) {
         CZCmnJobSite site;
         site.SetSiteAutoGrid(0, 1.5);
         d.SetSite(site);
       },
       "  <AREA>,,,</AREA>\r\n  <GRID>,,,</GRID>\r\n  <AUTOAREA>0</AUTOAREA>\r\n"
       "  <DELTAY>1.5</DELTAY>\r\n"},
      {"a vertex without id is not written",
       [](CZCmnStructure& d) {
         CZCmnVertex v;
         v.SetXY(-1, 1, 2);
         // Vertex number -1 is left out of the list, and the second vertex shows a Y of kNoValue
         // written as an empty word.
         d.AddNewVertex(v);
         v.SetXY(12, 35.25, kNoValue);
         d.AddNewVertex(v);
       },
       " <VERTEX_LIST>\r\n  <VERTEX>12,35.250,</VERTEX>\r\n </VERTEX_LIST>\r\n"},
      {"an arc with both angles",
       [](CZCmnStructure& d) {
         CZCmnFeature f;
         f.SetSlide("s", 0);
         CZCmnShape shape = Shape(0);
         shape.SetType(0, -1);
         // Angles are written with five decimals, the centre and radius with three.
         shape.SetArc(1, 2, 3, 0.123456, -1);
         f.AddNewShape(shape);
         d.AddNewFeature(f);
       },
       "   <VERTEX_NUM>0</VERTEX_NUM>\r\n   <ARC_TYPE>0</ARC_TYPE>\r\n   <ARC>\r\n"
       "    <CENTER_RADIUS>1.000,2.000,3.000</CENTER_RADIUS>\r\n"
       "    <ANGLE>0.12346,-1.00000</ANGLE>\r\n   </ARC>\r\n"},
      {"a polygon with every soil value",
       [](CZCmnStructure& d) {
         CZCmnFeature f;
         f.SetStratumPolygonHara("p", "粘土", 0x123456, 0);
         // N 12.4 is written as 12, phi with four decimals so that 30.12346 becomes 30.1235, and
         // colors as six hex digits.
         f.SetStratumProp(18, 19.5, 10, 30.12346, 12.4, 0.25, true);
         d.AddNewFeature(f);
       },
       "   <LINE_COLOR>123456</LINE_COLOR>\r\n   <PAINT_COLOR>000000</PAINT_COLOR>\r\n"
       "   <GAMMA_T>18.000</GAMMA_T>\r\n   <GAMMA_S>19.500</GAMMA_S>\r\n"
       "   <STRENGTH_C>10.000</STRENGTH_C>\r\n   <STRENGTH_PHI>30.1235</STRENGTH_PHI>\r\n"
       "   <MASATU_N>12</MASATU_N>\r\n   <MASATU_TAUP>0.250</MASATU_TAUP>\r\n"
       "   <TAUP_ONLY>1</TAUP_ONLY>\r\n   <GEOLOGY_NAME>\x94\x53\x93\x79</GEOLOGY_NAME>\r\n"
       "  </PROPERTY>\r\n </FEATURE>\r\n"},
      {"a distributed load and a cartoon circle",
       [](CZCmnStructure& d) {
         CZCmnFeature f;
         f.SetLoad("q", 0);
         // Positions keep three decimals and loads two, so 3.456 is written 3.46; a load model
         // never set is written 1,1,1.
         f.SetLoadDist(1, 2, 3.456, 4);
         d.AddNewFeature(f);
         // Init clears the load before the same object becomes a cartoon.
         f.Init();
         f.SetCartoon("c", 0);
         f.SetCartoonCircle(1, 2, 0.5);
         d.AddNewFeature(f);
       },
       "   <LOAD_DIST>1.000,2.000,3.46,4.00</LOAD_DIST>\r\n   <LOAD_MODEL>1,1,1</LOAD_MODEL>\r\n"
       "  </PROPERTY>\r\n </FEATURE>\r\n <FEATURE>\r\n  <NAME>c</NAME>\r\n"
       "  <FEATURE_TYPE>FT_CARTOON</FEATURE_TYPE>\r\n  <PROPERTY>\r\n"
       "   <LINE_COLOR>000000</LINE_COLOR>\r\n   "
       "<CARTOON_CIRCLE>1.000,2.000,0.500</CARTOON_CIRCLE>\r\n"},
      {"an unknown type writes an empty PROPERTY",
       [](CZCmnStructure& d) {
         CZCmnFeature f;
         // A default feature copied in has no type, so FEATURE_TYPE is empty.
         f.SetData(CZCmnFeature());
         d.AddNewFeature(f);
       },
       "  <NAME></NAME>\r\n  <FEATURE_TYPE></FEATURE_TYPE>\r\n  <PROPERTY>\r\n  </PROPERTY>\r\n"
       " </FEATURE>\r\n"},
      {"a set seismic coefficient",
       [](CZCmnStructure& d) {
         CZCmnCondition cond;
         // KH is written only once set, which is why the empty structure's COND has none; an unset
         // FSP leaves its first word empty before the comma.
         cond.SetKh(0.15);
         cond.SetFspQ(1.05);
         d.SetCond(cond);
       },
       "  <FSP>,1.050</FSP>\r\n  <KH>0.150</KH>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZCmnStructure data;
    c.fill(data);
    const std::string bytes = TerrainXmlBytes(data);
    EXPECT_NE(bytes.find(c.expected), std::string::npos) << bytes;
  }
}

TEST(ZCmnStructureTest, WriteThroughTheDialogAndCancel) {
  CZCmnStructure data;
  FillSmall(data);
  // A cancelled dialog makes WriteXML return false and write nothing.
  TestUi().ExpectFileDialog(std::nullopt);
  EXPECT_FALSE(data.WriteXML(DataDir().string()));
  const fs::path path = DataDir() / "chosen.xml";
  TestUi().ExpectFileDialog(path);
  // The path chosen in the dialog is written; the dialog was opened on the folder passed in.
  EXPECT_TRUE(data.WriteXML(DataDir().string()));
  EXPECT_TRUE(fs::exists(path));
  ASSERT_EQ(TestUi().FileDialogs().size(), 2u);
  const FileDialogCall& call = TestUi().FileDialogs()[1];
  EXPECT_EQ(call.kind, FileDialogKind::Save);
  EXPECT_EQ(call.request.filter, "ZELKO共通地形データ(XML形式) (*.xml)|*.xml||");
  EXPECT_EQ(call.request.defaultExtension, "xml");
  EXPECT_EQ(call.request.defaultName, "*.xml");
  EXPECT_EQ(call.request.folder, DataDir());

  const fs::path plain = DataDir() / "plain";
  WriteFileBytes(plain, "x");
  TestUi().ExpectFileDialog(plain / "a.xml");
  // A write that fails after a file was chosen shows the error in a message box and returns false.
  TestUi().ExpectMessageBox(MsgResult::Ok,
                            "ファイルを書き込めません: " + (plain / "a.xml").string());
  EXPECT_FALSE(data.WriteXML(DataDir().string()));
}

// ---- Reading

void ExpectSmallContent(const CZCmnStructure& data) {
  // note starts non-empty to show that GetApp overwrites it.
  std::string name, version, note = "stale";
  data.GetApp(name, version, note);
  EXPECT_EQ(name, "RUrevavirazo");
  EXPECT_EQ(version, "1.03");
  EXPECT_EQ(note, "");
  CZCmnJobSite site;
  data.GetSite(site);
  EXPECT_EQ(site.GetSiteName(), "現場Ａ①");
  EXPECT_EQ(site.GetCaseName(), "ケース1");
  EXPECT_EQ(site.GetComment(0), "a<b&c>d");
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  site.GetSiteArea(x1, x2, y1, y2);
  EXPECT_EQ(y1, kNoValue);
  EXPECT_EQ(y2, 30);
  ASSERT_EQ(data.GetSizeVertex(), 3);
  EXPECT_EQ(data.GetAtVertex(1)->GetY(), 15.5);
  ASSERT_GE(data.GetSizeFeature(), 6);
  EXPECT_EQ(data.GetAtFeature(0)->GetAtShape(0)->GetText(), "常時, 地震時");
  const CZCmnShape* arc = data.GetAtFeature(2)->GetAtShape(0);
  double cx = 0, cy = 0, r = 0, start = 0, end = 0;
  arc->GetArc(cx, cy, r, start, end);
  EXPECT_EQ(r, 15.25);
  // The arc was set without angles, so its start reads back unset.
  EXPECT_EQ(start, kNoValue);
  EXPECT_EQ(data.GetAtFeature(4)->GetSizeShape(), 0);  // the empty SHAPE
  EXPECT_TRUE(data.GetAtFeature(4)->IsCartoonLine());
  const CZCmnFeature& load = *data.GetAtFeature(5);
  double position = 0, value = 0, further = 0;
  load.GetLoadConcent(position, value, further);
  EXPECT_EQ(position, 2.5);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(further, 45);
  bool a = true, b = true, c = false;
  load.GetLoadModel(a, b, c);
  EXPECT_TRUE(a && !b && c);
  CZCmnCondition cond;
  data.GetCond(cond);
  EXPECT_EQ(cond.GetFspQ(), 1.0);
}

// A feature whose shapes have no vertex writes an empty SHAPE, which reads as no shapes.
std::string WithoutEmptyShape(std::string file) {
  const std::string empty = "  <SHAPE>\r\n  </SHAPE>\r\n";
  // Only the first occurrence is removed.
  const std::size_t at = file.find(empty);
  if (at != std::string::npos) file.erase(at, empty.size());
  return file;
}

TEST(ZCmnStructureTest, ReadsTheFixtureAndWritesItBackUnchanged) {
  CZCmnStructure data;
  const fs::path fixture = kFixtures / "terrain-small.xml";
  ASSERT_TRUE(data.ReadXMLDirect(fixture.string()));
  EXPECT_EQ(data.GetXmlFile(), fixture.string());
  EXPECT_EQ(data.GetReadVersion(), 140);
  ExpectSmallContent(data);
  CZCmnCondition cond;
  data.GetCond(cond);
  // The fixture has no KH, so it stays unset.
  EXPECT_EQ(cond.GetKh(), kNoValue);
  // Writing the read data gives the fixture again, minus the empty SHAPE that reading drops.
  EXPECT_EQ(TerrainXmlBytes(data), WithoutEmptyShape(ReadFileBytes(fixture)));
}

// Every value a full data set carries survives a write and a read: the second write gives the
// bytes of the first, and the values read equal those set.
TEST(ZCmnStructureTest, FullDataSetRoundTrips) {
  CZCmnStructure data;
  FillSmall(data);
  // The features added here land at indexes 6, 7 and 8, after the six from FillSmall.
  CZCmnFeature polygon;
  polygon.SetStratumPolygon("粘土", "粘土A", 0x010203, 0x0A0B0C);
  polygon.SetStratumProp(18, 19.5, 10, 30.1234, 12, 0.25, true);
  polygon.AddNewShape(Shape(2));
  data.AddNewFeature(polygon);
  CZCmnFeature load;
  load.SetLoad("分布", 0);
  load.SetLoadDist(1, 2, 3.25, 4.5);
  load.SetLoadModel(false, true, false);
  data.AddNewFeature(load);
  CZCmnFeature circle;
  circle.SetCartoon("円", 0);
  circle.SetCartoonCircle(1, 2, 0.5);
  data.AddNewFeature(circle);
  CZCmnJobSite site;
  data.GetSite(site);
  // Comment 0 comes from FillSmall, and the others are filled here.
  for (int i = 1; i < CZCmnJobSite::kComments; ++i) site.SetComment(i, "注記" + std::to_string(i));
  site.SetSiteNote("メモ");
  site.SetSiteAutoGrid(1, 3.5);
  data.SetSite(site);
  CZCmnCondition cond;
  data.GetCond(cond);
  cond.SetKh(0.25);
  data.SetCond(cond);

  const fs::path path = DataDir() / "full.xml";
  ASSERT_TRUE(data.WriteXMLDirect(path.string()));
  CZCmnStructure read;
  ASSERT_TRUE(read.ReadXMLDirect(path.string()));
  ExpectSmallContent(read);
  // The bytes written from the read data equal the file, minus the empty SHAPE.
  EXPECT_EQ(TerrainXmlBytes(read), WithoutEmptyShape(ReadFileBytes(path)));

  const CZCmnFeature& p = *read.GetAtFeature(6);
  std::string name, geology;
  std::uint32_t line = 0, paint = 0;
  p.GetStratumPolygon(name, geology, line, paint);
  EXPECT_EQ(geology, "粘土A");
  EXPECT_EQ(line, 0x010203u);
  EXPECT_EQ(paint, 0x0A0B0Cu);
  double gt = 0, gs = 0, c = 0, phi = 0, n = 0, taup = 0;
  bool only = false;
  p.GetStratumProp(gt, gs, c, phi, n, taup, only);
  // Phi keeps four decimals, so 30.1234 comes back exactly.
  EXPECT_EQ(phi, 30.1234);
  EXPECT_EQ(taup, 0.25);
  EXPECT_TRUE(only);
  double x1 = 0, x2 = 0, q1 = 0, q2 = 0;
  ASSERT_TRUE(read.GetAtFeature(7)->IsLoadDist());
  read.GetAtFeature(7)->GetLoadDist(x1, x2, q1, q2);
  EXPECT_EQ(q1, 3.25);
  EXPECT_EQ(q2, 4.5);
  double cx = 0, cy = 0, r = 0;
  ASSERT_TRUE(read.GetAtFeature(8)->IsCartoonCircle());
  read.GetAtFeature(8)->GetCartoonCircle(cx, cy, r);
  EXPECT_EQ(r, 0.5);
  CZCmnJobSite readSite;
  read.GetSite(readSite);
  EXPECT_EQ(readSite.GetComment(9), "注記9");
  EXPECT_EQ(readSite.GetSiteNote(), "メモ");
  CZCmnCondition readCond;
  read.GetCond(readCond);
  EXPECT_EQ(readCond.GetKh(), 0.25);
  EXPECT_EQ(readCond.GetQXMethod(), 1);
}

TEST(ZCmnStructureTest, VersionRules) {
  struct Case {
    const char* version;  // the FILE_VERSION element; null for none
    int readVersion;
    const char* geology;   // of the feature
    const char* caseName;  // of the site
  };
  // FILE_VERSION is read as a number times 100, rounded, so 1.15 gives 115. A missing, non-numeric
  // or double-overflowing version leaves 140, ' 1.3x' yields its leading 1.3, and 1e300 is
  // expected as 1000000000. In these cases, versions 1.15 and below also give the feature's name
  // as its geology, and 1.00 takes the case name from the line name.
  const Case cases[] = {
      {"1.40", 140, "", "case"},
      {"1.15", 115, "feature", "case"},  // rounded, not truncated to 114
      {"1.20", 120, "", "case"},
      {"1.10", 110, "feature", "case"},
      {"1.00", 100, "feature", "line"},
      {"2.00", 200, "", "case"},
      {" 1.3x", 130, "", "case"},
      {nullptr, 140, "", "case"},
      {"abc", 140, "", "case"},
      {"1e999", 140, "", "case"},
      {"1e300", 1000000000, "", "case"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version != nullptr ? c.version : "none");
    const std::string head =
        c.version != nullptr ? std::string("<FILE_VERSION>") + c.version + "</FILE_VERSION>" : "";
    const ReadResult<CZCmnStructure> read = ReadTerrainXml(
        Document(head +
                 "<SITE><LINE_NAME>line</LINE_NAME><CASE_NAME>case</CASE_NAME></SITE>"
                 "<FEATURE><NAME>feature</NAME><FEATURE_TYPE>FT_STRATUM_POLYGON</FEATURE_TYPE>"
                 "</FEATURE>"),
        {});
    ASSERT_TRUE(read.content) << read.reason;
    const CZCmnStructure& data = *read.content;
    EXPECT_EQ(data.GetReadVersion(), c.readVersion);
    EXPECT_EQ(data.GetAtFeature(0)->GetGeology(), c.geology);
    CZCmnJobSite site;
    data.GetSite(site);
    EXPECT_EQ(site.GetCaseName(), c.caseName);
  }
}

TEST(ZCmnStructureTest, ReaderRules) {
  // Twelve comments for slots 0 to 9, so the last two are dropped.
  std::string comments;
  for (int i = 1; i <= 12; ++i) comments += "<COMMENT>c" + std::to_string(i) + "</COMMENT>";
  // One document holding many edge cases: foreign elements in COMMENT_LIST and VERTEX_LIST are
  // skipped, words beyond the expected count are ignored, and an <OTHER/> between features starts
  // nothing.
  const ReadResult<CZCmnStructure> read = ReadTerrainXml(
      Document(
          "<SITE><COMMENT_LIST><OTHER>x</OTHER>" + comments +
          "</COMMENT_LIST><AREA>,,5.000,</AREA><GRID>1,2,3,4,5</GRID><AUTOAREA>7</AUTOAREA></SITE>"
          "<VERTEX_LIST><VERTEX>3</VERTEX><OTHER>9</OTHER><VERTEX>4,1e999,-2.5abc</VERTEX>"
          "</VERTEX_LIST>"
          "<FEATURE><NAME>g</NAME><FEATURE_TYPE>FT_GROUND</FEATURE_TYPE>"
          "<PROPERTY><LINE_COLOR> 0xFF</LINE_COLOR><PAINT_COLOR>12</PAINT_COLOR></PROPERTY>"
          "<SHAPE><TEXT>before</TEXT><VERTEX_NUM>1</VERTEX_NUM><ARC_TYPE>0</ARC_TYPE>"
          "<ARC><CENTER_RADIUS>1,2,3,4</CENTER_RADIUS><ANGLE>0.5</ANGLE></ARC><TEXT>t</TEXT>"
          "<OTHER/><VERTEX_NUM></VERTEX_NUM><STRENGTH_TYPE>2</STRENGTH_TYPE></SHAPE></FEATURE>"
          "<OTHER/>"
          "<FEATURE><NAME>q</NAME><FEATURE_TYPE>FT_LOAD</FEATURE_TYPE>"
          "<PROPERTY><LOAD_CONCENT>2.000,45.0,10.00</LOAD_CONCENT><LOAD_MODEL>0,,2</LOAD_MODEL>"
          "</PROPERTY></FEATURE>"
          "<FEATURE><NAME>x</NAME><FEATURE_TYPE>ft_ground</FEATURE_TYPE>"
          "<PROPERTY><LINE_COLOR>ff</LINE_COLOR></PROPERTY></FEATURE>"
          "<COND><QUAKEFLAG>2</QUAKEFLAG><FSP>,1.1</FSP></COND>"),
      {});
  ASSERT_TRUE(read.content) << read.reason;
  const CZCmnStructure& data = *read.content;

  CZCmnJobSite site;
  data.GetSite(site);
  EXPECT_EQ(site.GetComment(0), "c1");
  EXPECT_EQ(site.GetComment(9), "c10");
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  site.GetSiteArea(x1, x2, y1, y2);
  // Empty words in AREA leave their values unset, so only the third word is taken.
  EXPECT_EQ(x1, kNoValue);
  EXPECT_EQ(x2, kNoValue);
  EXPECT_EQ(y1, 5);
  EXPECT_EQ(y2, kNoValue);
  double g4 = 0;
  site.GetSiteGrid(x1, x2, y1, g4);
  // The fifth word of GRID is ignored.
  EXPECT_EQ(g4, 4);
  int flag = 0;
  double deltaY = 0;
  site.GetSiteAutoGrid(flag, deltaY);
  // AUTOAREA 7 gives flag 1, and without DELTAY the delta-y stays unset.
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(deltaY, kNoValue);

  ASSERT_EQ(data.GetSizeVertex(), 2);
  EXPECT_EQ(data.GetAtVertex(0)->GetNum(), 3);
  // A VERTEX holding only its number leaves both coordinates unset.
  EXPECT_EQ(data.GetAtVertex(0)->GetX(), kNoValue);
  EXPECT_EQ(data.GetAtVertex(0)->GetY(), kNoValue);
  EXPECT_EQ(data.GetAtVertex(1)->GetX(), kNoValue);  // beyond a double: no number
  // A word with letters after it yields its leading number.
  EXPECT_EQ(data.GetAtVertex(1)->GetY(), -2.5);

  ASSERT_EQ(data.GetSizeFeature(), 3);
  const CZCmnFeature& ground = *data.GetAtFeature(0);
  std::string name;
  std::uint32_t color = 0;
  ground.GetGround(name, color);
  // A hex color may have a leading space and a 0x prefix.
  EXPECT_EQ(color, 0xFFu);
  std::string geology;
  std::uint32_t line = 0, paint = 0;
  ground.GetStratumPolygon(name, geology, line, paint);
  EXPECT_EQ(paint, 0xFFFFFFu);  // not read for a ground
  // A second VERTEX_NUM in one SHAPE starts a new shape, so this SHAPE gives two, and the later
  // TEXT replaces the earlier one in the first.
  ASSERT_EQ(ground.GetSizeShape(), 2);
  const CZCmnShape& first = *ground.GetAtShape(0);
  EXPECT_EQ(first.GetVertexNum(), 1);
  EXPECT_EQ(first.GetText(), "t");
  double cx = 0, cy = 0, r = 0, start = 0, end = 0;
  first.GetArc(cx, cy, r, start, end);
  // The fourth word of CENTER_RADIUS is ignored, and a single ANGLE word sets only the start.
  EXPECT_EQ(r, 3);
  EXPECT_EQ(start, 0.5);
  EXPECT_EQ(end, kNoValue);
  int arcType = 0, strengthType = 0;
  ground.GetAtShape(1)->GetType(arcType, strengthType);
  // The empty VERTEX_NUM gives -1, and the new shape's arc type defaults to -1.
  EXPECT_EQ(ground.GetAtShape(1)->GetVertexNum(), -1);
  EXPECT_EQ(arcType, -1);
  EXPECT_EQ(strengthType, 2);

  const CZCmnFeature& load = *data.GetAtFeature(1);
  double position = 0, value = 0, further = 0;
  ASSERT_TRUE(load.IsLoadConcent());
  // The second word of LOAD_CONCENT goes to the third getter argument and the third word to the
  // value: 2.000,45.0,10.00 gives position 2, value 10, further 45.
  load.GetLoadConcent(position, value, further);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(further, 45);
  bool a = true, b = false, c = false;
  load.GetLoadModel(a, b, c);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);  // an empty word keeps the default
  // Any nonzero word reads as true, so 2 gives true.
  EXPECT_TRUE(c);

  data.GetAtFeature(2)->GetGround(name, color);
  EXPECT_EQ(color, 0u);  // a type in other letter case is no known type

  CZCmnCondition cond;
  data.GetCond(cond);
  // QUAKEFLAG 2 is not kept and reads as 0; FSP ',1.1' leaves the first value unset and sets the
  // second.
  EXPECT_EQ(cond.GetQuake(), 0);
  EXPECT_EQ(cond.GetFsp(), kNoValue);
  EXPECT_EQ(cond.GetFspQ(), 1.1);
}

TEST(ZCmnStructureTest, ThreeCommentsLeaveTheOthersEmpty) {
  CZCmnStructure data;
  CZCmnJobSite site;
  // A comment the file will not carry.
  site.SetComment(5, "before");
  data.SetSite(site);
  const fs::path file = DataDir() / "comments.xml";
  WriteFileBytes(file, Document("<SITE><COMMENT_LIST><COMMENT>1</COMMENT><COMMENT></COMMENT>"
                                "<COMMENT>3</COMMENT></COMMENT_LIST></SITE>"));
  ASSERT_TRUE(data.ReadXMLDirect(file.string()));
  data.GetSite(site);
  EXPECT_EQ(site.GetComment(0), "1");
  // Comments the file lacks are cleared rather than kept from before, so slot 5 is empty after the
  // read.
  EXPECT_EQ(site.GetComment(1), "");
  EXPECT_EQ(site.GetComment(2), "3");
  for (int i = 3; i < CZCmnJobSite::kComments; ++i) EXPECT_EQ(site.GetComment(i), "") << i;
}

TEST(ZCmnStructureTest, ConditionsStayWhenTheFileHasNone) {
  CZCmnStructure data;
  CZCmnCondition cond;
  cond.SetKh(0.2);
  data.SetCond(cond);
  const fs::path file = DataDir() / "no-conditions.xml";
  WriteFileBytes(file, Document("<FILE_VERSION>1.40</FILE_VERSION>"));
  ASSERT_TRUE(data.ReadXMLDirect(file.string()));
  data.GetCond(cond);
  // Without COND in the file, the condition set before the read stays.
  EXPECT_EQ(cond.GetKh(), 0.2);
}

// A refused file shows why and leaves the structure as it was.
TEST(ZCmnStructureTest, RefusesForeignAndMalformedFilesAndChangesNothing) {
  struct Case {
    const char* what;
    fs::path file;
    std::string message;
  };
  const fs::path foreign = DataDir() / "foreign.xml";
  // The root name is matched with its letter case, so this lower-case root is foreign and only the
  // head of the message is shown, with no line break.
  WriteFileBytes(foreign,
                 "<?xml?><zelko_app_common_datastructure><SITE/>"
                 "</zelko_app_common_datastructure>");
  const fs::path missing = DataDir() / "missing.xml";
  const std::string head = std::string(kNotTerrainData) + "\n";
  const Case cases[] = {
      {"a root in other letter case", foreign, kNotTerrainData},
      {"a missing file", missing, head + "ファイルを読めません: " + missing.string()},
      {"a truncated file", kFixtures / "terrain-truncated.xml",
       head + "6 行目: ファイルが要素 <SITE> の途中で終わっています。"},
      {"mismatched tags", kFixtures / "terrain-mismatched.xml",
       head + "5 行目: 終了タグ </CASE_NAME> が開始タグ <SITE_NAME> と対応していません。"},
      {"nesting beyond the bound", kFixtures / "terrain-nested-300.xml",
       head + "4 行目: 要素の入れ子が深すぎます（256 段以上）。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZCmnStructure data;
    FillSmall(data);
    // Writing first makes before.xml the current file, which a refused read must keep.
    ASSERT_TRUE(data.WriteXMLDirect((DataDir() / "before.xml").string()));
    const std::string before = TerrainXmlBytes(data);
    // The expected box is queued before the read that shows it.
    TestUi().ExpectMessageBox(MsgResult::Ok, c.message);
    EXPECT_FALSE(data.ReadXMLDirect(c.file.string()));
    EXPECT_EQ(TerrainXmlBytes(data), before);
    EXPECT_EQ(data.GetXmlFile(), (DataDir() / "before.xml").string());
    ASSERT_FALSE(TestUi().MessageBoxes().empty());
    // The box has the application title as its caption and an Ok button only.
    EXPECT_EQ(TestUi().LastMessageBox().caption, GetAppTitle());
    EXPECT_EQ(TestUi().LastMessageBox().buttons, MsgButtons::Ok);
  }
}

// The filters say why, without a box: a refused file gives no content, a file not written no file.
TEST(TerrainXmlTest, TheFiltersGiveTheReasonOfABadFile) {
  const ReadResult<CZCmnStructure> foreign =
      ReadTerrainXml("<?xml?><ZELKO_APP_COMMON_DATA><SITE/></ZELKO_APP_COMMON_DATA>", {});
  EXPECT_FALSE(foreign.content);
  EXPECT_EQ(foreign.reason, kNotTerrainData);
  const ReadResult<CZCmnStructure> truncated =
      ReadTerrainXmlFile(kFixtures / "terrain-truncated.xml", {});
  EXPECT_FALSE(truncated.content);
  EXPECT_EQ(truncated.reason, std::string(kNotTerrainData) +
                                  "\n6 行目: ファイルが要素 <SITE> の途中で終わっています。");

  CZCmnStructure data;
  FillSmall(data);
  const fs::path plain = DataDir() / "plain";
  WriteFileBytes(plain, "x");
  // WriteTerrainXmlFile reports a failure in its result instead of a message box.
  const WriteResult refused = WriteTerrainXmlFile(data, plain / "a.xml");
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.reason, "ファイルを書き込めません: " + (plain / "a.xml").string());
  const WriteResult written = WriteTerrainXmlFile(data, DataDir() / "a.xml");
  EXPECT_TRUE(written.written);
  EXPECT_EQ(written.reason, "");
  // The written file equals TerrainXmlBytes of the same data.
  EXPECT_EQ(ReadFileBytes(DataDir() / "a.xml"), TerrainXmlBytes(data));
  // None of the filter calls showed a message box.
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
}

TEST(ZCmnStructureTest, ReadThroughTheDialogAndCancel) {
  CZCmnStructure data;
  TestUi().ExpectFileDialog(std::nullopt);
  // Cancelling the open dialog leaves the structure's file name empty.
  EXPECT_FALSE(data.ReadXML(DataDir().string()));
  EXPECT_EQ(data.GetXmlFile(), "");
  const fs::path fixture = kFixtures / "terrain-small.xml";
  TestUi().ExpectFileDialog(fixture);
  EXPECT_TRUE(data.ReadXML(DataDir().string()));
  EXPECT_EQ(data.GetXmlFile(), fixture.string());
  // The six features of the fixture were read.
  EXPECT_EQ(data.GetSizeFeature(), 6);
  ASSERT_EQ(TestUi().FileDialogs().size(), 2u);
  EXPECT_EQ(TestUi().FileDialogs()[0].kind, FileDialogKind::Open);
  EXPECT_EQ(TestUi().FileDialogs()[0].request.filter,
            "ZELKO共通地形データ(XML形式) (*.xml)|*.xml||");
}

}  // namespace
