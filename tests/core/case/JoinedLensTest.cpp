// Closed stratum lines (lenses) begun within reach of another line: the recognition joins such a
// line's end to the other line before it looks at the closing, says which lines it joined and
// which strata they made, and no step runs on blocks whose strata lack soil.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"
#include "tests/support/ScriptedUi.h"

namespace {

using Joined = CCase::JoinedClosedLine;

// Lenses in the sample's top soil under the crest, where the ground lies at y 15 and the top
// soil's base at 13 from x 24. This one begins 0.05 under the ground, and its last segment
// reaches the ground 0.064 on.
const std::vector<CDPoint> kLensBegunUnderTheGround = {
    {25.2, 14.95}, {24.29, 14.5}, {24.86, 13.81}, {25.77, 14.25}, {25.2, 14.95}};

// The soil the user gives a lens.
void GiveClay(CDPoly& stratum) {
  CStratumProp& prop = *dynamic_cast<CSpStratumBlock&>(stratum).GetPropPtr();
  prop.SetName("粘土");
  prop.GetSaturate() = {.gammaT = 17.0, .gammaSat = 18.0, .phi = 15.0, .c = 20.0};
}

// A stratum as a new recognition leaves it: named after its polygon, without soil constants.
void ClearSoil(CDPoly& stratum) {
  CStratumProp& prop = *dynamic_cast<CSpStratumBlock&>(stratum).GetPropPtr();
  prop.SetName(stratum.GetName());
  prop.GetSaturate() = {};
}

}  // namespace

// A closed line begun within 0.1 of the ground, of the top soil's base or of the base level the
// strata are closed at is joined to that line: the recognition names the line, what it was joined
// to and the strata traced along it alone (the two of equal area a lens under the ground makes,
// the lens that hangs from the top soil's base, the lens over the base level). A lens well inside
// the top soil, and an open line whose end is joined to the ground, are not named.
TEST(JoinedLensTest, TheRecognitionNamesTheClosedLinesItJoinedToAnotherLine) {
  struct Case {
    const char* what;
    std::vector<CDPoint> line;
    std::vector<Joined> joined;
  };
  const Case cases[] = {
      {"begun under the ground", kLensBegunUnderTheGround, {{2, Joined::kOntoGround, {1, 2}}}},
      {"begun over the top soil's base",
       {{25, 13.05}, {26, 14.5}, {25.5, 14.8}, {24.5, 14.2}, {25, 13.05}},
       {{2, 0, {0}}}},
      {"begun over the base level",
       {{15, -9.95}, {16, -9}, {14, -9}, {15, -9.95}},
       {{2, Joined::kOntoBaseLevel, {3}}}},
      {"well inside the top soil",
       {{25, 14.0}, {26, 14.5}, {25.5, 14.8}, {24.5, 14.2}, {25, 14.0}},
       {}},
      {"an open line begun under the ground", {{26, 14.95}, {26.5, 14}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCase target;
    FillSectionInput(target, MakeSampleSection());
    target.GetPrmGrid().y1 = SampleSection::kBaseLevel;
    target.GetStratum().Add(MakePoly<CSpStratumLine>(c.line));
    std::vector<Joined> joined{{7, 7, {7}}};  // a finding of before, which the call replaces
    ASSERT_EQ(target.CreateTisoPoly(nullptr, &joined), 1);
    EXPECT_EQ(joined, c.joined);
  }
}

// The lens begun under the ground makes two polygons of equal area; the user gives the lens its
// clay on the second and leaves the first without soil. The divided section takes the clay for
// the lens, but the blocks cut through it weigh it as the first: steps 2 (forward and back), 3
// and 4 refuse and name it once. With the clay on both, every step starts.
TEST(JoinedLensTest, EveryStepRefusesBlocksWhoseStratumHasNoSoil) {
  CCase target;
  FillSampleCase(target, 0);
  target.GetPrmStab().gyakuOn = 1;
  target.GetStratum().Add(MakePoly<CSpStratumLine>(kLensBegunUnderTheGround));
  ASSERT_EQ(target.CreateTisoPoly(), 1);
  CDPolyArray& strata = *target.GetGround().GetPolyArray();
  ASSERT_EQ(strata.GetSize(), 5);
  ClearSoil(*strata.GetAt(1));
  GiveClay(*strata.GetAt(2));
  Divide(target, CDPoint(27.0, 14.0), {0, 5, 10, 15, 20, 24.6, 25.5, 30});
  EXPECT_TRUE(target.GetGroundDiv().GetPolyArray()->IsValidStratumFs());

  struct Step {
    const char* name;
    bool (CCase::*start)(bool);
  };
  const Step steps[] = {
      {"step 2", &CCase::PreCalcStab},
      {"step 2, back analysis", &CCase::PreCalcStabGyaku},
      {"step 3", &CCase::PreCalcSlide},
      {"step 4", &CCase::PreCalcShear},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    TestUi().ExpectMessageBox(MsgResult::Ok,
                              std::string(CCase::kCannotCalc) +
                                  "\n・ブロックが含む地層2の土質定数が入力されていません。"
                                  "［土質定数］で入力してください。");
    EXPECT_FALSE((target.*step.start)(true));
    EXPECT_EQ(TestUi().LastMessageBox().buttons, MsgButtons::Ok);
  }

  GiveClay(*strata.GetAt(1));
  for (const Step& step : steps) EXPECT_TRUE((target.*step.start)(true)) << step.name;
}
