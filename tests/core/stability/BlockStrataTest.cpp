// Every stratum above the base of a block counts in it: a stratum that ends inside a block, or lies
// in it as a lens, is found before a division is taken, and cuts at its ends take it in whole. A
// division keeps a top and a base at every cut, also at the head of a slide mass that ends in a
// point, and an outline its cuts no longer give is found. The runs of step 2 through a lens's
// blocks equal the method worked by hand. A cut where the water crosses a stratum boundary gives
// each soil its own layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/CoreSettings.h"
#include "core/geometry/DPolyArray.h"
#include "core/model/Danmen.h"
#include "core/model/PrmStab.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlide.h"
#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "core/stability/BlockList.h"
#include "core/stability/CalcDriverMlt.h"
#include "core/stability/CalcStabMlt.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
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

std::vector<double> Positions(const CBlockList& list) {
  std::vector<double> xs;
  for (int i = 0; i < list.GetXSize(); ++i) xs.push_back(list.GetX(i));
  return xs;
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

// Strata that a block leaves out, on a flat slope cut every 10 m: a lens inside one block is named
// at its ends and where it is thickest, a stratum that ends inside another block at its end; a
// stratum below the base is not, nor one whose end lies closer to a cut than the cuts are kept,
// which reaches the cut.
TEST(BlockStrataTest, LensesAndEndsAboveTheBaseAreNamedOthersNot) {
  HandSection flat({{0, 10}, {40, 10}},
                   {{{0, 10}, {40, 10}, {40, 4}, {0, 4}, {0, 10}},  // the mass
                    {{12, 8}, {15, 9}, {18, 8}, {15, 7}, {12, 8}},  // a lens
                    {{0, 2}, {25, 2}, {25, 0}, {0, 0}, {0, 2}},     // below the base
                    {{5, 9.9}, {30.0004, 9.9}, {30.0004, 9.8}, {5, 9.8}, {5, 9.9}}});  // 5..30
  const CBlockList& list = flat.list;
  ASSERT_EQ(flat.Divide({0, 10, 20, 30, 40}), 4);
  const std::vector<CBlockList::LostStratum> expected = {
      {3, 0, 5}, {1, 1, 12}, {1, 1, 15, true}, {1, 1, 18}};
  EXPECT_EQ(list.FindLostStrata(), expected);
  // The stratum ending 0.0004 past the cut at 30 is in the block beyond it, read at its end.
  const CBlock& third = *list.GetBlockPtr(2);
  EXPECT_EQ(third.GetDEVYsize(), 4);
  EXPECT_DOUBLE_EQ(third.GetRightY(1), 9.9);
  EXPECT_DOUBLE_EQ(third.GetRightY(2), 9.8);
}

// Gives the stratum polygon its unit weight (moist and saturated alike), c and phi.
void SetSoil(CDPoly& polygon, double gamma, double c, double phi) {
  tagSATURATE& soil = *dynamic_cast<CSpStratumBlock&>(polygon).GetPropStructure();
  soil.gammaT = soil.gammaSat = gamma;
  soil.c = c;
  soil.phi = phi;
}

// A lens (unit weight 16, c 2, phi 20) in a host 6 m thick (19, c 5, phi 30), listed after the
// host, which still covers it: each layer is linked to the stratum that holds it. Cut at the
// lens's ends only, its top and base meet at both cuts, the trapezoids see no lens and the block
// is the host's, 19 x 6 x 6 = 684, standing on the host, whatever the lens's entry was; the
// lens is not named, since the cuts reach it. Cut where the question offers (its ends and its
// thickest point, x 15), every block weighs the trapezoids of the two soils by hand and stands
// on the host.
TEST(BlockStrataTest, ALensKeepsItsPlaceAndItsHostItsSoil) {
  HandSection flat({{0, 10}, {40, 10}}, {{{0, 10}, {40, 10}, {40, 4}, {0, 4}, {0, 10}},
                                         {{12, 8}, {15, 9}, {18, 8}, {15, 7}, {12, 8}}});
  CDPolyArray& strata = *flat.ground.GetPolyArray();
  SetSoil(*strata.GetAt(0), 19, 5, 30);
  SetSoil(*strata.GetAt(1), 16, 2, 20);
  const CBlockList& list = flat.list;
  const auto expectHostBase = [&list] {
    for (int b = 0; b < list.GetBlockSize(); ++b) {
      double c = 0;
      double phi = 0;
      ASSERT_TRUE(list.GetCF(b, c, phi));
      EXPECT_EQ(c, 5) << b;
      EXPECT_EQ(phi, 30) << b;
    }
  };

  ASSERT_EQ(flat.Divide({0, 10, 12, 18, 20, 30, 40}), 6);
  EXPECT_TRUE(list.FindLostStrata().empty());
  const CBlock& lensBlock = *list.GetBlockPtr(2);
  ASSERT_EQ(lensBlock.GetLeftX(), 12);
  EXPECT_NEAR(lensBlock.GetWeight(-1), 684, 1e-9);
  expectHostBase();

  ASSERT_EQ(flat.Divide({0, 10, 20, 30, 40}), 4);
  const std::vector<CBlockList::LostStratum> lost = list.FindLostStrata();
  const std::vector<CBlockList::LostStratum> offered = {{1, 1, 12}, {1, 1, 15, true}, {1, 1, 18}};
  ASSERT_EQ(lost, offered);
  flat.list.AddCuts({12, 15, 18});
  ASSERT_EQ(flat.Divide(Positions(list)), 7);
  EXPECT_TRUE(list.FindLostStrata().empty());
  // The lens's thickness at the cuts (added cuts carry the rounding's last-digit noise).
  const auto lens = [](double x) { return std::fabs(x - 15) < 1e-9 ? 2.0 : 0.0; };
  for (int b = 0; b < list.GetBlockSize(); ++b) {
    const CBlock& block = *list.GetBlockPtr(b);
    const double left = block.GetLeftX();
    const double right = block.GetRightX();
    const double lensArea = (lens(left) + lens(right)) / 2 * (right - left);
    EXPECT_NEAR(block.GetWeight(-1), 19 * (6 * (right - left) - lensArea) + 16 * lensArea, 1e-9)
        << left << " to " << right;
  }
  expectHostBase();
}

// The multi-plane method worked by hand on a run of blocks given as a table: the force march over
// their bases and the last one's end face, and the iteration of Fs, in the order of their formulas.
// The run is dry (no pore water) and every block stands on one soil.
struct HandMethod {
  struct Block {
    double weight;  // W
    double length;  // l of the base
    double alpha;   // the base's inclination, positive where it falls in the direction of sliding
    double endWeight;  // the body cut off by the diagonal, when the block ends the run
    double endLength;
    double endAngle;  // a
  };
  struct Closing {
    double residual;  // what the end face takes less what arrives at it
    double t;         // the sum of the mobilised resistances
  };
  struct Result {
    double fs;
    double t;
  };

  std::vector<Block> blocks;  // from the head down; the last one closes the run
  double c;
  double tanPhi;

  double Mobilised(double n, double length, double fs) const {
    return ((n > 0 ? n * tanPhi : 0) + c * length) / fs;
  }
  // The force march at the trial fs: each base takes the resistance fs mobilises and passes the
  // rest on, inclined at a third of its angle; the last block's end face takes what it can.
  Closing March(double fs) const {
    double e = 0;
    double thetaPrev = 0;
    double t = 0;
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
      const Block& b = blocks[i];
      const double theta = b.alpha / 3;
      const double n = (b.weight * std::cos(theta) + c * b.length * std::sin(theta - b.alpha) / fs -
                        e * std::sin(theta - thetaPrev)) *
                       fs / (fs * std::cos(b.alpha - theta) - tanPhi * std::sin(theta - b.alpha));
      const double r = Mobilised(n, b.length, fs);
      e = (b.weight * std::sin(b.alpha) + e * std::cos(b.alpha - thetaPrev) - r) /
          std::cos(b.alpha - theta);
      t += r;
      thetaPrev = theta;
    }
    const Block& last = blocks.back();
    const double a = last.endAngle;
    const double ne =
        (last.endWeight * std::cos(thetaPrev) + c * last.endLength * std::sin(a + thetaPrev) / fs) *
        fs / (fs * std::cos(a + thetaPrev) - tanPhi * std::sin(a + thetaPrev));
    const double re = Mobilised(ne, last.endLength, fs);
    return {(last.endWeight * std::sin(a) + re) / std::cos(a + thetaPrev) - e, t + re};
  }
  // Fs from the start value: while the residual keeps its sign the trial moves by a tenth of
  // itself, at each change of sign the step shrinks to a tenth, until the march closes within
  // 0.001 kN/m (502 passes at most; then 99.999 for a trial that climbed that high, else none).
  Result Fs(double start) const {
    double fs = start;
    double step = fs / 10;
    double previousSign = 1;
    bool firstPhase = true;
    for (int pass = 0; pass < 502; ++pass) {
      const Closing march = March(fs);
      if (std::abs(march.residual) <= 0.001) return {fs, march.t};
      const double sign = march.residual > 0 ? 1 : march.residual < 0 ? -1 : 0;
      if (pass >= 1 && sign != previousSign) {
        firstPhase = false;
        step /= 10;
      } else if (firstPhase) {
        step = fs / 10;
      }
      fs += sign * step;
      if (fs <= 0) {
        fs -= sign * step;
        step = 0.1 * fs;
      }
      previousSign = sign;
    }
    return {fs >= 99.999 ? 99.999 : kNoValue, kNoValue};
  }
};

