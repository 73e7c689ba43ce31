// The example's section as the manual's chapter 4 and 10.1 use it. The lines it prints are the
// example document's. The layers it prints for the block where the water crosses a stratum
// boundary, and the weights and the water force of the blocks it cuts around the crossing, are
// the program's, and its hand sums give them. The lens it gives as an example, typed into the
// example through the terrain editor, gives the strata and the message it quotes; a closed line
// whose first point lies nearer another line than the reach it prints is joined to that line and
// makes no lens. A coordinate outside the entry range, as documents of earlier versions hold,
// opens, and the terrain editor's OK refuses it until it is mended.

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/document/DocumentFiles.h"
#include "app/document/DocumentFormat.h"
#include "core/case/Case.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "platform/Archive.h"
#include "platform/NumberText.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "stage/dialogs/InputBoxDlg.h"
#include "stage/dialogs/ShapeGridPage.h"
#include "tests/app/FlowButtons.h"
#include "tests/app/TerrainEditorInput.h"
#include "tests/app/TestProgram.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ManualTables.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A value the manual prints to as many decimals as the program rounds it to.
constexpr double kAsRounded = 1e-9;

const fs::path kExample = fs::path(BRIXO_RESOURCES) / "Example.qxmd";
// Points inside the example's strata: the top soil, the weathered rock, the rock.
const CDPoint kTopSoil(27.0, 14.0);
const CDPoint kWeatheredRock(15.0, 4.5);

void ExpectSamePoints(const std::vector<CDPoint>& printed, const CDPoly& line) {
  const std::vector<CDPoint> held = PointsOf(line);
  ASSERT_EQ(printed.size(), held.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    EXPECT_EQ(printed[i].x, held[i].x) << i;
    EXPECT_EQ(printed[i].y, held[i].y) << i;
  }
}

const std::string& SoilOf(const CDPoly& stratum) {
  return dynamic_cast<const CSpStratumBlock&>(stratum).GetPropPtr()->GetName();
}

// The example's case that the manual shows (測線 No.2), as the document holds it.
class ManualExampleSection : public testing::Test {
 protected:
  ManualExampleSection() { LoadDocumentBody(core_, kExample); }

  CCase& Example() { return *core_.GetActiveCase(); }

  // The example's blocks cut at xs in the stratum holding `mass`, by their left x.
  std::map<double, const CBlock*> BlocksCut(CDPoint mass, const std::vector<double>& xs) {
    Divide(Example(), mass, xs);
    std::map<double, const CBlock*> blocks;
    const CBlockList& list = Example().GetBlockList();
    for (int i = 0; i < list.GetBlockSize(); ++i) {
      blocks[list.GetBlockPtr(i)->GetLeftX()] = list.GetBlockPtr(i);
    }
    return blocks;
  }

  CManageCore core_;
  const ManualTables manual_{BRIXO_MANUAL_SOURCE};
};

TEST_F(ManualExampleSection, TheLinesItPrintsAreTheExamplesLines) {
  ASSERT_EQ(Example().GetStratum().GetSize(), 2);
  const auto printed = [this](const std::string& name) {
    return ManualTables::PointList(manual_.Values("例題の線", name).at(0));
  };
  ExpectSamePoints(printed("地層境界 1"), *Example().GetStratum().GetAt(0));
  ExpectSamePoints(printed("地層境界 2"), *Example().GetStratum().GetAt(1));
  ExpectSamePoints(printed("水位"), Example().GetWater());

  std::smatch ground;
  const std::string& text = manual_.Text();
  ASSERT_TRUE(std::regex_search(text, ground, std::regex("例題の地表は (.*) を結ぶ線です")));
  ExpectSamePoints(ManualTables::PointList(ground[1]), Example().GetGround());
}

