// A slide mass under another stratum through the program's real main window. The slope of the
// shared test section with a slip surface inside its weathered rock, 4 m under the ground along
// the slope: the weathered rock above the slip, under 2 m of top soil, divided in the block
// dialog, run and registered in the stability dialog, bolts laid out, the thickness h taken with
// 厚さ計算から代入, and steps 3 and 4 run. The bolt heads stand on the ground and h reaches from
// the ground to the slip surface. And the sample's weathered rock under its top soil, divided as
// the sample is, computes.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "app/document/DocumentFiles.h"
#include "app/document/DocumentFormat.h"
#include "app/frame/MainFrame.h"
#include "app/view/BrixoView.h"
#include "core/case/ManageCore.h"
#include "core/deformation/Reinforce.h"
#include "platform/Archive.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdDrainArrangeDlg.h"
#include "stage/dialogs/CmdShearFitDlg.h"
#include "stage/dialogs/CmdShearReslutDlg.h"
#include "stage/dialogs/CmdSlideInputDlg.h"
#include "stage/dialogs/CmdSlideResultDlg.h"
#include "stage/dialogs/CmdStabBlockAddDlg.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/dialogs/RefSlideHDlg.h"
#include "tests/app/BoltRowsInput.h"
#include "tests/app/FlowButtons.h"
#include "tests/app/ShearFitInput.h"
#include "tests/app/TestProgram.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

using namespace flow;
namespace fs = std::filesystem;
constexpr int kPickThickness = 6348;
constexpr int kCalculate = 5256;

// The depth along a bolt perpendicular to the slope (rising 5 in 6) down to the slip surface 4 m
// under the ground: 4 cos(atan(5/6)).
const double kThickness = 24 / std::sqrt(61.0);

// The length of the bolt from its head to the slip surface the user entered.
double DepthAlongBolt(const CReinforce& bolt, const CDPoly& slip) {
  const CDPoint head = bolt.head;
  const CDPoint tail = bolt.GetPointTail();
  CDPoint cross;
  EXPECT_TRUE(slip.CheckCross(&head, &tail, cross, 0));
  return Hypot(head, cross);
}

// What the block dialog says about the positions a test divides at.
struct Questions {
  bool endsMoved = true;  // 追加 moves positions onto the slide mass's ends
  int yesAtOk = 1;        // questions OK asks before the results go, each answered はい
};

class SlideMassUnderTopSoilTest : public testing::Test {
 protected:
  CCase& Case() { return *p_.Core().GetActiveCase(); }

  // The block dialog from its flow button: the stratum that holds the point chosen, positions
  // added through 追加 (the adjustments onto the slide mass's ends answered), OK (the strata
  // ending inside a block and the warning of narrow blocks answered, as many as asked).
  void Divide(CDPoint mass, const std::vector<const char*>& positions, const char* shot,
              Questions questions = {}) {
    p_.ClickFlowButton(kStep2, kBlocks);
    const QList<CCmdStabBlockDlg*> dialogs = p_.Frame().findChildren<CCmdStabBlockDlg*>();
    ASSERT_EQ(dialogs.size(), 1);
    CCmdStabBlockDlg& d = *dialogs.front();
    ASSERT_TRUE(ShowActive(d));
    Ctl<QComboBox>(d, 5407)->setCurrentIndex(StratumHolding(Case().GetGround(), mass));
    if (!positions.empty()) {
      ExpectModal<CCmdStabBlockAddDlg>([&](CCmdStabBlockAddDlg& add) {
        ASSERT_TRUE(ShowActive(add));
        for (std::size_t i = 0; i < positions.size(); ++i) {
          TypeIntoCell(*Ctl<CSheetGrid>(add, 5419), 1, static_cast<int>(i) + 1, positions[i]);
        }
        Press(add, 1);
      });
      if (questions.endsMoved) TestUi().ExpectMessageBox(MsgResult::Ok);
      Press(d, 5363);
    }
    SaveShot(d, shot);
    for (int i = 0; i < questions.yesAtOk; ++i) TestUi().ExpectMessageBox(MsgResult::Yes);
    if (Case().IsResStab()) TestUi().ExpectMessageBox(MsgResult::Yes);  // the results go
    Press(d, 1);
    FlushDeletes();
    ASSERT_TRUE(p_.Frame().findChildren<CCmdStabBlockDlg*>().isEmpty());
  }