// The points raised by (40 - x) / 2: a flat section of the tests above falls 1 : 2 to the right,
// and every vertical thickness, hence every trapezoid, stays as it was.
std::vector<CDPoint> Raised(std::vector<CDPoint> points) {
  for (CDPoint& p : points) p.y += (40 - p.x) / 2;
  return points;
}

// The weights of a block's columns per metre of width at its left and its right cut.
using ColumnWeights = std::function<std::pair<double, double>(double left, double right)>;

// Step 2's first row of pairs on a raised section 6 m thick, cut at the cuts, against the method
// by hand: each pair from the Fs of the one before, the blocks weighed by their columns, the
// host's c 5 and phi 30 on every base, the lengths as `length` takes them. Returns the whole
// mass's run by hand.
HandMethod::Result ExpectTheFirstRowByHand(const CBlockList& list, CCalcStabMlt& job,
                                           const std::vector<double>& cuts,
                                           const ColumnWeights& columns, double (*length)(double)) {
  const auto top = [](double x) { return 10 + (40 - x) / 2; };
  // The slip surface as the division works on it: lifted by 1e-8 into the stratum above.
  const auto base = [](double x) { return 4 + (40 - x) / 2 + 1e-8; };
  HandMethod hand{.blocks = {}, .c = 5, .tanPhi = std::tan(30 * std::numbers::pi / 180)};
  double start = 1.5;  // each pair starts from the Fs of the one before
  HandMethod::Result byHand{};
  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const double left = cuts[k];
    const double right = cuts[k + 1];
    const double b = right - left;
    EXPECT_NEAR(list.GetBlockPtr(static_cast<int>(k))->GetLeftX(), left, 1e-9);
    const double fall = base(left) - base(right);
    const double rise = top(right) - base(left);  // the diagonal from the base at the left cut
    const auto [atLeft, atRight] = columns(left, right);
    hand.blocks.push_back({.weight = (atLeft + atRight) / 2 * b,
                           .length = length(std::hypot(fall, b)),
                           .alpha = std::atan2(fall, b),
                           .endWeight = atLeft * b / 2,
                           .endLength = length(std::hypot(rise, b)),
                           .endAngle = std::atan2(rise, b)});
    if (k == 0) continue;
    const int last = static_cast<int>(k);
    SCOPED_TRACE(testing::Message() << "blocks 1 to " << last + 1);
    byHand = hand.Fs(start);
    const MltFsResult program = job.ForwardPair(0, last);
    EXPECT_NEAR(program.fsN, byHand.fs, 1e-9);
    EXPECT_NEAR(program.tN, byHand.t, 1e-9);
    start = byHand.fs == kNoValue ? 1.5 : byHand.fs;
  }
  return byHand;
}

