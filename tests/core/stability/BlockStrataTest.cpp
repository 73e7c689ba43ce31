// Every stratum above the base of a block counts in it: a stratum that ends inside a block, or lies
// in it as a lens, is found before a division is taken, and cuts at its ends take it in whole. A
// division keeps a top and a base at every cut, also at the head of a slide mass that ends in a
// point, and an outline its cuts no longer give is found.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/geometry/DPolyArray.h"
#include "core/model/Danmen.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlide.h"
#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "core/stability/BlockList.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/SampleSection.h"

namespace {

int Holding(const CSpGround& ground, CDPoint inside) {
  const CDPolyArray* strata = ground.GetPolyArray();
  for (int i = 0; i < strata->GetSize(); ++i) {
    if (strata->GetAt(i)->PolyRgn(&inside)) return i;
  }
  return -1;
}

// The height of a line given by its points at x, by straight pieces between them.
double HeightAt(const std::vector<CDPoint>& line, double x) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const CDPoint& a = line[i];
    const CDPoint& b = line[i + 1];
    if (x >= a.x && x <= b.x) return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
  return kNoValue;
}

class TaperedTopSoilTest : public testing::Test {
 protected:
  TaperedTopSoilTest() {
    stab_.SendInfo(sample_.section);
    list_.SetDanmen(&sample_.section);
    list_.SetDanmenStab(&stab_);
    list_.SetRightUpper(true);
    list_.SetStratumIndex(Holding(*sample_.ground, kTaperedTopSoilMass));
  }
  int TopSoil() const { return Holding(*sample_.ground, CDPoint(30.0, 18.8)); }

  const SampleSection sample_ = MakeTaperedTopSoilSection();
  CDanmenStab stab_;
  CBlockList list_;
};

// Cut every 7 m from the slide mass's toe to its head, the top soil ends inside the two end blocks
// and is missing from them; cut where it ends as well, every block holds it where it lies, each
// block weighs the soils between its cuts, by hand, and stands on the colluvium.
TEST_F(TaperedTopSoilTest, TheTopSoilEndingInsideTheEndBlocksIsFoundAndTakenInByCutsAtItsEnds) {
  list_.CopyStX({6, 13, 20, 27, 34, 41, 48, 56});
  ASSERT_EQ(list_.CreateBlock(nullptr, nullptr), 7);
  const std::vector<CBlockList::LostStratum> expected = {{TopSoil(), 0, 52}, {TopSoil(), 6, 10}};
  EXPECT_EQ(list_.FindLostStrata(), expected);
  // Without the top soil the head block's top falls 1.5 m under the ground at x = 48.
  EXPECT_DOUBLE_EQ(list_.GetBlockPtr(0)->GetLeftTopY(), 25.5 - 1.0 / 6);

  list_.AddCuts({52, 10});
  ASSERT_EQ(list_.CreateBlock(nullptr, nullptr), 9);
  EXPECT_TRUE(list_.FindLostStrata().empty());

  const std::vector<CDPoint> ground = {{0, 5}, {12, 5}, {20, 11}, {38, 26}, {50, 27}, {60, 27}};
  const std::vector<CDPoint> topSoilBase = {{10, 5},    {12, 3.5},  {20, 9.5},
                                            {38, 24.5}, {50, 25.5}, {52, 27}};
  const std::vector<CDPoint> slip = {{6, 5},     {12, 1.5},  {20, 7.5},
                                     {38, 22.5}, {50, 23.5}, {56, 27}};
  constexpr double kTopSoilGamma = 18;
  constexpr double kColluviumGamma = 19;
  for (int b = 0; b < list_.GetBlockSize(); ++b) {
    const CBlock& block = *list_.GetBlockPtr(b);
    SCOPED_TRACE(b);
    const double left = block.GetLeftX();
    const double right = block.GetRightX();
    EXPECT_DOUBLE_EQ(block.GetLeftTopY(), HeightAt(ground, left));
    EXPECT_DOUBLE_EQ(block.GetRightTopY(), HeightAt(ground, right));
    // Outside the top soil, the colluvium reaches the ground.
    const auto boundary = [&](double x) {
      const double y = HeightAt(topSoilBase, x);
      return y == kNoValue ? HeightAt(ground, x) : y;
    };
    const auto trapezoid = [&](double h1, double h2) { return (h1 + h2) / 2 * (right - left); };
    const double topSoil = trapezoid(HeightAt(ground, left) - boundary(left),
                                     HeightAt(ground, right) - boundary(right));
    const double colluvium =
        trapezoid(boundary(left) - HeightAt(slip, left), boundary(right) - HeightAt(slip, right));
    EXPECT_NEAR(block.GetWeight(-1), kTopSoilGamma * topSoil + kColluviumGamma * colluvium, 0.05);
    // The base lies in the colluvium, also in the block across the bend at x = 38, where the
    // centroid of the colluvium's layer falls below the slip line.
    double c = 0;
    double phi = 0;
    ASSERT_TRUE(block.GetCF(c, phi));
    EXPECT_EQ(c, 5);
    EXPECT_EQ(phi, 30);
  }
}

