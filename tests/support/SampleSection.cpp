// The sample cross-section shared by the tests.

#include "tests/support/SampleSection.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "platform/DevTypes.h"
#include "tests/support/PolyTestUtil.h"

namespace {

// A stratum that a slip surface cuts in two has a point in each piece; on the plain section the
// extra points lie in the strata they name.
constexpr Color kTopSoil = Color::Rgb(230, 200, 150);
// This colour is reused for the colluvium of the other sections.
constexpr Color kWeathered = Color::Rgb(200, 170, 120);
// The slip surface cuts the top soil, so it has three points. (1, -1) lies between the ground, at
// 0, and the first boundary, at -2. (15, 6.5) lies between 7.5 and 5.5. (15, 4.5) lies between the
// two boundaries, at 5.5 and 2.5.
const SampleSoil kSampleSoils[] = {
    {CDPoint(27.0, 14.0), "表土", kTopSoil, 18.0, 19.0, 25.0, 10.0},
    {CDPoint(1.0, -1.0), "表土", kTopSoil, 18.0, 19.0, 25.0, 10.0},
    {CDPoint(15.0, 6.5), "表土", kTopSoil, 18.0, 19.0, 25.0, 10.0},
    {CDPoint(27.0, 11.5), "風化岩", kWeathered, 19.0, 20.0, 30.0, 20.0},
    {CDPoint(15.0, 4.5), "風化岩", kWeathered, 19.0, 20.0, 30.0, 20.0},
    {CDPoint(27.0, 0.0), "基盤岩", Color::Rgb(160, 140, 110), 21.0, 22.0, 35.0, 50.0},
};

// The tapered top soil's slope: a top soil, the colluvium under it down to the slip line, and
// the rock below.
const SampleSoil kTaperedSoils[] = {
    {CDPoint(30.0, 18.8), "表土", kTopSoil, 18.0, 19.0, 25.0, 10.0},
    {CDPoint(30.0, 17.0), "崩積土", kWeathered, 19.0, 20.0, 30.0, 5.0},
    {CDPoint(30.0, 5.0), "基盤岩", Color::Rgb(160, 140, 110), 21.0, 22.0, 35.0, 50.0},
};

// The shallow slide mass under its top soil: the top soil, the colluvium under it and the base.
const SampleSoil kShallowMassSoils[] = {
    {CDPoint(55.0, 14.0), "表土", kTopSoil, 18.0, 19.0, 25.0, 10.0},
    {kShallowMassUnderTopSoil, "崩積土", kWeathered, 18.0, 19.0, 30.0, 5.0},
    {CDPoint(55.0, 5.0), "基盤", Color::Rgb(160, 140, 110), 20.0, 21.0, 35.0, 30.0},
};

// The ground's points lowered by `depth`.
std::vector<CDPoint> Below(const std::vector<CDPoint>& ground, double depth) {
  std::vector<CDPoint> points;
  for (const CDPoint& p : ground) points.emplace_back(p.x, p.y - depth);
  return points;
}

// Toe at the left, crest at the right.
std::unique_ptr<CSpGround> MakeGround() {
  // Flat from 0 to 6 and from 24 to 30, with a gradient of 5/6 between.
  return MakePoly<CSpGround>({{0, 0}, {6, 0}, {12, 5}, {18, 10}, {24, 15}, {30, 15}});
}

// Two boundaries, 2 m and 5 m below the ground.
std::unique_ptr<CDPolyArray> MakeStratumLines() {
  // Each vertex of each boundary sits straight under a ground vertex: (12, 3) and (12, 0) lie
  // under (12, 5).
  auto lines = std::make_unique<CDPolyArray>();
  lines->Add(MakePoly<CSpStratumLine>({{0, -2}, {6, -2}, {12, 3}, {18, 8}, {24, 13}, {30, 13}}));
  lines->Add(MakePoly<CSpStratumLine>({{0, -5}, {6, -5}, {12, 0}, {18, 5}, {24, 10}, {30, 10}}));
  return lines;
}

// Between the two boundaries along the slope, from ground to ground.
std::unique_ptr<CSpStratumLine> MakeSlipInWeatheredRock() {
  // Both bends lie between the boundaries. At x = 7.2 the boundaries are at -1 and -4, around -3.
  // At x = 21.6 they are at 11 and 8, around 9. Both ends, (0, 0) and (26, 15), lie on the ground.
  return MakePoly<CSpStratumLine>({{0, 0}, {7.2, -3}, {21.6, 9}, {26, 15}});
}

// The strata closed from the ground and the boundary lines, with the soil of each stratum.
std::unique_ptr<CDPolyArray> RecogniseStrata(const CSpGround& ground, const CDPolyArray& lines,
                                             std::span<const SampleSoil> soils) {
  CDPolyArray input;
  // The ground goes in first, then the lines in their own order. CreatePolygon closes the strata
  // down to kBaseLevel.
  input.Add(ground.Copy());
  for (int i = 0; i < lines.GetSize(); ++i) input.Add(lines.GetAt(i)->Copy());
  std::unique_ptr<CDPolyArray> blocks = input.CreatePolygon(SampleSection::kBaseLevel);
  // A failure passes on as a null array, which the ground is then given.
  if (blocks == nullptr) return nullptr;
  for (int i = 0; i < blocks->GetSize(); ++i) {
    auto* block = dynamic_cast<CSpStratumBlock*>(blocks->GetAt(i));
    if (block == nullptr) continue;
    // Every soil whose point lies inside the polygon is applied in array order, so a later match
    // overwrites an earlier one. Polygons that are not CSpStratumBlock keep their properties.
    for (const SampleSoil& soil : soils) {
      if (!block->PolyRgn(&soil.inside)) continue;
      CStratumProp& prop = *block->GetPropPtr();
      prop.SetName(soil.name);
      prop.SetColor(soil.colour);
      tagSATURATE& values = prop.GetSaturate();
      values.gammaT = soil.gammaT;
      values.gammaSat = soil.gammaSat;
      values.phi = soil.phi;
      values.c = soil.c;
    }
  }
  return blocks;
}

// From 1 to 4 m below the ground.
std::unique_ptr<CSpWater> MakeWater() {
  // The water lies 1 m below the ground up to x = 6, 3 m below at x = 12 and 4 m below from x = 18
  // on.
  return MakePoly<CSpWater>({{0, -1}, {6, -1}, {12, 2}, {18, 6}, {24, 10}, {30, 11}});
}

// A circular slip from the upper slope (on the ground at x = 21) through (14, 3) to the toe,
// entered from the top down as one three-point arc; its pieces take the strata's c and phi.
std::unique_ptr<CSpSlide> MakeSlide() {
  // The first point starts the arc, and the next two complete it. (21, 12.5) lies on the ground,
  // since 10 + 3 × 5/6 = 12.5, and (6, 0) is the toe vertex.
  constexpr int kArcStart = 1;
  constexpr int kStraight = 0;
  constexpr int kStratumStrength = 2;
  auto slide = std::make_unique<CSpSlide>();
  slide->AddNewPoint(CDPoint(21, 12.5), kArcStart, kStratumStrength);
  slide->AddNewPoint(CDPoint(14, 3), kStraight, kStratumStrength);
  slide->AddNewPoint(CDPoint(6, 0), kStraight, kStratumStrength);
  return slide;
}

// An empty load list and an inactive crack, and the section view wired to every shape.
void WireSection(SampleSection& sample) {
  sample.loads = std::make_unique<CDPolyArray>();
  sample.crack = std::make_unique<CSpCrack>();
  CDanmen& section = sample.section;
  // The view is handed raw pointers to the shapes. MakeSawToothSection calls this again after
  // replacing the ground, so that the view gets the new one.
  section.SetGround(sample.ground.get());
  section.SetStratumLine(sample.strata.get());
  section.SetWater(sample.water.get());
  section.SetSlide1(sample.slide.get());
  section.SetAryLoad(sample.loads.get());
  section.SetCrack(sample.crack.get());
}

}  // namespace

