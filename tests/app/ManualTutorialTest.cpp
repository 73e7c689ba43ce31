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
#include "core/deformation/ResFocus.h"
#include "core/deformation/ResSlide.h"
#include "core/section/SpStratum.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
#include "tests/app/TerrainEditorInput.h"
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
  const std::string number = "([0-9.]+)";
  const std::string point = "\\(" + number + ", " + number + "\\)";
  const std::vector<double> heads =
      manual_.Numbers("地表の " + point + "、" + point + "、" + point + " に 3 本のロックボルト");
  const CReinfArrange& bolts = Case().GetReinfArrange();
  ASSERT_EQ(bolts.GetSize() * 2, static_cast<int>(heads.size()));
  for (int i = 0; i < bolts.GetSize(); ++i) {
    EXPECT_NEAR(bolts.GetAt(i)->head.x, heads[2 * i], 5e-4) << i + 1;
    EXPECT_NEAR(bolts.GetAt(i)->head.y, heads[2 * i + 1], 5e-4) << i + 1;
  }

  const std::vector<double> slide =
      manual_.Numbers("相対安全率 Fsr は " + number + "、すべりひずみ γs は " + number +
                      "、すべり変形量 δs は " + number + " mm");
  ASSERT_EQ(slide.size(), 3U);
  const auto& design = Case().GetResSlide().designRow;
  EXPECT_NEAR(design.fsr, slide[0], 5e-4);
  EXPECT_NEAR(design.gammaS, slide[1], 5e-6);
  EXPECT_NEAR(design.ds, slide[2], 5e-5);

  const std::vector<double> shear = manual_.Numbers("せん断変形量は " + number + " mm（許容値");
  ASSERT_EQ(shear.size(), 1U);
  EXPECT_EQ(Case().GetResShear().design.cumDisp, shear[0]);

  const std::vector<double> yield = manual_.Numbers("kh局所 = " + number + " が表示されます");
  ASSERT_EQ(yield.size(), 1U);
  EXPECT_NEAR(Case().GetResShear().yieldK, yield[0], 5e-4);

  const std::vector<double> check = manual_.Numbers(
      "TRB = " + number + " kN に対して引抜き抵抗力 T = " + number +
      " kN、ロープネットの張力 TRN = " + number + " kN に対して安全率 Fs-RN = " + number);
  ASSERT_EQ(check.size(), 4U);
  const CResFocus& focus = Case().GetResFocus();
  EXPECT_NEAR(focus.trb, check[0], 5e-2);
  EXPECT_NEAR(focus.GetT(), check[1], 5e-3);
  EXPECT_NEAR(focus.trn, check[2], 5e-3);
  EXPECT_NEAR(focus.fsRN, check[3], 5e-4);
}

// The appendix works the tutorial's minimum run by hand from the chapter's numbers: a table of
// its blocks (hw, the angle, l, W and U of each base and of the end face) and, for each load case,
// the forces N, R and E the march gives at the Fs it prints. The blocks are the program's; the
// forces, the root of the march and its T and S follow from the table alone by the formulas of the
// appendix, and they are the program's.
struct HandFace {
  double alpha;   // the base's inclination, or the end face's, in radians
  double length;  // l
  double weight;  // W, the end body's on the end face
  double water;   // U, Ue on the end face
};

struct HandForces {
  double n;
  double r;
  double e;  // on the end face: what the end body can take
};

struct HandMarch {
  std::vector<HandForces> forces;  // one for each base and the end face last
  double residual = 0;             // what the end body can take less the force that arrives
  double t = 0;
};

// The march of the appendix (14.3) over the bases and the end face, at a trial Fs.
HandMarch March(const std::vector<HandFace>& bases, const HandFace& end, double c, double tanPhi,
                double fs, double kh) {
  HandMarch march;
  double e = 0;
  double thetaBefore = 0;
  for (const HandFace& f : bases) {
    const double theta = f.alpha / 3;
    const double n = (f.weight * std::cos(theta) - kh * f.weight * std::sin(theta) +
                      (c * f.length - f.water * tanPhi) * std::sin(theta - f.alpha) / fs -
                      e * std::sin(theta - thetaBefore)) *
                     fs / (fs * std::cos(f.alpha - theta) - tanPhi * std::sin(theta - f.alpha));
    const double r = (std::max(n - f.water, 0.0) * tanPhi + c * f.length) / fs;
    e = (f.weight * std::sin(f.alpha) + e * std::cos(f.alpha - thetaBefore) +
         kh * f.weight * std::cos(f.alpha) - r) /
        std::cos(f.alpha - theta);
    march.forces.push_back({n, r, e});
    march.t += r;
    thetaBefore = theta;
  }
  const double turn = end.alpha + thetaBefore;
  const double ne = (end.weight * std::cos(thetaBefore) - kh * end.weight * std::sin(thetaBefore) +
                     (c * end.length - end.water * tanPhi) * std::sin(turn) / fs) *
                    fs / (fs * std::cos(turn) - tanPhi * std::sin(turn));
  const double re = (std::max(ne - end.water, 0.0) * tanPhi + c * end.length) / fs;
  const double taken =
      (end.weight * std::sin(end.alpha) + re - kh * end.weight * std::cos(end.alpha)) /
      std::cos(turn);
  march.forces.push_back({ne, re, taken});
  march.t += re;
  march.residual = taken - e;
  return march;
}

