/*
 * Tests CResSlide: its versioned record, the clear, init and copy lifecycle, how it lists and
 * sorts the points held in a CMltBlocks, its judgements, its extremes over rows, and the drawing
 * of its three graph kinds. DefaultKey, RowBytes and DefaultGraph spell out the expected record in
 * pieces. ExpectRecordContract then checks that bytes and object match, loading into Different so
 * that every field visibly changes. SetResult hands the points over in a unique_ptr, SerialResult
 * lists them in GetSerial, and ClearRes and Copy empty or rebuild that list. The graph tests map
 * each row into a fixed 200 × 200 inner plot and read back the lines by pen colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/deformation/ResSlide.h"
#include "core/geometry/ViewInfo.h"
#include "core/model/RefCond.h"
#include "core/stability/MltPoint.h"
#include "platform/Archive.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/DrawTestUtil.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"

namespace {

constexpr double kNo = kNoValue;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The fields are given in the order kh, fsr, gammaS, ds, which is also the order RowBytes writes
// them in.
tagSLIDERES Row(double kh, double fsr, double gammaS, double ds) { return {kh, fsr, gammaS, ds}; }

std::unique_ptr<CMltBlocks> Points(const std::vector<CMltPoint>& points) {
  auto blocks = std::make_unique<CMltBlocks>();
  // Each point is copied into its own unique_ptr, so the blocks do not depend on the vector passed
  // in.
  for (const CMltPoint& p : points) blocks->Add(std::make_unique<CMltPoint>(p));
  return blocks;
}

CMltPoint Point(int id, int start, int end, double fsQ) {
  CMltPoint p;
  p.id = id;
  p.startBlock = start;
  p.endBlock = end;
  p.fsQ = fsQ;
  return p;
}

// ---- Record bytes, spelled out ----

// The record of a new key: from version 8 the exclusion ranges; before version 5 the short form
// of the pairs and doubles; then the shared tail.
RecordBytes& DefaultKey(RecordBytes& b, int version) {
  if (version >= 8) {
    b.Int(0);
    // Twenty empty ranges follow the count of 0, each written as two INT_MIN values.
    for (int k = 0; k < 20; ++k) b.Int(INT_MIN).Int(INT_MIN);
  }
  if (version < 5) {
    b.Int(0).Int(0).Int(1).Int(0).Double(kNo).Double(kNo);
  } else {
    // From version 5 on, two entries follow. Each has four equal integers k and four unset
    // doubles.
    b.Int(0).Int(1);
    for (int k = 0; k < 2; ++k) {
      b.Int(k).Int(k).Int(k).Int(k);
      for (int d = 0; d < 4; ++d) b.Double(kNo);
    }
  }
  // This tail is the same whatever the version. Its numbers are written exactly as they stand.
  b.Int(0).Int(1).Int(0).Int(0).Int(0).Double(0.01).Int(1).Int(1).Int(1);
  for (const double v : {0.8, 0.85, 0.9, 0.95, 1.0, 100.0, 75.0, 50.0, 25.0, 0.0}) b.Double(v);
  for (int k = 0; k < 10; ++k) b.Int(0);
  return b.Int(0);
}

RecordBytes& RowBytes(RecordBytes& b, const tagSLIDERES& row) {
  return b.Double(row.kh).Double(row.fsr).Double(row.gammaS).Double(row.ds);
}

// The default graph settings of a kind: no items, automatic ranges, kh 0 to 1 at 0.2, the Y
// range and pitch of the kind, white and the three line colours.
RecordBytes& DefaultGraph(RecordBytes& b, double maxY, double pitchY) {
  b.Int(-1).Int(-1).Int(1).Int(1).Int(1);
  // Order: maxX 1.0, maxY, minX 0, minY 0, pitchX 0.2, pitchY.
  b.Double(1.0).Double(maxY).Double(0).Double(0).Double(0.2).Double(pitchY);
  return b.Color(Color::Rgb(255, 255, 255))
      .Color(Color::Rgb(255, 64, 64))
      .Color(Color::Rgb(50, 50, 255))
      .Color(Color::Rgb(200, 230, 64));
}

// The design row has no kh. The second test row has neither strain nor thickness, so several tests
// use it as an unset case.
const tagSLIDERES kDesign = Row(kNo, 1.2, 0.0117, 58.7);
const std::vector<tagSLIDERES> kRows = {Row(0, 1.5, 0.008, 40), Row(1, 0.9, kNo, kNo)};

// A result with rows, points and the sort settings of every record field.
void Fill(CResSlide& result) {
  result.designRow = kDesign;
  result.rows = kRows;
  result.allowableDs = 500;
  result.blockCount = 5;
  result.serialCount = 1;
  result.sortItem = 12;
  result.sortOrder = 1;
  // The single point has id 0, runs from block 1 to block 2, and has fsQ 1.25.
  // CopyWithPointsOwnsItsOwnPointsAndListsThem looks it up by these blocks.
  result.SetResult(Points({Point(0, 1, 2, 1.25)}));
}

// The graph settings are left out because their count depends on the version. Each caller appends
// them, or leaves them out for version 3.
RecordBytes FilledBytes(int version) {
  RecordBytes b;
  RowBytes(b, kDesign).Int(2);
  for (const tagSLIDERES& row : kRows) RowBytes(b, row);
  b.Double(500);
  // After the key come blockCount 5, serialCount 1, sortItem 12 and sortOrder 1, all values Fill
  // sets.
  DefaultKey(b, version).Int(5).Int(1).Int(12).Int(1);
  b.Int(1).Int(0).Int(1);  // points: kind forward, one point
  b.Int(0).Int(0).Int(0).Int(1).Int(2);
  // Five unset doubles come first, then the point's fsQ of 1.25.
  b.Double(kNo).Double(kNo).Double(kNo).Double(kNo).Double(kNo).Double(1.25);
  return b;
}

// A target that differs from the filled result in every stored field.
std::unique_ptr<CResSlide> Different() {
  auto result = std::make_unique<CResSlide>();
  result->designRow = Row(kNo, 3, 3, 3);
  result->rows = {Row(0.5, 2, 2, 2)};
  result->allowableDs = 7;
  result->GetKey().quakeOn = 1;
  result->blockCount = 9;
  result->serialCount = 9;
  result->sortItem = 9;
  result->sortOrder = 0;
  // Every graph gets maxY 42, so a graph block that is loaded, or one that is skipped, shows up in
  // the loaded object.
  for (CDrawResGraphSet& set : result->graphs) set.maxY = 42;
  return result;
}

TEST(ResSlideRecordTest, CurrentRecordMeetsTheContract) {
  CResSlide result;
  Fill(result);
  // The Ds graph is the third block of graph settings, so only that block's first line colour
  // differs from DefaultGraph.
  result.GetGraphSet(CResSlide::kGraphDs).lineColors[0] = Color::Rgb(1, 2, 3);
  RecordBytes b = FilledBytes(10);
  DefaultGraph(b, 2.0, 0.5);
  DefaultGraph(b, 0.2, 0.05);
  b.Int(-1).Int(-1).Int(1).Int(1).Int(1);
  b.Double(1.0).Double(500.0).Double(0).Double(0).Double(0.2).Double(100.0);
  b.Color(Color::Rgb(255, 255, 255))
      .Color(Color::Rgb(1, 2, 3))
      .Color(Color::Rgb(50, 50, 255))
      .Color(Color::Rgb(200, 230, 64));
  const auto loaded = ExpectRecordContract<CResSlide>(
      {.stored = result, .version = 10, .bytes = b.Get(), .makeTarget = Different});
  ASSERT_NE(loaded->GetResult(), nullptr);
  // The loaded points must refer to the loaded object's own key, not to a copy of it.
  EXPECT_EQ(loaded->GetResult()->GetKey(), &loaded->GetKey());
}

TEST(ResSlideRecordTest, AVersionThreeRecordHasNoGraphsAndKeepsTheirDefaults) {
  CResSlide result;
  Fill(result);
  const auto loaded = ExpectRecordContract<CResSlide>(
      {.stored = result, .version = 3, .bytes = FilledBytes(3).Get(), .makeTarget = Different});
  const CResSlide defaults;
  for (int k = 0; k < CResSlide::kGraphCount; ++k) {
    // A version-3 record stops before the graph settings, so the target's maxY 42 must give way to
    // the defaults rather than survive.
    EXPECT_TRUE(loaded->graphs[static_cast<std::size_t>(k)].IsSame(defaults.graphs[k])) << k;
  }
  EXPECT_EQ(loaded->rows, kRows);
}

TEST(ResSlideRecordTest, AnEmptyResultStoresNoRowsAndNoPoints) {
  RecordBytes b;
  RowBytes(b, tagSLIDERES{}).Int(0).Double(kNo);
  // The final 0 stands where FilledBytes writes a kind and a count, so no points follow it.
  DefaultKey(b, 10).Int(0).Int(0).Int(12).Int(0).Int(0);
  DefaultGraph(b, 2.0, 0.5);
  DefaultGraph(b, 0.2, 0.05);
  DefaultGraph(b, 500.0, 100.0);
  ExpectRecordContract<CResSlide>({.stored = CResSlide(), .version = 10, .bytes = b.Get()});
}

TEST(ResSlideRecordTest, ARowCountBeyondTheRecordIsRefusedBeforeAnythingChanges) {
  RecordBytes b;
  RowBytes(b, kDesign).Int(1000000);
  CResSlide result;
  Fill(result);
  Archive in(b.Get());
  // The count is read before the rows, so the rows from Fill must remain unchanged when Load
  // throws.
  EXPECT_THROW(result.Load(in, 10), ArchiveException);
  EXPECT_EQ(result.rows, kRows);
  b = RecordBytes();
  RowBytes(b, kDesign).Int(-1);
  Archive negative(b.Get());
  EXPECT_THROW(result.Load(negative, 10), ArchiveException);
}

// ---- Lifecycle ----

TEST(ResSlideTest, ClearingKeepsTheAllowableValueKeyAndGraphs) {
  CResSlide result;
  Fill(result);
  result.GetKey().quakeOn = 1;
  result.graphs[0].maxY = 3;
  // SerialResult fills GetSerial, so the clear below has a non-empty list to empty.
  result.SerialResult();
  result.ClearRes();
  EXPECT_EQ(result.designRow, tagSLIDERES{});
  EXPECT_TRUE(result.rows.empty());
  EXPECT_EQ(result.blockCount, 0);
  EXPECT_EQ(result.serialCount, 0);
  EXPECT_EQ(result.GetResult(), nullptr);
  EXPECT_TRUE(result.GetSerial().empty());
  EXPECT_EQ(result.allowableDs, 500);
  EXPECT_EQ(result.GetKey().quakeOn, 1);
  EXPECT_EQ(result.sortOrder, 1);
  EXPECT_EQ(result.graphs[0].maxY, 3);
  // Init goes further than ClearRes: it also resets the allowable value, the key, the sort
  // settings and the graph ranges.
  result.Init();
  EXPECT_EQ(result.allowableDs, kNo);
  EXPECT_EQ(result.GetKey().quakeOn, 0);
  EXPECT_EQ(result.sortItem, 12);
  EXPECT_EQ(result.sortOrder, 0);
  EXPECT_EQ(result.graphs[0].maxY, 2.0);
}

TEST(ResSlideTest, CopyWithoutPointsLeavesTheTargetWithoutPointsAndWithTheRows) {
  CResSlide target;
  target.SetResult(Points({Point(0, 0, 1, 1.1)}));
  // The target starts with listed points. Copying a source that has none must drop both the points
  // and the list, not keep the old ones.
  target.SerialResult();
  CResSlide source;
  source.rows = kRows;
  source.designRow = kDesign;
  source.graphs[1].maxY = 0.4;
  source.graphs[1].refValues[3] = 0.15;  // the dialog's, not copied
  target.Copy(source);
  EXPECT_EQ(target.GetResult(), nullptr);
  EXPECT_TRUE(target.GetSerial().empty());
  EXPECT_EQ(target.rows, kRows);
  // IsSame passes although refValues differ, so refValues is not part of that comparison.
  EXPECT_TRUE(target.IsSame(source));
  EXPECT_EQ(target.graphs[1].refValues[3], kNo);
}

TEST(ResSlideTest, CopyWithPointsOwnsItsOwnPointsAndListsThem) {
  auto source = std::make_unique<CResSlide>();
  Fill(*source);
  source->GetKey().quakeOn = 1;
  CResSlide target;
  target.Copy(*source);
  ASSERT_NE(target.GetResult(), nullptr);
  EXPECT_NE(target.GetResult(), source->GetResult());
  EXPECT_TRUE(target.IsSame(*source));
  // After the source is freed, reading the copied list shows the copy holds points of its own.
  source.reset();  // nothing of the copy points into the source
  ASSERT_EQ(target.GetSerial().size(), 1u);
  EXPECT_EQ(target.GetSerial()[0]->fsQ, 1.25);
  // The lookup matches on start and end block, so (1, 3) finds nothing.
  EXPECT_EQ(target.GetSelectRepPt(1, 2), target.GetSerial()[0]);
  EXPECT_EQ(target.GetSelectRepPt(1, 3), nullptr);
}

TEST(ResSlideTest, SortExchangesEqualValuesWhenDescending) {
  CResSlide result;
  result.GetKey().quakeOn = 1;
  result.SetResult(Points({Point(0, 0, 1, 1.3), Point(1, 0, 2, 1.1), Point(2, 1, 2, 1.3)}));
  ASSERT_EQ(result.SerialResult(), 3);
  const auto ids = [&result] {
    std::vector<int> order;
    for (const CMltPoint* p : result.GetSerial()) order.push_back(p->id);
    return order;
  };
  // Ascending by item 12 puts the points in fsQ order, and the two points at 1.3 keep their listed
  // order.
  EXPECT_EQ(result.SortSerial({12, 0}), 2);
  EXPECT_EQ(ids(), (std::vector<int>{1, 0, 2}));
  result.SortSerial({12, 1});
  // The descending order is the ascending order reversed, so the equal points 0 and 2 change
  // places.
  EXPECT_EQ(ids(), (std::vector<int>{2, 0, 1}));  // 0 and 2 swapped although equal
}

// ---- Judgements and extremes ----

TEST(ResSlideTest, JudgementsNeedSetValuesAndPassOnlyBelowTheAllowableValue) {
  const struct {
    double gammaS;
    double ds, allowableDs;
    bool gsOk, dsOk;
  } cases[] = {
      {0.05, 100, 500, true, true},  {0.1, 500, 500, false, false},  // equal fails
      {0.2, 600, 500, false, false}, {kNo, kNo, 500, false, false}, {0.05, 100, kNo, true, false},
  };
  for (const auto& c : cases) {
    CResSlide result;
    // The design row's kh is unset, so only strain, thickness and the allowable value decide these
    // cases.
    result.designRow = Row(kNo, 1.2, c.gammaS, c.ds);
    result.allowableDs = c.allowableDs;
    EXPECT_EQ(result.IsJudgeGs(), c.gsOk) << c.gammaS;
    EXPECT_EQ(result.IsJudgeDs(), c.dsOk) << c.ds << " " << c.allowableDs;
    // IsResult depends only on whether the design thickness ds is set.
    EXPECT_EQ(result.IsResult(), c.ds != kNo);
  }
  EXPECT_DOUBLE_EQ(CResSlide::GetKyoyouHizumi(), 0.1);
  EXPECT_DOUBLE_EQ(CResSlide::GetKeiA(), 0.016);
  EXPECT_DOUBLE_EQ(CResSlide::GetKeiB(), -1.7);
  // IsJudgeGs reads its limit through CRefCond. Once that limit is lowered to 0.04, a strain of
  // 0.05 no longer passes.
  CRefCond::SetSuberiHizumi(0.04);
  CResSlide result;
  result.designRow.gammaS = 0.05;
  EXPECT_FALSE(result.IsJudgeGs());
}

TEST(ResSlideTest, ExtremesSkipUnsetAndUndrawableValues) {
  const CResSlide empty;
  for (const double v :
       {empty.GetMaxKh(), empty.GetMinFsr(), empty.GetMaxFsr(), empty.GetMinGammaS(),
        empty.GetMaxGammaS(), empty.GetMinStrain(), empty.GetMaxStrain()}) {
    EXPECT_EQ(v, kNo);
  }
  CResSlide result;
  result.rows = {Row(0, 1.5, 0.008, kNo), Row(0.5, kNaN, -kInf, 40), Row(1, 0.9, 0.02, kInf),
                 Row(0.7, kNo, -4.9e-324, 10)};
  // GetMaxKh counts every row, including the row whose thickness is infinite.
  EXPECT_EQ(result.GetMaxKh(), 1);
  EXPECT_EQ(result.GetMinFsr(), 0.9);
  EXPECT_EQ(result.GetMaxFsr(), 1.5);
  EXPECT_EQ(result.GetMinGammaS(), 0.008);
  EXPECT_EQ(result.GetMaxGammaS(), 0.02);
  // The strain extremes use ds: 40 and 10 count, while the unset and infinite values are skipped.
  EXPECT_EQ(result.GetMinStrain(), 10);
  EXPECT_EQ(result.GetMaxStrain(), 40);
}

// A row without a safety factor tells why as far as its record can: an iteration that did not
// converge keeps the driver's marker without a strain, a closing the end face cannot hold keeps
// no Fsr. Neither is a value of the Fsr graph or its extremes, so that one marker does not stretch
// the graph to 100.
TEST(ResSlideTest, ARowWithoutASafetyFactorIsNoValueOfTheFsrGraph) {
  const struct {
    const char* name;
    tagSLIDERES row;
    bool hasFsr;
    bool notConverged;
  } rows[] = {
      {"a safety factor", Row(0, 1.5, 0.008, 40), true, false},
      {"a safety factor without a thickness", Row(0, 1.5, 0.008, kNo), true, false},
      {"not converged", Row(0.9, 99.999, kNo, kNo), false, true},
      {"an end face that does not hold", Row(0.95, kNo, kNo, kNo), false, false},
  };
  CResSlide result;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // An fsr of 99.999 with no strain counts as not converged, and neither that row nor the row
    // with no fsr has an Fsr value.
    EXPECT_EQ(r.row.HasFsr(), r.hasFsr);
    EXPECT_EQ(r.row.IsNotConverged(), r.notConverged);
    EXPECT_EQ(CResSlide::GraphValue(r.row, CResSlide::kGraphFsr), r.hasFsr ? r.row.fsr : kNo);
    result.rows.push_back(r.row);
  }
  // Had the 99.999 marker counted, it would have been the maximum. It is skipped, so the extremes
  // stay at 1.5.
  EXPECT_EQ(result.GetMaxFsr(), 1.5);
  EXPECT_EQ(result.GetMinFsr(), 1.5);
  EXPECT_EQ(result.GetMaxGammaS(), 0.008);
}

// ---- Graphs ----

class ResSlideGraphTest : public testing::Test {
 protected:
  ResSlideGraphTest() {
    AttachTestView(view_, canvas_, 10, 150, 150);
    // The third row has no values at all. It splits the data line in two, and the single row after
    // it draws nothing by itself.
    result_.rows = {Row(0, 1.5, 0.01, 50), Row(0.5, 1.2, 0.02, 100), Row(0.75, kNo, kNo, kNo),
                    Row(1, 0.9, 0.04, 200)};
    result_.allowableDs = 300;
  }
  // The lines of a pen colour inside the plot (the legend lies right of it), in drawing order.
  std::vector<std::vector<DevPoint>> Lines(Color color) const {
    std::vector<std::vector<DevPoint>> lines;
    for (const DrawnPrimitive& p : canvas_.PrimitivesOf(PrimitiveKind::Line)) {
      // A line belongs to the plot only when every one of its points lies within the inner x span,
      // which leaves out the legend samples to the right.
      const bool inside = std::ranges::all_of(
          p.points, [this](DevPoint d) { return d.x >= inner_.left && d.x <= inner_.right; });
      if (p.state.pen.color == color && inside) lines.push_back(p.points);
    }
    return lines;
  }

  // The plot: x 100..300 for kh 0..1, y 300..100 for the kind's range.
  const DevRect area_{0, 0, 400, 400};
  const DevRect inner_{100, 100, 300, 300};
  RecordingCanvas canvas_;
  CViewInfo view_;
  CResSlide result_;
};

TEST_F(ResSlideGraphTest, DataLineBreaksAtAnUnsetRowAndTheAllowableLinesFollow) {
  result_.DrawGraph(&view_, area_, inner_, CResSlide::kGraphDs);
  // Ds 0..500: (0, 50) -> (100, 280), (0.5, 100) -> (200, 260); the unset row ends the line.
  const auto data = Lines(Color::Rgb(0, 0, 128));
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0], (std::vector<DevPoint>{{100, 280}, {200, 260}}));
  const auto allowable = Lines(Color::Rgb(255, 0, 0));
  ASSERT_FALSE(allowable.empty());
  // allowableDs 300 on the Ds range 0..500 gives y = 300 − 300 / 500 × 200 = 180, drawn across the
  // full inner width.
  EXPECT_EQ(allowable.back(), (std::vector<DevPoint>{{100, 180}, {300, 180}}));
  EXPECT_TRUE(Lines(Color::Rgb(128, 0, 0)).empty());  // no design coefficient to mark

  canvas_.Clear();
  result_.graphs[CResSlide::kGraphDs].refValues[3] = 0.25;
  result_.DrawGraph(&view_, area_, inner_, CResSlide::kGraphDs);
  const auto design = Lines(Color::Rgb(128, 0, 0));
  ASSERT_EQ(design.size(), 1u);
  // A design kh of 0.25 gives x = 100 + 0.25 × 200 = 150, drawn from the bottom edge to the top.
  EXPECT_EQ(design.back(), (std::vector<DevPoint>{{150, 300}, {150, 100}}));
}

TEST_F(ResSlideGraphTest, TheFsrLineBreaksAtARowWhoseIterationDidNotConverge) {
  result_.rows[2] = Row(0.75, 99.999, kNo, kNo);
  result_.graphs[CResSlide::kGraphFsr].maxY = 2;
  result_.DrawGraph(&view_, area_, inner_, CResSlide::kGraphFsr);
  // Fsr 0..2: (0, 1.5) -> (100, 150), (0.5, 1.2) -> (200, 180); the marker ends the line, and
  // the row after it begins none.
  const auto data = Lines(Color::Rgb(0, 0, 128));
  ASSERT_EQ(data.size(), 1u);
  // The last row, (1, 0.9), comes after the marker and stands alone, so it adds no line.
  EXPECT_EQ(data[0], (std::vector<DevPoint>{{100, 150}, {200, 180}}));
}

TEST_F(ResSlideGraphTest, StrainGraphMarksEachPointAndDrawsTheAllowableStrain) {
  result_.DrawGraph(&view_, area_, inner_, CResSlide::kGraphGammaS);
  // gs 0..0.2: the allowable 0.1 halfway up.
  const auto allowable = Lines(Color::Rgb(255, 0, 0));
  ASSERT_FALSE(allowable.empty());
  // The allowable strain is drawn even though no allowableDs applies to this graph. On the 0..0.2
  // range, 0.1 falls at y 200.
  EXPECT_EQ(allowable.back(), (std::vector<DevPoint>{{100, 200}, {300, 200}}));
  int markers = 0;
  for (const DrawnPrimitive& p : canvas_.PrimitivesOf(PrimitiveKind::FillRect)) {
    // Each set strain gets a filled marker in the data colour, and the row with no values gets
    // none.
    if (p.fillBrush.color == Color::Rgb(0, 0, 128)) ++markers;
  }
  EXPECT_EQ(markers, 3 + 1);  // three set rows and the legend's sample
  const auto texts = canvas_.PrimitivesOf(PrimitiveKind::Text);
  const auto has = [&texts](const std::string& text) {
    for (const DrawnPrimitive& p : texts) {
      if (p.text == text) return true;
    }
    return false;
  };
  for (const char* text : {"地震時のすべりひずみ", "すべりひずみ", "水平震度", "0.10", "0.4",
                           "対策工", "許容すべり", "ひずみ"}) {
    EXPECT_TRUE(has(text)) << text;
  }
}

TEST_F(ResSlideGraphTest, AnUnsetRangeDrawsOnlyTheBackground) {
  result_.graphs[0].maxY = kNo;
  result_.DrawGraphGridOnly(&view_, area_, 0);
  // When maxY is unset, the grid pass draws no lines and no labels, only the two background fills.
  EXPECT_TRUE(canvas_.PrimitivesOf(PrimitiveKind::Line).empty());
  EXPECT_TRUE(canvas_.PrimitivesOf(PrimitiveKind::Text).empty());
  EXPECT_EQ(canvas_.PrimitivesOf(PrimitiveKind::FillRect).size(), 2u);
}

}  // namespace