// The normal case of step 2 on a section's division.
struct NormalRun {
  explicit NormalRun(HandSection& sloped) {
    stab.SendInfo(sloped.section);
    tagCALCCONDITION cond = stab.GetCalcCond();
    cond.normalOn = 1;
    stab.SetCalcCond(cond);
    sloped.list.SetDanmenStab(&stab);
  }
  CDanmenStab stab;
  CPrmStab prm;
  CResStab2 result;
};

// The lens section above, its heights raised by (40 - x) / 2, so that it falls 1 : 2 to the
// right and every vertical thickness, hence every trapezoid, stays as it was; divided where the
// question offers, and step 2 run. The first row of pairs starts from the whole slide mass's head
// block, each pair from the Fs of the one before; every pair equals the method by hand from the
// coordinates and the soils, the runs through the lens's two blocks among them: the host's
// weights and the lens's, and the host's c and phi on every base. The whole mass, blocks 1 to 7,
// ends on a wide block whose end face holds, and is filed with its Fs truncated to 3 decimals.
TEST(BlockStrataTest, TheRunsThroughALensBlockEqualTheMethodByHand) {
  HandSection sloped(Raised({{0, 10}, {40, 10}}),
                     {Raised({{0, 10}, {40, 10}, {40, 4}, {0, 4}, {0, 10}}),
                      Raised({{12, 8}, {15, 9}, {18, 8}, {15, 7}, {12, 8}})});
  CDPolyArray& strata = *sloped.ground.GetPolyArray();
  SetSoil(*strata.GetAt(0), 19, 5, 30);
  SetSoil(*strata.GetAt(1), 16, 2, 20);
  NormalRun run(sloped);
  CBlockList& list = sloped.list;
  ASSERT_EQ(sloped.Divide({0, 10, 20, 30, 40}), 4);
  const std::vector<CBlockList::LostStratum> offered = {{1, 1, 12}, {1, 1, 15, true}, {1, 1, 18}};
  ASSERT_EQ(list.FindLostStrata(), offered);
  list.AddCuts({12, 15, 18});
  ASSERT_EQ(sloped.Divide(Positions(list)), 7);
  CCalcStabMlt job({.normal = &run.stab, .prm = &run.prm, .result = &run.result, .blocks = &list});
  job.CalcStart();

  const auto column = [](double x) {
    const double lens = x == 15 ? 2.0 : 0.0;  // its thickness at a cut
    return 19 * (6 - lens) + 16 * lens;
  };
  // Half up to the millimetre, as lengths are rounded.
  const auto mm = [](double length) { return std::floor(length * 1000 + 0.5) / 1000; };
  const HandMethod::Result whole = ExpectTheFirstRowByHand(
      list, job, {0, 10, 12, 15, 18, 20, 30, 40},
      [&column](double left, double right) {
        return std::pair{column(left), column(right)};
      },
      mm);
  const CMltPoint& filed = *run.result.GetResult()->GetMltPoint(5);
  ASSERT_EQ(filed.startBlock, 0);
  ASSERT_EQ(filed.endBlock, 6);
  EXPECT_DOUBLE_EQ(filed.fsN, std::floor(whole.fs * 1000) / 1000);
}