// From a start x inside a slide mass that ends in a point at its head, the head cut has its top
// and its base at that point: the automatic division leaves no cut without them.
TEST_F(TaperedTopSoilTest, AnAutomaticDivisionHasATopAndABaseAtEveryCut) {
  struct Case {
    double start;
    int blocks;
  };
  // From either pointed end the walk finds only the two ends: one block without height.
  for (const Case& c : {Case{30, 121}, Case{55.9, 225}, Case{6, 0}, Case{56, 0}}) {
    SCOPED_TRACE(c.start);
    list_.SetStartX(c.start);
    list_.SetAngle(80);
    ASSERT_GT(list_.SetXArrayAuto(), 0);
    EXPECT_EQ(list_.CreateBlock(nullptr, nullptr), c.blocks);
    EXPECT_EQ(list_.FindCutWithoutPoints(), std::nullopt);
    if (c.blocks == 0) continue;
    const CBlock& head = *list_.GetBlockPtr(0);
    EXPECT_NEAR(head.GetRightX(), 56, 1e-9);
    EXPECT_NEAR(head.GetRightTopY(), 27, 1e-6);
    EXPECT_NEAR(head.GetRightBottomY(), 27, 1e-6);
  }
}

// A section of a ground and its stratum polygons, the first the slide mass, divided at the cuts.
struct HandSection {
  HandSection(const std::vector<CDPoint>& groundPoints,
              const std::vector<std::vector<CDPoint>>& polygons) {
    for (const CDPoint& p : groundPoints) ground.Add(p);
    auto strata = std::make_unique<CDPolyArray>();
    for (const std::vector<CDPoint>& points : polygons) {
      strata->Add(MakePoly<CSpStratumBlock>(points));
    }
    ground.SetPolyArray(std::move(strata));
    section.SetGround(&ground);
    list.SetDanmen(&section);
    list.SetStratumIndex(0);
  }
  int Divide(const std::vector<double>& xs) {
    list.CopyStX(xs);
    return list.CreateBlock(nullptr, nullptr);
  }

  CSpGround ground;
  CDanmen section;
  CBlockList list;
};

// Strata that a block leaves out, on a flat slope cut every 10 m: a lens inside one block and a
// stratum that ends inside another are named at their ends; a stratum below the base is not,
// nor one whose end lies closer to a cut than the cuts are kept, which reaches the cut.
TEST(BlockStrataTest, LensesAndEndsAboveTheBaseAreNamedOthersNot) {
  HandSection flat({{0, 10}, {40, 10}},
                   {{{0, 10}, {40, 10}, {40, 4}, {0, 4}, {0, 10}},  // the mass
                    {{12, 8}, {15, 9}, {18, 8}, {15, 7}, {12, 8}},  // a lens
                    {{0, 2}, {25, 2}, {25, 0}, {0, 0}, {0, 2}},     // below the base
                    {{5, 9.9}, {30.0004, 9.9}, {30.0004, 9.8}, {5, 9.8}, {5, 9.9}}});  // 5..30
  const CBlockList& list = flat.list;
  ASSERT_EQ(flat.Divide({0, 10, 20, 30, 40}), 4);
  const std::vector<CBlockList::LostStratum> expected = {{3, 0, 5}, {1, 1, 12}, {1, 1, 18}};
  EXPECT_EQ(list.FindLostStrata(), expected);
  // The stratum ending 0.0004 past the cut at 30 is in the block beyond it, read at its end.
  const CBlock& third = *list.GetBlockPtr(2);
  EXPECT_EQ(third.GetDEVYsize(), 4);
  EXPECT_DOUBLE_EQ(third.GetRightY(1), 9.9);
  EXPECT_DOUBLE_EQ(third.GetRightY(2), 9.8);
}

// A division whose section changed after it was made keeps an outline its cuts no longer give.
TEST_F(TaperedTopSoilTest, AnOutlineTheCutsNoLongerGiveIsStale) {
  EXPECT_FALSE(list_.HasStaleOutline());  // no blocks
  list_.CopyStX({6, 10, 13, 20, 27, 34, 41, 48, 52, 56});
  ASSERT_EQ(list_.CreateBlock(nullptr, nullptr), 9);
  EXPECT_FALSE(list_.HasStaleOutline());
  CBlockList copy;
  copy.Copy(&list_);
  EXPECT_FALSE(copy.HasStaleOutline());
  // The ground's bend at (38, 26) raised by 1 m in the top soil's polygon.
  CDPoly& topSoil = *sample_.ground->GetPolyArray()->GetAt(TopSoil());
  for (int i = 0; i < topSoil.GetSize(); ++i) {
    if (topSoil.GetAt(i)->x == 38 && topSoil.GetAt(i)->y == 26) topSoil.GetAt(i)->y += 1;
  }
  EXPECT_TRUE(list_.HasStaleOutline());
}

// Where the working surface is cut short of a cut (stretched ends fitted to the ground cut it
// back at a gully), the blocks there have no base, and the first such cut is named.
TEST(BlockStrataTest, ACutWithoutABaseIsFound) {
  HandSection gully({{0, 10}, {10, 10}, {15, 5}, {20, 10}, {30, 10}}, {{{0, 10},
                                                                        {10, 10},
                                                                        {15, 5},
                                                                        {20, 10},
                                                                        {30, 10},
                                                                        {30, 7},
                                                                        {20, 7},
                                                                        {15, 2},
                                                                        {10, 7},
                                                                        {0, 7},
                                                                        {0, 10}}});
  const CBlockList& list = gully.list;
  ASSERT_EQ(gully.Divide({0, 12, 30}), 2);
  EXPECT_EQ(list.FindCutWithoutPoints(), std::nullopt);
  CSpSlide::SetStretchParam(0, 0, 60, 30, -1, -1);
  ASSERT_EQ(gully.Divide({0, 12, 30}), 2);
  EXPECT_EQ(list.FindCutWithoutPoints(), 0.0);
}

}  // namespace