  // The stability dialog: 計算開始, the longest run with a safety factor in both load cases (the
  // whole mass where its end face holds) registered for both, OK.
  void RunAndRegisterTheLongestRun() {
    const int blocks = Case().GetBlockList().GetBlockSize();
    ExpectModal<CCmdStabMultiFsDlg>([&](CCmdStabMultiFsDlg& d) {
      ASSERT_TRUE(ShowActive(d));
      Press(d, kCalculate);
      CSheetGrid& grid = *Ctl<CSheetGrid>(d, 5247);
      ASSERT_EQ(grid.MaxRows(), blocks * (blocks - 1) / 2);
      const auto hasFs = [&](int col, int row) {
        bool ok = false;
        grid.Text(col, row).toDouble(&ok);
        return ok;
      };
      int longest = 0;
      int longestBlocks = 0;
      for (int row = 1; row <= grid.MaxRows(); ++row) {
        const int runBlocks = grid.Text(4, row).toInt() - grid.Text(3, row).toInt() + 1;
        if (runBlocks > longestBlocks && hasFs(7, row) && hasFs(10, row)) {
          longest = row;
          longestBlocks = runBlocks;
        }
      }
      ASSERT_GT(longest, 0);
      ClickCell(grid, 1, longest);  // the first registration takes both load cases
      EXPECT_EQ(d.FindRegistered(0), longest - 1);
      EXPECT_EQ(d.FindRegistered(1), longest - 1);
      Press(d, 1);
    });
    p_.ClickFlowButton(kStep2, kStability);
    ASSERT_NE(Case().GetQuakeSelectPoint(), nullptr);
  }

  // Three rows of bolts perpendicular to the slope, from the range's lower end (10.8, 4) up
  // towards (15.6, 8), 2 m apart along the slope, 6 m long with 0.5 m outside the ground.
  void LayOutBolts() {
    p_.ClickFlowButton(kStep3, kArrangement);
    const QList<CCmdDrainArrangeDlg*> dialogs = p_.Frame().findChildren<CCmdDrainArrangeDlg*>();
    ASSERT_EQ(dialogs.size(), 1);
    CCmdDrainArrangeDlg& d = *dialogs.front();
    ASSERT_TRUE(ShowActive(d));
    Check(Ctl<QCheckBox>(d, 6256));
    CSheetGrid& range = *Ctl<CSheetGrid>(d, 6235);
    TypeIntoCell(range, 1, 1, "15.6");
    TypeIntoCell(range, 2, 1, "8");
    TypeIntoCell(range, 1, 2, "10.8");
    TypeIntoCell(range, 2, 2, "4");
    ASSERT_TRUE(Ctl<QCheckBox>(d, 6255)->isChecked());  // perpendicular to the slope
    LayOutBoltRows(d, {.rows = "3",
                       .length = "6",
                       .extra = "0.5",
                       .spacingH = "2",
                       .spacingV = "2",
                       .offset = "0"});
    SaveShot(p_.Frame(), "MainFrame-bolts-under-top-soil");
    Press(d, 1);
    FlushDeletes();
  }

  // 厚さ計算から代入 in the dialog: each bolt's L1 and 計算 h shown, 代入 writes h into the field.
  void PickThickness(QWidget& opener, int field) {
    const CReinfArrange& arrange = Case().GetReinfArrange();
    ExpectModal<CRefSlideHDlg>([&](CRefSlideHDlg& h) {
      ASSERT_TRUE(ShowActive(h));
      CSheetGrid& bolts = *Ctl<CSheetGrid>(h, 6395);
      ASSERT_EQ(bolts.MaxRows(), arrange.GetSize());
      for (int row = 1; row <= bolts.MaxRows(); ++row) {
        EXPECT_NEAR(SpreadGetDbl(bolts, 2, row), kThickness, 2e-3) << row;
      }
      EXPECT_NEAR(SpreadGetDbl(*Ctl<CSheetGrid>(h, 6396), 2, 4), kThickness, 2e-3);
      SaveShot(h, "CRefSlideHDlg-under-top-soil");
      Press(h, 1);  // 代入
    });
    Press(opener, kPickThickness);
    EXPECT_EQ(Ctl<CExpEdit>(opener, field)->GetDouble(), arrange.GetMeanPlusDeviation());
  }

  TestProgram p_;
};