// A lens (unit weight 17, the diamond 10..20, 3 m thick at x 15) with a lens inside it (16, the
// diamond 13..17, 1.6 m thick), in a host 6 m thick (19) over 0..40, listed as recognition lists
// them: the host, then each lens after the stratum around it; raised as above or flat.
struct NestedLenses : HandSection {
  explicit NestedLenses(bool raised)
      : HandSection(Points(raised, {{0, 10}, {40, 10}}),
                    {Points(raised, {{0, 10}, {40, 10}, {40, 4}, {0, 4}, {0, 10}}),
                     Points(raised, {{10, 8}, {15, 9.5}, {20, 8}, {15, 6.5}, {10, 8}}),
                     Points(raised, {{13, 8}, {15, 8.8}, {17, 8}, {15, 7.2}, {13, 8}})}) {
    CDPolyArray& strata = *ground.GetPolyArray();
    SetSoil(*strata.GetAt(0), 19, 5, 30);
    SetSoil(*strata.GetAt(1), 17, 3, 25);
    SetSoil(*strata.GetAt(2), 16, 2, 20);
  }
  static std::vector<CDPoint> Points(bool raised, std::vector<CDPoint> flat) {
    return raised ? Raised(std::move(flat)) : flat;
  }
};

// Divisions of the nested lenses with a cut within a millimetre of the inner lens's left tip,
// beside it or inside it, and cuts at the lenses' other ends.
const std::vector<std::vector<double>> kCutsBesideTheInnerTip = {
    {0, 5, 10, 12.94995, 12.99995, 14, 15.5, 17, 18.2, 20, 27, 33, 40},  // beside the tip
    {0, 7, 10, 12.5004, 13.0004, 14.2, 16, 17, 18.5, 20, 26, 33, 40},    // inside it
    {0, 6.5, 10, 12.0009, 13.0009, 15, 16.3, 17, 18, 20, 25, 32, 40}};   // a block 1 m wide