// The layers of block 6-21 of the weathered rock cut at 6, 21 and 30, row by row: their heights
// at the two cuts, the stratum each is weighed as, moist or saturated, and its weight; the points
// where the stratum is looked up and the sums that make the upper boundary's layer moist.
TEST_F(ManualExampleSection, TheLayersOfTheBlockWhereTheWaterCrossesAreThoseItPrints) {
  const CBlock& block = *BlocksCut(kWeatheredRock, {6, 21, 30}).at(6);
  ASSERT_EQ(block.GetRightX(), 21);
  const std::vector<ManualTables::Row> rows = manual_.Body("X = 6～21 の層");
  ASSERT_EQ(static_cast<int>(rows.size()), block.GetTisoCount());
  for (int k = 0; k < block.GetTisoCount(); ++k) {
    const ManualTables::Row& row = rows.at(static_cast<std::size_t>(k));
    SCOPED_TRACE(row.at(0));
    EXPECT_NEAR(ManualTables::Number(row.at(1)), block.GetTisoHtLeft(k), kAsRounded);
    EXPECT_NEAR(ManualTables::Number(row.at(2)), block.GetTisoHtRight(k), kAsRounded);
    const CSpStratumBlock* stratum = block.SearchDevyStratum(k);
    ASSERT_NE(stratum, nullptr);
    EXPECT_EQ(row.at(3), stratum->GetPropPtr()->GetName());
    const tagSATURATE& soil = *stratum->GetPropStructure();
    const bool moist = block.IsMoist(k);
    const double gamma = moist ? soil.gammaT : soil.gammaSat;
    EXPECT_EQ(row.at(4), (moist ? "γt " : "γsat ") + FormatFixed(gamma, 2));
    EXPECT_EQ(block.GetGamma(k, 0), gamma);
    EXPECT_NEAR(ManualTables::Number(row.at(5)), block.GetWeight(k), 5e-4);
    EXPECT_NEAR(ManualTables::Number(row.at(5)),
                (block.GetTisoHtLeft(k) + block.GetTisoHtRight(k)) / 2 * block.GetWidth() * gamma,
                5e-4);
  }

  const struct {
    int layer;
    const char* said;
  } probes[] = {
      {0,
       "高さの大きい X = 21 の側から幅の 1/1000 内側の中ほど（X = ([0-9.]+)、Y = ([0-9.]+)）は"
       "風化岩"},
      {1,
       "高さの大きい X = 6 の側から幅の 1/1000 内側の中ほど（X = ([0-9.]+)、Y = (−[0-9.]+)）は"
       "表土"},
  };
  for (const auto& probe : probes) {
    const std::vector<double> printed = manual_.Numbers(probe.said);
    ASSERT_EQ(printed.size(), 2U);
    EXPECT_NEAR(printed[0], block.LayerProbe(probe.layer).x, 5e-4) << probe.layer;
    EXPECT_NEAR(printed[1], block.LayerProbe(probe.layer).y, 5e-4) << probe.layer;
  }

  const std::vector<double> sums = manual_.Numbers(
      "左右の高さの和 (−[0-9.]+) \\+ ([0-9.]+) = ([0-9.]+) が水位の和 (−[0-9.]+) \\+ ([0-9.]+) = "
      "([0-9.]+) より大きい");
  ASSERT_EQ(sums.size(), 6U);
  const tagDEVY& boundary = *block.GetIndexDEVY(2);
  double waterLeft = 0;
  double waterRight = 0;
  block.GetWaterLev(waterLeft, waterRight);
  EXPECT_EQ(sums[0], boundary.leftY);
  EXPECT_EQ(sums[1], boundary.rightY);
  EXPECT_EQ(sums[2], sums[0] + sums[1]);
  EXPECT_EQ(sums[3], waterLeft);
  EXPECT_EQ(sums[4], waterRight);
  EXPECT_EQ(sums[5], sums[3] + sums[4]);

  const std::vector<double> total =
      manual_.Numbers("ブロックの重量は ([0-9.]+) − ([0-9.]+) \\+ ([0-9.]+) = ([0-9.]+) kN/m です");
  ASSERT_EQ(total.size(), 4U);
  EXPECT_NEAR(total[0] - total[1] + total[2], total[3], 5e-4);
  EXPECT_NEAR(block.GetWeight(-1), total[3], 5e-4);
}

