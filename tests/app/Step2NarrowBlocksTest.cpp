// The example's case 測線 No.2 divided into 240 blocks of 0.125 m under its 2 m of top soil and run
// through the program's real main window: every run then ends on a nearly upright block diagonal,
// whose end face cannot hold the run. The stability dialog files no safety factor the method
// cannot give, counts the pairs without one in its header and refuses to register them; the Word
// report and the workbook, asked for from the dialog, say the same (read back by python-docx and
// openpyxl).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/document/DocumentFiles.h"
#include "app/frame/MainFrame.h"
#include "core/case/ManageCore.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/ResStab2.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/output/PrnWordDlg.h"
#include "stage/output/ReportNumberText.h"
#include "tests/app/TestProgram.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/stage/output/WordReportTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"
#include "tests/support/qt/XlsxReadBack.h"

namespace {

constexpr int kStabilityButton = 1033;
constexpr int kBlocks = 240;

// The weight of every run i..j, the bases of blocks i..j-1 and the end body of block j, from sums
// of the blocks' weights.
class RunWeights {
 public:
  explicit RunWeights(const CBlockList& blocks) : blocks_(blocks), sums_{0} {
    for (int k = 0; k < blocks.GetBlockSize(); ++k) {
      sums_.push_back(sums_.back() + blocks.GetBlockPtr(k)->GetWeight(-1));
    }
  }
  double Of(int first, int last) const {
    return sums_[static_cast<std::size_t>(last)] - sums_[static_cast<std::size_t>(first)] +
           blocks_.GetBlockPtr(last)->GetEndWeight(blocks_.IsRightUpper(), -1);
  }