// The weights of a block's columns of the nested lenses by hand, unrounded. A lens counts in a
// block where it has a height at both cuts, reaching a cut from within the millimetre the cuts
// are kept apart, as the division reads it.
std::pair<double, double> NestedLensColumns(double left, double right) {
  struct Lens {
    double middle;
    double halfLength;
    double thickness;  // at the middle
    // Its thickness at x, read at its end within a millimetre of it; none beyond.
    std::optional<double> At(double x) const {
      constexpr double kReach = 0.001;
      const double off = std::fabs(x - middle);
      if (off > halfLength + kReach) return std::nullopt;
      return thickness * std::max(0.0, 1 - off / halfLength);
    }
    // Its thicknesses at a block's cuts, none where it has a height at only one of them.
    std::pair<double, double> In(double l, double r) const {
      const std::optional<double> atL = At(l);
      const std::optional<double> atR = At(r);
      return atL && atR ? std::pair{*atL, *atR} : std::pair{0.0, 0.0};
    }
  };
  constexpr Lens kOuter{15, 5, 3};
  constexpr Lens kInner{15, 2, 1.6};
  // The host to the slip surface as the division works on it, lifted by 1e-8 into it.
  const auto column = [](double outer, double inner) {
    return 19 * (6 - 1e-8 - outer) + 17 * (outer - inner) + 16 * inner;
  };
  const auto [outerLeft, outerRight] = kOuter.In(left, right);
  const auto [innerLeft, innerRight] = kInner.In(left, right);
  return {column(outerLeft, innerLeft), column(outerRight, innerRight)};
}

// Every block of the nested lenses' divisions weighs the trapezoids of the three soils by hand,
// unrounded. On the flat section a block ending at the cut beside the inner lens's tip reads the
// outer lens's layer a tenth of a millimetre from the tip, level with it (the inside test with
// the same-point distance of its crossings took that for the inner lens).
TEST(BlockStrataTest, TheLayersBesideANestedLensTipAreTheirStratums) {
  const ScopedEnableRound unrounded(0);
  NestedLenses flat(false);
  for (const std::vector<double>& cuts : kCutsBesideTheInnerTip) {
    SCOPED_TRACE(testing::Message() << "cut at " << cuts[4]);
    ASSERT_EQ(flat.Divide(cuts), static_cast<int>(cuts.size()) - 1);
    EXPECT_TRUE(flat.list.FindLostStrata().empty());
    for (int b = 0; b < flat.list.GetBlockSize(); ++b) {
      const CBlock& block = *flat.list.GetBlockPtr(b);
      const double left = block.GetLeftX();
      const double right = block.GetRightX();
      const auto [atLeft, atRight] = NestedLensColumns(left, right);
      EXPECT_NEAR(block.GetWeight(-1), (atLeft + atRight) / 2 * (right - left), 1e-9)
          << left << " to " << right;
    }
  }
}