// The Fs at which the end body takes what arrives, by halving from a bracket.
double RootOf(const std::vector<HandFace>& bases, const HandFace& end, double c, double tanPhi,
              double kh) {
  double low = 0.5;
  double high = 3.0;
  const bool lowPositive = March(bases, end, c, tanPhi, low, kh).residual > 0;
  for (int i = 0; i < 100; ++i) {
    const double middle = (low + high) / 2;
    (March(bases, end, c, tanPhi, middle, kh).residual > 0) == lowPositive ? low = middle
                                                                           : high = middle;
  }
  return (low + high) / 2;
}

// A safety factor as the program files it: cut to three decimals.
double Filed(double fs) { return std::floor(fs * 1000 + 1e-6) / 1000; }

TEST_F(ManualTutorial, TheHandCalculationOfItsMinimumRunGivesTheProgramsFigures) {
  const CBlockList& blocks = Case().GetBlockList();
  const bool rightUpper = blocks.IsRightUpper();
  constexpr double kDegree = 180 / 3.14159265358979323846;
  const std::vector<ManualTables::Row> rows = manual_.Body("練習のブロック");
  ASSERT_EQ(static_cast<int>(rows.size()), input_.normal.endBlock - input_.normal.startBlock + 1);
  std::vector<HandFace> bases;
  HandFace end{};
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const ManualTables::Row& row = rows[j];
    SCOPED_TRACE(row.at(0));
    const int number = input_.normal.startBlock + static_cast<int>(j);
    EXPECT_EQ(ManualTables::Number(row.at(0)), number);
    const CBlock& block = *blocks.GetBlockPtr(number - 1);
    const bool isEnd = j + 1 == rows.size();
    EXPECT_EQ(row.at(1), isEnd ? "端面" : "底面");
    if (row.at(2) == "なし") {
      EXPECT_LT(block.GetDepthWtoS(), 0);
    } else {
      EXPECT_NEAR(ManualTables::Number(row.at(2)), block.GetDepthWtoS(), 5e-4);
    }
    const double angle = isEnd ? -block.GetEndAngle(rightUpper) : block.GetBottomAngle();
    const HandFace face{ManualTables::Number(row.at(3)) / kDegree, ManualTables::Number(row.at(4)),
                        ManualTables::Number(row.at(5)), ManualTables::Number(row.at(6))};
    EXPECT_NEAR(face.alpha * kDegree, angle * kDegree * (rightUpper ? 1 : -1), 5e-4);
    EXPECT_NEAR(face.length, isEnd ? block.GetEndLength(rightUpper) : block.GetLength(), 5e-4);
    EXPECT_NEAR(face.weight, isEnd ? block.GetEndWeight(rightUpper, -1) : block.GetWeight(-1),
                5e-4);
    EXPECT_NEAR(face.water, isEnd ? block.GetEndU(rightUpper) : block.GetU(), 5e-4);
    (isEnd ? end : bases.emplace_back()) = face;
  }
  const std::vector<double> strength =
      manual_.Numbers("表土の c = ([0-9.]+) kN/m<sup>2</sup>、tanφ = tan 30° = ([0-9.]+)");
  ASSERT_EQ(strength.size(), 2U);

  const MltFsResult program =
      Case().StabPairUnrounded(input_.normal.startBlock - 1, input_.normal.endBlock - 1);
  const std::vector<double> quoted = manual_.Numbers(
      "プログラムの計算（丸める前の値）は、常時 Fs = ([0-9.]+)、T = ([0-9.]+) kN/m、"
      "S = ([0-9.]+) kN/m、地震時 Fs = ([0-9.]+)、T = ([0-9.]+) kN/m、S = ([0-9.]+) "
      "kN/m");
  ASSERT_EQ(quoted.size(), 6U);
  const struct {
    const char* table;
    const char* trial;  // the text that gives the Fs of the table
    double kh;
    TutorialMinimum minimum;
    double fs, t, s;  // the program's, unrounded
    int quotedAt;
  } cases[] = {
      {"常時の力", "kh = 0、Fs = ([0-9.]+) として", 0, input_.normal, program.fsN, program.tN,
       program.sN, 0},
      {"地震時の力",
       "kh = ([0-9.]+)（地形効果震度法の下端標高は空欄なので、割増しはありません）、"
       "Fs = ([0-9.]+) として",
       0, input_.quake, program.fsQ, program.tQ, program.sQ, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    std::vector<double> given = manual_.Numbers(c.trial);
    ASSERT_FALSE(given.empty());
    const double fs = given.back();
    const double kh = given.size() == 2 ? given[0] : c.kh;
    if (given.size() == 2) {
      for (const TutorialSetting& setting : input_.Settings(tutorial_tables::kConditions)) {
        if (setting.item == "設計水平震度 kh") {
          EXPECT_EQ(ManualTables::Number(setting.value), kh);
        }
      }
    }
    EXPECT_NEAR(fs, c.fs, 5e-6);
    const HandMarch march = March(bases, end, strength[0], strength[1], fs, kh);
    const std::vector<ManualTables::Row> forces = manual_.Body(c.table);
    ASSERT_EQ(forces.size(), march.forces.size());
    for (std::size_t j = 0; j < forces.size(); ++j) {
      SCOPED_TRACE(forces[j].at(0));
      EXPECT_NEAR(ManualTables::Number(forces[j].at(1)), march.forces[j].n, 5e-4);
      EXPECT_NEAR(ManualTables::Number(forces[j].at(2)), march.forces[j].r, 5e-4);
      EXPECT_NEAR(ManualTables::Number(forces[j].at(3)), march.forces[j].e, 5e-4);
    }
    EXPECT_LE(std::abs(march.residual), 0.001);

    const double root = RootOf(bases, end, strength[0], strength[1], kh);
    EXPECT_NEAR(Filed(root), c.minimum.fs, 1e-9);
    const HandMarch atRoot = March(bases, end, strength[0], strength[1], root, kh);
    EXPECT_NEAR(atRoot.t, c.t, 2e-3);
    EXPECT_NEAR(atRoot.t * root, c.s, 2e-3);
    EXPECT_NEAR(quoted[c.quotedAt], c.fs, 5e-6);
    EXPECT_NEAR(quoted[c.quotedAt + 1], c.t, 5e-4);
    EXPECT_NEAR(quoted[c.quotedAt + 2], c.s, 5e-4);
  }
}