SampleSection MakeSampleSection() {
  SampleSection sample;
  sample.ground = MakeGround();
  sample.strata = MakeStratumLines();
  // The strata are recognised before the water and slide exist; the view is wired last.
  sample.ground->SetPolyArray(RecogniseStrata(*sample.ground, *sample.strata, kSampleSoils));
  sample.water = MakeWater();
  sample.slide = MakeSlide();
  WireSection(sample);
  return sample;
}

SampleSection MakeRecognisedSection(const std::vector<CDPoint>& ground,
                                    const std::vector<std::vector<CDPoint>>& lines,
                                    std::span<const SampleSoil> soils,
                                    const std::vector<CDPoint>& water) {
  SampleSection sample;
  sample.ground = MakePoly<CSpGround>(ground);
  sample.strata = std::make_unique<CDPolyArray>();
  for (const std::vector<CDPoint>& line : lines) {
    sample.strata->Add(MakePoly<CSpStratumLine>(line));
  }
  sample.ground->SetPolyArray(RecogniseStrata(*sample.ground, *sample.strata, soils));
  // The water points may be empty, as MakeTaperedTopSoilSection passes them.
  sample.water = MakePoly<CSpWater>(water);
  sample.slide = std::make_unique<CSpSlide>();
  WireSection(sample);
  return sample;
}