// The weathered rock cut beside the crossing where the water lies below the boundary, exactly at
// it, and a tenth of a millimetre short of it, where a layer of two soils is left: the weights the
// manual prints, its hand sums of them, and the point where that layer's stratum is looked up.
TEST_F(ManualExampleSection, TheBlocksCutAroundTheCrossingWeighWhatItPrints) {
  const auto weights = [this](const std::vector<double>& xs) {
    std::map<double, double> from6To21;
    for (const auto& [left, block] : BlocksCut(kWeatheredRock, xs)) {
      if (left >= 6 && block->GetRightX() <= 21) from6To21[left] = block->GetWeight(-1);
    }
    return from6To21;
  };
  const std::vector<double> beside = manual_.Numbers(
      "（この例では X = ([0-9.]+)）に分割位置を加えると、.*二つのブロックの重量の"
      "和は ([0-9.]+) kN/m になります");
  ASSERT_EQ(beside.size(), 2U);
  double sum = 0;
  for (const auto& [left, weight] : weights({6, beside[0], 21, 30})) sum += weight;
  EXPECT_NEAR(sum, beside[1], 5e-4);

  const std::vector<double> at = manual_.Numbers(
      "交わる位置ちょうど（X = ([0-9.]+)）に加えても、.*X = 6～([0-9.]+) のブロックの重量は "
      "([0-9.]+) kN/m、X = ([0-9.]+)～21 のブロックの重量は ([0-9.]+) kN/m で、.*"
      "（二つのブロックの重量の和は ([0-9.]+) kN/m）");
  ASSERT_EQ(at.size(), 6U);
  EXPECT_EQ(at[1], at[0]);
  EXPECT_EQ(at[3], at[0]);
  const std::map<double, double> atTheCrossing = weights({6, at[0], 21, 30});
  ASSERT_EQ(atTheCrossing.size(), 2U);
  EXPECT_NEAR(atTheCrossing.at(6), at[2], 5e-4);
  EXPECT_NEAR(atTheCrossing.at(at[0]), at[4], 5e-4);
  EXPECT_NEAR(at[2] + at[4], at[5], 5e-4);

  const std::vector<double> shortOf = manual_.Numbers(
      "X = ([0-9.]+)（交わる位置の 0.1 mm 手前）に加えると.*中ほどの点（X = ([0-9.]+)、Y = "
      "([0-9.]+)）で地層を決めますが、そこではすでに水位が表土の下面（Y = ([0-9.]+)）より下に"
      "あるので、風化岩（γsat ([0-9.]+)）として計算します");
  ASSERT_EQ(shortOf.size(), 5U);
  const CBlock& twoSoils = *BlocksCut(kWeatheredRock, {6, shortOf[0], 21, 30}).at(shortOf[0]);
  constexpr int kWaterToBoundary = 1;
  const CDPoint probe = twoSoils.LayerProbe(kWaterToBoundary);
  EXPECT_NEAR(probe.x, shortOf[1], 5e-5);
  EXPECT_NEAR(probe.y, shortOf[2], 5e-5);
  EXPECT_NEAR(Example().GetStratum().GetAt(0)->GetY(probe.x), shortOf[3], 5e-5);
  EXPECT_EQ(SoilOf(*twoSoils.SearchDevyStratum(kWaterToBoundary)), "風化岩");
  EXPECT_EQ(twoSoils.GetGamma(kWaterToBoundary, 0), shortOf[4]);

  // Its weight layer by layer, and the trapezoids by hand, which are block 9-21's.
  const std::string term = R"(\(([0-9.]+) (?:\+|−) ([0-9.]+)\) / 2 × ([0-9.]+) × ([0-9.]+))";
  const std::vector<double> program = manual_.Numbers(
      "このブロックの重量は " + term + " \\+ " + term + " \\+ " + term + " = ([0-9.]+) kN/m で");
  ASSERT_EQ(program.size(), 13U);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const double* printed = &program[static_cast<std::size_t>(4 * k)];
    EXPECT_NEAR(printed[0], twoSoils.GetTisoHtLeft(k), kAsRounded);
    EXPECT_NEAR(k == kWaterToBoundary ? -printed[1] : printed[1], twoSoils.GetTisoHtRight(k),
                kAsRounded);
    EXPECT_NEAR(printed[2], twoSoils.GetWidth(), kAsRounded);
    EXPECT_EQ(printed[3], twoSoils.GetGamma(k, 0));
  }
  EXPECT_NEAR(twoSoils.GetWeight(-1), program[12], 5e-4);
  const std::vector<double> hand = manual_.Numbers("手で求めた " + term + " \\+ " + term + " \\+ " +
                                                   term + " = ([0-9.]+) kN/m（X = 9～21");
  ASSERT_EQ(hand.size(), 13U);
  double byHand = 0;
  for (int k = 0; k < 3; ++k) {
    const double* printed = &hand[static_cast<std::size_t>(4 * k)];
    byHand += (printed[0] + printed[1]) / 2 * printed[2] * printed[3];
  }
  EXPECT_NEAR(byHand, hand[12], 5e-4);
  EXPECT_NEAR(weights({6, 9, 21, 30}).at(9), hand[12], 5e-4);
  const std::vector<double> less = manual_.Numbers("より ([0-9.]+) kN/m（約 ([0-9]+) %）小さく");
  ASSERT_EQ(less.size(), 2U);
  EXPECT_NEAR(hand[12] - program[12], less[0], 5e-4);
  EXPECT_EQ(std::round(100 * less[0] / hand[12]), less[1]);
}