// A height the manual prints as a number or as a fraction "n/d".
double Height(const std::string& cell) {
  const auto slash = cell.find('/');
  if (slash == std::string::npos) return ManualTables::Number(cell);
  return ManualTables::Number(cell.substr(0, slash)) / ManualTables::Number(cell.substr(slash + 1));
}

// The appendix works each hw from the water's heights over the base at the two cuts as the program
// takes them, unrounded (as fractions), and rounds the area and then hw: each such sum is a
// block's of the typed case, and its steps give that block's hw.
TEST_F(ManualTutorial, EachHwOfTheAppendixIsWorkedFromTheUnroundedWaterHeights) {
  const std::string& text = manual_.Text();
  const std::string number = "([0-9.]+)";
  const std::string height = "([0-9./]+)";
  const std::regex worked("面積 \\(" + height + " \\+ " + height + "\\) / 2 × " + number + " = " +
                          number + " を丸めた " + number + " m<sup>2</sup> を b で割った " +
                          number + " を丸めて " + number + " m");
  const CBlockList& blocks = Case().GetBlockList();
  int sums = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), worked);
       it != std::sregex_iterator(); ++it, ++sums) {
    SCOPED_TRACE(it->str());
    std::vector<double> v;
    for (std::size_t i = 1; i < it->size(); ++i) v.push_back(Height((*it)[i]));
    const double left = v[0], right = v[1], width = v[2], area = v[3], roundedArea = v[4],
                 quotient = v[5], hw = v[6];
    EXPECT_NEAR((left + right) / 2 * width, area, 5e-6);
    EXPECT_NEAR(std::round(area * 1000) / 1000, roundedArea, 1e-9);
    EXPECT_NEAR(roundedArea / width, quotient, 5e-6);
    EXPECT_NEAR(std::floor(quotient * 1000 + 0.5 + 1e-9) / 1000, hw, 1e-9);
    const CBlock* worksIt = nullptr;
    for (int i = 0; i < blocks.GetBlockSize(); ++i) {
      const CBlock& block = *blocks.GetBlockPtr(i);
      double waterLeft = 0;
      double waterRight = 0;
      block.GetWaterLev(waterLeft, waterRight);
      if (block.GetDepthWtoS() >= 0 && std::abs(waterLeft - block.GetLeftBottomY() - left) < 1e-6 &&
          std::abs(waterRight - block.GetRightBottomY() - right) < 1e-6) {
        worksIt = &block;
      }
    }
    ASSERT_NE(worksIt, nullptr) << "no block's water heights";
    EXPECT_NEAR(worksIt->GetWidth(), width, 1e-9);
    EXPECT_NEAR(worksIt->GetDepthWtoS(), hw, 1e-9);
  }
  EXPECT_EQ(sums, 3);  // blocks 5, 6 and 7, the blocks of the run with water
}

