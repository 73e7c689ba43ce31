// The manual's tutorial can be followed to the numbers it prints: its inputs, read from the
// manual's own tables, go through the program's core as a reader types them, and the minimum
// safety factors of the normal and the seismic case come out at the pairs and values the manual
// gives, with blocks as wide as the text promises.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/case/Case.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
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

}  // namespace