// The top soil cut at 6 and 12, whose base the water crosses at x 9: the dry cut counts as 0, and
// the force acts on the whole base once the water switch is on.
TEST_F(ManualExampleSection, ABaseTheWaterCrossesBearsTheForceItPrints) {
  const std::vector<double> printed = manual_.Numbers(
      "表土を X = ([0-9.]+) と ([0-9.]+) で切ったブロックでは、.*hw = \\([0-9.]+ "
      "\\+ 0\\) / 2 = ([0-9.]+) m です.*このブロックの U は ([0-9.]+) × ([0-9.]+) × "
      "([0-9.]+) × cos ([0-9.]+)° = ([0-9.]+) kN/m です");
  ASSERT_EQ(printed.size(), 8U);
  CPrmStab& conditions = Example().GetPrmStab();
  conditions.waterOn = 1;
  Example().AfterLoadProcess();
  const CBlock& block = *BlocksCut(kTopSoil, {0, printed[0], printed[1], 30}).at(printed[0]);
  ASSERT_EQ(block.GetRightX(), printed[1]);
  EXPECT_NEAR(block.GetDepthWtoS(), printed[2], 5e-4);
  EXPECT_EQ(printed[3], conditions.gammaW);
  EXPECT_NEAR(printed[4], block.GetDepthWtoS(), kAsRounded);
  EXPECT_NEAR(printed[5], block.GetWidth(), kAsRounded);
  constexpr double kDegree = 180 / 3.14159265358979323846;
  EXPECT_NEAR(printed[6], block.GetBottomAngle() * kDegree, 5e-4);
  EXPECT_NEAR(printed[7], block.GetU(), 5e-4);
}

// The program with the example open.
struct ExampleInProgram {
  ExampleInProgram() { EXPECT_TRUE(program.Frame().Documents().OpenDocumentPath(kExample)); }

  CCase& Example() { return *program.Core().GetActiveCase(); }

  // 地層認識 from the flow pane, answering Yes to dropping the division; the message it shows.
  std::string Recognise() { return RecogniseDroppingTheDivision(program); }

  TestProgram program;
};

