// Divisions whose blocks the section and the cuts no longer give, through the program's real main
// window: a document holding only some of its blocks, opened with File > Open, and a water line
// raised after dividing. Every step refuses to run on such blocks with the reason, and OK in the
// block dialog makes them again from the document's own cuts, after which step 2 gives what a
// division made afresh gives.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame/MainFrame.h"
#include "app/panes/PaneCase.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "platform/NumberText.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdCmnShapeDlg.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/dialogs/ShapeGridPage.h"
#include "tests/app/DocumentFileBytes.h"
#include "tests/app/FlowButtons.h"
#include "tests/app/TestProgram.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
constexpr int kVersion = 10;
constexpr int kCalculate = 5256;
constexpr int kOk = 1;
constexpr int kClose = 2;
constexpr int kBlockGrid = 5411;
const std::string kStaleReason =
    std::string(CCase::kCannotCalc) +
    "\n・ブロックが、いまの断面と分割位置から作られるブロックと合いません。ブロック分割の画面で"
    "［OK］を押して、ブロックを作り直してください。";

// A document file of the program around the body.
fs::path WriteDocument(const std::string& name, const std::vector<std::uint8_t>& body) {
  const fs::path file = fs::path(std::getenv("BRIXO_HOME")) / name;
  WriteDocumentFile(file, body, kVersion);
  return file;
}

// The least safety factor of the load case as the step-2 dialog prints it: cut to 0.001.
double PrintedLeastFs(const CCase& c, int resultCase) {
  return std::floor(c.GetResStab2().GetMinFs(resultCase) * 1000) / 1000;
}

class StaleDivisionTest : public testing::Test {
 protected:
  CCase& Case() { return *p_.Core().GetActiveCase(); }

  // 計算開始 of step 2 refuses to run on the case's blocks and says why.
  void ExpectStep2Refused() {
    ExpectModal<CCmdStabMultiFsDlg>([](CCmdStabMultiFsDlg& d) {
      ASSERT_TRUE(ShowActive(d));
      TestUi().ExpectMessageBox(MsgResult::Ok, kStaleReason);
      QTest::mouseClick(Ctl<QPushButton>(d, kCalculate), Qt::LeftButton);
      QTest::mouseClick(Ctl<QPushButton>(d, kClose), Qt::LeftButton);
    });
    p_.ClickFlowButton(flow::kStep2, flow::kStability);
    TestUi().VerifyAllAnswered();
  }

  // The block dialog opened on the case shows the cuts, the x of each row, and OK takes them.
  std::vector<double> OkInTheBlockDialog() {
    p_.ClickFlowButton(flow::kStep2, flow::kBlocks);
    CCmdStabBlockDlg& dialog = *p_.Frame().findChildren<CCmdStabBlockDlg*>().front();
    EXPECT_TRUE(ShowActive(dialog));
    const CSheetGrid& grid = *Ctl<CSheetGrid>(dialog, kBlockGrid);
    std::vector<double> rows;
    for (int row = 1; row <= grid.MaxRows(); ++row) rows.push_back(grid.Text(1, row).toDouble());
    QTest::mouseClick(Ctl<QPushButton>(dialog, kOk), Qt::LeftButton);
    FlushDeletes();
    return rows;
  }

  // 計算開始 of step 2, then 閉じる.
  void CalculateStep2() {
    ExpectModal<CCmdStabMultiFsDlg>([](CCmdStabMultiFsDlg& d) {
      ASSERT_TRUE(ShowActive(d));
      QTest::mouseClick(Ctl<QPushButton>(d, kCalculate), Qt::LeftButton);
      QTest::mouseClick(Ctl<QPushButton>(d, kClose), Qt::LeftButton);
    });
    p_.ClickFlowButton(flow::kStep2, flow::kStability);
  }

  TestProgram p_;
};

