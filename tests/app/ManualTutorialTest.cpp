// The numbers the manual prints are the program's. The tutorial can be followed to them: a new
// document, and in it only what chapter 13's text and tables ask for, each setting typed into the
// field or switch of the dialog it names (tests/app/TutorialInProgram.h), gives the minimum safety
// factors of step 2 at the pairs the manual prints, with blocks as wide as the text promises, and
// the bolts, the slide and shear deformations and the rope-net check the text quotes. The hand
// calculation of the appendix starts from the example's report as the program prints it and ends
// at its T, S and Fs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/deformation/Reinforce.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
#include "tests/app/TestProgram.h"
#include "tests/app/TutorialInProgram.h"
#include "tests/support/ManualTables.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/TutorialCase.h"

namespace {

// The pair with the smallest safety factor of the case (0 normal, 1 seismic) among those that
// have one.
const CMltPoint* Lowest(const CCase& c, int resultCase) {
  const CMltPoint* lowest = nullptr;
  for (const CMltPoint* p : c.GetResStab2().GetSerial()) {
    if (!p->HasValidFs(resultCase)) continue;
    if (lowest == nullptr || p->Fs(resultCase) < lowest->Fs(resultCase)) lowest = p;
  }
  return lowest;
}

// The numbers of the manual's text that the pattern's groups hold.
std::vector<double> Printed(const std::string& text, const std::string& pattern) {
  std::smatch found;
  if (!std::regex_search(text, found, std::regex(pattern))) {
    ADD_FAILURE() << "the manual no longer says: " << pattern;
    return {};
  }
  std::vector<double> numbers;
  for (std::size_t i = 1; i < found.size(); ++i) numbers.push_back(ManualTables::Number(found[i]));
  return numbers;
}

class ManualTutorial : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    const auto read = ReadTutorial(BRIXO_MANUAL_SOURCE, error);
    ASSERT_TRUE(read.has_value()) << error;
    input_ = *read;
    TypeTutorial(p_, input_);
  }

  CCase& Case() { return *p_.Core().GetActiveCase(); }

  TestProgram p_;
  TutorialInput input_;
  const ManualTables manual_{BRIXO_MANUAL_SOURCE};
};

TEST_F(ManualTutorial, GivesTheMinimumSafetyFactorsTheManualPrints) {
  struct Printed {
    const char* name;
    int resultCase;
    TutorialMinimum minimum;
  };
  for (const Printed& printed :
       {Printed{"常時", 0, input_.normal}, Printed{"地震時", 1, input_.quake}}) {
    SCOPED_TRACE(printed.name);
    const CMltPoint* lowest = Lowest(Case(), printed.resultCase);
    ASSERT_NE(lowest, nullptr);
    EXPECT_EQ(lowest->startBlock + 1, printed.minimum.startBlock);
    EXPECT_EQ(lowest->endBlock + 1, printed.minimum.endBlock);
    EXPECT_NEAR(lowest->Fs(printed.resultCase), printed.minimum.fs, 1e-9);
  }
}

// The division the tutorial types is the one the text describes: blocks at least 1.5 times as
// wide as they are high, in the top stratum, every pair with a safety factor.
TEST_F(ManualTutorial, DividesTheTopStratumIntoWideBlocksThatAllHaveSafetyFactors) {
  const CBlockList& blocks = Case().GetBlockList();
  ASSERT_EQ(blocks.GetBlockSize(), static_cast<int>(input_.divisionX.size()) - 1);
  for (int i = 0; i < blocks.GetBlockSize(); ++i) {
    const CBlock& block = *blocks.GetBlockPtr(i);
    EXPECT_GE(block.GetWidth(), 1.5 * std::max(block.GetH(true), block.GetH(false))) << i + 1;
  }
  for (const CMltPoint* p : Case().GetResStab2().GetSerial()) {
    EXPECT_TRUE(p->HasValidFs(0) && p->HasValidFs(1))
        << p->startBlock + 1 << "-" << p->endBlock + 1;
  }
}