// The bolts stand on the ground, h is the depth from the ground to the slip surface along them,
// and steps 3 and 4 run on it.
TEST_F(SlideMassUnderTopSoilTest, StepsThreeAndFourMeasureFromTheGround) {
  FillSlipUnderTopSoilInput(Case());
  Case().SetModify(false);
  Divide(kSlipUnderTopSoilMass, {"0", "9.6", "14.4", "19.2", "30"},
         "CCmdStabBlockDlg-under-top-soil");
  ASSERT_EQ(Case().GetBlockList().GetBlockSize(), 4);
  p_.Frame().resize(1400, 1000);
  SaveShot(p_.Frame().View(), "BrixoView-divided-under-top-soil");
  RunAndRegisterTheLongestRun();
  SaveShot(p_.Frame(), "MainFrame-step2-under-top-soil");

  LayOutBolts();
  const CReinfArrange& arrange = Case().GetReinfArrange();
  ASSERT_EQ(arrange.GetSize(), 3);
  const CDPoly& slip = *Case().GetStratum().GetAt(2);
  for (int i = 0; i < arrange.GetSize(); ++i) {
    const CReinforce& bolt = *arrange.GetAt(i);
    SCOPED_TRACE(i);
    EXPECT_NEAR(bolt.head.y, Case().GetGround().GetY(bolt.head.x), 1e-3);  // rounded to 0.001
    EXPECT_NEAR(bolt.GetH(1), DepthAlongBolt(bolt, slip), 1e-3);
    EXPECT_NEAR(bolt.GetH(1), kThickness, 2e-3);
  }

  ExpectModal<CCmdSlideInputDlg>([&](CCmdSlideInputDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    PickThickness(d, 6241);
    TypeField(Ctl<CExpEdit>(d, 6242), "0.02");  // the seismic coefficients' pitch
    Press(d, 1);
  });
  p_.ClickFlowButton(kStep3, kSlideConditions);
  EXPECT_NEAR(Case().GetPrmSlide().h, kThickness, 2e-3);

  ExpectModal<CCmdSlideResultDlg>([](CCmdSlideResultDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    Press(d, kCalculate);
    EXPECT_GT(Ctl<CSheetGrid>(d, 6350)->MaxRows(), 1);
    SaveShot(d, "CCmdSlideResultDlg-under-top-soil");
    Press(d, 1);
  });
  p_.ClickFlowButton(kStep3, kSlideCalculation);
  EXPECT_TRUE(Case().IsResSlide());
  SaveShot(p_.Frame(), "MainFrame-step3-under-top-soil");

  ExpectModal<CCmdShearFitDlg>([](CCmdShearFitDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    TypeMeasuredFitPoints(d);
    Press(d, kCalculate);
    Press(d, 1);
  });
  p_.ClickFlowButton(kStep4, kFit);
  ExpectModal<CCmdShearReslutDlg>([&](CCmdShearReslutDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    TypeField(Ctl<CExpEdit>(d, 7352), "30000");  // G0
    PickThickness(d, 7355);
    Press(d, kCalculate);
    SaveShot(d, "CCmdShearReslutDlg-under-top-soil");
    Press(d, 1);
  });
  p_.ClickFlowButton(kStep4, kShear);
  EXPECT_TRUE(Case().GetResShear().IsResult());
  EXPECT_NEAR(Case().GetPrmShear().h, kThickness, 2e-3);
}

// The document of a case divided before the outline was taken from the blocks' tops: the
// division's ground copy is the slide mass's own top, the top soil's base, at every cut. Written as
// the program writes a document, with those heights in the stored outline.
fs::path WriteWithOldOutline(const CManageCore& core, const CCase& divided, const fs::path& file) {
  const CBlockList& blocks = divided.GetBlockList();
  const CDPoly& mass = *divided.GetGround().GetPolyArray()->GetAt(blocks.GetStratumIndex());
  Archive today;
  Archive old;
  const CSpGround& outline = blocks.GetGroundCopy();
  for (int i = 0; i < outline.GetSize(); ++i) {
    const CDPoint& p = *outline.GetAt(i);
    double top = 0;
    EXPECT_TRUE(mass.GetYMax(p.x, nullptr, top));
    today << p.x << p.y;
    old << p.x << top;
  }
  Archive document;
  WriteDocumentEnvelope(document);
  core.StoreCore(document, kDocumentVersion);
  std::vector<std::uint8_t> bytes = document.Bytes();
  const auto at =
      std::search(bytes.begin(), bytes.end(), today.Bytes().begin(), today.Bytes().end());
  EXPECT_NE(at, bytes.end());
  if (at != bytes.end()) std::copy(old.Bytes().begin(), old.Bytes().end(), at);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return file;
}