// The sample document whose first case keeps only 3 of its 6 blocks: the notice names that case
// alone, and the case opens without the results computed on those blocks; 計算開始 of step 2 says
// why it cannot run, and no report, workbook or drawing is made of them. The block dialog shows the
// document's seven cuts, not the four the stored blocks have, and its OK makes the six blocks
// again: step 2 then gives the sample's own pairs, the least Fs 1.368 normal and 1.069 seismic.
TEST_F(StaleDivisionTest, BlocksThatDifferFromTheirCutsAreMadeAgainFromTheCutsByOk) {
  const fs::path file =
      WriteDocument("three-of-six.qxmd",
                    SampleDocumentWithDivision(SampleDivisionKeepingBlocks(3, kVersion), kVersion));
  TestUi().ExpectFileDialog(file);
  TestUi().ExpectMessageBox(MsgResult::Ok);
  p_.Command(CMainFrame::kFileOpen)->trigger();
  const MessageBoxCall notice = TestUi().LastMessageBox();
  EXPECT_TRUE(notice.text.starts_with("次のケースでは、保存されているブロックが、いまの断面と"))
      << notice.text;
  EXPECT_NE(notice.text.find("\n・1: 測線 No.1\n"), std::string::npos) << notice.text;
  EXPECT_EQ(notice.text.find("・5:"), std::string::npos) << notice.text;
  EXPECT_EQ(notice.icon, MsgIcon::Information);
  EXPECT_FALSE(p_.Core().IsModify());

  QTest::mouseClick(&p_.Frame().CasePane().CaseButton(0), Qt::LeftButton);
  ASSERT_EQ(Case().GetBlockList().GetBlockSize(), 3);
  EXPECT_EQ(Case().GetResStab2().GetResult(), nullptr);
  EXPECT_FALSE(Case().GetResSlide().IsResult());
  ExpectStep2Refused();
  for (const FrameMsg output :
       {FrameMsg::WM_APP_PRINT_WORD, FrameMsg::WM_APP_PRINT_EXCEL, FrameMsg::WM_APP_EXPORT_CAD}) {
    SCOPED_TRACE(static_cast<int>(output));
    TestUi().ExpectMessageBox(
        MsgResult::Ok,
        "このケースのブロックは、いまの断面と分割位置から作られるブロックと合わないため、出力"
        "できません。ブロック分割の画面で［OK］を押して、ブロックを作り直してください。");
    EXPECT_EQ(p_.Send(output, 1), 0);
    TestUi().VerifyAllAnswered();
  }

  std::vector<double> cuts;
  for (int i = 0; i < Case().GetBlockList().GetXSize(); ++i) {
    cuts.push_back(Case().GetBlockList().GetX(i));
  }
  ASSERT_EQ(cuts.size(), 7u);
  EXPECT_EQ(OkInTheBlockDialog(), cuts);
  EXPECT_EQ(Case().GetBlockList().GetBlockSize(), 6);
  EXPECT_FALSE(Case().HasStaleDivision());

  CalculateStep2();
  CCase sample;
  FillSampleCase(sample, 0);
  EXPECT_EQ(Step2Digest(Case().GetResStab2()), Step2Digest(sample.GetResStab2()));
  EXPECT_DOUBLE_EQ(PrintedLeastFs(Case(), 0), 1.368);
  EXPECT_DOUBLE_EQ(PrintedLeastFs(Case(), 1), 1.069);
}

// The sample case's water line raised 3 m in the terrain editor after dividing: OK says that the
// division no longer fits the section, without asking for strata recognition (the water line
// bounds no stratum); 計算開始 of step 2 refuses to run on the old blocks, which would give the old
// water's Fs, until OK in the block dialog makes them again at the same cuts. Step 2 then gives
// the least Fs 1.347 normal and 1.052 seismic, the pairs of the same cuts divided afresh under
// the raised water.
TEST_F(StaleDivisionTest, AWaterLineRaisedAfterDividingKeepsStep2OffUntilOkMakesTheBlocksAgain) {
  FillSampleCase(Case(), 0);
  p_.ClickFlowButton(flow::kStep1, flow::kShape);
  CCmdCmnShapeDlg& editor = *p_.Frame().findChildren<CCmdCmnShapeDlg*>().front();
  ASSERT_TRUE(ShowActive(editor));
  Ctl<QTabWidget>(editor, 4215)->setCurrentIndex(CCmdCmnShapeDlg::kTabWater);
  CSheetGrid& water = editor.Page(CCmdCmnShapeDlg::kTabWater).Grid();
  std::vector<double> raised;
  for (int i = 0; i < Case().GetWater().GetSize(); ++i) {
    const std::string text = FormatFixed(Case().GetWater().GetAt(i)->y + 3, 3);
    raised.push_back(std::stod(text));
    TypeIntoCell(water, 2, i + 1, QString::fromStdString(text));
  }
  ASSERT_FALSE(raised.empty());
  TestUi().ExpectMessageBox(
      MsgResult::Ok,
      "水位が変更されました。\n\nブロック分割が、変更した断面と合わなくなりました。ブロック分割"
      "の画面で［OK］を押してブロックを作り直すまで、ステップ 2 から 4 の計算と出力を行いません。");
  QTest::mouseClick(Ctl<QPushButton>(editor, kOk), Qt::LeftButton);
  FlushDeletes();
  TestUi().VerifyAllAnswered();
  EXPECT_TRUE(Case().DivisionStaleness().blocks);
  ExpectStep2Refused();

  const std::vector<double> cuts = OkInTheBlockDialog();
  EXPECT_FALSE(Case().HasStaleDivision());
  CalculateStep2();
  EXPECT_DOUBLE_EQ(PrintedLeastFs(Case(), 0), 1.347);
  EXPECT_DOUBLE_EQ(PrintedLeastFs(Case(), 1), 1.052);

  CCase afresh;
  FillSampleCase(afresh, 0);
  for (std::size_t i = 0; i < raised.size(); ++i) {
    afresh.GetWater().GetAt(static_cast<int>(i))->y = raised[i];
  }
  afresh.RebuildDivision();
  ASSERT_TRUE(afresh.PreCalcStab(false));
  afresh.CalcStartStab();
  EXPECT_EQ(Step2Digest(Case().GetResStab2()), Step2Digest(afresh.GetResStab2()));
}

}  // namespace