SampleSection MakeSawToothSection(int vertices, double tooth) {
  SampleSection sample = MakeSampleSection();
  const std::unique_ptr<CSpGround> smooth = MakeGround();
  auto ground = std::make_unique<CSpGround>();
  // With 4 vertices, x runs 0, 10, 20, 30 with lifts -tooth, +tooth, -tooth, +tooth around the
  // smooth ground. The strata lines, water and slide stay those of the sample.
  for (int i = 0; i < vertices; ++i) {
    const double x = 30.0 * i / (vertices - 1);
    const double lift = i % 2 == 0 ? -tooth : tooth;
    ground->Add(x, smooth->GetY(x) + lift);
  }
  sample.ground = std::move(ground);
  // The strata are recognised again against the toothed ground.
  sample.ground->SetPolyArray(RecogniseStrata(*sample.ground, *sample.strata, kSampleSoils));
  WireSection(sample);
  return sample;
}

void SawToothFirstEdge(CDPoly& polygon, int vertices, double tooth) {
  const CDPoint a = *polygon.GetAt(0);
  const CDPoint b = *polygon.GetAt(1);
  const double length = Hypot(a, b);
  // The edge's unit normal, turned left from a to b. For a = (0, 0) and b = (6, 0) it is (0, 1).
  const CDPoint left((a.y - b.y) / length, (b.x - a.x) / length);
  std::vector<CDPoint> points{a};
  // Adds vertices - 2 points between a and b, with odd k lifted and even k lowered. With 4
  // vertices on (0, 0)–(6, 0), these are (2, tooth) and (4, -tooth). The loop below then re-adds b
  // and the rest.
  for (int k = 1; k + 1 < vertices; ++k) {
    const double t = static_cast<double>(k) / (vertices - 1);
    const double lift = k % 2 == 1 ? tooth : -tooth;
    points.emplace_back(a.x + (b.x - a.x) * t + left.x * lift,
                        a.y + (b.y - a.y) * t + left.y * lift);
  }
  for (int k = 1; k < polygon.GetSize(); ++k) points.push_back(*polygon.GetAt(k));
  polygon.CopyPoints(points);
}

SampleSection MakeSlipUnderTopSoilSection() {
  SampleSection sample = MakeSampleSection();
  // The slip line is added as a third stratum line. Recognising again splits the top soil and the
  // weathered rock, each piece finding its point in kSampleSoils.
  sample.strata->Add(MakeSlipInWeatheredRock());
  sample.ground->SetPolyArray(RecogniseStrata(*sample.ground, *sample.strata, kSampleSoils));
  return sample;
}

namespace {

// The line's points mirrored about x = 15, still from left to right.
std::vector<CDPoint> Mirrored(const CDPoly& line) {
  std::vector<CDPoint> points;
  // Reading backwards keeps x ascending after 30 - x mirrors about x = 15.
  for (int i = line.GetSize() - 1; i >= 0; --i) {
    points.emplace_back(30 - line.GetAt(i)->x, line.GetAt(i)->y);
  }
  return points;
}

}  // namespace