// Opening such a document names the case and says how to rebuild the outline; until then the
// divided section stands on the old outline, 2 m under the ground. OK in the block dialog with
// the cuts unchanged rebuilds it and clears the results computed on it, and, step 2 run again,
// the thickness h measures from the ground.
TEST_F(SlideMassUnderTopSoilTest, AnOldOutlineIsNamedOnOpeningAndRebuiltByOk) {
  FillSlipUnderTopSoilInput(Case());
  Case().GetPrmJobsite().names[1] = "旧い分割の測線";
  Case().SetModify(false);
  Divide(kSlipUnderTopSoilMass, {"0", "9.6", "14.4", "19.2", "30"}, "CCmdStabBlockDlg-old-outline");
  RunAndRegisterTheLongestRun();
  const int slot = p_.Core().GetCaseArray().GetActiveCaseID();
  const fs::path file =
      WriteWithOldOutline(p_.Core(), Case(), fs::path(testing::TempDir()) / "old-outline.qxmd");
  p_.Core().ResetModify();

  TestUi().ExpectMessageBox(MsgResult::Ok);
  ASSERT_TRUE(p_.Frame().Documents().OpenDocumentPath(file));
  const MessageBoxCall& notice = TestUi().LastMessageBox();
  EXPECT_NE(notice.text.find("・" + std::to_string(slot + 1) + ": 旧い分割の測線"),
            std::string::npos)
      << notice.text;
  EXPECT_NE(notice.text.find("ブロック分割の画面で［OK］を押すと、外形を作り直します。"),
            std::string::npos);
  EXPECT_EQ(notice.icon, MsgIcon::Information);
  ASSERT_TRUE(Case().HasStaleDivision());
  ASSERT_TRUE(Case().IsResStab());
  constexpr double kX = 14.4;  // a cut, where the ground is 12 and the top soil's base 10
  EXPECT_NEAR(Case().GetGroundDiv().GetY(kX), Case().GetGround().GetY(kX) - 2, 1e-6);

  Divide(kSlipUnderTopSoilMass, {}, "CCmdStabBlockDlg-old-outline-opened");  // cuts unchanged
  EXPECT_EQ(TestUi().LastMessageBox().text,
            "ブロック分割の更新により、すべての計算結果をクリアします。\nよろしいですか？");
  EXPECT_FALSE(Case().HasStaleDivision());
  EXPECT_FALSE(Case().IsResStab());
  EXPECT_NEAR(Case().GetGroundDiv().GetY(kX), Case().GetGround().GetY(kX), 1e-6);

  RunAndRegisterTheLongestRun();
  LayOutBolts();
  ExpectModal<CCmdSlideInputDlg>([&](CCmdSlideInputDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    PickThickness(d, 6241);
    Press(d, 1);
  });
  p_.ClickFlowButton(kStep3, kSlideConditions);
  EXPECT_NEAR(Case().GetPrmSlide().h, kThickness, 2e-3);
}

// The colluvium under a top soil that tapers to the ground at x = 10 and 52, cut every 7 m from
// 6 to 56 through the block dialog: OK names the top soil where it ends inside the end blocks and
// cuts there on はい, so every block holds it and the divided ground is the ground.
TEST_F(SlideMassUnderTopSoilTest, ATopSoilEndingInsideTheEndBlocksIsCutWhereItEnds) {
  FillTaperedTopSoilInput(Case());
  Case().SetModify(false);
  // The top soil's ends, and blocks narrower than 1.5 H.
  Divide(kTaperedTopSoilMass, {"6", "13", "20", "27", "34", "41", "48", "56"},
         "CCmdStabBlockDlg-tapered-top-soil", {.endsMoved = false, .yesAtOk = 2});
  const std::vector<MessageBoxCall>& boxes = TestUi().MessageBoxes();
  ASSERT_GE(boxes.size(), 2u);
  const std::string& question = boxes[boxes.size() - 2].text;
  for (const char* named : {"・表土：", "ブロック 1（X = 48.000～56.000）の X = 52.000",
                            "ブロック 7（X = 6.000～13.000）の X = 10.000"}) {
    EXPECT_NE(question.find(named), std::string::npos) << named << "\n" << question;
  }
  const CBlockList& blocks = Case().GetBlockList();
  ASSERT_EQ(blocks.GetBlockSize(), 9);
  EXPECT_TRUE(blocks.FindLostStrata().empty());
  for (const double x : {10.0, 13.0, 48.0, 52.0}) {
    EXPECT_NEAR(Case().GetGroundDiv().GetY(x), Case().GetGround().GetY(x), 1e-6) << x;
  }
  p_.Frame().resize(1400, 1000);
  SaveShot(p_.Frame().View(), "BrixoView-tapered-top-soil");
}

// The sample's weathered rock, 2 m to 5 m under the ground, chosen as the slide mass with the
// sample's cuts: every polygon has its soil, and step 2 computes.
TEST_F(SlideMassUnderTopSoilTest, TheWeatheredRockUnderTheTopSoilComputes) {
  FillSampleCase(Case(), 0);
  Case().SetModify(false);
  Divide(CDPoint(27.0, 11.5), {}, "CCmdStabBlockDlg-weathered-rock");
  ASSERT_EQ(Case().GetBlockList().GetBlockSize(), 6);
  ASSERT_TRUE(Case().IsCalcStab(false));
  p_.Frame().resize(1400, 1000);
  SaveShot(p_.Frame().View(), "BrixoView-divided-weathered-rock");
  RunAndRegisterTheLongestRun();
  SaveShot(p_.Frame(), "MainFrame-step2-weathered-rock");
  const CResStab2& results = Case().GetResStab2();
  EXPECT_TRUE(results.GetSelectRepPt(0)->HasValidFs(0));
  EXPECT_TRUE(results.GetSelectRepPt(1)->HasValidFs(1));
}

}  // namespace
