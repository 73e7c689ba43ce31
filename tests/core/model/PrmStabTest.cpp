/*
 * Tests the stability parameters: the seismic coefficient derived from magnitude and distance,
 * with and without rounding, the validity of the load cases and the back-analysis, and how SetCond
 * fills the calculation conditions. It checks that Copy, IsSame and Load leave the conditions and
 * the edit mode alone, and it checks the record layout at versions 10, 8 and 2. Older records
 * whose derived seismic values overflow are refused without changing the target. It also tests the
 * dashed crack line and the red slide line drawn in edit mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/CoreSettings.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/RecordCheck.h"
#include "core/geometry/ViewInfo.h"
#include "core/model/PrmStab.h"
#include "core/section/SpCrack.h"
#include "core/section/SpSlide.h"
#include "platform/Archive.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/DrawTestUtil.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"
#include "tests/support/SampleSection.h"
#include "tests/support/TestFiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The seismic coefficient of M = 7 at D = 10 km, worked out here: Mw = 0.78 M + 1.08, the
// attenuation law for L, then 0.65 * 10^L.
double ExpectedKh() {
  // Worked through: Mw = 6.54 and r = sqrt(153.29) ≈ 12.381, so L ≈ 1.62846 − 1.02 − 1.09276 −
  // 0.03157 ≈ −0.5159, 10^L ≈ 0.3049 and Kh ≈ 0.19817.
  const double mw = 0.78 * 7.0 + 1.08;
  const double r = std::sqrt(10.0 * 10.0 + 7.3 * 7.3);
  const double l = 0.249 * mw - 1.02 - std::log10(r) - 0.00255 * r;
  return 0.65 * std::pow(10.0, l);
}

// ---- The seismic coefficient ----

TEST(PrmStabTest, SeismicCoefficientOfMagnitudeSevenAtTenKilometres) {
  struct Case {
    int round;
    double kh;
    double tolerance;
  };
  // With rounding on, the computed kh lands exactly on 0.198; with it off, it stays at the raw
  // 0.198173..., hence the looser tolerance.
  const Case cases[] = {{1, 0.198, 1e-12}, {0, 0.198173, 5e-7}};
  for (const Case& c : cases) {
    const ScopedEnableRound rounding(c.round);
    CPrmStab stab;
    stab.magnitude = 7.0;
    stab.distance = 10.0;
    stab.CalcKh();
    EXPECT_NEAR(stab.mw, 6.54, 1e-12);
    EXPECT_DOUBLE_EQ(stab.r, std::sqrt(153.29));
    // The value a is 10^L, which is khCalc before the 0.65 factor, and it matches the unrounded
    // formula in both rounding modes.
    EXPECT_NEAR(stab.a, ExpectedKh() / 0.65, 1e-15);
    EXPECT_NEAR(stab.khCalc, c.kh, c.tolerance) << "rounding " << c.round;
  }
  // With rounding off, khCalc must equal the hand formula to double precision, not just to six
  // places.
  const ScopedEnableRound off(0);
  CPrmStab stab;
  stab.magnitude = 7.0;
  stab.distance = 10.0;
  stab.CalcKh();
  EXPECT_DOUBLE_EQ(stab.khCalc, ExpectedKh());
}

TEST(PrmStabTest, WithoutMagnitudeOrDistanceNothingIsDerived) {
  for (const bool withMagnitude : {false, true}) {
    CPrmStab stab;
    stab.magnitude = withMagnitude ? 7.0 : kNoValue;
    stab.distance = withMagnitude ? kNoValue : 10.0;
    // Seeding every derived value with 1.0 shows that CalcKh clears them to kNoValue rather than
    // leaving stale results.
    stab.mw = stab.r = stab.l = stab.a = stab.khCalc = 1.0;
    stab.CalcKh();
    for (const double v : {stab.mw, stab.r, stab.l, stab.a, stab.khCalc}) EXPECT_EQ(v, kNoValue);
  }
}

TEST(PrmStabTest, IsCalcKhWhenTheEnteredKhIsTheDerivedOne) {
  const ScopedEnableRound rounding(1);
  CPrmStab stab;
  // A fresh case has no derived a, so no entered kh can count as computed.
  EXPECT_FALSE(stab.IsCalcKh());
  stab.magnitude = 7.0;
  stab.distance = 10.0;
  stab.CalcKh();
  stab.kh = 0.198;
  EXPECT_TRUE(stab.IsCalcKh());
  // The entered kh counts as the derived one within roughly 1e-5: 0.9e-5 off still passes, while
  // 1.1e-5 off fails.
  stab.kh = 0.198 + 0.9e-5;
  EXPECT_TRUE(stab.IsCalcKh());
  stab.kh = 0.198 + 1.1e-5;
  EXPECT_FALSE(stab.IsCalcKh());
  stab.kh = 0.198;
  // Once a is unset, IsCalcKh is false even though kh still equals khCalc.
  stab.a = kNoValue;
  EXPECT_FALSE(stab.IsCalcKh());
}

// ---- Validity and the calculation conditions ----

TEST(PrmStabTest, ValidityOfTheLoadCasesAndTheBackAnalysis) {
  struct Case {
    const char* name;
    std::function<void(CPrmStab&)> apply;
    bool valid;
  };
  // By default both the normal Fs and Kh are required, switching a case off drops its own
  // requirement, and a nonzero leadMode needs neither, because it turns both load cases off.
  const Case cases[] = {
      {"nothing entered", [](CPrmStab&) {}, false},
      {"both entered",
       [](CPrmStab& s) {
         s.planFsNormal = 1.2;
         s.kh = 0.2;
       },
       true},
      {"normal case without Fs", [](CPrmStab& s) { s.kh = 0.2; }, false},
      {"normal case off", [](CPrmStab& s) { s.normalOn = 0, s.kh = 0.2; }, true},
      {"seismic case without Kh", [](CPrmStab& s) { s.planFsNormal = 1.2; }, false},
      {"seismic case off", [](CPrmStab& s) { s.planFsNormal = 1.2, s.quakeOn = 0; }, true},
      {"another leading mode", [](CPrmStab& s) { s.leadMode = 3; }, true},
  };
  for (const Case& c : cases) {
    CPrmStab stab;
    c.apply(stab);
    EXPECT_EQ(stab.IsValid(), c.valid) << c.name;
  }

  CPrmStab stab;
  EXPECT_FALSE(stab.IsValidGyaku());
  // The default assumedFs already has a value, so the back-analysis becomes valid as soon as it is
  // switched on.
  stab.gyakuOn = 1;
  EXPECT_TRUE(stab.IsValidGyaku());
  stab.assumedFs = kNoValue;
  EXPECT_FALSE(stab.IsValidGyaku());
}

TEST(PrmStabTest, LeadingModeSwitchesBothLoadCasesOff) {
  CPrmStab stab;
  EXPECT_TRUE(stab.IsNormal());
  EXPECT_TRUE(stab.IsQuake());
  // A nonzero leadMode overrides normalOn and quakeOn, which are both still 1 here.
  stab.leadMode = 1;
  EXPECT_FALSE(stab.IsNormal());
  EXPECT_FALSE(stab.IsQuake());
  stab.leadMode = 0;
  stab.quakeOn = 0;
  EXPECT_TRUE(stab.IsNormal());
  EXPECT_FALSE(stab.IsQuake());
}

TEST(PrmStabTest, SetCondCarriesTheConditionsButNotFormulaAndResultInput) {
  CPrmStab stab;
  EXPECT_EQ(stab.cond.formula, 1);
  // GetSikiName follows cond.formula: the default of 1 gives one method name and 0 gives the
  // other.
  EXPECT_EQ(stab.GetSikiName(), "修正Fellenius法");
  stab.cond.formula = 0;
  stab.cond.inputResult = 1;
  EXPECT_EQ(stab.GetSikiName(), "Fellenius法");
  stab.slideMode = 1;
  stab.kh = 0.25;
  stab.gammaW = 9.8;
  stab.waterOn = 1;
  stab.setting1 = 5;
  stab.setting2 = 6.5;
  stab.setting3 = 7;
  stab.nu0 = 0;
  stab.planFsNormal = 1.2;
  stab.planFsQuake = 1.0;
  stab.quakeOn = 0;
  stab.bottomElevation = -12.0;
  // The formula and inputResult set on cond before this call survive it, while every other
  // condition below is taken from the case's own members.
  stab.SetCond();
  const tagCALCCONDITION& cond = stab.cond;
  EXPECT_EQ(cond.formula, 0);
  EXPECT_EQ(cond.inputResult, 1);
  // specified comes out as 1 with slideMode 1.
  EXPECT_EQ(cond.specified, 1);
  EXPECT_EQ(cond.kh, 0.25);
  EXPECT_EQ(cond.gammaW, 9.8);
  EXPECT_EQ(cond.water, 1);
  EXPECT_EQ(cond.extra1, 5);
  EXPECT_EQ(cond.extra2, 6.5);
  EXPECT_EQ(cond.extra3, 7);
  EXPECT_EQ(cond.nu0, 0);
  // plannedFs holds the normal Fs first and the seismic Fs second.
  EXPECT_EQ(cond.plannedFs, (std::array<double, 2>{1.2, 1.0}));
  EXPECT_EQ(cond.normalOn, 1);
  EXPECT_EQ(cond.quakeOn, 0);
  EXPECT_EQ(cond.bottomElevation, -12.0);
}

// ---- Copies and comparisons ----

CPrmStab Edited() {
  // Every stored member gets a value, several of them away from their defaults, so each one can be
  // bumped in turn and its effect seen.
  CPrmStab stab;
  stab.leadMode = 0;
  stab.normalOn = 1;
  stab.quakeOn = 0;
  stab.planFsNormal = 1.2;
  stab.planFsQuake = 1.0;
  stab.kh = 0.198;
  stab.slideMode = 1;
  stab.waterOn = 1;
  stab.gammaW = 9.81;
  stab.setting1 = 3;
  stab.setting2 = 2.5;
  stab.setting3 = 4;
  stab.nu0 = 0;
  stab.magnitude = 7.0;
  stab.distance = 10.0;
  stab.mw = 6.54;
  stab.r = 12.5;
  stab.l = -0.5;
  stab.a = 0.3;
  stab.khCalc = 0.2;
  stab.bottomElevation = -15.0;
  stab.gyakuOn = 1;
  stab.gyakuSetting1 = 2;
  stab.assumedFs = 1.05;
  stab.gyakuSetting2 = 0;
  return stab;
}

TEST(PrmStabTest, CopyTakesTheStoredMembersOnly) {
  CPrmStab target;
  // cond.formula 0 and edit mode on are set on the target beforehand so the test can see that Copy
  // leaves them as they were.
  target.cond.formula = 0;
  target.SetEditMode(true);
  target.Copy(Edited());
  EXPECT_TRUE(target.IsSame(Edited()));
  EXPECT_EQ(target.cond.formula, 0);
  // cond.kh stays unset because Copy never runs SetCond.
  EXPECT_EQ(target.cond.kh, kNoValue);
  EXPECT_TRUE(target.GetEditMode());

  CPrmStab assigned;
  // Unlike Copy, assignment carries over the target's condition and its edit mode.
  assigned = target;
  EXPECT_EQ(assigned.cond.formula, 0);
  EXPECT_TRUE(assigned.GetEditMode());
}

TEST(PrmStabTest, EveryStoredMemberCounts) {
  const CPrmStab base = Edited();
  double CPrmStab::*doubles[] = {&CPrmStab::planFsNormal,
                                 &CPrmStab::planFsQuake,
                                 &CPrmStab::kh,
                                 &CPrmStab::gammaW,
                                 &CPrmStab::setting2,
                                 &CPrmStab::magnitude,
                                 &CPrmStab::distance,
                                 &CPrmStab::mw,
                                 &CPrmStab::r,
                                 &CPrmStab::l,
                                 &CPrmStab::a,
                                 &CPrmStab::khCalc,
                                 &CPrmStab::bottomElevation,
                                 &CPrmStab::assumedFs};
  // Each double member, the derived seismic values included, changes both IsSame and
  // IsSameUseCale.
  for (double CPrmStab::*field : doubles) {
    CPrmStab changed = Edited();
    changed.*field += 0.5;
    EXPECT_FALSE(changed.IsSame(base));
    EXPECT_FALSE(changed.IsSameUseCale(base));
  }
  int CPrmStab::*ints[] = {&CPrmStab::leadMode,      &CPrmStab::normalOn,     &CPrmStab::quakeOn,
                           &CPrmStab::slideMode,     &CPrmStab::waterOn,      &CPrmStab::setting1,
                           &CPrmStab::setting3,      &CPrmStab::nu0,          &CPrmStab::gyakuOn,
                           &CPrmStab::gyakuSetting1, &CPrmStab::gyakuSetting2};
  // The integer members are checked against IsSame only.
  for (int CPrmStab::*field : ints) {
    CPrmStab changed = Edited();
    changed.*field += 1;
    EXPECT_FALSE(changed.IsSame(base));
  }
  // Neither edit mode nor cond takes part in IsSame.
  CPrmStab editing = Edited();
  editing.SetEditMode(true);
  editing.cond.formula = 0;
  EXPECT_TRUE(editing.IsSame(base));
}

// ---- Record ----

bool SameStab(const CPrmStab& a, const CPrmStab& b) { return a.IsSame(b); }

// The target starts with a kh different from the stored one, so a load that skipped kh would not
// compare equal.
std::unique_ptr<CPrmStab> Target() {
  auto target = std::make_unique<CPrmStab>();
  target->kh = 0.5;
  return target;
}

TEST(PrmStabTest, RecordOfACurrentDocument) {
  // The version-10 layout holds 25 fields: switches, planned Fs, kh, slide mode, water, gammaW,
  // settings, nu0, magnitude, distance, Mw, R, L, a, computed Kh, bottom elevation, then the
  // back-analysis fields.
  const Bytes bytes = RecordBytes()
                          .Int(0)
                          .Int(1)
                          .Int(0)
                          .Double(1.2)
                          .Double(1.0)
                          .Double(0.198)
                          .Int(1)
                          .Int(1)  // water switch
                          .Double(9.81)
                          .Int(3)
                          .Double(2.5)
                          .Int(4)
                          .Int(0)
                          .Double(7.0)
                          .Double(10.0)
                          .Double(6.54)
                          .Double(12.5)  // R
                          .Double(-0.5)  // L
                          .Double(0.3)
                          .Double(0.2)  // computed Kh
                          .Double(-15.0)
                          .Int(1)
                          .Int(2)
                          .Double(1.05)
                          .Int(0)
                          .Get();
  ExpectRecordContract<CPrmStab>(
      {.stored = Edited(), .version = 10, .bytes = bytes, .makeTarget = Target, .same = SameStab});
}

TEST(PrmStabTest, LoadKeepsTheCalculationConditionsAndEditMode) {
  Archive out;
  Edited().Store(out, 10);
  CPrmStab stab;
  stab.cond.formula = 0;
  stab.SetEditMode(true);
  Archive in(out.Bytes());
  stab.Load(in, 10);
  // Load leaves cond and the edit mode as they were, and cond.kh stays unset because no SetCond
  // runs.
  EXPECT_EQ(stab.cond.formula, 0);
  EXPECT_EQ(stab.cond.kh, kNoValue);
  EXPECT_TRUE(stab.GetEditMode());
}

TEST(PrmStabTest, VersionEightRebuildsRAndLFromMagnitudeAndDistance) {
  const ScopedEnableRound rounding(1);
  // Version 8 has 23 fields: it lacks R and L, and its Mw, a and computed Kh are thrown away and
  // worked out again from magnitude 7 and distance 10.
  const Bytes bytes = RecordBytes()
                          .Int(0)
                          .Int(1)
                          .Int(1)
                          .Double(1.2)
                          .Double(1.0)
                          .Double(0.198)
                          .Int(0)
                          .Int(1)
                          .Double(10.0)
                          .Int(2)
                          .Double(2.0)
                          .Int(2)
                          .Int(1)
                          .Double(7.0)
                          .Double(10.0)
                          .Double(99.0)  // Mw as the file has it
                          .Double(98.0)  // a
                          .Double(97.0)  // computed Kh
                          .Double(-15.0)
                          .Int(1)
                          .Int(2)
                          .Double(1.05)
                          .Int(0)
                          .Get();
  CPrmStab stab;
  Archive in(bytes);
  stab.Load(in, 8);
  // Nothing left over proves the version-8 layout is read field for field and not as the
  // version-10 one.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(stab.waterOn, 1);
  EXPECT_EQ(stab.bottomElevation, -15.0);
  EXPECT_EQ(stab.assumedFs, 1.05);
  EXPECT_NEAR(stab.mw, 6.54, 1e-12);
  EXPECT_DOUBLE_EQ(stab.r, std::sqrt(153.29));
  EXPECT_NEAR(stab.a, ExpectedKh() / 0.65, 1e-15);
  EXPECT_NEAR(stab.khCalc, 0.198, 1e-12);
}

// A record of version 8 with the magnitude and distance given and the derived values of a
// magnitude of 7 at 10 km, as the file holds them.
Bytes VersionEightRecord(double magnitude, double distance) {
  // The stored Mw 6.54, a 0.3046 and kh 0.198 are those of 7 at 10 km, so only the magnitude and
  // distance passed in decide whether the recomputation overflows.
  return RecordBytes()
      .Int(0)
      .Int(1)
      .Int(1)
      .Double(1.2)
      .Double(1.0)
      .Double(0.198)
      .Int(0)
      .Int(0)
      .Double(10.0)
      .Int(2)
      .Double(2.0)
      .Int(2)
      .Int(1)
      .Double(magnitude)
      .Double(distance)
      .Double(6.54)
      .Double(0.3046)
      .Double(0.198)
      .Double(-15.0)
      .Int(0)
      .Int(0)
      .Double(1.0)
      .Int(1)
      .Get();
}

// The seismic values an older record derives again on loading, from inputs its fields never take,
// that overflow: the record is refused before the case holds a value no save takes back, naming
// in the program's words the input that overflowed, and changes nothing. The magnitude of 2,000
// (a = 10^388) is kept in tests/data as a damaged file holds it (byte 0 the version; its derived
// values are those of 7); a distance whose R overflows, and a computed kh rounded to more
// decimals than a double holds (the document's rounding rules, as a damaged file may hold them).
TEST(PrmStabTest, AnOlderRecordWhoseDerivedValuesOverflowIsRefusedNamingTheInput) {
  const std::string fixture =
      ReadFileBytes(std::filesystem::path(BRIXO_TEST_DATA) / "stability-magnitude-2000.bin");
  ASSERT_EQ(fixture.front(), 8);
  // The fixture after its version byte must match the built record byte for byte.
  EXPECT_EQ(Bytes(fixture.begin() + 1, fixture.end()), VersionEightRecord(2000.0, 10.0))
      << "the fixture is no longer the record it stands for";
  struct Row {
    const char* what;
    Bytes record;
    int khDecimals;
    const char* words;
  };
  // For the distance row, 1e200 squared exceeds the double range, so R overflows, while the
  // magnitude row overflows a instead.
  const Row rows[] = {
      {"magnitude", Bytes(fixture.begin() + 1, fixture.end()), 3,
       "安定計算条件の気象庁マグニチュード MJ 2000 からは、設計水平震度の参考値を計算できません。"},
      {"distance", VersionEightRecord(7.0, 1e200), 3,
       "安定計算条件の断層までの最短距離 D 1e+200 からは、設計水平震度の参考値を計算できません。"},
      {"decimals", VersionEightRecord(7.0, 10.0), 310,
       "安定計算条件の設計水平震度の計算値は、数値の丸め設定の小数点以下有効桁数 310 "
       "では計算できません。"},
  };
  const ScopedEnableRound rounding(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The seismic-coefficient decimals are set per row: 3 keeps the first two rows to their input
    // overflow, and 310 makes the rounding itself fail.
    ChangeSettings([&row](CoreSettings& settings) {
      settings._roundSet.digitsSeismicCoefficient = row.khDecimals;
    });
    CPrmStab stab = Edited();
    Archive in(row.record);
    try {
      stab.Load(in, 8);
      ADD_FAILURE() << "loaded";
    } catch (const record_check::ValueRefusal& refused) {
      EXPECT_EQ(refused.Words(), row.words);
    }
    // Each refused load leaves the case exactly as Edited made it, so no field is half-read.
    EXPECT_TRUE(SameStab(stab, Edited()));
  }
}

// Before version 3 the record has no water switch, a dropped 4-byte integer in place of the
// computed Kh and no back-analysis fields.
TEST(PrmStabTest, RecordBeforeVersionThreeWithItsDroppedInteger) {
  // The version-2 layout holds 18 fields, and the four kNoValue doubles are magnitude, distance,
  // Mw and a.
  const Bytes bytes = RecordBytes()
                          .Int(0)
                          .Int(1)
                          .Int(0)
                          .Double(1.2)
                          .Double(1.0)
                          .Double(0.25)
                          .Int(1)
                          .Double(9.81)
                          .Int(3)
                          .Double(2.5)
                          .Int(4)
                          .Int(0)
                          .Double(kNoValue)
                          .Double(kNoValue)
                          .Double(kNoValue)
                          .Double(kNoValue)
                          .Int(0)  // dropped
                          .Double(-15.0)
                          .Get();
  // The expected case keeps the defaults for everything that version 2 cannot hold.
  CPrmStab written;
  written.quakeOn = 0;
  written.planFsNormal = 1.2;
  written.planFsQuake = 1.0;
  written.kh = 0.25;
  written.slideMode = 1;
  written.gammaW = 9.81;
  written.setting1 = 3;
  written.setting2 = 2.5;
  written.setting3 = 4;
  written.nu0 = 0;
  written.bottomElevation = -15.0;
  ExpectRecordContract<CPrmStab>(
      {.stored = written, .version = 2, .bytes = bytes, .makeTarget = Target, .same = SameStab});

  // The fields the record lacks come back at their defaults, whatever the target held.
  CPrmStab loaded = Edited();
  // Edited sets waterOn 1, gyakuOn 1, gyakuSetting1 2, assumedFs 1.05, gyakuSetting2 0 and khCalc
  // 0.2, so each expectation below catches a value left over from the target.
  Archive in(bytes);
  loaded.Load(in, 2);
  EXPECT_EQ(loaded.waterOn, 0);
  EXPECT_EQ(loaded.gyakuOn, 0);
  EXPECT_EQ(loaded.gyakuSetting1, 0);
  EXPECT_EQ(loaded.assumedFs, 1.0);
  EXPECT_EQ(loaded.gyakuSetting2, 1);
  EXPECT_EQ(loaded.khCalc, kNoValue);
}

// ---- Drawing ----

class PrmStabDrawTest : public testing::Test {
 protected:
  // The default 30 x 30 area at 10 pixels per unit: world (x, y) is device (10x, 300 - 10y).
  void SetUp() override {
    AttachTestView(view, canvas, 10.0, 150, 150);
    // An active crack of depth 2 is the default, so the crack line is drawn unless a test changes
    // it.
    crack.SetActive(1);
    crack.SetDepth(2.0);
  }

  RecordingCanvas canvas;
  CViewInfo view;
  CSpCrack crack;
  std::unique_ptr<CDPoly> shape = MakePoly({{0, 10}, {10, 12}, {20, 12}});
  // Drawn only in slide-surface mode 1.
  std::unique_ptr<CDPoly> slide = MakePoly({{2, 10}, {10, 5}, {18, 12}});
};

TEST_F(PrmStabDrawTest, TheShapeLoweredByTheCrackDepthIsDashed) {
  CPrmStab stab;
  stab.DrawEditInfo(&view, &crack, shape.get(), slide.get());
  const auto lines = canvas.PrimitivesOf(PrimitiveKind::Line);
  ASSERT_EQ(lines.size(), 2u);
  // Lowered by the depth of 2, shape (0, 10), (10, 12), (20, 12) becomes (0, 8), (10, 10), (20,
  // 10), which is device (0, 220), (100, 200), (200, 200), drawn as two segments.
  EXPECT_EQ(lines[0].points, (std::vector<DevPoint>{{0, 220}, {100, 200}}));
  EXPECT_EQ(lines[1].points, (std::vector<DevPoint>{{100, 200}, {200, 200}}));
  for (const DrawnPrimitive& line : lines) {
    EXPECT_EQ(line.state.pen, (Pen{PenStyle::Dash, 1, Color::Rgb(160, 96, 0)}));
  }
  // The shape itself stays where it was.
  EXPECT_EQ(shape->GetAt(0)->y, 10);
  // The pen is back to its default after drawing.
  EXPECT_EQ(canvas.CurrentPen(), Pen{});
}

TEST_F(PrmStabDrawTest, WorkingSlideSurfaceModeAddsTheSlideLineInRed) {
  const SampleSection sample = MakeSampleSection();
  CSpSlide::SetTopograph(nullptr);
  CPrmStab stab;
  stab.slideMode = 1;
  // With the crack off, only the slide line is drawn, so every primitive must be solid red.
  crack.SetActive(0);
  stab.DrawEditInfo(&view, &crack, shape.get(), sample.slide.get());
  ASSERT_FALSE(canvas.Primitives().empty());
  for (const DrawnPrimitive& p : canvas.Primitives()) {
    EXPECT_EQ(p.state.pen.color, Color::Rgb(255, 0, 0));
    EXPECT_EQ(p.state.pen.style, PenStyle::Solid);
  }
}

TEST_F(PrmStabDrawTest, NothingWithoutAnActiveCrackOfPositiveDepth) {
  CPrmStab stab;
  crack.SetDepth(0.0);
  // Zero depth, unset depth and a null crack each draw nothing, and the slide line stays hidden
  // because slideMode defaults to 0.
  stab.DrawEditInfo(&view, &crack, shape.get(), slide.get());
  crack.SetDepth(kNoValue);
  stab.DrawEditInfo(&view, &crack, shape.get(), slide.get());
  stab.DrawEditInfo(&view, nullptr, shape.get(), slide.get());
  EXPECT_TRUE(canvas.Primitives().empty());
}

}  // namespace