SampleSection MakeMirroredSampleSection() {
  const SampleSection sample = MakeSampleSection();
  std::vector<std::vector<CDPoint>> lines;
  for (int i = 0; i < sample.strata->GetSize(); ++i) {
    lines.push_back(Mirrored(*sample.strata->GetAt(i)));
  }
  std::vector<SampleSoil> soils(std::begin(kSampleSoils), std::end(kSampleSoils));
  // The soil points are mirrored too, so that each stays in its stratum. The slide is not carried
  // over; MakeRecognisedSection leaves it empty.
  for (SampleSoil& soil : soils) soil.inside.x = 30 - soil.inside.x;
  return MakeRecognisedSection(Mirrored(*sample.ground), lines, soils, Mirrored(*sample.water));
}

SampleSection MakeShallowMassUnderTopSoilSection() {
  // A 25° slope rising 15 m: 15 / tan 25° ≈ 32.17, so the crest is at x ≈ 42.17.
  const double crestX = 10 + 15 / std::tan(25 * std::numbers::pi / 180);
  const std::vector<CDPoint> ground{{0, 0}, {10, 0}, {crestX, 15}, {62, 15}};
  SampleSection sample;
  sample.ground = MakePoly<CSpGround>(ground);
  sample.strata = std::make_unique<CDPolyArray>();
  // The boundaries lie 2 m and 4 m below every ground vertex, and the water lies 1 m below. (55,
  // 14) is 1 m below the flat crest at 15, in the top soil.
  sample.strata->Add(MakePoly<CSpStratumLine>(Below(ground, 2)));
  sample.strata->Add(MakePoly<CSpStratumLine>(Below(ground, 4)));
  sample.ground->SetPolyArray(RecogniseStrata(*sample.ground, *sample.strata, kShallowMassSoils));
  sample.water = MakePoly<CSpWater>(Below(ground, 1));
  sample.slide = std::make_unique<CSpSlide>();
  WireSection(sample);
  return sample;
}

void TurnSeismicOn(CDanmenStab& normal, CDanmenStab& quake, const SampleSection& sample,
                   double kh) {
  // Copies the normal condition, turns the quake on with kh, and writes it back to normal. The
  // quake object gets the section first, then the same condition, then the seismic mode.
  tagCALCCONDITION cond = normal.GetCalcCond();
  cond.quakeOn = 1;
  cond.kh = kh;
  normal.SetCalcCond(cond);
  quake.SendInfo(sample.section);
  quake.SetCalcCond(cond);
  quake.SetCalcMode(CDanmenStab::kCalcQuake);
}

SampleSection MakeTaperedTopSoilSection() {
  // The top soil is 1.5 m thick and the colluvium under it 2 m, at x = 12, 20, 38 and 50. Both
  // lines meet the ground at their ends, so the layers taper to nothing there. The water is empty.
  return MakeRecognisedSection({{0, 5}, {12, 5}, {20, 11}, {38, 26}, {50, 27}, {60, 27}},
                               {{{10, 5}, {12, 3.5}, {20, 9.5}, {38, 24.5}, {50, 25.5}, {52, 27}},
                                {{6, 5}, {12, 1.5}, {20, 7.5}, {38, 22.5}, {50, 23.5}, {56, 27}}},
                               kTaperedSoils, {});
}

namespace {

constexpr Color kLensColour = Color::Rgb(180, 200, 160);
constexpr Color kRock = Color::Rgb(160, 140, 110);

// The 1 : 2 slope of the lens, the wedge and the thinning top soil.
double SlopeGround(double x) { return 10 + 0.5 * x; }

// The ground rises from (0, 10) to (72, 46), matching SlopeGround's gradient of 0.5. The water
// lies 3 m below it throughout.
const std::vector<CDPoint> kSlopeGround = {{-10, 10}, {0, 10}, {72, 46}, {82, 46}};
const std::vector<CDPoint> kSlopeSlip = {{0, 10}, {10, 10}, {62, 36}, {72, 46}};
const std::vector<CDPoint> kSlopeWater = {{-10, 7}, {0, 7}, {72, 43}, {82, 43}};

}  // namespace

