/*
 * Tests CResShear's versioned record, its clear, init and copy steps, its judgements, its row
 * maxima and its drawn graph. The record tests build the expected bytes by hand with RecordBytes
 * and pass them to ExpectRecordContract with a stored object and, where given, a target made by
 * makeTarget. Newest stores at version 10, and the tests compare those bytes to check whole
 * objects. The graph tests draw into a RecordingCanvas with fixed plot and inner rectangles, then
 * read the primitives back in drawing order. Several assertions therefore depend on which line or
 * rectangle comes first or last.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/deformation/ResShear.h"
#include "core/geometry/ViewInfo.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/DrawTestUtil.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"

namespace {

// A row whose twelve values count up from `first`, so that a value Load misplaces shows.
CShearData Row(double first) {
  CShearData row;
  double v = first;
  // The field order here must match the byte order in AddRow, because RecordByVersion checks one
  // against the other. With first 1.5, kh is 1.5, trn is 1.75 and cumDisp is 1.5 + 11 × 0.25 =
  // 4.25.
  for (double* field : {&row.kh, &row.trn, &row.gRatioBefore, &row.gBefore, &row.cumDispBefore,
                        &row.eta, &row.deltaGamma, &row.cumStrain, &row.gRatioAfter, &row.gAfter,
                        &row.dispIncrement, &row.cumDisp}) {
    *field = v;
    v += 0.25;
  }
  return row;
}

// The row's record built by hand: kh, TRN only from version 8, then the ten others.
void AddRow(RecordBytes& bytes, double first, int version) {
  for (int i = 0; i < 12; ++i) {
    // Index 1 is trn. Skipping it below version 8 leaves the other ten values at the same offsets
    // from first that Row gives them, so trn is the only value that differs.
    if (i == 1 && version < 8) continue;
    bytes.Double(first + 0.25 * i);
  }
}

// Every stored field gets a value derived from first, so Filled(1.5) and Filled(100.0) differ in
// each one. The offsets 10 to 45 keep rows, scalars and graph values apart.
CResShear Filled(double first) {
  CResShear res;
  res.design = Row(first);
  res.rows = {Row(first + 10), Row(first + 20)};
  res.weight = first + 30;
  res.yieldK = first + 31;
  res.allowStrain = first + 32;
  res.allowDisp = first + 33;
  res.graph.itemX = 3;
  res.graph.itemY = 4;
  // These three flags appear in FilledRecord as Int(0).Int(1).Int(0), after the two item numbers 3
  // and 4.
  res.graph.autoRange = {0, 1, 0};
  res.graph.maxX = first + 40;
  res.graph.maxY = first + 41;
  res.graph.minX = first + 42;
  res.graph.minY = first + 43;
  res.graph.pitchX = first + 44;
  res.graph.pitchY = first + 45;
  res.graph.background = Color::Rgb(1, 2, 3);
  res.graph.lineColors = {Color::Rgb(4, 5, 6), Color::Rgb(7, 8, 9), Color::Rgb(10, 11, 12)};
  return res;
}

// Byte order: design row, row count 2, the two rows, weight, yieldK, allowStrain (from version 9
// only), allowDisp, graph items and auto flags, six range doubles, then the background and three
// line colours.
std::vector<std::uint8_t> FilledRecord(double first, int version) {
  RecordBytes bytes;
  AddRow(bytes, first, version);
  bytes.Int(2);
  AddRow(bytes, first + 10, version);
  AddRow(bytes, first + 20, version);
  bytes.Double(first + 30).Double(first + 31);
  if (version >= 9) bytes.Double(first + 32);
  bytes.Double(first + 33);
  bytes.Int(3).Int(4).Int(0).Int(1).Int(0);
  // Offsets 40 to 45 are maxX, maxY, minX, minY, pitchX and pitchY, in the order Filled assigns
  // them.
  for (int i = 40; i <= 45; ++i) bytes.Double(first + i);
  bytes.Color(Color::Rgb(1, 2, 3))
      .Color(Color::Rgb(4, 5, 6))
      .Color(Color::Rgb(7, 8, 9))
      .Color(Color::Rgb(10, 11, 12));
  return bytes.Get();
}

// Used as a fingerprint. Two objects count as equal here when their version-10 records are equal
// byte for byte.
std::vector<std::uint8_t> Newest(const CResShear& res) {
  Archive ar;
  res.Store(ar, 10);
  return ar.Bytes();
}

TEST(ResShearTest, RecordByVersion) {
  const struct {
    int version;
    bool trn;
    bool allowStrain;
  } cases[] = {{10, true, true}, {9, true, true}, {8, true, false}, {7, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The target starts as Filled(100.0), so any field that Load does not write keeps a value
    // visibly different from the stored Filled(1.5).
    const auto loaded = ExpectRecordContract<CResShear>({
        .stored = Filled(1.5),
        .version = c.version,
        .bytes = FilledRecord(1.5, c.version),
        .makeTarget = [] { return std::make_unique<CResShear>(Filled(100.0)); },
        .fingerprint = Newest,
    });
    ASSERT_NE(loaded, nullptr);
    // An older record has no tension in its rows and keeps the allowable strain it had.
    EXPECT_EQ(loaded->rows[0].trn, c.trn ? 11.75 : kNoValue);
    EXPECT_EQ(loaded->design.trn, c.trn ? 1.75 : kNoValue);
    EXPECT_EQ(loaded->allowStrain, c.allowStrain ? 33.5 : 132.0);
  }
}

// This is the record of a default-constructed CResShear: twelve unset design values, no rows, four
// unset scalars, and the default graph ranges that InitClearResAndCopy checks field by field.
TEST(ResShearTest, RecordWithoutRows) {
  CResShear res;
  RecordBytes bytes;
  for (int i = 0; i < 12; ++i) bytes.Double(kNoValue);
  bytes.Int(0);
  for (int i = 0; i < 4; ++i) bytes.Double(kNoValue);
  bytes.Int(-1).Int(-1).Int(1).Int(1).Int(1);
  for (const double v : {2.0, 500.0, 0.0, 0.0, 0.2, 100.0}) bytes.Double(v);
  bytes.Color(Color::Rgb(255, 255, 255))
      .Color(Color::Rgb(255, 64, 64))
      .Color(Color::Rgb(50, 50, 255))
      .Color(Color::Rgb(200, 230, 64));
  ExpectRecordContract<CResShear>({.stored = res, .version = 10, .bytes = bytes.Get()});
}

TEST(ResShearTest, DamagedRowCountLoadsNothing) {
  // -1 is negative, 3 claims more rows than the single row that follows, and 1,000,000 far exceeds
  // the bytes. Each count must make Load throw.
  for (const int count : {-1, 3, 1'000'000}) {
    SCOPED_TRACE(count);
    RecordBytes bytes;
    AddRow(bytes, 1.5, 10);
    bytes.Int(count);
    AddRow(bytes, 2.5, 10);
    CResShear res = Filled(100.0);
    Archive ar(bytes.Get());
    EXPECT_THROW(res.Load(ar, 10), ArchiveException);
    // A failed Load must leave every stored field of the target as it was, not half overwritten.
    EXPECT_EQ(Newest(res), Newest(Filled(100.0)));
  }
}

TEST(ResShearTest, InitClearResAndCopy) {
  CResShear res = Filled(1.5);
  res.ClearRes();
  // The allowable strain and the graph settings stay.
  CResShear cleared;
  // Everything else that ClearRes touches returns to its default, so this object is the expected
  // result: a default object plus the two kept parts.
  cleared.allowStrain = 33.5;
  cleared.graph = Filled(1.5).graph;
  EXPECT_EQ(Newest(res), Newest(cleared));

  res.Init();
  // Init also resets the graph, so the ranges come back to 0..2.0 and 0..500, with pitches 0.2 and
  // 100.
  EXPECT_EQ(Newest(res), Newest(CResShear()));
  EXPECT_EQ(res.graph.maxX, 2.0);
  EXPECT_EQ(res.graph.maxY, 500.0);
  EXPECT_EQ(res.graph.pitchX, 0.2);
  EXPECT_EQ(res.graph.pitchY, 100.0);

  CResShear copy;
  // refValues is not part of the record. Setting it before Copy shows that Copy leaves it as the
  // target had it.
  copy.graph.refValues[2] = 7.0;
  copy.Copy(Filled(1.5));
  EXPECT_EQ(Newest(copy), Newest(Filled(1.5)));
  EXPECT_EQ(copy.graph.refValues[2], 7.0);
}

TEST(ResShearTest, JudgementsOfSetValuesStrictlyBelow) {
  const struct {
    const char* what;
    double value, allowable;
    ShearJudge judge;
  } cases[] = {
      {"below", 49.0, 50.0, ShearJudge::kOk},
      {"equal", 50.0, 50.0, ShearJudge::kOut},
      {"above", 51.0, 50.0, ShearJudge::kOut},
      {"no allowable", 49.0, kNoValue, ShearJudge::kNone},
      {"no value", kNoValue, 50.0, ShearJudge::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CShearData row;
    row.cumDisp = c.value;
    // The strain and its allowable are the displacement figures divided by 1000, so each case
    // judges strain the same way as displacement. For example, 49/1000 is below 50/1000 and
    // passes, while the equal pair fails.
    row.cumStrain = c.value == kNoValue ? kNoValue : c.value / 1000;
    EXPECT_EQ(row.JudgeDisp(c.allowable), c.judge);
    EXPECT_EQ(row.IsJudge(c.allowable), c.judge == ShearJudge::kOk);
    const double allowStrain = c.allowable == kNoValue ? kNoValue : c.allowable / 1000;
    EXPECT_EQ(row.JudgeHizumi(allowStrain), c.judge);
    EXPECT_EQ(row.IsJudgeHizumi(allowStrain), c.judge == ShearJudge::kOk);

    CResShear res;
    // JudgeAss judges the design row's strain against allowStrain, so it gives the same result as
    // JudgeHizumi above.
    res.design = row;
    res.allowStrain = allowStrain;
    EXPECT_EQ(res.JudgeAss(), c.judge);
    EXPECT_EQ(res.IsAssJudge(), c.judge == ShearJudge::kOk);
  }
}

TEST(ResShearTest, IsResultNeedsTheDesignValuesAndTheYieldCoefficient) {
  CResShear res;
  res.design.cumStrain = 0.01;
  res.design.cumDisp = 15;
  res.yieldK = 1.2;
  EXPECT_TRUE(res.IsResult());
  // Each of the three values is unset in turn and then restored, so exactly one of them is missing
  // in each check.
  for (double* field : {&res.design.cumStrain, &res.design.cumDisp, &res.yieldK}) {
    const double kept = *field;
    *field = kNoValue;
    EXPECT_FALSE(res.IsResult());
    *field = kept;
  }
}

TEST(ResShearTest, MaximaSkipWhatCannotBeDrawn) {
  CResShear res;
  EXPECT_EQ(res.GetMaxKh(), kNoValue);
  EXPECT_EQ(res.GetMaxCumDelta(), kNoValue);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The rows hold NaN, both infinities and an unset value between finite displacements. The
  // largest drawable one is 30.0, and only that row has kh 1.5.
  for (const double disp : {12.0, nan, inf, -inf, 30.0, kNoValue, 7.0}) {
    CShearData row;
    row.kh = disp == 30.0 ? 1.5 : 0.5;
    row.cumDisp = disp;
    res.rows.push_back(row);
  }
  EXPECT_EQ(res.GetMaxKh(), 1.5);
  EXPECT_EQ(res.GetMaxCumDelta(), 30.0);
  res.rows = {CShearData()};
  // Even the smallest negative displacement does not count, so a single such row yields no
  // maximum.
  res.rows[0].cumDisp = -std::numeric_limits<double>::denorm_min();
  EXPECT_EQ(res.GetMaxCumDelta(), kNoValue);
}

// ---- Graph ----

// A 400 x 300 plot area with an inner rectangle 50 in from the left, 10 from the top, 15 from the
// right and 35 from the bottom.
class ResShearGraphTest : public testing::Test {
 protected:
  // DrawGraph draws through view.dc, so pointing it at the recording canvas captures every
  // primitive.
  void SetUp() override { view.dc = &canvas; }

  void Draw() { res.DrawGraph(&view, kPlot, kInner); }

  // The texts are returned in the order they were drawn. ScreenGridOverTheDefaultRanges relies on
  // that order to split the tick labels from the legend.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const DrawnPrimitive& p : canvas.PrimitivesOf(PrimitiveKind::Text)) {
      texts.push_back(p.text);
    }
    return texts;
  }

  static constexpr DevRect kPlot{0, 0, 400, 300};
  // Right is 400 - 15 = 385 and bottom is 300 - 35 = 265. The x range therefore spans 335 pixels
  // and the y range spans 255, drawn upwards from 265.
  static constexpr DevRect kInner{50, 10, 385, 265};
  static constexpr Color kSilver = Color::Rgb(192, 192, 192);
  static constexpr Color kGrey = Color::Rgb(160, 160, 160);
  static constexpr Color kDataBlue = Color::Rgb(0, 0, 128);
  static constexpr Color kDesignRed = Color::Rgb(128, 0, 0);

  RecordingCanvas canvas;
  CViewInfo view;
  CResShear res;
};

TEST_F(ResShearGraphTest, ScreenGridOverTheDefaultRanges) {
  Draw();
  EXPECT_EQ(res.plotRect, kInner);
  EXPECT_EQ(res.axisLimits, (std::array<double, 4>{0.0, 2.0, 0.0, 500.0}));
  const auto frames = canvas.PrimitivesOf(PrimitiveKind::Rectangle);
  ASSERT_GE(frames.size(), 1u);
  // The frame is the first rectangle drawn and uses the silver pen. The only fill is the inner
  // area.
  EXPECT_EQ(frames[0].rect, kPlot);
  EXPECT_EQ(frames[0].state.pen.color, kSilver);
  const auto fills = canvas.PrimitivesOf(PrimitiveKind::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect, kInner);
  EXPECT_EQ(fills[0].fillBrush.color, kSilver);

  int vertical = 0;
  int horizontal = 0;
  for (const DrawnPrimitive& line : canvas.PrimitivesOf(PrimitiveKind::Line)) {
    if (line.state.pen.color != kGrey) continue;
    const DevPoint a = line.points[0];
    const DevPoint b = line.points[1];
    // Vertical grid lines run from the bottom edge (265) up to the top edge (10). Horizontal ones
    // run from left (50) to right (385).
    if (a.x == b.x && a.y == 265 && b.y == 10) ++vertical;
    if (a.y == b.y && a.x == 50 && b.x == 385) ++horizontal;
  }
  EXPECT_EQ(vertical, 11);   // 0 to 2.0 every 0.2
  EXPECT_EQ(horizontal, 6);  // 0 to 500 every 100

  std::vector<std::string> texts = Texts();
  // The first eighteen texts are ten x tick labels, five y tick labels, a single 0 at the origin,
  // and the two axis titles. Everything after them belongs to the legend, whose first entry is
  // split over two lines on screen.
  const std::vector<std::string> grid(texts.begin(), texts.begin() + 18);
  EXPECT_EQ(grid, (std::vector<std::string>{"0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6",
                                            "1.8", "2.0", "100", "200", "300", "400", "500", "0",
                                            "水平震度", "累積せん断変形量(mm)"}));
  const std::vector<std::string> legend(texts.begin() + 18, texts.end());
  EXPECT_EQ(legend, (std::vector<std::string>{"累積せん断", "変形量", "設計水平震度", "許容値"}));
}

TEST_F(ResShearGraphTest, UnsetRangeDrawsTheFrameOnly) {
  for (double* range : {&res.graph.minX, &res.graph.maxX, &res.graph.minY, &res.graph.maxY}) {
    // Init before each pass restores the other three limits, so exactly one range limit is unset
    // at a time.
    res.Init();
    canvas.Clear();
    *range = kNoValue;
    Draw();
    EXPECT_EQ(canvas.PrimitivesOf(PrimitiveKind::FillRect).size(), 1u);
    EXPECT_TRUE(canvas.PrimitivesOf(PrimitiveKind::Polyline).empty());
    for (const DrawnPrimitive& line : canvas.PrimitivesOf(PrimitiveKind::Line)) {
      // Only the legend's sample lines.
      EXPECT_EQ(line.points[0].y, line.points[1].y);
      EXPECT_LT(line.points[1].x - line.points[0].x, 40);
    }
  }
}

TEST_F(ResShearGraphTest, DataBreaksWhereAValueCannotBeDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // x = 50 + kh / 2 × 335 and y = 265 − disp / 500 × 255. For example, (0.4, 100) maps to (117,
  // 214) and (1.0, 200) maps to (217.5 → 218, 163). The unset and NaN values split the rows into
  // runs.
  for (const auto& [kh, disp] : std::vector<std::pair<double, double>>{{0.0, 0.0},
                                                                       {0.4, 100.0},
                                                                       {0.8, kNoValue},
                                                                       {1.0, 200.0},
                                                                       {1.2, 300.0},
                                                                       {1.4, nan},
                                                                       {1.6, 400.0}}) {
    CShearData row;
    row.kh = kh;
    row.cumDisp = disp;
    res.rows.push_back(row);
  }
  res.allowDisp = 200.0;
  res.graph.refValues[3] = 1.0;
  Draw();

  const auto runs = canvas.PrimitivesOf(PrimitiveKind::Polyline);
  // The last row, (1.6, 400), stands alone after the NaN, and a run of a single point draws no
  // polyline. That leaves two runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].points, (std::vector<DevPoint>{{50, 265}, {117, 214}}));
  EXPECT_EQ(runs[1].points, (std::vector<DevPoint>{{218, 163}, {251, 112}}));
  for (const auto& run : runs) {
    EXPECT_EQ(run.state.pen, (Pen{PenStyle::Solid, 1, kDataBlue}));
    EXPECT_EQ(run.state.clip, kInner);
  }
  const auto lines = canvas.PrimitivesOf(PrimitiveKind::Line);
  // The allowable-displacement line is the second-to-last line and the design-coefficient line is
  // the last one. allowDisp 200 gives y 163, and kh 1.0 gives x 218, drawn from bottom to top.
  const DrawnPrimitive& allow = lines[lines.size() - 2];
  EXPECT_EQ(allow.state.pen, (Pen{PenStyle::Solid, 1, Color::Rgb(255, 0, 0)}));
  EXPECT_EQ(allow.points, (std::vector<DevPoint>{{50, 163}, {385, 163}}));
  const DrawnPrimitive& designLine = lines.back();
  EXPECT_EQ(designLine.state.pen, (Pen{PenStyle::Dot, 1, kDesignRed}));
  EXPECT_EQ(designLine.points, (std::vector<DevPoint>{{218, 265}, {218, 10}}));
}

// The legend box stands where none of the data lines crosses it: in the top-left corner while
// they pass elsewhere, at the top right of a design coefficient near the left, and in the
// bottom-right corner when the allowable displacement runs along the top as well.
TEST_F(ResShearGraphTest, TheLegendStandsWhereNoDataLineCrossesIt) {
  enum class Place { kTopLeft, kRightOfTheDesignLine, kBottomRight };
  const struct {
    const char* name;
    double designKh;
    double allowable;
    Place place;
  } cases[] = {
      {"lines elsewhere", 1.0, 100.0, Place::kTopLeft},
      {"design kh near the left", 0.15, 100.0, Place::kRightOfTheDesignLine},
      {"allowable along the top too", 0.15, 480.0, Place::kBottomRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    res.Init();
    canvas.Clear();
    // cumDisp = 125 kh² reaches 500 at kh 2.0, so the curve ends in the inner top-right corner and
    // leaves the bottom-right corner below it clear.
    for (int i = 0; i <= 20; ++i) {  // a curve rising to the top-right corner
      CShearData row;
      row.kh = i * 0.1;
      row.cumDisp = 125.0 * row.kh * row.kh;
      res.rows.push_back(row);
    }
    res.allowDisp = c.allowable;
    // A kh of 0.15 gives x = 50 + 0.075 × 335 ≈ 75, close to the left edge. An allowable of 480
    // gives y ≈ 20, inside the top strip where a top-left box would stand.
    res.graph.refValues[3] = c.designKh;
    Draw();

    // The legend box is the last rectangle drawn. The design line is the last line, and the
    // allowable line comes just before it.
    const DevRect box = canvas.PrimitivesOf(PrimitiveKind::Rectangle).back().rect;
    const auto lines = canvas.PrimitivesOf(PrimitiveKind::Line);
    const int designX = lines.back().points[0].x;
    const int allowableY = lines[lines.size() - 2].points[0].y;
    switch (c.place) {
      case Place::kTopLeft:
        EXPECT_EQ(box.left, kInner.left + 4);
        EXPECT_EQ(box.top, kInner.top + 4);
        break;
      case Place::kRightOfTheDesignLine:
        EXPECT_EQ(box.left, designX + 4);
        EXPECT_EQ(box.top, kInner.top + 4);
        break;
      case Place::kBottomRight:
        EXPECT_EQ(box.right, kInner.right - 4);
        EXPECT_EQ(box.bottom, kInner.bottom - 4);
        break;
    }
    const auto inBox = [&box](double x, double y) {
      return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    };
    // Neither marker line may fall within the box's span: the design line horizontally, the
    // allowable line vertically.
    EXPECT_FALSE(designX >= box.left && designX <= box.right);
    EXPECT_FALSE(allowableY >= box.top && allowableY <= box.bottom);
    for (const DrawnPrimitive& run : canvas.PrimitivesOf(PrimitiveKind::Polyline)) {
      for (std::size_t i = 1; i < run.points.size(); ++i) {
        const DevPoint a = run.points[i - 1];
        const DevPoint b = run.points[i];
        // Each segment of the curve is sampled at 21 evenly spaced points, and none of them may
        // lie inside the box.
        for (int step = 0; step <= 20; ++step) {
          const double t = step / 20.0;
          EXPECT_FALSE(inBox(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y))) << i;
        }
      }
    }
  }
}

TEST_F(ResShearGraphTest, LegendSamplesAndWordLayout) {
  view.ModeWord();
  Draw();
  // No screen fills in Word mode; the box is the only rectangle.
  EXPECT_TRUE(canvas.PrimitivesOf(PrimitiveKind::FillRect).empty());
  const auto boxes = canvas.PrimitivesOf(PrimitiveKind::Rectangle);
  // In Word mode there is no frame either, so the legend box is the only rectangle drawn.
  ASSERT_EQ(boxes.size(), 1u);
  const DevRect box = boxes[0].rect;
  const std::vector<std::string> texts = Texts();
  // In Word mode the displacement legend is one label, whereas on screen it is split over two
  // lines.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
            (std::vector<std::string>{"累積せん断変形量", "設計水平震度", "許容値"}));

  std::vector<Pen> samples;
  for (const DrawnPrimitive& line : canvas.PrimitivesOf(PrimitiveKind::Line)) {
    const int length = line.points[1].x - line.points[0].x;
    // Only horizontal lines lying fully inside the box are legend samples. Grey lines there are
    // grid lines and are skipped as well.
    if (line.points[0].y != line.points[1].y || line.points[0].x < box.left ||
        line.points[1].x > box.right) {
      continue;
    }
    if (line.state.pen.color == kGrey) continue;
    // Each sample is about 15% of the box width.
    EXPECT_NEAR(length, 0.15 * (box.right - box.left), 1.0);
    samples.push_back(line.state.pen);
  }
  EXPECT_EQ(samples, (std::vector<Pen>{{PenStyle::Solid, 1, kDataBlue},
                                       {PenStyle::Dot, 1, kDesignRed},
                                       {PenStyle::Solid, 1, Color::Rgb(255, 0, 0)}}));
}

}  // namespace
