/*
 * Tests the stratum classes: CSpStratumLine; CStratumProp, the soil property set of name, colour,
 * strength values, three switches, extra value, remark, setting kind and skin friction;
 * CSpStratumBlock, a polygon that owns such a set; and the CDPolyArray operations over strata.
 * Record tests compare archive bytes built by hand with RecordBytes and load them back into a
 * target that holds other values. Drawing tests use a canvas fixture that selects distinctive
 * state first, so a leak of pen, brush, font, alignment or background mode shows up. The array
 * tests cover carrying properties to re-recognised polygons, finding a stratum's successor and the
 * validity checks.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/geometry/DPolyArray.h"
#include "core/geometry/ViewInfo.h"
#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "platform/Archive.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/DrawTestUtil.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"

namespace {

// Soil properties with every field set to something other than its default.
CStratumProp SampleProp() {
  CStratumProp prop;
  prop.SetName("粘土");
  prop.SetColor(Color::Rgb(0x12, 0x34, 0x56));
  // The values go in the order gammaT, gammaSat, phi, c, tauP. The tauP of 0.112 is what Calc_tauP
  // gives from the skin friction set below, kind 1 with value 10.
  prop.GetSaturate() = {18.0, 19.5, 30.0, 12.5, 0.112};
  prop.SetSwitch(0, 1);
  prop.SetSwitch(1, 0);
  prop.SetSwitch(2, 3);
  prop.SetExtra(4);
  prop.SetRemark("試料A");
  prop.SetSettingKind(2);
  prop.GetSkinFriction().SetKind(1);
  prop.GetSkinFriction().SetValue(10);
  return prop;
}

// The record of SampleProp, built by hand.
RecordBytes& AppendSamplePropRecord(RecordBytes& bytes) {
  // Order: name, colour as its packed int with red in the lowest byte, gammaT, gammaSat, phi and
  // c, then the three switches, then tauP apart from the other values, then extra, remark, setting
  // kind, friction kind and friction value.
  return bytes.Text(u"粘土")
      .Int(0x563412)
      .Double(18.0)
      .Double(19.5)
      .Double(30.0)
      .Double(12.5)
      .Int(1)
      .Int(0)
      .Int(3)
      .Double(0.112)
      .Int(4)
      .Text(u"試料A")
      .Int(2)
      .Int(1)
      .Double(10);
}

std::unique_ptr<CSpStratumBlock> MakeBlock(const std::vector<CDPoint>& points,
                                           const CStratumProp& prop = CStratumProp()) {
  // The properties are copied into the polygon's own set, so the caller's prop stays separate.
  auto block = MakePoly<CSpStratumBlock>(points);
  block->GetPropPtr()->Copy(prop);
  return block;
}

// A closed axis-parallel rectangle, counter-clockwise.
std::unique_ptr<CSpStratumBlock> MakeRect(double x1, double y1, double x2, double y2,
                                          const CStratumProp& prop = CStratumProp()) {
  // The first corner is repeated at the end, so the rectangle has five points.
  return MakeBlock({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}, prop);
}

CStratumProp NamedProp(const std::string& name) {
  // Only the name is set, which is enough to make the set non-empty.
  CStratumProp prop;
  prop.SetName(name);
  return prop;
}

// An array of the shapes, in order.
template <typename... Shapes>
std::unique_ptr<CDPolyArray> ArrayOf(Shapes... shapes) {
  // The fold adds each shape in argument order, moving ownership into the array.
  auto polygons = std::make_unique<CDPolyArray>();
  (polygons->Add(std::move(shapes)), ...);
  return polygons;
}

// ---- CSpStratumLine ----

TEST(StratumLineTest, IsAPolylineOfItsOwnKindAndName) {
  const auto line = CDPoly::CreateNewElement(kKindStratumLine);
  ASSERT_NE(dynamic_cast<CSpStratumLine*>(line.get()), nullptr);
  // The kind number of a stratum line is 1.
  EXPECT_EQ(line->WhatKind(), 1);
  EXPECT_EQ(line->GetName(), "地層線");
  line->Add(1, 2);
  // Copy must return the stratum line subclass and not a plain polyline.
  EXPECT_NE(dynamic_cast<CSpStratumLine*>(line->Copy().get()), nullptr);
}

// ---- CStratumProp ----

// Assembled strata without a soil name take the properties of the stratum they lie in.
TEST(StratumPropTest, IsEmptyUntilItHasASoilName) {
  EXPECT_TRUE(CStratumProp().IsEmpty());
  EXPECT_FALSE(NamedProp("砂").IsEmpty());
}

TEST(StratumPropTest, SwitchNumbersOutsideZeroToTwoThrow) {
  CStratumProp prop;
  // Switch numbers run from 0 to 2, in both the getter and the setter.
  EXPECT_THROW(prop.GetSwitch(3), std::out_of_range);
  EXPECT_THROW(prop.SetSwitch(-1, 1), std::out_of_range);
}

// Kinds 1 to 4 have a text. Kind 0 and any kind out of range give an empty string.
TEST(StratumPropTest, GetSettingStrNamesKindsOneToFour) {
  const struct {
    int kind;
    const char* text;
  } cases[] = {{0, ""},       {1, "試験値"}, {2, "経験式"}, {3, "一般値"},
               {4, "その他"}, {5, ""},       {-1, ""}};
  for (const auto& c : cases) {
    CStratumProp prop;
    prop.SetSettingKind(c.kind);
    EXPECT_EQ(prop.GetSettingStr(), c.text) << "kind " << c.kind;
  }
}

// Each case changes one field of SampleProp. IsSame must notice every one. IsSameUseCalc ignores
// name, colour, remark, setting kind and skin friction, but notices any strength value, the extra
// value or a switch, even a phi that moves by 1e-7.
TEST(StratumPropTest, IsSameSeesEveryFieldAndIsSameUseCalcOnlyTheCalculationValues) {
  const struct {
    const char* field;
    std::function<void(CStratumProp&)> change;
    bool sameForCalc;
  } cases[] = {
      {"name", [](CStratumProp& p) { p.SetName("砂"); }, true},
      {"colour", [](CStratumProp& p) { p.SetColor(Color{0}); }, true},
      {"remark", [](CStratumProp& p) { p.SetRemark("別"); }, true},
      {"setting kind", [](CStratumProp& p) { p.SetSettingKind(3); }, true},
      {"friction kind", [](CStratumProp& p) { p.GetSkinFriction().SetKind(0); }, true},
      {"friction value", [](CStratumProp& p) { p.GetSkinFriction().SetValue(11); }, true},
      {"gammaT", [](CStratumProp& p) { p.GetSaturate().gammaT = 18.5; }, false},
      {"gammaSat", [](CStratumProp& p) { p.GetSaturate().gammaSat = kNoValue; }, false},
      {"phi", [](CStratumProp& p) { p.GetSaturate().phi = 30.0000001; }, false},
      {"c", [](CStratumProp& p) { p.GetSaturate().c = 0; }, false},
      {"tauP", [](CStratumProp& p) { p.GetSaturate().tauP = 0.113; }, false},
      {"extra", [](CStratumProp& p) { p.SetExtra(0); }, false},
      {"switch 0", [](CStratumProp& p) { p.SetSwitch(0, 0); }, false},
      {"switch 1", [](CStratumProp& p) { p.SetSwitch(1, 1); }, false},
      {"switch 2", [](CStratumProp& p) { p.SetSwitch(2, 0); }, false},
  };
  const CStratumProp original = SampleProp();
  EXPECT_TRUE(original.IsSame(SampleProp()));
  EXPECT_TRUE(original.IsSameUseCalc(SampleProp()));
  for (const auto& c : cases) {
    CStratumProp changed = SampleProp();
    c.change(changed);
    EXPECT_FALSE(original.IsSame(changed)) << c.field;
    EXPECT_EQ(original.IsSameUseCalc(changed), c.sameForCalc) << c.field;
  }
}

TEST(StratumPropTest, CopyAndCopyConstructionTakeEveryField) {
  CStratumProp copied;
  copied.Copy(SampleProp());
  EXPECT_TRUE(copied.IsSame(SampleProp()));
  const CStratumProp constructed(copied);
  EXPECT_TRUE(constructed.IsSame(SampleProp()));
}

TEST(StratumPropTest, CalcTauPFollowsTheSkinFrictionMode) {
  const struct {
    int mode;
    double value;
    double expected;
  } cases[] = {
      {1, 10, 0.112},           // RoundOff((10 * 10 + 12) / 1000, 0.001)
      {1, kNoValue, kNoValue},  // mode 1 without a value
      {0, 10, 0.5},             // mode 0 keeps the old value
      {2, 10, kNoValue},        // any other mode clears it
  };
  for (const auto& c : cases) {
    CStratumProp prop;
    // tauP starts at 0.5, so that mode 0's keeping of the old value can be seen.
    prop.GetSaturate().tauP = 0.5;
    prop.GetSkinFriction().SetKind(c.mode);
    prop.GetSkinFriction().SetValue(c.value);
    prop.Calc_tauP(0);
    EXPECT_DOUBLE_EQ(prop.GetSaturate().tauP, c.expected) << "mode " << c.mode;
  }
}

TEST(StratumPropTest, RecordHoldsEveryFieldInItsOrder) {
  RecordBytes sample;
  RecordBytes defaults;
  // A new set: empty name, white, gammaT to c unset, switches 0, tauP unset, extra 0, empty
  // remark, setting kind 0, friction kind 0 and friction value unset.
  defaults.Text(u"").Color(Color::Rgb(255, 255, 255));
  for (int i = 0; i < 4; ++i) defaults.Double(kNoValue);
  defaults.Int(0).Int(0).Int(0).Double(kNoValue).Int(0).Text(u"").Int(0).Int(0).Double(kNoValue);
  const struct {
    const char* what;
    CStratumProp stored;
    RecordBytes bytes;
    CStratumProp target;  // holds other values
  } cases[] = {
      {"sample", SampleProp(), AppendSamplePropRecord(sample), NamedProp("元")},
      // A new set: no name, white fill, no values, every switch and kind 0.
      {"defaults", CStratumProp(), defaults, SampleProp()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRecordContract<CStratumProp>({
        .stored = c.stored,
        .version = 5,
        .bytes = c.bytes.Get(),
        .makeTarget = [&c] { return std::make_unique<CStratumProp>(c.target); },
    });
  }
}

// ---- CSpStratumBlock ----

TEST(StratumBlockTest, NewPolygonHasItsNameKindAndDefaults) {
  const auto shape = CDPoly::CreateNewElement(kKindStratumBlock);
  const auto* block = dynamic_cast<const CSpStratumBlock*>(shape.get());
  ASSERT_NE(block, nullptr);
  // A stratum polygon has kind 6, index -1, extra int 0 and an empty property set.
  EXPECT_EQ(block->WhatKind(), 6);
  EXPECT_EQ(block->GetName(), "地層");
  EXPECT_EQ(block->GetIndex(), -1);
  EXPECT_EQ(block->GetExtraInt(), 0);
  EXPECT_TRUE(block->GetPropPtr()->IsEmpty());
}

TEST(StratumBlockTest, PropertyAccessorsReachTheSoilValueBlock) {
  auto block = MakeRect(0, 0, 1, 1, SampleProp());
  // GetPropStructure points at the polygon's own strength values, whose first member is gammaT.
  tagSATURATE* values = block->GetPropStructure();
  EXPECT_EQ(values, &block->GetPropPtr()->GetSaturate());
  EXPECT_EQ(&values->gammaT, static_cast<void*>(values));  // the block starts at gammaT
  EXPECT_EQ(values->gammaT, 18.0);
  EXPECT_EQ(block->GetPropColor(), Color::Rgb(0x12, 0x34, 0x56));
}

// Only a CSpStratumBlock passes on its properties. A stratum line, a plain polyline and null all
// leave the target's set unchanged.
TEST(StratumBlockTest, SetPropertyTakesOnlyAStratumPolygonsProperties) {
  const auto source = MakeRect(0, 0, 1, 1, SampleProp());
  CSpStratumLine line;
  CDPoly plain;
  auto block = MakeRect(0, 0, 1, 1, NamedProp("元"));
  block->SetProperty(&line);
  block->SetProperty(&plain);
  block->SetProperty(nullptr);
  EXPECT_TRUE(block->GetPropPtr()->IsSame(NamedProp("元")));
  block->SetProperty(source.get());
  EXPECT_TRUE(block->GetPropPtr()->IsSame(SampleProp()));
}

TEST(StratumBlockTest, CopyTakesPointsPropertiesInnerPointIndexAndMark) {
  auto block = MakeRect(0, 0, 10, 4, SampleProp());
  block->SetName("地層2");
  block->SetIndex(3);
  block->SetExtraInt(1);
  // The inner point is computed before copying, so the copy's match shows that Copy takes it
  // rather than leaving it unset.
  const CDPoint inner = block->CalcInnerPoint();

  const auto shape = block->Copy();
  const auto* copy = dynamic_cast<const CSpStratumBlock*>(shape.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "地層2");
  ExpectPoints(*copy, PointsOf(*block));
  // Different point addresses show that the copy owns new points.
  EXPECT_NE(copy->GetAt(0), block->GetAt(0));  // points of its own
  EXPECT_TRUE(copy->GetPropPtr()->IsSame(SampleProp()));
  EXPECT_EQ(copy->GetInnerPoint().x, inner.x);
  EXPECT_EQ(copy->GetInnerPoint().y, inner.y);
  EXPECT_EQ(copy->GetIndex(), 3);
  EXPECT_EQ(copy->GetExtraInt(), 1);
}

std::unique_ptr<CSpStratumBlock> SampleBlock() {
  // Three points, (0,0), (2,0), (0,0), so the record's point part stays short.
  auto block = MakeBlock({{0, 0}, {2, 0}, {0, 0}}, SampleProp());
  block->SetName("地層1");
  block->SetIndex(7);
  block->SetExtraInt(-3);
  return block;
}

// The record of SampleBlock, built by hand.
std::vector<std::uint8_t> SampleBlockRecord() {
  RecordBytes bytes;
  // The polyline part is the name, the point count 3 and six coordinates. The property record and
  // then the index 7 and mark -3 follow.
  bytes.Text(u"地層1").Int(3).Double(0).Double(0).Double(2).Double(0).Double(0).Double(0);
  AppendSamplePropRecord(bytes);
  return bytes.Int(7).Int(-3).Get();
}

TEST(StratumBlockTest, RecordIsThePolylineThePropertiesTheIndexAndTheMark) {
  ExpectRecordContract<CSpStratumBlock>(
      {.stored = *SampleBlock(), .version = 5, .bytes = SampleBlockRecord()});
}

TEST(StratumBlockTest, ShapeListReadsItBackAsAStratumPolygon) {
  CDPolyArray array;
  array.Add(SampleBlock());
  RecordBytes expected;
  // An array record is the shape count, then for each shape its kind number followed by its own
  // record. The kind lets loading rebuild the right subclass, which the cast below checks.
  expected.Int(1).Int(kKindStratumBlock).Raw(SampleBlockRecord());
  const auto loaded =
      ExpectRecordContract<CDPolyArray>({.stored = array, .version = 5, .bytes = expected.Get()});
  ASSERT_EQ(loaded->GetSize(), 1);
  EXPECT_NE(dynamic_cast<const CSpStratumBlock*>(loaded->GetAt(0)), nullptr);
}

// ---- Cutting with a line ----

TEST(StratumBlockCutTest, CutPolyWithLine2KeepsThePartAboveTheLine) {
  // The part above the line comes back as a new stratum polygon with the same properties, whatever
  // the line's direction. The sloping line rises 0.5 per unit, cutting x = 0 at 1.5 and x = 10 at
  // 6.5. A line below keeps the whole rectangle, and a line above gives null.
  const struct {
    const char* what;
    std::vector<CDPoint> line;
    std::vector<CDPoint> expectedCorners;  // empty: no part lies above
  } cases[] = {
      {"line across", {{-1, 4}, {11, 4}}, {{0, 4}, {10, 4}, {10, 10}, {0, 10}}},
      {"line running right to left", {{11, 4}, {-1, 4}}, {{0, 4}, {10, 4}, {10, 10}, {0, 10}}},
      {"sloping line", {{-1, 1}, {11, 7}}, {{0, 1.5}, {10, 6.5}, {10, 10}, {0, 10}}},
      {"line below the polygon", {{-1, -5}, {11, -5}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"line above the polygon", {{-1, 20}, {11, 20}}, {}},
  };
  const auto block = MakeRect(0, 0, 10, 10, SampleProp());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto line = MakePoly(c.line);
    const auto part = block->CutPolyWithLine2(line.get());
    EXPECT_EQ(CDPoly::GetSmallLimit(), 0) << "the cut's tolerance holds only while it works";
    if (c.expectedCorners.empty()) {
      EXPECT_EQ(part, nullptr);
      continue;
    }
    ASSERT_NE(part, nullptr);
    const auto* piece = dynamic_cast<const CSpStratumBlock*>(part.get());
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->GetPropPtr()->IsSame(SampleProp()));
    for (const CDPoint& corner : c.expectedCorners) {
      EXPECT_NE(piece->FindJustPoint(&corner), -1) << corner.x << ", " << corner.y;
    }
    // The part is a trapezoid: width times (10 minus the mean cut height). The sloping case gives
    // 10 × (10 − 4) = 60.
    const double area = (c.expectedCorners[1].x - c.expectedCorners[0].x) *
                        (10 - (c.expectedCorners[0].y + c.expectedCorners[1].y) / 2);
    EXPECT_NEAR(std::fabs(piece->GetArea()), area, 1e-9);
  }
  // Cutting leaves the original polygon's points as they were.
  ExpectPoints(*block, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});  // the polygon stays
}

// A line of one point, or a null line, gives a copy of the whole polygon. A polygon of one point
// is copied as it is.
TEST(StratumBlockCutTest, CutPolyWithLine2ReturnsTheWholePolygonForADegenerateInput) {
  const auto block = MakeRect(0, 0, 10, 10, SampleProp());
  const auto shortLine = MakePoly({{-1, 4}});
  for (const CDPoly* line : std::initializer_list<const CDPoly*>{shortLine.get(), nullptr}) {
    const auto whole = block->CutPolyWithLine2(line);
    ASSERT_NE(whole, nullptr);
    ExpectPoints(*whole, PointsOf(*block));
  }

  const auto single = MakeBlock({{1, 1}});
  const auto line = MakePoly({{-1, 4}, {11, 4}});
  const auto copy = single->CutPolyWithLine2(line.get());
  ASSERT_NE(copy, nullptr);
  ExpectPoints(*copy, {{1, 1}});
}

// ---- Drawing ----

const Pen kPreviousPen{PenStyle::Dot, 3, Color::Rgb(1, 2, 3)};
const Brush kPreviousBrush{BrushStyle::Null, Color::Rgb(4, 5, 6)};
const Font kPreviousFont{20, 0, 700, 0, "Sans"};

// The default 30 x 30 area at 10 pixels per unit: on the screen world (x, y) is device
// (10x, 300 - 10y), on the printer (10x, 10y).
class StratumDrawTest : public testing::Test {
 protected:
  // Distinctive state is selected before each test, so ExpectStateRestored can detect anything
  // that Draw or DrawName leaves selected.
  void SetUp() override {
    AttachTestView(view, canvas, 10.0, 150, 150);
    canvas.SelectPen(kPreviousPen);
    canvas.SelectBrush(kPreviousBrush);
    canvas.SelectFont(kPreviousFont);
    canvas.SetTextAlign(TextAlign::Right | TextAlign::Bottom);
    canvas.SetBackgroundMode(BackgroundMode::Opaque);
  }

  void ExpectStateRestored() const {
    EXPECT_EQ(canvas.CurrentPen(), kPreviousPen);
    EXPECT_EQ(canvas.CurrentBrush(), kPreviousBrush);
    EXPECT_EQ(canvas.CurrentFont(), kPreviousFont);
    EXPECT_EQ(canvas.CurrentTextAlign(), TextAlign::Right | TextAlign::Bottom);
    EXPECT_EQ(canvas.CurrentBackgroundMode(), BackgroundMode::Opaque);
  }

  RecordingCanvas canvas;
  CViewInfo view;
};

// Even with bold and a vertex range given, only one filled polygon is drawn and no handles. (1,1),
// (5,1) and (3,4) map to (10,290), (50,290) and (30,260).
TEST_F(StratumDrawTest, DrawFillsWithTheSoilColourOutlinedInBlack) {
  const auto block = MakeBlock({{1, 1}, {5, 1}, {3, 4}, {1, 1}}, SampleProp());
  block->Draw(&view, 1, 0, 2);
  ASSERT_EQ(canvas.Primitives().size(), 1u) << canvas.Dump();
  const DrawnPrimitive& polygon = canvas.Primitives()[0];
  EXPECT_EQ(polygon.kind, PrimitiveKind::Polygon);
  EXPECT_EQ(polygon.points, (std::vector<DevPoint>{{10, 290}, {50, 290}, {30, 260}, {10, 290}}));
  EXPECT_EQ(polygon.state.brush, (Brush{BrushStyle::Solid, Color::Rgb(0x12, 0x34, 0x56)}));
  EXPECT_EQ(polygon.state.pen, (Pen{PenStyle::Solid, 1, Color::Rgb(0, 0, 0)}));
  ExpectStateRestored();
}

TEST_F(StratumDrawTest, DrawOfAPolygonWithoutPointsDrawsNothing) {
  CSpStratumBlock().Draw(&view, 0, -1, -1);
  EXPECT_TRUE(canvas.Primitives().empty());
}

// m scales the font: 1 on screen, 10 in preview and print. The font is 12m high and 6m wide. The
// text sits 6m from the inner point toward world up: −6 on the flipped screen, −60 in preview and
// +60 on the unflipped printer mapping.
TEST_F(StratumDrawTest, DrawNameCentresTheSoilNameOnTheInnerPointInEveryMode) {
  const struct {
    const char* mode;
    int viewMode;
    bool preview;
    int m;
    int yOffset;
  } cases[] = {
      {"screen", CViewInfo::kModeDraw, false, 1, -6},
      {"preview", CViewInfo::kModeDraw, true, 10, -60},
      {"print", CViewInfo::kModePrint, false, 10, 60},
  };
  auto block = MakeRect(0, 0, 10, 4, SampleProp());
  const CDPoint inner = block->CalcInnerPoint();
  for (const auto& c : cases) {
    canvas.Clear();
    view.mode = c.viewMode;
    view.preview = c.preview;
    block->DrawName(&view);
    ASSERT_EQ(canvas.Primitives().size(), 1u) << c.mode << "\n" << canvas.Dump();
    const DrawnPrimitive& text = canvas.Primitives()[0];
    EXPECT_EQ(text.kind, PrimitiveKind::Text) << c.mode;
    EXPECT_EQ(text.text, "粘土") << c.mode;  // the soil name, not the polygon's name
    const DevPoint at = view.LPtoDP(inner);
    EXPECT_EQ(text.points, (std::vector<DevPoint>{{at.x, at.y + c.yOffset}})) << c.mode;
    EXPECT_EQ(text.state.font, (Font{12 * c.m, 6 * c.m, 400, 0, "ＭＳ ゴシック"})) << c.mode;
    EXPECT_EQ(text.state.textAlign, TextAlign::Center | TextAlign::Top) << c.mode;
    EXPECT_EQ(text.state.backgroundMode, BackgroundMode::Transparent) << c.mode;
    ExpectStateRestored();
  }
}

// Zoomed in so far that the inner point maps beyond the int range: the text stays at its edge.
TEST_F(StratumDrawTest, DrawNameOfAPolygonFarOutsideTheViewStaysAtTheEdge) {
  const struct {
    const char* mode;
    int viewMode;
    double y;  // the polygon's bottom
    int expectedY;
  } cases[] = {
      {"screen, above the view", CViewInfo::kModeDraw, 20, INT_MIN},
      {"print, above the view", CViewInfo::kModePrint, 20, INT_MAX},
  };
  // At 1e9 pixels per unit, the inner point near y = 22 maps to about 2.2e10. That clamps to
  // INT_MIN on the flipped screen and to INT_MAX on the printer.
  AttachTestView(view, canvas, 1e9, 0, 0);
  for (const auto& c : cases) {
    canvas.Clear();
    view.mode = c.viewMode;
    auto block = MakeRect(0, c.y, 10, c.y + 4, SampleProp());
    block->CalcInnerPoint();
    block->DrawName(&view);
    ASSERT_EQ(canvas.Primitives().size(), 1u) << c.mode << "\n" << canvas.Dump();
    EXPECT_EQ(canvas.Primitives()[0].points.at(0).y, c.expectedY) << c.mode;
  }
}

TEST_F(StratumDrawTest, DrawNameDrawsNothingWhileNamesAreOff) {
  auto block = MakeRect(0, 0, 10, 4, SampleProp());
  block->CalcInnerPoint();
  // The show-name setting is static, so it holds for every stratum polygon at once.
  CSpStratumBlock::SetShowTisoName(0);
  EXPECT_EQ(CSpStratumBlock::GetShowTisoName(), 0);
  block->DrawName(&view);
  EXPECT_TRUE(canvas.Primitives().empty());
}

// ---- Soil properties over a shape array ----

TEST(StratumArrayTest, CopyStratumPropCarriesPropertiesToTheRebuiltPolygons) {
  CDPolyArray old;
  // The old strata are a sand layer on top and the sample soil below. The rebuilt array lists them
  // the other way round.
  old.Add(MakeRect(0, 5, 10, 10, NamedProp("砂")));
  old.Add(MakeRect(0, 0, 10, 5, SampleProp()));

  // Rebuilt after an edit: the boundary moved up a little and the section got wider; a third
  // polygon lies where no old one did.
  CDPolyArray rebuilt;
  rebuilt.Add(MakeRect(0, 0, 10.5, 5.2));
  rebuilt.Add(MakeRect(0, 5.2, 10.5, 10.3));
  rebuilt.Add(MakeRect(20, 0, 30, 5, NamedProp("残す")));
  // A plain polyline in the array is skipped and is not read as a stratum polygon.
  rebuilt.Add(MakePoly({{0, 0}, {1, 1}}));
  // Only the three stratum polygons are renamed. CopyStratumProp must keep these names and change
  // only their properties.
  for (int i = 0; i < 3; ++i) rebuilt.GetAt(i)->SetName("地層" + std::to_string(i + 1));

  rebuilt.CopyStratumProp(&old);

  const auto prop = [&rebuilt](int i) {
    return *static_cast<const CSpStratumBlock*>(rebuilt.GetAt(i))->GetPropPtr();
  };
  EXPECT_TRUE(prop(0).IsSame(SampleProp()));
  EXPECT_TRUE(prop(1).IsSame(NamedProp("砂")));
  EXPECT_TRUE(prop(2).IsSame(NamedProp("残す")));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(rebuilt.GetAt(i)->GetName(), "地層" + std::to_string(i + 1));
  ExpectPoints(*rebuilt.GetAt(0), {{0, 0}, {10.5, 0}, {10.5, 5.2}, {0, 5.2}, {0, 0}});
  // The inner points were computed and kept.
  const CDPoint inner = rebuilt.GetAt(1)->GetInnerPoint();
  EXPECT_TRUE(rebuilt.GetAt(1)->PolyRgn(&inner));

  // Strata recognised for the first time have no earlier polygons: the properties stay.
  rebuilt.CopyStratumProp(nullptr);
  EXPECT_TRUE(prop(0).IsSame(SampleProp()));
}

// Recognised again after closed stratum lines drew a lens in the colluvium and a lens inside that
// lens, listed ahead of the strata around them: each lens takes the colluvium's soil and is
// named with the smallest stratum around it that took the same soil; the top soil and the
// colluvium, which took soils of their own, and a stratum where no earlier one lay are not.
TEST(StratumArrayTest, CopyStratumPropNamesTheLensesThatTookTheSoilAroundThem) {
  // The rebuilt list is: 0, a small lens inside 3; 1, top soil; 2, colluvium; 3, a larger lens
  // inside 2; 4, a stratum where no old one lay. Each lens is paired with the smallest surrounding
  // polygon that took the same soil, which gives {0,3} and {3,2}.
  CDPolyArray old;
  old.Add(MakeRect(0, 5, 10, 10, NamedProp("表土")));
  old.Add(MakeRect(0, 0, 10, 5, NamedProp("崩積土")));

  CDPolyArray rebuilt;
  // The empty braces pass an empty property set, so the lens has no soil of its own.
  rebuilt.Add(MakeBlock({{1.5, 2.5}, {2, 2.3}, {2.5, 2.5}, {2, 2.7}, {1.5, 2.5}}, {}));
  rebuilt.Add(MakeRect(0, 5, 10, 10));
  rebuilt.Add(MakeRect(0, 0, 10, 5));
  rebuilt.Add(MakeBlock({{1, 2.5}, {2, 2}, {3, 2.5}, {2, 3}, {1, 2.5}}, {}));
  rebuilt.Add(MakeRect(20, 0, 30, 5));

  const std::vector<CDPolyArray::InheritedSoil> expected = {{0, 3}, {3, 2}};
  EXPECT_EQ(rebuilt.CopyStratumProp(&old), expected);
  for (const int lens : {0, 3}) {
    EXPECT_EQ(static_cast<const CSpStratumBlock*>(rebuilt.GetAt(lens))->GetPropPtr()->GetName(),
              "崩積土");
  }
  // With no earlier strata, no lens inherits, so the list is empty.
  EXPECT_TRUE(rebuilt.CopyStratumProp(nullptr).empty());
}

// A stratum recognised anew is found where the one of the earlier recognition was: the polygon
// holding the old one's inner point, of several (a lens inside its host) the one nearest in
// area; else one whose inner point the old one holds; else none.
TEST(StratumArrayTest, TheSuccessorOfAStratumIsThePolygonThatTookItsPlace) {
  // The old strata: a colluvium (the one followed) under a top soil, a lens inside the
  // colluvium around the colluvium's own inner point.
  const auto colluvium = [] { return MakeRect(0, 0, 10, 5); };
  // probe is the colluvium's inner point, and the lens is the 2 by 2 square around it.
  const CDPoint probe = colluvium()->CalcInnerPoint();
  const auto lens = [&probe] {
    return MakeRect(probe.x - 1, probe.y - 1, probe.x + 1, probe.y + 1);
  };
  const auto topSoil = [] { return MakeRect(0, 5, 10, 7); };
  const struct {
    const char* what;
    std::function<std::unique_ptr<CDPoly>()> before;
    std::function<std::unique_ptr<CDPolyArray>()> after;
    // In the lens cases, both the lens and the host hold the probe. The nearest area decides: the
    // colluvium's 50 picks the host, while the lens's 4 picks the lens. The cut piece starts past
    // the probe, so it is found instead because the old colluvium holds the piece's inner point.
    int successor;
  } cases[] = {
      {"the same strata", colluvium, [&] { return ArrayOf(topSoil(), colluvium()); }, 1},
      {"a stratum added above: renumbered", colluvium,
       [&] { return ArrayOf(MakeRect(0, 7, 10, 8), topSoil(), colluvium()); }, 2},
      {"a lens added around its inner point: the host, not the lens", colluvium,
       [&] { return ArrayOf(topSoil(), lens(), colluvium()); }, 2},
      {"the lens itself followed, its host beside it", lens,
       [&] { return ArrayOf(topSoil(), colluvium(), lens()); }, 2},
      {"cut back to where its inner point is not: the piece that took its soil", colluvium,
       [&] { return ArrayOf(topSoil(), MakeRect(probe.x + 1, 0, 10, 5)); }, 1},
      {"nothing where it was", colluvium, [&] { return ArrayOf(MakeRect(20, 0, 30, 5)); }, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.after()->FindSuccessor(*c.before()), c.successor);
  }
}

// IsValidStratumFs needs gammaT, gammaSat, phi and c on each stratum polygon, and IsValidTaup
// needs tauP. An empty array passes both.
TEST(StratumArrayTest, ValidityChecksLookAtTheStrengthValuesAndTheSkinFriction) {
  const struct {
    const char* what;
    std::function<void(tagSATURATE&)> change;
    bool validFs;
    bool validTaup;
  } cases[] = {
      {"all set", [](tagSATURATE&) {}, true, true},
      {"gammaT missing", [](tagSATURATE& v) { v.gammaT = kNoValue; }, false, true},
      {"gammaSat missing", [](tagSATURATE& v) { v.gammaSat = kNoValue; }, false, true},
      {"phi missing", [](tagSATURATE& v) { v.phi = kNoValue; }, false, true},
      {"c missing", [](tagSATURATE& v) { v.c = kNoValue; }, false, true},
      {"tauP missing", [](tagSATURATE& v) { v.tauP = kNoValue; }, true, false},
  };
  for (const auto& c : cases) {
    CDPolyArray array;
    array.Add(MakeRect(0, 0, 1, 1, SampleProp()));
    array.Add(MakeRect(0, 1, 1, 2, SampleProp()));
    array.Add(MakePoly({{0, 0}, {1, 0}}));  // not a stratum polygon: not looked at
    // Only the second polygon is changed, so one stratum without a value is enough to fail the
    // check.
    c.change(*static_cast<CSpStratumBlock*>(array.GetAt(1))->GetPropStructure());
    EXPECT_EQ(array.IsValidStratumFs(), c.validFs) << c.what;
    EXPECT_EQ(array.IsValidTaup(), c.validTaup) << c.what;
  }
  const CDPolyArray empty;
  EXPECT_TRUE(empty.IsValidStratumFs());
  EXPECT_TRUE(empty.IsValidTaup());
}

}  // namespace
