/*
 * Tests CSpWater, the polyline shape for a water line: its defaults when made from its kind
 * number, its archive record, copying through CopyWater and Copy, drawing onto a RecordingCanvas,
 * the IsPoolGround check against a ground polyline, and CreateFitWater, which lays the water onto
 * a ground line. Shapes are built from point lists by the MakePoly factories. Records are checked
 * against bytes built by hand with RecordBytes. The drawing tests share a fixture that attaches a
 * view to the canvas and selects a pen beforehand, so each test can check that Draw puts the
 * canvas state back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry/ViewInfo.h"
#include "core/section/SpGround.h"
#include "core/section/SpWater.h"
#include "platform/Archive.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/DrawTestUtil.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Factories that build a CSpWater or CSpGround from a list of points. Where a point has a third
// number, it is kept in the point, and ExpectPoints compares it too.
const auto Water = MakePoly<CSpWater>;
const auto Ground = MakePoly<CSpGround>;

// The water line's default colour. The default test compares its raw ref with 0xFF0000, and the
// pen test expects the drawn pen of a new line's colour to equal this.
const Color kBlue = Color::Rgb(0, 0, 255);
// A colour other than the default, built from a raw value, so tests can tell a copied or loaded
// colour from a reset one.
const Color kDarkRed = Color{128};

TEST(SpWaterTest, NewWaterLineIsBlueAndDashDotted) {
  // The shape is made from its kind number alone. The cast checks that the factory returns the
  // water subclass and not a plain polyline.
  const auto shape = CDPoly::CreateNewElement(kKindWater);
  const auto* water = dynamic_cast<const CSpWater*>(shape.get());
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->WhatKind(), kKindWater);
  EXPECT_EQ(water->GetName(), "水位");
  EXPECT_EQ(water->GetColor().ref, 0xFF0000u);
  EXPECT_EQ(water->GetPenStyle(), PenStyle::DashDot);
  // A new line has no points.
  EXPECT_EQ(water->GetSize(), 0);
}

// ---- Record ----

// GCC 12 at -O3 takes the byte vector's growth for a write past its end: a known false
// -Wstringop-overflow of that compiler inside its own vector code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// The record of a line named "水位" in dark red through (1.5, -2) and (4, 3), built by hand.
Bytes SampleRecord() {
  // The record is in this order: colour, name as text, point count 2, then x and y of each point.
  // There is no pen style and no third per-point value.
  return RecordBytes()
      .Color(kDarkRed)
      .Text(u"水位")
      .Int(2)
      .Double(1.5)
      .Double(-2.0)
      .Double(4.0)
      .Double(3.0)
      .Get();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(SpWaterTest, RecordIsTheColourThenThePolylineAndLeavesOutThePenStyle) {
  // The first point carries a third value that the record leaves out, so the loaded points are
  // compared with x and y only.
  const auto water = Water({{1.5, -2, 1}, {4, 3}});
  water->SetColor(kDarkRed);
  // Dash is stored here only to show that it is lost: after loading, the line has the default
  // DashDot again.
  water->SetPenStyle(PenStyle::Dash);
  const auto loaded =
      ExpectRecordContract<CSpWater>({.stored = *water, .version = 3, .bytes = SampleRecord()});
  // The pen style is the default's, and the flags are cleared.
  EXPECT_EQ(loaded->GetPenStyle(), PenStyle::DashDot);
  ExpectPoints(*loaded, {{1.5, -2}, {4, 3}});
}

// ---- Copies ----

TEST(SpWaterTest, CopyWaterTakesPointsColourAndPenStyleButKeepsTheName) {
  const auto source = Water({{0, 1, 1}, {2, 3}});
  source->SetName("source");
  source->SetColor(kDarkRed);
  source->SetPenStyle(PenStyle::Dash);
  // The target has three points against the source's two, so the check below shows that its points
  // are replaced, not merged.
  const auto target = Water({{9, 9}, {8, 8}, {7, 7}});
  target->CopyWater(source.get());
  // The target keeps its default name even though the source was renamed.
  EXPECT_EQ(target->GetName(), "水位");
  EXPECT_EQ(target->GetColor(), kDarkRed);
  EXPECT_EQ(target->GetPenStyle(), PenStyle::Dash);
  ExpectPoints(*target, {{0, 1, 1}, {2, 3}});
  // The points are copies.
  target->GetAt(0)->x = 5;
  // Changing the target's point leaves the source at 0, so CopyWater made new points rather than
  // sharing them.
  EXPECT_EQ(source->GetAt(0)->x, 0);
}

TEST(SpWaterTest, CopyKeepsTheColourAndPenStyle) {
  const auto source = Water({{0, 1, 1}, {2, 3}});
  source->SetName("upper");
  source->SetColor(kDarkRed);
  source->SetPenStyle(PenStyle::Dash);
  const auto copy = source->Copy();
  const auto* water = dynamic_cast<const CSpWater*>(copy.get());
  ASSERT_NE(water, nullptr);
  // Unlike CopyWater, Copy carries the name as well.
  EXPECT_EQ(water->GetName(), "upper");
  EXPECT_EQ(water->GetColor(), kDarkRed);
  EXPECT_EQ(water->GetPenStyle(), PenStyle::Dash);
  ExpectPoints(*water, {{0, 1, 1}, {2, 3}});
}

// ---- Drawing ----

const Pen kPreviousPen{PenStyle::Solid, 3, Color::Rgb(1, 2, 3)};

// The default 30 x 30 area at 10 pixels per unit: world (x, y) is device (10x, 300 - 10y).
class SpWaterDrawTest : public testing::Test {
 protected:
  // The view is attached at 10 pixels per unit. A distinctive pen is selected so each test can
  // check that Draw selects it again when done.
  void SetUp() override {
    AttachTestView(view, canvas, 10.0, 150, 150);
    canvas.SelectPen(kPreviousPen);
  }

  // Lines gives the device points of each drawn line primitive. Boxes gives the rectangles, which
  // are the vertex handles.
  std::vector<std::vector<DevPoint>> Lines() const {
    return DrawnPoints(canvas, PrimitiveKind::Line);
  }
  std::vector<DevRect> Boxes() const { return DrawnRects(canvas, PrimitiveKind::Rectangle); }

  RecordingCanvas canvas;
  CViewInfo view;
};

// The pen takes its colour and style from the line. Its width is 1 when bold is 0 and 2 for any
// other bold, so 1 and 3 both give 2.
TEST_F(SpWaterDrawTest, PenFollowsTheLineAndBoldOnATransparentBackground) {
  const struct {
    Color color;
    PenStyle style;
    int bold;
    Pen pen;
  } cases[] = {
      {kBlue, PenStyle::DashDot, 0, {PenStyle::DashDot, 1, kBlue}},
      {kBlue, PenStyle::DashDot, 1, {PenStyle::DashDot, 2, kBlue}},
      {kDarkRed, PenStyle::Dash, 3, {PenStyle::Dash, 2, kDarkRed}},
  };
  // Each case runs after both an opaque and a transparent background. Draw must always draw
  // transparently and then restore whichever mode was there before.
  for (const BackgroundMode before : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "bold " << c.bold);
      canvas.Clear();
      canvas.SetBackgroundMode(before);
      const auto water = Water({{1, 1}, {2, 3}});
      water->SetColor(c.color);
      water->SetPenStyle(c.style);
      // A from and to of -1 mark no vertex as chosen, so all handles are drawn small.
      water->Draw(&view, c.bold, -1, -1);
      // Two points give one segment and one handle per vertex.
      ASSERT_EQ(canvas.Primitives().size(), 3u) << canvas.Dump();  // a segment, two handles
      for (const DrawnPrimitive& drawn : canvas.Primitives()) {
        EXPECT_EQ(drawn.state.pen, c.pen);
        EXPECT_EQ(drawn.state.backgroundMode, BackgroundMode::Transparent);
      }
      EXPECT_EQ(canvas.CurrentPen(), kPreviousPen);
      EXPECT_EQ(canvas.CurrentBackgroundMode(), before);
    }
  }
}

// kNoValue in x or y marks a missing coordinate. Points (1,1) and (2,1) give the one segment
// (10,290)-(20,290). (kNoValue,5) is skipped. (3,1) has no usable neighbour, so it gets a handle
// but no segment. (4,kNoValue) gets neither.
TEST_F(SpWaterDrawTest, MissingCoordinateBreaksTheLineAndGetsNoHandle) {
  Water({{1, 1}, {2, 1}, {kNoValue, 5}, {3, 1}, {4, kNoValue}})->Draw(&view, 0, -1, -1);
  EXPECT_EQ(Lines(), (std::vector<std::vector<DevPoint>>{{{10, 290}, {20, 290}}})) << canvas.Dump();
  EXPECT_EQ(Boxes(),
            (std::vector<DevRect>{{8, 288, 12, 292}, {18, 288, 22, 292}, {28, 288, 32, 292}}));
}

// A small handle spans 2 pixels either side of the vertex: (10,290) gives 8,288,12,292. A large
// one spans from 3 before to 4 after: 7,287,14,294. From 1 with to -1 enlarges only vertex 1. A to
// of 5, past the last vertex, reaches all three. A from after its to enlarges none.
TEST_F(SpWaterDrawTest, HandlesAreLargeForTheChosenVertices) {
  const DevRect small1{8, 288, 12, 292};
  const DevRect small2{18, 288, 22, 292};
  const DevRect small3{28, 288, 32, 292};
  const DevRect large1{7, 287, 14, 294};
  const DevRect large2{17, 287, 24, 294};
  const DevRect large3{27, 287, 34, 294};
  const struct {
    int from;
    int to;
    std::vector<DevRect> boxes;
  } cases[] = {
      {1, -1, {small1, large2, small3}}, {-1, -1, {small1, small2, small3}},
      {1, 2, {small1, large2, large3}},  {0, 5, {large1, large2, large3}},
      {2, 1, {small1, small2, small3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
    canvas.Clear();
    Water({{1, 1}, {2, 1}, {3, 1}})->Draw(&view, 0, c.from, c.to);
    EXPECT_EQ(Boxes(), c.boxes) << canvas.Dump();
  }
}

TEST_F(SpWaterDrawTest, EmptyLineDrawsNothing) {
  // A default-built line has no points. Nothing is drawn, and even the background mode is left at
  // the canvas's opaque default.
  CSpWater().Draw(&view, 1, 0, -1);
  EXPECT_TRUE(canvas.Primitives().empty());
  EXPECT_EQ(canvas.CurrentBackgroundMode(), BackgroundMode::Opaque);
}

// ---- Standing water ----

TEST(SpWaterTest, IsPoolGroundWhenTheGroundCrossesOrLiesBelowTheMiddle) {
  // The water's middle vertex, at index size/2, decides: the answer is true only where the ground
  // at that x lies strictly below it. For three points that is index 1, and for four it is index
  // 2. A single point is false even though the ground lies below it. Equal heights are false, and
  // so is a middle vertex outside the ground's x range.
  const struct {
    const char* name;
    std::unique_ptr<CSpWater> water;
    std::unique_ptr<CSpGround> ground;
    bool pool;
  } cases[] = {
      {"one point", Water({{5, 5}}), Ground({{0, 0}, {10, 0}}), false},
      {"crossing", Water({{0, 5}, {10, 5}}), Ground({{0, 10}, {10, 0}}), true},
      {"above the ground", Water({{0, 5}, {5, 5}, {10, 5}}), Ground({{0, 0}, {10, 0}}), true},
      {"below the ground", Water({{0, 5}, {5, 5}, {10, 5}}), Ground({{0, 10}, {10, 10}}), false},
      {"on the ground", Water({{0, 5}, {5, 5}, {10, 5}}), Ground({{0, 5}, {10, 5}}), false},
      {"middle beyond the ground", Water({{5, 5}, {6, 5}, {7, 5}}), Ground({{0, 0}, {4, 0}}),
       false},
      // The middle vertex (index 2 of 4) decides, not the first one.
      {"middle vertex above", Water({{0, -5}, {3, -5}, {6, 5}, {9, 5}}), Ground({{5, 0}, {10, 0}}),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.water->IsPoolGround(c.ground.get()), c.pool);
  }
  // A null ground gives false.
  EXPECT_FALSE(Water({{0, 5}, {10, 5}})->IsPoolGround(nullptr));
}

// ---- Fitting to the ground ----

TEST(SpWaterTest, CreateFitWaterBringsTheWaterDownOntoTheGround) {
  // The fitted line is the lower of water and ground at each x, with points added where they
  // cross. For the falling slope, the ground 10 - (x - 10) meets y = 5 at x = 15, giving (0,5),
  // (15,5), (20,0). Input from right to left still gives a left-to-right result. Heights and
  // crossings come out rounded to thousandths, and a vertical ground step adds a point at water
  // level on the step.
  const struct {
    const char* name;
    std::unique_ptr<CSpGround> ground;
    std::unique_ptr<CSpWater> water;
    std::vector<CDPoint> fitted;
  } cases[] = {
      {"partly above a falling slope",
       Ground({{0, 10}, {10, 10}, {20, 0}}),
       Water({{0, 5}, {20, 5}}),
       {{0, 5}, {15, 5}, {20, 0}}},
      {"both given from right to left",
       Ground({{20, 0}, {10, 10}, {0, 10}}),
       Water({{20, 5}, {0, 5}}),
       {{0, 5}, {15, 5}, {20, 0}}},
      {"wholly above", Ground({{0, 0}, {10, 0}}), Water({{0, 5}, {10, 5}}), {{0, 0}, {10, 0}}},
      {"heights to the millimetre",
       Ground({{0, 0}, {3, 1}}),
       Water({{0, 5}, {1, 5}, {3, 5}}),
       {{0, 0}, {1, 0.333}, {3, 1}}},
      // The ground crosses the water at x = 7/3 and x = 35/3.
      {"crossings to the millimetre",
       Ground({{0, 0}, {7, 3}, {14, 0}}),
       Water({{0, 1}, {14, 1}}),
       {{0, 0}, {2.333, 1}, {11.667, 1}, {14, 0}}},
      {"rising vertical step",
       Ground({{0, 0}, {5, 0}, {5, 10}, {10, 10}}),
       Water({{0, 5}, {10, 5}}),
       {{0, 0}, {5, 0}, {5, 5}, {10, 5}}},
      {"falling vertical step",
       Ground({{0, 10}, {5, 10}, {5, 0}, {10, 0}}),
       Water({{0, 5}, {10, 5}}),
       {{0, 5}, {5, 5}, {5, 0}, {10, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The target starts with one point, to show that the fitted points go after its existing ones.
    const auto target = Water({{-1, -1}});  // the fitted points are appended
    EXPECT_TRUE(target->CreateFitWater(c.ground.get(), c.water.get()));
    std::vector<CDPoint> expected = {{-1, -1}};
    expected.insert(expected.end(), c.fitted.begin(), c.fitted.end());
    ExpectPoints(*target, expected, 1e-12);
  }
}

TEST(SpWaterTest, CreateFitWaterBelowTheGroundAppendsNothing) {
  // The ground lies above the water everywhere, between 10 and 12 against 5. Fitting fails and
  // nothing changes.
  const auto ground = Ground({{0, 10}, {10, 12}});
  const auto water = Water({{0, 5}, {10, 5}});
  const auto target = Water({{-1, -1}});
  EXPECT_FALSE(target->CreateFitWater(ground.get(), water.get()));
  ExpectPoints(*target, {{-1, -1}});
  // The inputs are not touched.
  ExpectPoints(*ground, {{0, 10}, {10, 12}});
  ExpectPoints(*water, {{0, 5}, {10, 5}});
}

}  // namespace