// The rounding the manual states: the slide strain and displacement come from the unrounded Fsr,
// not from the Fsr shown, and the rope net's safety factor is the rounded TRN's quotient rounded
// half up.
TEST_F(ManualTutorial, TheRoundingOfFsrAndFsRNIsTheOneTheManualStates) {
  const auto& design = Case().GetResSlide().designRow;
  const double a = CResSlide::GetKeiA();
  const double b = CResSlide::GetKeiB();
  const double unrounded = std::pow(design.gammaS / a, 1 / b);
  // The unrounded Fsr to the seven decimals it prints, and γs and δs from the printed values as a
  // checker takes them, to the decimals printed.
  const std::vector<double> fsr = manual_.Numbers(
      "丸める前の Fsr ([0-9.]+) から求めます（10.2 節）。γs = ([0-9.]+) × ([0-9.]+)<sup>(−[0-9.]+)"
      "</sup> = ([0-9.]+)、δs = ([0-9.]+) × ([0-9.]+) × 1000 = ([0-9.]+) mm です");
  ASSERT_EQ(fsr.size(), 8U);
  EXPECT_NEAR(fsr[0], unrounded, 5e-8);
  EXPECT_NEAR(std::floor(unrounded * 1000 + 1e-6) / 1000, design.fsr, 1e-9);
  EXPECT_EQ(fsr[1], a);
  EXPECT_EQ(fsr[2], fsr[0]);
  EXPECT_EQ(fsr[3], b);
  EXPECT_NEAR(fsr[4], a * std::pow(fsr[2], b), 5e-8);
  EXPECT_NEAR(fsr[4], design.gammaS, 5e-8);
  EXPECT_EQ(fsr[5], Case().GetPrmSlide().h);
  EXPECT_EQ(fsr[6], fsr[4]);
  EXPECT_NEAR(fsr[7], fsr[5] * fsr[6] * 1000, 5e-5);
  EXPECT_NEAR(fsr[7], design.ds, 5e-5);
  const std::vector<double> shown = manual_.Numbers("表示の ([0-9.]+) から計算すると ([0-9.]+) mm");
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_NEAR(shown[0], design.fsr, 1e-9);
  const double h = Case().GetPrmSlide().h;
  EXPECT_NEAR(shown[1], h * a * std::pow(design.fsr, b) * 1000, 5e-4);
  EXPECT_GT(std::abs(shown[1] - design.ds), 5e-3);

  const CResFocus& focus = Case().GetResFocus();
  const std::vector<double> quotient =
      manual_.Numbers("練習では ([0-9.]+) / ([0-9.]+) = ([0-9.]+) から ([0-9.]+) です");
  ASSERT_EQ(quotient.size(), 4U);
  EXPECT_EQ(quotient[0], focus.capacity);
  EXPECT_NEAR(quotient[1], focus.trn, 1e-9);
  EXPECT_NEAR(quotient[2], focus.capacity / focus.trn, 5e-6);
  EXPECT_NEAR(quotient[3], focus.fsRN, 1e-9);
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

// The lens 4.2 gives as its example, drawn into the tutorial's slope once its strata have their
// soils: it lies in the base under the top soil, and 地層認識 names it as 4.2 says, a stratum
// inside the base that took the base's soil.
TEST_F(ManualTutorial, TheLensOfTheManualsExampleIsALensInItsBase) {
  std::smatch drawn;
  ASSERT_TRUE(std::regex_search(manual_.Text(), drawn,
                                std::regex("例：例題の風化岩の中のレンズなら (.*)。線は")));
  const std::vector<CDPoint> lens = ManualTables::PointList(drawn[1]);
  TypeNewBoundary(p_, QStringLiteral("レンズ"), lens);
  const std::string said = RecogniseDroppingTheDivision(p_);
  const CDPolyArray& strata = *Case().GetGround().GetPolyArray();
  ASSERT_EQ(strata.GetSize(), 3);
  const std::string base = StratumEntry(*strata.GetAt(1));
  EXPECT_EQ(said, "3個の地層を認識しました。\n地層3 は " + base +
                      "の中にあり、その土質を引き継ぎました。土質が異なる場合は［土質定数］で"
                      "設定してください。");
  const CDPoint inLens = strata.GetAt(2)->GetInnerPoint();
  EXPECT_EQ(strata.FindSmallestPolygon(inLens), strata.GetAt(2));
  EXPECT_TRUE(strata.GetAt(1)->PolyRgn(&inLens));
}

}  // namespace