 private:
  const CBlockList& blocks_;
  std::vector<double> sums_;
};

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(NarrowBlocksProgramOutsideTest, TheExampleIn240BlocksHasNoSafetyFactorTheMethodCannotGive) {
  TestProgram p;
  ASSERT_TRUE(p.Frame().Documents().OpenDocumentPath(std::filesystem::path(BRIXO_RESOURCES) /
                                                     "Example.qxmd"));
  CCase& c = *p.Core().GetActiveCase();
  ASSERT_EQ(c.GetPrmJobsite().names[1], "測線 No.2");
  CBlockList& blocks = c.GetBlockList();
  std::vector<double> xs;
  for (int k = 0; k <= kBlocks; ++k) xs.push_back(30.0 * k / kBlocks);
  blocks.CopyStX(xs);
  ASSERT_EQ(blocks.CreateBlock(nullptr, nullptr), kBlocks);
  blocks.SetConfirmed(true);
  c.ClearResult(true, true, true, true);
  p.Frame().SetPrintFolder(BRIXO_PRN_FILES);

  const std::filesystem::path home(std::getenv("BRIXO_HOME"));
  const std::filesystem::path report = home / "narrow.docx";
  const std::filesystem::path workbook = home / "narrow.xlsx";
  const CResStab2& results = c.GetResStab2();
  std::string counted[2];
  ExpectModal<CCmdStabMultiFsDlg>([&](CCmdStabMultiFsDlg& d) {
    ASSERT_TRUE(ShowActive(d));
    QTest::mouseClick(Ctl<QPushButton>(d, 5256), Qt::LeftButton);  // 計算開始
    const std::vector<CMltPoint*>& serial = results.GetSerial();
    ASSERT_EQ(static_cast<int>(serial.size()), kBlocks * (kBlocks - 1) / 2);

    // No filed safety factor is one the method cannot give: none below 0.5, none whose
    // mobilised resistance exceeds the weight of its run. The run 28-58, which closed at an Fs
    // of 0.000 with T = 162,121.68 kN/m, has none.
    const RunWeights weights(blocks);
    for (const CMltPoint* point : serial) {
      for (const int k : {0, 1}) {
        if (!point->HasValidFs(k)) continue;
        EXPECT_GE(point->Fs(k), 0.5) << point->startBlock << "-" << point->endBlock;
        EXPECT_LE(k == 0 ? point->tN : point->tQ, weights.Of(point->startBlock, point->endBlock));
      }
    }
    const CMltPoint* pulled = results.GetAtBlockRes(27, 57);
    ASSERT_NE(pulled, nullptr);
    EXPECT_FALSE(pulled->HasValidFs(0));
    EXPECT_FALSE(pulled->HasValidFs(1));

    // The header counts the pairs without a safety factor.
    for (const int k : {0, 1}) {
      const int without = results.CountWithoutValidFs(k);
      EXPECT_GT(without, 0);
      counted[k] = PairCountText(without);
    }
    const QLabel* line = d.findChild<QLabel*>(QStringLiteral("noSafetyFactor"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text().toStdString(),
              NoSafetyFactorText("常時 " + counted[0] + "・地震時 " + counted[1]));
    SaveShot(d, "CCmdStabMultiFsDlg_240blocks");

    // A row without a safety factor is no slip surface.
    CSheetGrid& grid = *Ctl<CSheetGrid>(d, 5247);
    const CMltPoint& first = *serial.front();
    ASSERT_FALSE(first.HasValidFs(0));
    ASSERT_FALSE(first.HasValidFs(1));
    TestUi().ExpectMessageBox(
        MsgResult::Ok,
        "この組合せは常時・地震時の安全率を算出できないため、すべり面として登録できません。");
    ClickCell(grid, 1, 1);
    EXPECT_EQ(d.FindRegistered(0), -1);
    EXPECT_EQ(d.FindRegistered(1), -1);

    // Word出力 says that neither load case has a pair with a safety factor and goes on to the
    // report selection, from which the report and the workbook are written.
    ASSERT_TRUE(results.NoPairHasValidFs(0) && results.NoPairHasValidFs(1));
    TestUi().ExpectMessageBox(MsgResult::Ok,
                              "常時は安全率を算出できた組合せがありません"
                              "（収束しない、または終点ブロックの端面が解法の前提を満たさない）。\n"
                              "地震時は安全率を算出できた組合せがありません"
                              "（収束しない、または終点ブロックの端面が解法の前提を満たさない）。");
    ExpectModal<CPrnWordMultiDlg>([&](CPrnWordMultiDlg& w) {
      ASSERT_TRUE(ShowActive(w));
      Ctl<QCheckBox>(w, 3088)->setChecked(true);
      Ctl<QCheckBox>(w, 3089)->setChecked(true);
      QTest::mouseClick(Ctl<QRadioButton>(w, 3129), Qt::LeftButton);
      TestUi().ExpectFileDialog(workbook);
      TestUi().ExpectMessageBox(MsgResult::No,
                                "Excel 出力が完了しました。\nファイルを開きますか？");
      QTest::mouseClick(Ctl<QPushButton>(w, 3090), Qt::LeftButton);
      TestUi().ExpectFileDialog(report);
      TestUi().ExpectMessageBox(MsgResult::No, "Word 出力が完了しました。\nファイルを開きますか？");
      QTest::mouseClick(Ctl<QPushButton>(w, 3070), Qt::LeftButton);
    });
    QTest::mouseClick(Ctl<QPushButton>(d, 5436), Qt::LeftButton);  // Word出力
    QTest::mouseClick(Ctl<QPushButton>(d, 2), Qt::LeftButton);     // 閉じる
  });
  p.ClickFlowButton(1, kStabilityButton);

  // Each load case of the report says 算出不可 where its minimum stands, and counts the pairs.
  std::vector<std::string> paragraphs;
  for (const QJsonValue& text : ReadDocx(report)["paragraphs"].toArray()) {
    paragraphs.push_back(text.toString().toStdString());
  }
  EXPECT_EQ(std::count(paragraphs.begin(), paragraphs.end(), "最小安全率　Fs = 算出不可"), 2);
  EXPECT_TRUE(Holds(paragraphs, NoSafetyFactorText(counted[0]) + "。"));
  EXPECT_TRUE(Holds(paragraphs, NoSafetyFactorText(counted[1]) + "。"));

  // Each sheet of the workbook likewise, in J4 and A7.
  const QJsonObject book = ReadXlsxBack(workbook, {QStringLiteral("J4"), QStringLiteral("A7")});
  const QString sheets[] = {QStringLiteral("常時"), QStringLiteral("地震時")};
  for (const int k : {0, 1}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(XlsxCell(book, sheets[k], QStringLiteral("J4"))["v"].toString().toStdString(),
              "算出不可");
    EXPECT_EQ(XlsxCell(book, sheets[k], QStringLiteral("A7"))["v"].toString().toStdString(),
              NoSafetyFactorText(counted[k]));
  }
}

}  // namespace