// The lens of the manual's step 2 typed into the example's terrain editor as a new boundary, and
// the strata recognised again: the message it quotes, and the four strata it names, the lens
// inside the weathered rock, which still covers it, with the weathered rock's soil.
TEST(ManualExampleInProgram, TheLensItDrawsInTheWeatheredRockGivesTheStrataItNames) {
  const ManualTables manual(BRIXO_MANUAL_SOURCE);
  std::smatch drawn;
  const std::string& text = manual.Text();
  ASSERT_TRUE(
      std::regex_search(text, drawn, std::regex("例：例題の風化岩の中のレンズなら (.*)。線は")));
  const std::vector<CDPoint> lens = ManualTables::PointList(drawn[1]);
  ASSERT_GE(lens.size(), 4U);
  EXPECT_EQ(lens.front().x, lens.back().x);
  EXPECT_EQ(lens.front().y, lens.back().y);

  ExampleInProgram example;
  EXPECT_EQ(TypeNewBoundary(example.program, QStringLiteral("レンズ"), lens)
                .rfind("地形構成要素が変更されました。", 0),
            0U);
  ASSERT_EQ(example.Example().GetStratum().GetSize(), 3);
  ExpectSamePoints(lens, *example.Example().GetStratum().GetAt(2));

  std::smatch said;
  ASSERT_TRUE(std::regex_search(
      text, said,
      std::regex("［はい］と答えると「(.*?)」に続けて「(.*?)」と表示され、上から(.*)の四つ")));
  EXPECT_EQ(example.Recognise(), said[1].str() + "\n" + said[2].str());

  const CDPolyArray& strata = *example.Example().GetGround().GetPolyArray();
  // 「表土（地層1）、風化岩（地層2）、…」: each stratum from the top, by its soil, the lens by the
  // name of its line.
  std::string named = said[3].str() + "、";
  const std::string comma = "、";
  int count = 0;
  for (std::size_t at; (at = named.find(comma)) != std::string::npos;
       named.erase(0, at + comma.size())) {
    std::smatch entry;
    const std::string item = named.substr(0, at);
    ASSERT_TRUE(std::regex_match(item, entry, std::regex("(.+)（地層(\\d+)）"))) << item;
    EXPECT_EQ(std::stoi(entry[2]), ++count);
    const std::string soil = entry[1] == "レンズ" ? "風化岩" : entry[1].str();
    EXPECT_EQ(SoilOf(*strata.GetAt(count - 1)), soil) << item;
  }
  ASSERT_EQ(strata.GetSize(), count);
  constexpr int kLens = 2;
  constexpr int kHost = 1;
  const CDPoint inLens = strata.GetAt(kLens)->GetInnerPoint();
  EXPECT_EQ(strata.FindSmallestPolygon(inLens), strata.GetAt(kLens));
  EXPECT_TRUE(strata.GetAt(kHost)->PolyRgn(&inLens)) << "the weathered rock still covers it";
}

// A closed line whose first point lies just nearer the top soil's base, along the segments that
// end there, than the reach the manual prints is joined to it and makes no lens: with one end
// joined it makes no stratum, with both a stratum beside the weathered rock, which does not cover
// it. Just beyond the reach it is a lens in the weathered rock.
TEST(ManualExampleInProgram, AClosedLineBegunNearAnotherLineIsJoinedToItAndMakesNoLens) {
  const ManualTables manual(BRIXO_MANUAL_SOURCE);
  const std::vector<double> reach =
      manual.Numbers("その端で終わる線分の向きに ([0-9.]+) m 未満のところに、ほかの線");
  ASSERT_EQ(reach.size(), 1U);
  // Below its first point (13, y): a quadrilateral whose first segment rises straight to it and
  // whose last comes in flatter, so that only the first reaches the boundary; and a diamond
  // whose two segments rise steeply to it from either side, so that both do.
  const auto oneEnd = [](CDPoint first) {
    return std::vector<CDPoint>{first, {13, 2.5}, {15, 3.5}, {15, 4.2}, first};
  };
  const auto bothEnds = [](CDPoint first) {
    return std::vector<CDPoint>{first, {13.2, 2}, {13, 1.5}, {12.8, 2}, first};
  };
  enum Outcome { kLens, kNoStratum, kStratumBeside };
  const struct {
    const char* name;
    std::vector<CDPoint> (*shape)(CDPoint);
    CDPoint inside;
    double gap;  // of the first point below the boundary, in reaches
    Outcome outcome;
  } cases[] = {
      {"one end within reach", oneEnd, {13.5, 3.0}, 0.9, kNoStratum},
      {"one end beyond reach", oneEnd, {13.5, 3.0}, 1.1, kLens},
      {"both ends within reach", bothEnds, {13, 2.2}, 0.5, kStratumBeside},
      {"both ends beyond reach", bothEnds, {13, 2.2}, 1.1, kLens},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExampleInProgram program;
    CCase& example = program.Example();
    const double base = example.GetStratum().GetAt(0)->GetY(13);
    example.GetStratum().Add(MakePoly<CSpStratumLine>(c.shape({13, base - c.gap * reach[0]})));
    const std::string said = program.Recognise();
    EXPECT_EQ(said.find("の中にあり、その土質を引き継ぎました。") != std::string::npos,
              c.outcome == kLens)
        << said;
    EXPECT_EQ(said.find(" は閉じた線ですが、最初の点が地層境界 ") != std::string::npos,
              c.outcome != kLens)
        << said;
    const CDPolyArray& strata = *example.GetGround().GetPolyArray();
    const CDPoly* rock = strata.FindSmallestPolygon(kWeatheredRock);
    const CDPoly* smallest = strata.FindSmallestPolygon(c.inside);
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(smallest, nullptr);
    EXPECT_EQ(strata.GetSize(), c.outcome == kNoStratum ? 3 : 4);
    EXPECT_EQ(smallest == rock, c.outcome == kNoStratum);
    EXPECT_EQ(rock->PolyRgn(&c.inside), c.outcome != kStratumBeside);
  }
}