SampleSection MakeLensAndWedgeSection() {
  // A closed stratum takes its soil before the one around it, which covers its point as well.
  const SampleSoil soils[] = {
      {kLensAndWedgeLens, "レンズ", kLensColour, 16.0, 17.0, 20.0, 2.0},
      {CDPoint(66.0, 40.1), "くさび", kLensColour, 20.0, 21.0, 35.0, 15.0},
      {CDPoint(30.0, 24.5), "表土", kTopSoil, 17.0, 18.0, 25.0, 10.0},
      {kLensAndWedgeMass, "崩積土", kWeathered, 18.0, 19.0, 30.0, 5.0},
      {CDPoint(30.0, 0.0), "基盤岩", kRock, 21.0, 22.0, 35.0, 50.0},
  };
  // Closes the lens by repeating its first point. It lies 3.1 m below the ground at the top, at x
  // = 31, 3.9 m at the bottom, and 3.5 m at the sides.
  const auto lensAt = [](double x, double below) { return CDPoint(x, SlopeGround(x) - below); };
  return MakeRecognisedSection(
      kSlopeGround,
      {{{-10, 8}, {0, 8}, {72, 44}, {82, 44}},
       {{0, 8}, {10, 10}, {62, 36}, {72, 44}},
       {lensAt(28, 3.5), lensAt(31, 3.1), lensAt(34, 3.5), lensAt(31, 3.9), lensAt(28, 3.5)},
       {{64, 38.8}, {67, 41.2}, {67, 40.3}, {64, 38.8}}},
      soils, kSlopeWater);
}

SampleSection MakeThinningTopSoilSection() {
  const SampleSoil soils[] = {
      {CDPoint(30.0, 24.5), "表土", kTopSoil, 17.0, 18.0, 25.0, 10.0},
      {kThinningTopSoilMass, "崩積土", kWeathered, 18.0, 19.0, 30.0, 5.0},
      {CDPoint(30.0, 0.0), "基盤岩", kRock, 21.0, 22.0, 35.0, 50.0},
  };
  const double left = kThinningTopSoilLeft;
  const double right = kThinningTopSoilRight;
  return MakeRecognisedSection(
      kSlopeGround,
      {{{left, SlopeGround(left)}, {30, SlopeGround(30) - 1.5}, {right, SlopeGround(right)}},
       kSlopeSlip},
      soils, kSlopeWater);
}

SampleSection MakeBowlSection() {
  // The ground rises gently, 0.1 per metre.
  const auto ground = [](double x) { return 10 + 0.1 * x; };
  const SampleSoil soils[] = {
      {CDPoint(30.0, 2.55), "レンズ", kLensColour, 16.0, 17.0, 20.0, 2.0},
      {CDPoint(45.0, 14.3), "表土", kTopSoil, 17.0, 18.0, 25.0, 10.0},
      {CDPoint(55.0, 15.3), "表土", kTopSoil, 17.0, 18.0, 25.0, 10.0},  // beyond the slip line
      {kBowlMass, "崩積土", kWeathered, 18.0, 19.0, 30.0, 5.0},
      {CDPoint(30.0, -5.0), "基盤岩", kRock, 21.0, 22.0, 35.0, 50.0},
  };
  // The bowl leaves the ground at x = 10, bottoms at (30, 2) and rejoins at x = 50. The closed
  // lens sits just above the bottom, holding (30, 2.55). The third line runs 0.5 m under the
  // ground from x = 40, so (45, 14.3) and (55, 15.3), each 0.2 m deep, lie above it.
  return MakeRecognisedSection({{0, ground(0)}, {60, ground(60)}},
                               {{{10, ground(10)},
                                 {15, 6},
                                 {20, 3.5},
                                 {25, 2.2},
                                 {30, 2},
                                 {35, 2.6},
                                 {40, 4},
                                 {45, 6.5},
                                 {50, ground(50)}},
                                {{26, 2.45}, {30, 2.9}, {34, 2.85}, {30, 2.25}, {26, 2.45}},
                                {{31, ground(31)}, {40, ground(40) - 0.5}, {60, ground(60) - 0.5}}},
                               soils, {});
}