// The same divisions of the nested lenses raised: every pair of the first row of step 2 equals
// the method by hand, unrounded.
TEST(BlockStrataTest, TheRunsBesideANestedLensTipEqualTheMethodByHand) {
  const ScopedEnableRound unrounded(0);
  NestedLenses sloped(true);
  NormalRun run(sloped);
  CBlockList& list = sloped.list;
  for (const std::vector<double>& cuts : kCutsBesideTheInnerTip) {
    SCOPED_TRACE(testing::Message() << "cut at " << cuts[4]);
    ASSERT_EQ(sloped.Divide(cuts), static_cast<int>(cuts.size()) - 1);
    CCalcStabMlt job(
        {.normal = &run.stab, .prm = &run.prm, .result = &run.result, .blocks = &list});
    job.CalcStart();
    ExpectTheFirstRowByHand(list, job, cuts, NestedLensColumns,
                            [](double length) { return length; });
  }
}

// Cuts a fraction of a millimetre short of and beyond the ends of a top soil that thins to the
// ground (at x 19.9992 and 40.0009), on the left and on the right, as the lost-strata question
// adds them (19.999 and 40.001) or as typed: every block weighs its top soil (17), its colluvium
// above the water (18) and below it (19) by the trapezoids of the heights at its cuts, by hand.
// The top soil read at its end beside a cut and the colluvium read at the cut cross there by a
// hair, so the top soil's base comes below the colluvium's top in the block's list: a layer is
// linked by where it lies, not by the entry above it.
TEST(BlockStrataTest, CutsBesideAStratumsEndsWeighEveryLayerByHand) {
  const SampleSection sample = MakeThinningTopSoilSection();
  CDanmenStab stab;
  stab.SendInfo(sample.section);
  CBlockList list;
  list.SetDanmen(&sample.section);
  list.SetDanmenStab(&stab);
  list.SetRightUpper(true);
  list.SetStratumIndex(Holding(*sample.ground, kThinningTopSoilMass));

  const std::vector<CDPoint> ground = {{0, 10}, {72, 46}};
  const std::vector<CDPoint> topSoilBase = {
      {kThinningTopSoilLeft, 10 + kThinningTopSoilLeft / 2},
      {30, 23.5},
      {kThinningTopSoilRight, 10 + kThinningTopSoilRight / 2}};
  const std::vector<CDPoint> water = {{0, 7}, {72, 43}};
  const std::vector<CDPoint> slip = {{0, 10}, {10, 10}, {62, 36}, {72, 46}};
  // The heights at a cut of the top soil, the colluvium above the water and below it.
  const auto layers = [&](double x) {
    const double top = HeightAt(ground, x);
    const double base = HeightAt(slip, x);
    const double soilBase = HeightAt(topSoilBase, x) == kNoValue ? top : HeightAt(topSoilBase, x);
    const double level = std::clamp(HeightAt(water, x), base, soilBase);
    return std::array<double, 3>{top - soilBase, soilBase - level, level - base};
  };
  constexpr std::array<double, 3> kGamma = {17, 18, 19};
  for (const auto& [left, right] : {std::pair{19.999, 40.001}, std::pair{20.0, 40.0}}) {
    SCOPED_TRACE(testing::Message() << "cuts at " << left << " and " << right);
    std::vector<double> xs = {0, 12, 24, 36, 48, 60, 72};
    xs.insert(xs.end(), {left, right});
    list.CopyStX(xs);
    ASSERT_EQ(list.CreateBlock(nullptr, nullptr), 8);
    EXPECT_TRUE(list.FindLostStrata().empty());
    for (int b = 0; b < list.GetBlockSize(); ++b) {
      const CBlock& block = *list.GetBlockPtr(b);
      const std::array<double, 3> atLeft = layers(block.GetLeftX());
      const std::array<double, 3> atRight = layers(block.GetRightX());
      double weight = 0;
      for (std::size_t k = 0; k < kGamma.size(); ++k) {
        weight += kGamma[k] * (atLeft[k] + atRight[k]) / 2 * (block.GetRightX() - block.GetLeftX());
      }
      EXPECT_NEAR(block.GetWeight(-1), weight, 0.005)
          << block.GetLeftX() << " to " << block.GetRightX();
    }
  }
}

