// The divided section of a case: the ground over the blocks' tops, every stratum above the slip
// surface kept inside the blocks with its own soil, whichever stratum polygon is the slide mass;
// and the rock bolts of steps 3 and 4 measured from that ground.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/case/CaseArray.h"
#include "core/case/ManageCore.h"
#include "core/deformation/Reinforce.h"
#include "core/model/ReinfRange.h"
#include "core/section/SpStratum.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
#include "platform/Archive.h"
#include "tests/support/BitDigest.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/StoredRecord.h"

namespace {

constexpr int kVersion = 10;

std::uint64_t DigestOf(const std::vector<std::uint8_t>& bytes) {
  BitDigest digest;
  digest.Add(bytes);
  return digest.Value();
}

struct Division {
  const char* name;
  void (*fill)(CCase&);
  CDPoint mass;
  std::vector<double> xs;
};

void FillSample(CCase& c) { FillSampleCase(c, 0); }

// The sample's top soil (as the example divides it), its weathered rock under 2 m of top soil,
// and the weathered rock above a slip surface that runs inside it.
const Division kDivisions[] = {
    {"top soil", FillSample, CDPoint(27.0, 14.0), {0, 5, 10, 15, 20, 25, 30}},
    {"weathered rock under the top soil", FillSample, CDPoint(27.0, 11.5), {0, 6, 12, 18, 24, 30}},
    {"slide mass above a slip in the weathered rock",
     FillSlipUnderTopSoilInput,
     kSlipUnderTopSoilMass,
     {0, 9.6, 14.4, 19.2, 30}},
};

// The divided ground runs over the blocks' tops, which are the ground at every cut; every
// polygon of the divided section has the soil of the stratum it lies in, and every layer of every
// block lies in a polygon of the soil that step 2 weighs it with: no boundary is lost inside the
// blocks and no piece of one soil shows in another.
TEST(SlideMassSectionTest, TheDividedSectionKeepsTheGroundAndTheStrataInsideTheBlocks) {
  for (const Division& division : kDivisions) {
    SCOPED_TRACE(division.name);
    CCase c;
    division.fill(c);
    Divide(c, division.mass, division.xs);
    ASSERT_EQ(c.IsStratumBlockMode(), 1);
    const CSpGround& ground = c.GetGround();
    const CSpGround& divided = c.GetGroundDiv();
    const CBlockList& blocks = c.GetBlockList();
    for (int i = 0; i < blocks.GetBlockSize(); ++i) {
      const CBlock& block = *blocks.GetBlockPtr(i);
      for (const bool right : {false, true}) {
        const double x = right ? block.GetRightX() : block.GetLeftX();
        const double top = right ? block.GetRightTopY() : block.GetLeftTopY();
        EXPECT_NEAR(top, ground.GetY(x), 1e-9) << "block " << i + 1;
        EXPECT_NEAR(divided.GetY(x), top, 1e-9) << "block " << i + 1;
      }
    }

    const CDPolyArray& polygons = *divided.GetPolyArray();
    for (int k = 0; k < polygons.GetSize(); ++k) {
      const CDPoint inner = polygons.GetAt(k)->GetInnerPoint();
      const int source = StratumHolding(ground, inner);
      ASSERT_GE(source, 0) << "polygon " << k;
      EXPECT_EQ(SoilName(*polygons.GetAt(k)), SoilName(*ground.GetPolyArray()->GetAt(source)));
    }
    for (int i = 0; i < blocks.GetBlockSize(); ++i) {
      const CBlock& block = *blocks.GetBlockPtr(i);
      for (int layer = 0; layer + 1 < block.GetDEVYsize(); ++layer) {
        if (block.GetArea(layer) <= 0) continue;
        const CDPoint centroid = block.Juushin(layer);
        const int holding = StratumHolding(divided, centroid);
        ASSERT_GE(holding, 0) << "block " << i + 1 << " layer " << layer;
        const CSpStratumBlock* weighed = block.SearchDevyStratum(layer);
        ASSERT_NE(weighed, nullptr);
        EXPECT_EQ(SoilName(*polygons.GetAt(holding)), SoilName(*weighed))
            << "block " << i + 1 << " layer " << layer;
      }
    }
    EXPECT_TRUE(c.IsCalcStab(false));
  }
}

// Blocks so wide that the straight tops miss the ground's bends by 3 m (under the crest, below
// the top soil's base; over the toe) leave the divided section places outside every stratum. The
// division names the first block with one, and step 2's check says the same instead of asking for
// soil constants that every stratum has.
TEST(SlideMassSectionTest, ADivisionWhoseTopLeavesTheGroundIsNamedNotTakenForMissingSoil) {
  CCase c;
  FillSampleCase(c, 0);
  CBlockList division;
  division.Copy(&c.GetBlockList());
  division.SetStratumIndex(StratumHolding(c.GetGround(), CDPoint(27.0, 11.5)));
  division.CopyStX({0, 15, 30});
  ASSERT_EQ(division.CreateBlock(nullptr, nullptr), 2);
  const std::string fault =
      "ブロック 1（X = 15.000～30.000 m）の上端の直線が地表面から大きく離れ、どの地層にも含まれ"
      "ない領域ができます。";
  EXPECT_EQ(c.DivisionFault(division), fault);
  EXPECT_EQ(c.DivisionFault(c.GetBlockList()), "");

  c.GetBlockList().Copy(&division);
  c.CreateDivisionDanmen();
  TestUi().ExpectMessageBox(MsgResult::Ok, std::string(CCase::kCannotCalc) + "\n・" + fault);
  EXPECT_FALSE(c.IsCalcStab(true));
}

// Bolt rows laid out on the divided ground, as the arrangement dialog lays them: from the lower
// end of the range (10.8, 4) up to (15.6, 8), three rows 2 m apart along the slope, perpendicular
// to it, 6 m long with 0.5 m outside the ground.
void LayOutBolts(CCase& c) {
  CReinfRange range;
  range.start = CDPoint(15.6, 8.0);
  range.end = CDPoint(10.8, 4.0);
  range.startSide = CReinfRange::kSideLower;
  range.offsets = {0.0, 0.0, 0.0, 0.0};
  range.rowCount = 3;
  range.inclinationMode = CReinfRange::kInclinePerpendicular;
  range.lrb = 6.0;
  range.extraLength = 0.5;
  range.sh = 2.0;
  range.pitches = {2.0, 2.0};
  const CSpGround& ground = c.GetGroundDiv();
  CReinfArrange& arrange = c.GetReinfArrange();
  arrange.RemoveAll();
  for (const CDPoint& head : range.GetArrangePoint(&ground)) {
    auto bar = std::make_unique<CReinforce>();
    bar->SetParam(CReinforce::kSidePlusX, 0, head, range.sh, ground.GetHkAngle(&head, 0), range.lrb,
                  range.extraLength);
    arrange.Add(std::move(bar));
  }
  arrange.Normalize(CReinforce::kSidePlusX);
}

// The length of the bar from its head to the slip surface the user entered, rounded as the bar's
// lengths are.
double DepthAlongBar(const CReinforce& bar, const CDPoly& slip) {
  const CDPoint head = bar.head;
  const CDPoint tail = bar.GetPointTail();
  CDPoint cross;
  EXPECT_TRUE(slip.CheckCross(&head, &tail, cross, 0));
  return std::round(Hypot(head, cross) * 1000) / 1000;
}

// With the slide mass in the weathered rock under the top soil, the rows laid out on the divided
// ground stand on the ground, and each bar's thickness h reaches from the ground down to the slip
// surface: about 4 m × cos(atan(5/6)) = 3.073 m along a bar perpendicular to the slope, where the
// stratum boundary 2 m below the ground gave half of it.
TEST(SlideMassSectionTest, BoltsUnderATopStratumStandOnTheGroundAndReachTheSlip) {
  CCase c;
  FillSlipUnderTopSoilInput(c);
  Divide(c, kSlipUnderTopSoilMass, kDivisions[2].xs);
  ASSERT_EQ(c.IsStratumBlockMode(), 1);
  ASSERT_TRUE(c.PreCalcStab(false));
  c.CalcStartStab();
  const int last = c.GetBlockList().GetBlockSize() - 1;
  CMltPoint* whole = c.GetResStab2().GetAtBlockRes(0, last);
  ASSERT_NE(whole, nullptr);
  ASSERT_TRUE(whole->HasValidFs(0));
  ASSERT_TRUE(whole->HasValidFs(1));
  whole->typicalN = 1;
  whole->typicalQ = 1;
  c.AfterLoadProcess();
  ASSERT_EQ(c.GetQuakeSelectPoint(), whole);

  LayOutBolts(c);
  c.CalcArrangeH();
  const CReinfArrange& arrange = c.GetReinfArrange();
  ASSERT_EQ(arrange.GetSize(), 3);
  const CDPoly& slip = *c.GetStratum().GetAt(2);
  for (int i = 0; i < arrange.GetSize(); ++i) {
    const CReinforce& bar = *arrange.GetAt(i);
    SCOPED_TRACE(i);
    EXPECT_NEAR(bar.head.y, c.GetGround().GetY(bar.head.x), 1e-3);  // heads rounded to 0.001
    EXPECT_DOUBLE_EQ(bar.GetH(1), DepthAlongBar(bar, slip));
    EXPECT_NEAR(bar.GetH(1), 24 / std::sqrt(61.0), 2e-3);
  }
  EXPECT_NEAR(arrange.GetMeanPlusDeviation(), 24 / std::sqrt(61.0), 2e-3);

  // Steps 3 and 4 run on that thickness.
  c.GetPrmSlide().h = arrange.GetMeanPlusDeviation();
  c.GetPrmShear().h = arrange.GetMeanPlusDeviation();
  ASSERT_TRUE(c.PreCalcSlide(false));
  c.CalcStartSlide();
  EXPECT_TRUE(c.IsResSlide());
  ASSERT_TRUE(c.PreCalcShear(false));
  c.CalcStartShear();
  EXPECT_FALSE(c.GetResShear().rows.empty());
}

// What a case holds of its division and of steps 2, 3 and 4, as digests of the stored bytes.
struct CaseDigests {
  std::uint64_t division, section, step2, bolts, step3, step4;
  friend bool operator==(const CaseDigests&, const CaseDigests&) = default;
};

void PrintTo(const CaseDigests& d, std::ostream* os) {
  *os << "{" << d.division << "u, " << d.section << "u, " << d.step2 << "u, " << d.bolts << "u, "
      << d.step3 << "u, " << d.step4 << "u}";
}

// The bolts with their heights in the sliding mass and beyond it, and the heights' statistics.
std::uint64_t BoltsDigest(const CReinfArrange& arrange) {
  BitDigest digest;
  digest.Add(RecordOf(arrange, kVersion));
  for (int i = 0; i < arrange.GetSize(); ++i) {
    digest.Add(arrange.GetAt(i)->GetH(1));
    digest.Add(arrange.GetAt(i)->GetH2(1));
  }
  for (const double v : {arrange.GetSumH(), arrange.GetMeanH(), arrange.GetDeviationH(),
                         arrange.GetMeanPlusDeviation(), arrange.GetDesignLength()}) {
    digest.Add(v);
  }
  return digest.Value();
}

CaseDigests DigestsOf(CCase& c) {
  std::vector<std::uint8_t> section = RecordOf(c.GetGroundDiv(), kVersion);
  const std::vector<std::uint8_t> strata = RecordOf(c.GetStratumDiv(), kVersion);
  section.insert(section.end(), strata.begin(), strata.end());
  std::vector<std::uint8_t> step4 = RecordOf(c.GetResShear(), kVersion);
  const std::vector<std::uint8_t> ropeNet = RecordOf(c.GetResFocus(), kVersion);
  step4.insert(step4.end(), ropeNet.begin(), ropeNet.end());
  return {DigestOf(RecordOf(c.GetBlockList(), kVersion)),
          DigestOf(section),
          Step2Digest(c.GetResStab2()),
          BoltsDigest(c.GetReinfArrange()),
          DigestOf(RecordOf(c.GetResSlide(), kVersion)),
          DigestOf(step4)};
}

// A slide mass in the top stratum is divided as before, bit for bit: the example's cases, divided
// again, give their stored division and divided section, and the bolts' heights and steps 3, 4
// and 2, computed again on them, give the stored results. The pinned digests are those of the
// example as shipped; a new example changes them, not the comparison.
TEST(SlideMassSectionTest, TheExamplesTopSoilDividedAgainGivesItsStoredResultsBitForBit) {
  CManageCore core;
  LoadDocumentBody(core, std::filesystem::path(BRIXO_RESOURCES) / "Example.qxmd");
  const CaseDigests pinned[] = {
      {13711084366400677133u, 7528916376304159294u, 12529365225301077193u, 377994589347063609u,
       3770084442376192648u, 229991627555726005u},
      {9935392600923305815u, 8677919955309979273u, 10948743955606171854u, 377994589347063609u,
       11643417885390858700u, 3335060372797383454u},
      {13990072512217298138u, 17662066416644824511u, 17813417105762540489u, 377994589347063609u,
       11475801401014938015u, 5838737855336146820u},
  };
  for (std::size_t k = 0; k < std::size(kSampleDocumentSlots); ++k) {
    CCase& c = *core.GetCaseArray().GetCase(kSampleDocumentSlots[k]);
    SCOPED_TRACE(c.GetPrmJobsite().names[1]);
    const CaseDigests stored = DigestsOf(c);
    EXPECT_EQ(stored, pinned[k]);

    ASSERT_GT(c.GetBlockList().CreateBlock(nullptr, nullptr), 1);
    c.CreateDivisionDanmen();
    c.CalcArrangeH();
    ASSERT_TRUE(c.PreCalcSlide(false));
    c.CalcStartSlide();
    ASSERT_TRUE(c.PreCalcShear(false));
    c.CalcStartShear();
    c.GetResFocus().CalcAll(c.GetPrmShear(), c.GetResShear(), c.GetPrmReinf(),
                            *c.GetReinfArrange().GetAt(0));
    CaseDigests again = DigestsOf(c);
    ASSERT_TRUE(c.PreCalcStab(false));
    c.CalcStartStab();
    again.step2 = Step2Digest(c.GetResStab2());
    EXPECT_EQ(again, stored);
  }
}

// A top soil under a saw-tooth ground of 60 teeth (±0.3 m): the straight tops of the blocks cross
// every tooth, and the divided section re-cuts the strata at each crossing. The division and the
// divided section, as the case makes them and as a document holding them opens, keep the bits
// that the assembly asking every piece at every step gave (pinned), and the division opened is
// not stale. A smooth ground of as many vertices is held the same way.
TEST(SlideMassSectionTest, ASawToothSlideMassGivesItsDividedSectionBitForBit) {
  struct Case {
    const char* what;
    int vertices;
    double tooth;
    std::uint64_t blocks;
    std::uint64_t recut;  // the strata re-cut under the ground joined with the blocks' tops
    std::uint64_t ground;
    std::uint64_t strata;
  } const cases[] = {
      {"saw-tooth", 121, 0.3, 17737937213525225482u, 14030376935792910373u, 16042723314121226597u,
       18204047944196154721u},
      {"smooth", 121, 0.0, 13711084366400677133u, 453181251900107571u, 474028688410211830u,
       18204047944196154721u},
      // Long enough that most walks run along cycles and the crossings are found by place.
      {"saw-tooth of 2,000 vertices", 2000, 0.3, 16875815558711568313u, 11349911725671840079u,
       8558008196343121579u, 18204047944196154721u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CManageCore core;
    core.GetCaseArray().CreateCase();
    CCase& made = *core.GetCaseArray().GetCase(0);
    FillDividedInput(made, MakeSawToothSection(c.vertices, c.tooth), 6);
    ASSERT_EQ(made.IsStratumBlockMode(), 1);
    const std::uint64_t blocks = DigestOf(RecordOf(made.GetBlockList(), kVersion));
    const std::uint64_t recut = DigestOf(RecordOf(
        *made.GetGround().GroundPolyMarge(&made.GetBlockList().GetGroundCopy()), kVersion));
    const std::uint64_t ground = DigestOf(RecordOf(made.GetGroundDiv(), kVersion));
    const std::uint64_t strata = DigestOf(RecordOf(made.GetStratumDiv(), kVersion));
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(recut, c.recut);
    EXPECT_EQ(ground, c.ground);
    EXPECT_EQ(strata, c.strata);

    Archive stored;
    core.StoreCore(stored, 10);
    CManageCore opened;
    Archive ar(stored.Bytes());
    opened.LoadCore(ar, 10);
    CCase& again = *opened.GetCaseArray().GetCase(0);
    EXPECT_EQ(DigestOf(RecordOf(again.GetBlockList(), kVersion)), blocks);
    EXPECT_EQ(DigestOf(RecordOf(again.GetGroundDiv(), kVersion)), ground);
    EXPECT_EQ(DigestOf(RecordOf(again.GetStratumDiv(), kVersion)), strata);
    EXPECT_FALSE(again.HasStaleDivision());
  }
}

}  // namespace