// Steps 3 and 4 end at the bolts, the deformations and the rope-net check the text quotes, to the
// decimals it prints them with.
TEST_F(ManualTutorial, GivesTheBoltsDeformationsAndRopeNetCheckTheManualPrints) {
  const std::string& text = manual_.Text();
  const std::string number = "([0-9.]+)";
  const std::string point = "\\(" + number + ", " + number + "\\)";
  const std::vector<double> heads =
      Printed(text, "地表の " + point + "、" + point + "、" + point + " に 3 本のロックボルト");
  const CReinfArrange& bolts = Case().GetReinfArrange();
  ASSERT_EQ(bolts.GetSize() * 2, static_cast<int>(heads.size()));
  for (int i = 0; i < bolts.GetSize(); ++i) {
    EXPECT_NEAR(bolts.GetAt(i)->head.x, heads[2 * i], 5e-4) << i + 1;
    EXPECT_NEAR(bolts.GetAt(i)->head.y, heads[2 * i + 1], 5e-4) << i + 1;
  }

  const std::vector<double> slide =
      Printed(text, "相対安全率 Fsr は " + number + "、すべりひずみ γs は " + number +
                        "、すべり変形量 δs は " + number + " mm");
  ASSERT_EQ(slide.size(), 3U);
  const auto& design = Case().GetResSlide().designRow;
  EXPECT_NEAR(design.fsr, slide[0], 5e-4);
  EXPECT_NEAR(design.gammaS, slide[1], 5e-6);
  EXPECT_NEAR(design.ds, slide[2], 5e-5);

  const std::vector<double> shear = Printed(text, "せん断変形量は " + number + " mm（許容値");
  ASSERT_EQ(shear.size(), 1U);
  EXPECT_EQ(Case().GetResShear().design.cumDisp, shear[0]);

  const std::vector<double> yield = Printed(text, "kh局所 = " + number + " が表示されます");
  ASSERT_EQ(yield.size(), 1U);
  EXPECT_NEAR(Case().GetResShear().yieldK, yield[0], 5e-4);

  const std::vector<double> check = Printed(
      text, "TRB = " + number + " kN に対して引抜き抵抗力 T = " + number +
                " kN、ロープネットの張力 TRN = " + number + " kN に対して安全率 Fs-RN = " + number);
  ASSERT_EQ(check.size(), 4U);
  const CResFocus& focus = Case().GetResFocus();
  EXPECT_NEAR(focus.trb, check[0], 5e-2);
  EXPECT_NEAR(focus.GetT(), check[1], 5e-3);
  EXPECT_NEAR(focus.trn, check[2], 5e-3);
  EXPECT_NEAR(focus.fsRN, check[3], 5e-4);
}

// The run of the example's normal case the appendix recomputes: the registered one, whose blocks
// the step-2 report lists with the values the table of the appendix copies (angles as the march
// signs them, the end face's on the last row), and whose T, S and Fs the text quotes.
TEST(ManualHandCalculation, StartsFromTheExamplesReportAndEndsAtItsResult) {
  constexpr int kExampleCase = 1;  // 測線 No.2, the case the manual shows
  CCase example;
  FillSampleCase(example, kExampleCase);
  const CMltPoint* run = example.GetResStab2().GetSelectRepPt(0);
  ASSERT_NE(run, nullptr);
  const ManualTables manual(BRIXO_MANUAL_SOURCE);

  const std::vector<ManualTables::Row> rows = manual.Body("ブロック");
  ASSERT_EQ(static_cast<int>(rows.size()), run->endBlock - run->startBlock + 1);
  const CBlockList& blocks = example.GetBlockList();
  const bool rightUpper = blocks.IsRightUpper();
  constexpr double kDegree = 180 / 3.14159265358979323846;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const ManualTables::Row& row = rows[j];
    const int number = run->startBlock + static_cast<int>(j);
    SCOPED_TRACE(row.at(0));
    EXPECT_EQ(ManualTables::Number(row.at(0)), number + 1);
    const CBlock& block = *blocks.GetBlockPtr(number);
    const bool end = j + 1 == rows.size();
    EXPECT_EQ(row.at(1), end ? "端面" : "底面");
    const double angle = end ? -block.GetEndAngle(rightUpper) : block.GetBottomAngle();
    EXPECT_NEAR(ManualTables::Number(row.at(2)), angle * kDegree * (rightUpper ? 1 : -1), 5e-4);
    EXPECT_NEAR(ManualTables::Number(row.at(3)),
                end ? block.GetEndLength(rightUpper) : block.GetLength(), 5e-4);
    EXPECT_NEAR(ManualTables::Number(row.at(4)),
                end ? block.GetEndWeight(rightUpper, -1) : block.GetWeight(-1), 5e-4);
    EXPECT_NEAR(ManualTables::Number(row.at(5)), end ? block.GetEndU(rightUpper) : block.GetU(),
                5e-4);
  }

  std::smatch quoted;
  const std::regex result(
      "計算書の結果は T = ([0-9.]+) kN/m、S = ([0-9.]+) kN/m、Fs = ([0-9.]+) です");
  ASSERT_TRUE(std::regex_search(manual.Text(), quoted, result));
  const MltFsResult unrounded = example.StabPairUnrounded(run->startBlock, run->endBlock);
  EXPECT_NEAR(ManualTables::Number(quoted[1]), unrounded.tN, 5e-4);
  EXPECT_NEAR(ManualTables::Number(quoted[2]), unrounded.sN, 5e-4);
  EXPECT_NEAR(ManualTables::Number(quoted[3]), run->fsN, 1e-9);
}

}  // namespace
