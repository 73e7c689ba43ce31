// The numbers the manual prints are the program's. The tutorial can be followed to them: its
// inputs, read from the manual's own tables, go through the program's core as a reader types
// them, and the minimum safety factors of the normal and the seismic case come out at the pairs
// and values the manual gives, with blocks as wide as the text promises. The hand calculation of
// the appendix starts from the example's report as the program prints it and ends at its T, S
// and Fs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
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

class ManualTutorial : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    const auto read = ReadTutorial(BRIXO_MANUAL_SOURCE, error);
    ASSERT_TRUE(read.has_value()) << error;
    input_ = *read;
    FillTutorialCase(case_, input_);
  }

  TutorialInput input_;
  CCase case_;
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
    const CMltPoint* lowest = Lowest(case_, printed.resultCase);
    ASSERT_NE(lowest, nullptr);
    EXPECT_EQ(lowest->startBlock + 1, printed.minimum.startBlock);
    EXPECT_EQ(lowest->endBlock + 1, printed.minimum.endBlock);
    EXPECT_NEAR(lowest->Fs(printed.resultCase), printed.minimum.fs, 1e-9);
  }
}

// The division the tutorial types is the one the text describes: blocks at least 1.5 times as
// wide as they are high, in the top stratum, every pair with a safety factor.
TEST_F(ManualTutorial, DividesTheTopStratumIntoWideBlocksThatAllHaveSafetyFactors) {
  const CBlockList& blocks = case_.GetBlockList();
  ASSERT_EQ(blocks.GetBlockSize(), static_cast<int>(input_.divisionX.size()) - 1);
  for (int i = 0; i < blocks.GetBlockSize(); ++i) {
    const CBlock& block = *blocks.GetBlockPtr(i);
    EXPECT_GE(block.GetWidth(), 1.5 * std::max(block.GetH(true), block.GetH(false))) << i + 1;
  }
  for (const CMltPoint* p : case_.GetResStab2().GetSerial()) {
    EXPECT_TRUE(p->HasValidFs(0) && p->HasValidFs(1))
        << p->startBlock + 1 << "-" << p->endBlock + 1;
  }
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
