// A document opened again computes what its session computed: the division links every layer of
// every block to the stratum that holds it, and opening the document links the stored blocks by
// the same rule, so that every pair of step 2, every block's W, c and phi, and steps 3 and 4 come
// out bit for bit as in the session. Also where closed stratum lines (a lens in the slide mass, a
// wedge at the crest) put the slide mass's polygon ahead of the stratum above it, and where a
// stratum ends a fraction of a millimetre from a cut.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/case/Case.h"
#include "core/deformation/Reinforce.h"
#include "core/section/SpStratum.h"
#include "platform/Archive.h"
#include "tests/support/BitDigest.h"
#include "tests/support/HandDivisions.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/StoredRecord.h"

namespace {

constexpr int kVersion = 10;

// W, c and phi of every block.
std::vector<std::array<double, 3>> BlockValues(const CBlockList& blocks) {
  std::vector<std::array<double, 3>> values;
  for (int i = 0; i < blocks.GetBlockSize(); ++i) {
    double c = 0;
    double phi = 0;
    blocks.GetCF(i, c, phi);
    values.push_back({blocks.GetBlockPtr(i)->GetWeight(-1), c, phi});
  }
  return values;
}

// Bolts 5 m long, 20 degrees down, their heads on the divided ground at the x positions.
void PlaceBolts(CCase& c, const std::vector<double>& xs) {
  CReinfArrange& arrange = c.GetReinfArrange();
  arrange.RemoveAll();
  for (const double x : xs) {
    auto bolt = std::make_unique<CReinforce>();
    bolt->SetParam(CReinforce::kSidePlusX, 0, CDPoint(x, c.GetGroundDiv().GetY(x)), 2.0, 20.0, 5.0,
                   0.5);
    arrange.Add(std::move(bolt));
  }
  arrange.Numbering();
}

// Steps 3 and 4 on the registered rows, and the rope-net check on the first bolt: the bolts'
// heights and the three result records.
std::uint64_t Steps3And4(CCase& c) {
  c.CalcArrangeH();
  EXPECT_TRUE(c.PreCalcSlide(false));
  c.CalcStartSlide();
  EXPECT_TRUE(c.PreCalcShear(false));
  c.CalcStartShear();
  c.GetResFocus().CalcAll(c.GetPrmShear(), c.GetResShear(), c.GetPrmReinf(),
                          *c.GetReinfArrange().GetAt(0));
  BitDigest digest;
  for (int i = 0; i < c.GetReinfArrange().GetSize(); ++i) {
    digest.Add(c.GetReinfArrange().GetAt(i)->GetH(1));
  }
  digest.Add(RecordOf(c.GetResSlide(), kVersion));
  digest.Add(RecordOf(c.GetResShear(), kVersion));
  digest.Add(RecordOf(c.GetResFocus(), kVersion));
  return digest.Value();
}

TEST(ReopenedDocumentTest, ComputesWhatItsSessionComputedBitForBit) {
  for (const HandDivision& division : HandDivisions()) {
    SCOPED_TRACE(division.name);
    CCase session;
    division.fill(session);
    Divide(session, division.mass, division.xs);
    ASSERT_TRUE(session.PreCalcStab(false));
    session.CalcStartStab();
    const std::uint64_t pairs = Step2Digest(session.GetResStab2());
    const std::vector<std::array<double, 3>> blocks = BlockValues(session.GetBlockList());
    ASSERT_TRUE(RegisterLowest(session.GetResStab2()));
    PlaceBolts(session, division.bolts);
    const std::uint64_t steps3And4 = Steps3And4(session);

    Archive out;
    session.Store(out, kVersion);
    CCase reopened;
    Archive in(out.Bytes());
    reopened.Load(in, kVersion);
    EXPECT_EQ(Steps3And4(reopened), steps3And4);
    ASSERT_TRUE(reopened.PreCalcStab(false));
    reopened.CalcStartStab();
    EXPECT_EQ(BlockValues(reopened.GetBlockList()), blocks);
    EXPECT_EQ(Step2Digest(reopened.GetResStab2()), pairs);
  }
}

}  // namespace
