// The slide-deformation report names the run its results were computed on: after the seismic
// registration moved to another run in the stability dialog, the results of the run registered
// before are gone, and the report written after step 3 ran again names the new run with its own
// results, read back from the .docx by python-docx.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <string>

#include "core/deformation/ResSlide.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdStabMultiFsDlg.h"
#include "stage/output/ReportNumberText.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/stage/output/WordReportTestSupport.h"

namespace {

constexpr int kResultGrid = 5247;
constexpr int kSeismicRegistration = 2;
constexpr int kClose = 2;

std::string ParagraphText(const QJsonObject& doc) {
  std::string text;
  for (const QJsonValue& p : doc["paragraphs"].toArray()) text += p.toString().toStdString() + "\n";
  return text;
}

// "計算ブロック：ブロック 3 ～ 5" for the run of blocks 2..4 counted from 0.
std::string RunLine(const CMltPoint& run) {
  return "計算ブロック：ブロック " + std::to_string(run.startBlock + 1) + " ～ " +
         std::to_string(run.endBlock + 1);
}

class WordRegisteredRunOutsideTest : public WordReportTest {
 protected:
  // Registers the run start..end (counted from 0) for the seismic case in the stability dialog
  // and closes it.
  void RegisterSeismicRun(int start, int end) {
    CCmdStabMultiFsDlg dialog(core_);
    ASSERT_TRUE(ShowActive(dialog));
    CSheetGrid& grid = *Ctl<CSheetGrid>(dialog, kResultGrid);
    const std::vector<CMltPoint*>& rows = Case().GetResStab2().GetSerial();
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (rows[row]->startBlock == start && rows[row]->endBlock == end) {
        ClickCell(grid, kSeismicRegistration, static_cast<int>(row) + 1);
      }
    }
    QTest::mouseClick(Ctl<QPushButton>(dialog, kClose), Qt::LeftButton);
  }

  QJsonObject SlideReport(const std::string& name) {
    const std::filesystem::path file = Output(name);
    EXPECT_EQ(Run(2, 0, file), 1);
    return ReadDocx(file);
  }
};

TEST_F(WordRegisteredRunOutsideTest, TheSlideReportNamesTheRunItsResultsWereComputedOn) {
  const CMltPoint& before = *Case().GetQuakeSelectPoint();
  const std::string beforeLine = RunLine(before);
  const std::string beforeFsr = SetWordDbl(Case().GetResSlide().designRow.fsr, 163);
  EXPECT_NE(ParagraphText(SlideReport("before.docx")).find(beforeLine), std::string::npos);

  const int start = before.startBlock == 2 ? 1 : 2;
  RegisterSeismicRun(start, before.endBlock);
  const CMltPoint& after = *Case().GetQuakeSelectPoint();
  ASSERT_EQ(after.startBlock, start);
  EXPECT_FALSE(Case().GetResSlide().IsResult());
  EXPECT_FALSE(Case().GetResShear().IsResult());

  ASSERT_TRUE(Case().PreCalcSlide(false));
  Case().CalcStartSlide();
  const std::string afterFsr = SetWordDbl(Case().GetResSlide().designRow.fsr, 163);
  ASSERT_NE(afterFsr, beforeFsr);
  const std::string text = ParagraphText(SlideReport("after.docx"));
  EXPECT_NE(text.find(RunLine(after)), std::string::npos) << text;
  EXPECT_EQ(text.find(beforeLine), std::string::npos) << text;
}

}  // namespace