// An older document may hold a coordinate outside the entry range within the stored limit the
// manual prints: it opens, and the terrain editor's OK warns of that cell as of a typed one and
// stays open. Beyond that limit the document does not open.
TEST(ManualFarCoordinate, OpensAndTheTerrainEditorRefusesItUntilMended) {
  const ManualTables manual(BRIXO_MANUAL_SOURCE);
  std::smatch said;
  ASSERT_TRUE(std::regex_search(manual.Text(), said,
                                std::regex("この範囲の外（絶対値が ([0-9,]+) 以下）の座標")));
  std::string digits = said[1];
  std::erase(digits, ',');
  const double limit = ManualTables::Number(digits);
  const fs::path folder = fs::path(std::getenv("BRIXO_HOME"));
  const struct {
    double x;
    bool opens;
  } cases[] = {{12000, true}, {limit, true}, {limit + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    const fs::path file = folder / "far.qxmd";
    {
      CManageCore core;
      LoadDocumentBody(core, kExample);
      core.GetActiveCase()->GetGround().GetAt(5)->x = c.x;  // the crest's end
      Archive ar;
      WriteDocumentEnvelope(ar);
      core.StoreCore(ar, kDocumentVersion);
      ar.SaveToFile(file);
    }
    TestProgram p;
    if (!c.opens) TestUi().ExpectMessageBox(MsgResult::Ok);
    EXPECT_EQ(p.Frame().Documents().OpenDocumentPath(file), c.opens);
    if (!c.opens) continue;
    p.ClickFlowButton(flow::kStep1, flow::kShape);
    const QList<CCmdCmnShapeDlg*> editors = p.Frame().findChildren<CCmdCmnShapeDlg*>();
    ASSERT_EQ(editors.size(), 1);
    QPointer<CCmdCmnShapeDlg> editor = editors.front();
    ASSERT_TRUE(ShowActive(*editor));
    TestUi().ExpectMessageBox(MsgResult::Ok);
    QTest::mouseClick(Ctl<QPushButton>(*editor, 1), Qt::LeftButton);
    FlushDeletes();
    EXPECT_NE(TestUi().LastMessageBox().text.find(
                  "X座標には-9999.999以上9999.999以下の数値を入力してください。"),
              std::string::npos)
        << TestUi().LastMessageBox().text;
    ASSERT_FALSE(editor.isNull()) << "OK took the far coordinate";
    QTest::mouseClick(Ctl<QPushButton>(*editor, 2), Qt::LeftButton);
    FlushDeletes();
  }
}

}  // namespace