// Whether a layer of the block lies upside down at a cut, its top under its base: so the water
// entry lies where, between two boundaries at one cut, it has crossed one of them at the other,
// and the layer on the far side of that boundary holds two soils there.
bool HoldsALayerOfTwoSoils(const CBlock& block) {
  for (int i = 0; i + 1 < block.GetDEVYsize(); ++i) {
    if (block.GetLeftY(i) < block.GetLeftY(i + 1) - 1e-9 ||
        block.GetRightY(i) < block.GetRightY(i + 1) - 1e-9) {
      return true;
    }
  }
  return false;
}

// Rounded half up to 3 decimals as the program rounds heights, widths, areas and weights: a value
// a hair below a half still goes up.
double Thousandths(double value) { return std::floor(value * 1000 + 0.5 + 1e-6) / 1000; }

// The sample's weathered rock (moist 19, saturated 20) under its top soil (18, 19) as the slide
// mass: the water line crosses the top soil's base at x 9 (both at y 0.5), above it to the left
// and below it to the right. A block that holds the crossing between its cuts holds a layer of two
// soils; every other block weighs, by hand, the trapezoids of each soil above and below the water
// between its cuts (heights, width, areas and weights rounded as the program rounds them). A cut
// exactly at the crossing leaves it in no block, so each soil has its own layer on both sides: the
// blocks weigh what a cut just beyond it gives, where the water lies under the boundary, not what
// a cut just before it gives (1426.500 between x 6 and 21, not 1414.500). On the section mirrored
// the crossing lies at the right cut of the block whose water lies under the boundary.
TEST(BlockStrataTest, ACutWhereTheWaterCrossesAStratumBoundaryGivesEachSoilItsOwnLayer) {
  const std::vector<CDPoint> ground = {{0, 0}, {6, 0}, {12, 5}, {18, 10}, {24, 15}, {30, 15}};
  const std::vector<CDPoint> topSoilBase = {{0, -2}, {6, -2}, {12, 3}, {18, 8}, {24, 13}, {30, 13}};
  const std::vector<CDPoint> rockBase = {{0, -5}, {6, -5}, {12, 0}, {18, 5}, {24, 10}, {30, 10}};
  const std::vector<CDPoint> water = {{0, -1}, {6, -1}, {12, 2}, {18, 6}, {24, 10}, {30, 11}};
  constexpr double kCrossing = 9;
  // The heights at a cut of the top soil above the water and below it, then the rock's.
  const auto soils = [&](double x) {
    const double top = HeightAt(ground, x);
    const double boundary = HeightAt(topSoilBase, x);
    const double base = HeightAt(rockBase, x);
    const double level = std::clamp(HeightAt(water, x), base, top);
    const double inTopSoil = std::clamp(level, boundary, top);
    const double inRock = std::clamp(level, base, boundary);
    return std::array<double, 4>{top - inTopSoil, inTopSoil - boundary, boundary - inRock,
                                 inRock - base};
  };
  constexpr std::array<double, 4> kGamma = {18, 19, 19, 20};
  const std::vector<std::vector<double>> divisions = {
      {6, 21, 30}, {6, 8.999, 21, 30}, {6, kCrossing, 21, 30}, {6, 9.001, 21, 30}};

  for (const bool mirrored : {false, true}) {
    const SampleSection sample = mirrored ? MakeMirroredSampleSection() : MakeSampleSection();
    const auto drawn = [mirrored](double x) { return mirrored ? 30 - x : x; };
    CDanmenStab stab;
    stab.SendInfo(sample.section);
    CBlockList list;
    list.SetDanmen(&sample.section);
    list.SetDanmenStab(&stab);
    list.SetRightUpper(!mirrored);
    list.SetStratumIndex(Holding(*sample.ground, CDPoint(drawn(15), 4.5)));
    for (const std::vector<double>& cuts : divisions) {
      std::vector<double> xs;
      for (const double x : cuts) xs.push_back(drawn(x));
      SCOPED_TRACE(testing::Message()
                   << (mirrored ? "mirrored, " : "") << "cut at " << testing::PrintToString(xs));
      list.CopyStX(xs);
      ASSERT_EQ(list.CreateBlock(nullptr, nullptr), static_cast<int>(cuts.size()) - 1);
      for (int b = 0; b < list.GetBlockSize(); ++b) {
        const CBlock& block = *list.GetBlockPtr(b);
        SCOPED_TRACE(testing::Message()
                     << "block " << block.GetLeftX() << " to " << block.GetRightX());
        const double left = drawn(block.GetLeftX());
        const double right = drawn(block.GetRightX());
        const bool holdsTheCrossing =
            std::min(left, right) < kCrossing && kCrossing < std::max(left, right);
        EXPECT_EQ(HoldsALayerOfTwoSoils(block), holdsTheCrossing);
        if (holdsTheCrossing) continue;
        const std::array<double, 4> atLeft = soils(left);
        const std::array<double, 4> atRight = soils(right);
        const double width = Thousandths(block.GetRightX() - block.GetLeftX());
        double weight = 0;
        for (std::size_t k = 0; k < kGamma.size(); ++k) {
          const double heights = Thousandths(atLeft[k]) + Thousandths(atRight[k]);
          weight += Thousandths(kGamma[k] * Thousandths(heights * width / 2));
        }
        EXPECT_NEAR(block.GetWeight(-1), weight, 1e-9);
      }
    }
  }
}

