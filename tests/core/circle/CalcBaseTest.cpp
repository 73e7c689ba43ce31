/*
 * Checks the slice methods' safety factors, required forces and back-analyses against hand-worked
 * numbers and against their own forward calculation. A one-slice fixture with known weight, base
 * angle and strength traces forces, normal and seismic Fs, the pore-force clip, strength lookup
 * and the failure cases that return kNoValue. Sample-section tests compare each slice's own
 * queries with the stored record, check how the driver picks a method, and apply each
 * back-analysed c, tan phi or kh before recomputing Fs to see that the target comes back. Every
 * section, list and calculator is wired to the same CDanmenStab before any KeisanFs call.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "core/base/Constants.h"
#include "core/base/CoreSettings.h"
#include "core/circle/CalcBase.h"
#include "core/circle/CalcDriver.h"
#include "core/circle/SliceList.h"
#include "core/geometry/DPolyArray.h"
#include "core/model/Danmen.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlide.h"
#include "core/section/SpSlideWork.h"
#include "core/section/SpStratum.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/SampleSection.h"

namespace {

using R = tagRESULTSLICE;

// Edits a copy of the condition and writes it back, then sets the calc mode from the same quake
// flag, so turning quake off also returns the section to the normal mode.
void SetCond(CDanmenStab& section, double kh, int clip, int quake) {
  tagCALCCONDITION cond = section.GetCalcCond();
  cond.kh = kh;
  cond.nu0 = clip;
  cond.quakeOn = quake;
  section.SetCalcCond(cond);
  section.SetCalcMode(quake != 0 ? CDanmenStab::kCalcQuake : CDanmenStab::kCalcNormal);
}

// One slice with W = 100 on a straight base inclined at 30 degrees (L = 2) in a stratum with
// c = 10 and phi = 30, no water and no loads: T = 50, N = 86.603, S = 20 + 50 = 70.
class OneSliceTest : public testing::Test {
 protected:
  // The slice's base runs from y = 1 to y = 0 over a width of sqrt 3, so tan alpha = 1 / sqrt 3
  // (30 degrees) and L = sqrt(3 + 1) = 2; the top lies height above it, giving area 5 and weight 5
  // x 20 = 100.
  void SetUp() override {
    tagSATURATE& soil = block->GetPropPtr()->GetSaturate();
    soil.gammaT = soil.gammaSat = 20;
    soil.c = 10;
    soil.phi = 30;
    const double width = std::sqrt(3.0);  // L cos 30
    const double height = 5 / width;      // area 5, weight 100
    auto slice = std::make_unique<CSlice>();
    slice->SetX(0, width);
    // The base falls to the right; the list's direction (false) turns it into +30 degrees.
    slice->AddDEVY({1 + height, height, block.get(), 0});
    slice->AddDEVY({1, 0, nullptr, 0});
    slice->SetStrengthType(kStrengthStratum);
    // The slice carries the same c and phi as the stratum block above.
    slice->SetCF(10, 30);
    slice->SetDanmenStab(&section);
    list.AddSlice(std::move(slice));
    list.SetDanmenStab(&section);
    SetCond(section, kNoValue, 0, 0);
    calc.SetDanmenStab(&section);
  }

  // Declared first, the block is destroyed after the list and section whose slice holds a raw
  // pointer to it.
  std::unique_ptr<CSpStratumBlock> block = std::make_unique<CSpStratumBlock>();
  CDanmenStab section;
  CSliceList list;
  CCalcFellenius calc{1};
};

TEST_F(OneSliceTest, ForcesOfTheSlice) {
  // Rounding is off for the scope, so the exact values can be compared to 1e-9.
  const ScopedEnableRound guard(0);
  calc.KeisanFs(list, 0);
  const tagRESULTSLICE& r = list.GetSlicePtr(0)->GetResult();
  EXPECT_NEAR(r[R::kWeight], 100, 1e-9);
  EXPECT_NEAR(r[R::kLength], 2, 1e-9);
  EXPECT_NEAR(r[R::kAlpha], std::numbers::pi / 6, 1e-12);
  EXPECT_NEAR(r[R::kT], 50, 1e-9);
  EXPECT_NEAR(r[R::kN], 86.6025403784, 1e-9);
  // S = c L + N tan phi = 10 x 2 + 86.603 x 0.57735 = 20 + 50.
  EXPECT_NEAR(r[R::kS], 70, 1e-9);
  EXPECT_NEAR(list.GetTotalS(), 70, 1e-9);
}

// Normal and seismic safety factors. Without kh there is no seismic calculation and so no seismic
// safety factor (not 0 / 50 = 0).
TEST_F(OneSliceTest, SafetyFactorsNormalAndSeismic) {
  // With kh = 0.1, Ne = 5 and Te = 8.660, so Fs = (20 + (86.603 - 5) tan 30) / (50 + 8.660) =
  // 67.113 / 58.660, about 1.144.
  const double seismic =
      (20 + (86.60254037844386 - 5) * std::tan(DegToRad(30))) / (50 + 10 * std::cos(DegToRad(30)));
  struct Case {
    double kh;
    double fs;
    double fsSeis;
  };
  // The normal Fs is 70 / 50 = 1.4 in both cases; only kh decides whether a seismic value exists.
  for (const Case& c : {Case{kNoValue, 1.4, kNoValue}, Case{0.1, 1.4, seismic}}) {
    SCOPED_TRACE(c.kh);
    const ScopedEnableRound guard(0);
    SetCond(section, c.kh, 0, 0);
    const tagFSRESULT fs = calc.KeisanFs(list, 0);
    EXPECT_NEAR(fs.fs, c.fs, 1e-9);
    if (c.fsSeis == kNoValue) {
      EXPECT_EQ(fs.fsSeis, kNoValue);
      EXPECT_EQ(fs.fsSeis2, kNoValue);
    } else {
      EXPECT_NEAR(fs.fsSeis, c.fsSeis, 1e-9);
    }
  }
  EXPECT_NEAR(seismic, 1.144, 5e-4);
}

TEST_F(OneSliceTest, SeismicTermsOfAStraightBase) {
  const ScopedEnableRound guard(0);
  SetCond(section, 0.1, 0, 0);
  calc.KeisanFs(list, 0);
  const tagRESULTSLICE& r = list.GetSlicePtr(0)->GetResult();
  // Te = kh W cos alpha = 0.1 x 100 x 0.866, Ne = kh W sin alpha = 5, and Se = 20 + 81.603 x tan
  // 30.
  EXPECT_NEAR(r[R::kTe], 8.6602540378, 1e-9);
  EXPECT_NEAR(r[R::kNe], 5, 1e-9);
  EXPECT_NEAR(r[R::kSe], 67.1132486541, 1e-9);
}

TEST_F(OneSliceTest, AdditionalResistingForce) {
  const ScopedEnableRound guard(0);
  SetCond(section, 0.1, 0, 0);
  // The added force of 5 joins S: (70 + 5) / 50 = 1.5 for the normal case, and likewise for the
  // seismic sums.
  const tagFSRESULT fs = calc.KeisanFs(list, 5);
  EXPECT_NEAR(fs.fs2, 75.0 / 50, 1e-9);
  EXPECT_NEAR(fs.fsSeis2, (list.GetTotalSe() + 5) / list.GetTotalTTe(), 1e-12);
  // An unset added force acts as none, so fs2 equals the plain Fs.
  EXPECT_NEAR(calc.KeisanFs(list, kNoValue).fs2, 1.4, 1e-9);
}

// Pr = planned Fs x Sigma T - Sigma S; a negative requirement is reported as it is. The seismic
// values count only while the section serves the seismic case.
TEST_F(OneSliceTest, RequiredRestrainingForce) {
  const ScopedEnableRound guard(0);
  SetCond(section, 0.1, 0, 1);
  const double driving = 50 + 10 * std::cos(DegToRad(30));
  const double se = 20 + (86.60254037844386 - 5) * std::tan(DegToRad(30));
  // Normal Pr = 1.2 x 50 - 70 = -10; seismic Pr = 1.5 x 58.660 - 67.113, about 20.88.
  tagFSRESULT pr = calc.KeisanFsPr(1.2, 1.5, list, 0);
  EXPECT_NEAR(pr.pr, 50 * 1.2 - 70, 1e-9);
  EXPECT_NEAR(pr.prSeis, driving * 1.5 - se, 1e-9);
  // KeisanPr fills only the requirement: Fs is left unset, and so is the seismic Pr here.
  pr = calc.KeisanPr(1.6, 0, list);
  EXPECT_NEAR(pr.pr, 50 * 1.6 - 70, 1e-9);
  EXPECT_EQ(pr.prSeis, kNoValue);
  EXPECT_EQ(pr.fs, kNoValue);

  // With quake off, the seismic results stay unset even though kh is 0.1.
  SetCond(section, 0.1, 0, 0);
  pr = calc.KeisanFsPr(1.2, 1.5, list, 0);
  EXPECT_EQ(pr.fsSeis, kNoValue);
  EXPECT_EQ(pr.prSeis, kNoValue);
  EXPECT_NEAR(pr.pr, -10, 1e-9);
}

// With the clip on, case 0 lowers U to N = 80 and returns 80 - 80 = 0; case 1 lowers U to Ns = 70
// and returns -5, which is Ns - Ne - U; with the clip off U stays 100 and 80 - 100 = -20 comes
// back.
TEST_F(OneSliceTest, ClipLowersThePoreForceToN) {
  const ScopedEnableRound guard(0);
  SetCond(section, 0.1, 1, 0);
  tagRESULTSLICE r;
  r[R::kN] = 80;
  r[R::kNs] = 70;
  r[R::kNe] = 5;
  r[R::kU] = 100;
  EXPECT_EQ(calc.CalcNU(r, 0), 0);
  EXPECT_EQ(r[R::kU], 80);
  r[R::kU] = 100;
  EXPECT_EQ(calc.CalcNU(r, 1), -5);
  EXPECT_EQ(r[R::kU], 70);
  SetCond(section, 0.1, 0, 0);
  r[R::kU] = 100;
  EXPECT_EQ(calc.CalcNU(r, 0), -20);
}

// No slice is marked for back-analysis, so both single-unknown searches and the joint one fail.
TEST_F(OneSliceTest, WithoutABackAnalysisSliceBothBackAnalysesFail) {
  const ScopedEnableRound guard(0);
  EXPECT_EQ(calc.KeisanRevC(list, 0.5, 1.2, false, 0), kNoValue);
  EXPECT_EQ(calc.KeisanRevTanFai(list, 5, 1.2, false, 0), kNoValue);
  double c = 0;
  double tanPhi = 0;
  EXPECT_FALSE(calc.KeisanReverse(list, c, tanPhi, 1.2, 0));
}

TEST_F(OneSliceTest, UnknownStrengthGivesNoSafetyFactor) {
  list.GetSlicePtr(0)->SetStrengthType(kStrengthUnknown);
  EXPECT_EQ(calc.KeisanFs(list, 0).fs, kNoValue);
  // ... but it is the back-analysis target: c for Fs 1.4 with tan 30 is the stratum's c.
  const ScopedEnableRound guard(0);
  // Fs 1.4 needs S = 1.4 x 50 = 70 = 2c + 50, so c = 10.
  EXPECT_NEAR(calc.KeisanRevC(list, std::tan(DegToRad(30)), 1.4, false, 0), 10, 1e-9);
}

TEST_F(OneSliceTest, ASliceWithoutABaseStratumGivesNoSafetyFactor) {
  EXPECT_NE(calc.KeisanFs(list, 0).fs, kNoValue);
  // A slice beside it in water alone, weighing nothing: no stratum gives its base strength.
  auto water = std::make_unique<CSlice>();
  water->SetX(std::sqrt(3.0), 2 * std::sqrt(3.0));
  water->AddDEVY({1, 1, nullptr, 0});
  water->AddDEVY({0, 0, nullptr, 0});
  water->SetStrengthType(kStrengthStratum);
  water->SetDanmenStab(&section);
  list.AddSlice(std::move(water));
  ASSERT_FALSE(list.IsValidCFai());
  EXPECT_EQ(calc.KeisanFs(list, 0).fs, kNoValue);
}

TEST_F(OneSliceTest, StrengthOfASliceForTheMethod) {
  double c = 0;
  double phi = 0;
  const CSlice& slice = *list.GetSlicePtr(0);
  // GetCFai gives phi in radians; a slice of unknown strength without length fails, and so does an
  // index past the single slice.
  EXPECT_TRUE(CCalcBase::GetCFai(list, 0, slice, c, phi));
  EXPECT_EQ(c, 10);
  EXPECT_DOUBLE_EQ(phi, DegToRad(30));
  list.GetSlicePtr(0)->SetStrengthType(kStrengthUnknownNoLength);
  EXPECT_FALSE(CCalcBase::GetCFai(list, 0, slice, c, phi));
  c = phi = kNoValue;
  EXPECT_FALSE(CCalcBase::GetCFai(list, 3, slice, c, phi));
}

TEST_F(OneSliceTest, EnteredResultsAreNotComputed) {
  tagCALCCONDITION cond = section.GetCalcCond();
  // Specified with entered results: the method computes nothing and returns an unset Fs.
  cond.specified = 1;
  cond.inputResult = 1;
  section.SetCalcCond(cond);
  EXPECT_EQ(calc.KeisanFs(list, 0).fs, kNoValue);
}

// Only the seismic case requires kh; the normal case passes without it.
TEST_F(OneSliceTest, SeismicCaseNeedsKh) {
  SetCond(section, kNoValue, 0, 1);
  EXPECT_FALSE(calc.CheckCaseParams());
  SetCond(section, 0.1, 0, 1);
  EXPECT_TRUE(calc.CheckCaseParams());
  SetCond(section, kNoValue, 0, 0);
  EXPECT_TRUE(calc.CheckCaseParams());
}

// A slice's own queries give the base angle and the pore-water force that the method stored in
// its record, bit for bit, with the pore force from the width and from the base length, the
// rounding on and off, over circles from deep to shallow on the sample with its water.
TEST(CalcBaseRecordTest, TheSlicesOwnQueriesGiveTheMethodsAngleAndPoreForce) {
  // Loops over rounding and over both pore-force methods, selected through extra1, for three
  // circles from deep to shallow.
  SampleSection sample = MakeSampleSection();
  for (const int round : {0, 1}) {
    for (const int poreMethod : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "rounding " << round << ", pore method " << poreMethod);
      const ScopedEnableRound rounding(round);
      CDanmenStab section;
      section.SendInfo(sample.section);
      tagCALCCONDITION cond = section.GetCalcCond();
      cond.extra1 = poreMethod;
      section.SetCalcCond(cond);
      CCalcFellenius calc{1};
      calc.SetDanmenStab(&section);
      CSliceList list;
      list.SetDanmenStab(&section);
      int wet = 0;
      for (const double midY : {0.5, 3.5, 6.0}) {
        CSpSlide slide;
        slide.AddNewPoint(CDPoint(22, 20), 1, kStrengthStratum);
        slide.AddNewPoint(CDPoint(13, midY), 0, kStrengthStratum);
        slide.AddNewPoint(CDPoint(4, -0.5), 0, kStrengthStratum);
        const std::unique_ptr<CSpSlideWork> work = slide.CreateDrawObj();
        list.CreateSlice(nullptr, nullptr, work.get());
        ASSERT_NE(calc.KeisanFs(list, 0).fs, kNoValue) << midY;
        for (int i = 0; i < list.GetSize(); ++i) {
          const CSlice& slice = *list.GetSlicePtr(i);
          const tagRESULTSLICE& r = slice.GetResult();
          // The stored alpha is flipped when the ground does not rise to the right; bit_cast
          // comparison also tells -0.0 from 0.
          const double alpha = list.IsRightUpper() ? r[R::kAlpha] : -r[R::kAlpha];
          EXPECT_EQ(std::bit_cast<std::uint64_t>(slice.GetBottomAngle()),
                    std::bit_cast<std::uint64_t>(alpha))
              << midY << " " << i;
          EXPECT_EQ(std::bit_cast<std::uint64_t>(slice.GetU()),
                    std::bit_cast<std::uint64_t>(r[R::kU]))
              << midY << " " << i;
          // Counts the slices with positive pore force, so the check below proves the water was
          // reached.
          wet += r[R::kU] > 0 ? 1 : 0;
        }
      }
      EXPECT_GT(wet, 5);  // the circles reach below the water
    }
  }
}

// Formula 0 and 1 create methods of kind 0 and 1 with their names; formula 2 creates none, and the
// driver then returns an unset Fs.
TEST(CalcDriverTest, TheFormulaChoosesTheMethod) {
  CDanmenStab section;
  CCalcDriver driver;
  driver.SetDanmenStab(&section);
  struct Case {
    int formula;
    int kind;
    const char* name;
  };
  for (const Case& c :
       {Case{0, 0, "Fellenius法"}, Case{1, 1, "修正Fellenius法"}, Case{2, -1, ""}}) {
    tagCALCCONDITION cond = section.GetCalcCond();
    cond.formula = c.formula;
    section.SetCalcCond(cond);
    const CCalcBase* calc = driver.CreateCalc();
    EXPECT_EQ(calc == nullptr ? -1 : calc->WhatKind(), c.kind);
    EXPECT_EQ(driver.WhatName(), c.name);
  }
  EXPECT_EQ(driver.KeisanFs(nullptr, 0).fs, kNoValue);
}

TEST(CalcDriverTest, WithoutAListEveryOutputIsUnset) {
  CDanmenStab section;
  CCalcDriver driver;
  driver.SetDanmenStab(&section);
  driver.CreateCalc();
  // No slide work is set on the section, so no list is made and every output below stays unset, c
  // included.
  EXPECT_EQ(driver.CreateSliceList(0), nullptr);
  EXPECT_EQ(driver.KeisanFsPr(1.2, 1.2, nullptr, 0).pr, kNoValue);
  EXPECT_EQ(driver.KeisanRevC(nullptr, 0, 1.2, 0), kNoValue);
  double c = 0;
  double tanPhi = 0;
  EXPECT_FALSE(driver.KeisanReverse(nullptr, c, tanPhi, 1.2, 0));
  EXPECT_EQ(c, kNoValue);
}

// ---- Back analyses on the sample section ----

// The slices of an arc through the sample's strata, the stratum of the middle slice's base
// marked for back analysis; no rounding, no clip, no loads.
class BackAnalysisTest : public testing::TestWithParam<int> {
 protected:
  // Builds a three-point arc on the sample, makes the seismic condition with kh 0.15 and creates
  // the driver's list. The middle slice's base stratum (boundary count - 2) is then found in the
  // ground's blocks to get a writable pointer and marked with SetExtraInt(1) as the back-analysis
  // target.
  void SetUp() override {
    section.SendInfo(sample.section);
    slide.AddNewPoint(CDPoint(24, 15), 1, kStrengthStratum);
    slide.AddNewPoint(CDPoint(14, 1), 0, kStrengthStratum);
    slide.AddNewPoint(CDPoint(3, 0), 0, kStrengthStratum);
    work = slide.CreateDrawObj();
    section.SetSlideWork(work.get());
    SetCond(section, 0.15, 0, 1);
    driver.SetDanmenStab(&section);
    driver.CreateCalc();
    list = driver.CreateSliceList(0);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetSize(), 5);
    const CSlice& middle = *list->GetSlicePtr(list->GetSize() / 2);
    const CSpStratumBlock* base = middle.SearchDevyStratum(middle.GetDEVYCount() - 2);
    CDPolyArray& blocks = *sample.ground->GetPolyArray();
    for (int i = 0; i < blocks.GetSize(); ++i) {
      if (blocks.GetAt(i) == base) marked = static_cast<CSpStratumBlock*>(blocks.GetAt(i));
    }
    ASSERT_NE(marked, nullptr);
    marked->SetExtraInt(1);
  }

  // Passing nullptr makes the driver recompute on its own list, so changed soil values take
  // effect.
  double FsOf(int seismic) {
    const tagFSRESULT fs = driver.KeisanFs(nullptr, 0);
    return seismic == 1 ? fs.fsSeis : fs.fs;
  }

  // Declared first, so rounding is already off while the later members are built.
  const ScopedEnableRound noRounding{0};
  SampleSection sample = MakeSampleSection();
  CDanmenStab section;
  CSpSlide slide;
  std::unique_ptr<CSpSlideWork> work;
  CCalcDriver driver;
  CSliceList* list = nullptr;
  CSpStratumBlock* marked = nullptr;
};

TEST_P(BackAnalysisTest, CohesionFoundGivesTheTargetFs) {
  const int seismic = GetParam();
  // A target of 0.9 x the current Fs; the c found is written into the marked stratum and the
  // forward Fs must hit the target.
  const double target = 0.9 * FsOf(seismic);
  tagSATURATE& soil = marked->GetPropPtr()->GetSaturate();
  const double c =
      driver.GetCalc()->KeisanRevC(*list, std::tan(DegToRad(soil.phi)), target, false, seismic);
  ASSERT_NE(c, kNoValue);
  soil.c = c;
  EXPECT_NEAR(FsOf(seismic), target, 1e-9);
}

TEST_P(BackAnalysisTest, FrictionFoundGivesTheTargetFs) {
  const int seismic = GetParam();
  const double target = 0.95 * FsOf(seismic);
  tagSATURATE& soil = marked->GetPropPtr()->GetSaturate();
  const double tanPhi = driver.GetCalc()->KeisanRevTanFai(*list, soil.c, target, false, seismic);
  ASSERT_NE(tanPhi, kNoValue);
  // The soil stores phi in degrees, so the tangent found is turned back through atan and RadToDeg.
  soil.phi = RadToDeg(std::atan(tanPhi));
  EXPECT_NEAR(FsOf(seismic), target, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(NormalAndSeismic, BackAnalysisTest, testing::Values(0, 1));

TEST_F(BackAnalysisTest, KhFoundGivesTheTargetSeismicFs) {
  for (const int specified : {0, 1}) {
    SCOPED_TRACE(specified);
    tagCALCCONDITION cond = section.GetCalcCond();
    cond.specified = specified;
    section.SetCalcCond(cond);
    const double target = 0.8 * FsOf(0);
    // The kh is sought for a target below the normal Fs; set on the section, it must give that
    // seismic Fs with and without the specified flag.
    const double kh = driver.GetCalc()->KeisanKhReverse(*list, target, false, 0);
    ASSERT_NE(kh, kNoValue);
    EXPECT_GT(kh, 0);
    section.SetKh(kh);
    EXPECT_NEAR(FsOf(1), target, 1e-9);
  }
}

// TanPhi's remembered angles and tangents give, whatever the order of the angles, the bits of
// the tangent computed afresh: a repeated angle, the one before it, one forgotten, 0 and -0.0.
class TanPhiProbe : public CCalcFellenius {
 public:
  using CCalcBase::TanPhi;
  using CCalcFellenius::CCalcFellenius;
};

// Repeats, alternations, 0 and -0.0 check that remembered tangents keep the sign and bits of a
// fresh tan.
TEST(TanPhiTest, EverySequenceOfAnglesGivesTheTangentsBits) {
  const double angles[] = {30, 30, 20, 30, 20, 20, 35, 30, 0, -0.0, 0, 35, -0.0, 12.5, 30};
  TanPhiProbe calc{1};
  for (const double phi : angles) {
    SCOPED_TRACE(phi);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(calc.TanPhi(phi)),
              std::bit_cast<std::uint64_t>(std::tan(DegToRad(phi))));
  }
}

}  // namespace