// A division whose section changed after it was made keeps an outline its cuts no longer give.
TEST_F(TaperedTopSoilTest, AnOutlineTheCutsNoLongerGiveIsStale) {
  EXPECT_FALSE(list_.FindStaleness().outline);  // no blocks
  list_.CopyStX({6, 10, 13, 20, 27, 34, 41, 48, 52, 56});
  ASSERT_EQ(list_.CreateBlock(nullptr, nullptr), 9);
  EXPECT_FALSE(list_.FindStaleness().outline);
  CBlockList copy;
  copy.Copy(&list_);
  EXPECT_FALSE(copy.FindStaleness().outline);
  // The ground's bend at (38, 26) raised by 1 m in the top soil's polygon.
  CDPoly& topSoil = *sample_.ground->GetPolyArray()->GetAt(TopSoil());
  for (int i = 0; i < topSoil.GetSize(); ++i) {
    if (topSoil.GetAt(i)->x == 38 && topSoil.GetAt(i)->y == 26) topSoil.GetAt(i)->y += 1;
  }
  EXPECT_TRUE(list_.FindStaleness().outline);
}

// Blocks kept with a division that are not those its cuts give today, in number or in the x of a
// block's cuts, are stale; the outline, made from the cuts, is not.
TEST_F(TaperedTopSoilTest, BlocksThatDifferFromTheCutsAreStale) {
  list_.CopyStX({6, 10, 13, 20, 27, 34, 41, 48, 52, 56});
  ASSERT_EQ(list_.CreateBlock(nullptr, nullptr), 9);
  EXPECT_FALSE(list_.FindStaleness().blocks);
  std::vector<CBlock> blocks;
  for (int i = 0; i < list_.GetBlockSize(); ++i) blocks.push_back(*list_.GetBlockPtr(i));
  const struct {
    const char* what;
    std::vector<CBlock> kept;
  } cases[] = {
      {"the last block dropped", {blocks.begin(), blocks.end() - 1}},
      {"a block's right cut moved",
       [&blocks] {
         std::vector<CBlock> moved = blocks;
         moved[4].SetLeftRightX(moved[4].GetLeftX(), moved[4].GetRightX() - 0.5);
         return moved;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CBlockList damaged;
    damaged.Copy(&list_);
    damaged.CopyBlock(c.kept);
    EXPECT_TRUE(damaged.FindStaleness().blocks);
    EXPECT_FALSE(damaged.FindStaleness().outline);
  }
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
