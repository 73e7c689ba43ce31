// The report members that write one part of a report on their own, on the recording template
// filler: each writes what its report writes at that place, and the members no report writes
// append their blocks and count their lines as the reports' bookkeeping does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/stability/BlockList.h"
#include "tests/stage/output/WordReportTestSupport.h"
#include "tests/support/SampleSection.h"

namespace {

constexpr const char* kSetReturn = "ＳｅｔＲｅｔｕｒｎ";
constexpr const char* kSpaceLine = "ＳｐａｃｅＬｉｎｅ２";
constexpr const char* kBoundaryData = "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＤＡＴＡ";
constexpr const char* kCondHead = "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＨＥＡＤ";
constexpr const char* kCondData = "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＤＡＴＡ";
constexpr const char* kStabData = "ＺＰ＿ＳＴＡＢ＿ＢＬＯＣＫＭＯＤＥＬ＿ＤＡＴＡ";

bool SameCall(const WordCall& a, const WordCall& b) {
  return a.op == b.op && a.key == b.key && a.value == b.value;
}

class WordReportMemberTest : public WordReportTest {
 protected:
  // The calls of the stage's full report.
  std::vector<WordCall> ReportCalls(int stage, int sub) {
    calls_.clear();
    Record();
    EXPECT_EQ(Run(stage, sub, Output("report.docx")), 1);
    return calls_;
  }
  // The calls of the member alone, written for the stage's figures from a page with the given
  // lines; they stay in calls_ for Blocks and FieldBefore. The lines on the page afterwards.
  int WriteMember(const std::string& member, int stage, int lines = 0) {
    calls_.clear();
    Prn().SetPrnStage(stage);
    RecordingTemplate word(calls_);
    return StagePrintWordProbe(writer_, word).Write(member, lines);
  }
  // The values of these fields before each appending of the block, field by field.
  std::vector<std::vector<std::string>> Rows(const std::string& block,
                                             const std::vector<std::string>& fields) const {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& field : fields) rows.push_back(FieldBefore(block, field));
    return rows;
  }
};

// A member that writes a part of a report writes exactly what its report writes there, from the
// top of a page as in the report.
TEST_F(WordReportMemberTest, PartsOfTheReportsAreWhatTheReportsWriteThere) {
  struct Part {
    const char* member;
    int stage;
    int sub;
    const char* firstBlock;
    const char* lastBlock;
  };
  const Part parts[] = {
      {"WordMultiCalcCond(0)", 1, 0, "ＺＰ＿ＰＬＡＮ＿ＦＳ", "ＺＰ＿ＦＯＲＭＵＬＡ＿Ｎ２"},
      {"WordMultiCalcCond(1)", 1, 0, "ＺＰ＿ＫＨ", "ＺＰ＿ＦＯＲＭＵＬＡ＿Ｑ３"},
      {"WordSlideInputData", 2, 0, "ＺＰ＿ＩＮＰＵＴＤＡＴＡ＿ＴＩＴＬＥ",
       "ＺＰ＿ＲＥＩＮＦ＿ＴＥＮＳＩＬＥ"},
      {"WordSlideCalcCond", 2, 0, "ＺＰ＿ＣＡＬＣＣＯＮＤ", "ＺＰ＿ＳＬＩＤＥ＿ＣＡＬＣＨ"},
      {"WordSlideCalcFsrGammaS", 2, 0, "ＺＰ＿ＣＡＬＣ＿ＦＳＲ＿ＧＡＭＭＡＳ",
       "ＺＰ＿ＧＲＡＰＨ＿ＳＬＩＤＥＳＴＲＡＩＮ"},
      {"WordShearCover", 3, 0, "ＺＰ＿ＣＯＶＥＲ", "ＺＰ＿ＣＯＶＥＲ"},
      {"WordShearInputData", 3, 0, "ＺＰ＿ＩＮＰＵＴＤＡＴＡ＿ＴＩＴＬＥ",
       "ＺＰ＿ＳＨＥＡＲ＿ＢＡＳＥＤＡＴＡ"},
      {"WordShearStability", 3, 0, "ＺＰ＿ＳＨＥＡＲ＿ＣＡＬＣ＿ＴＩＴＬＥ",
       "ＺＰ＿ＳＨＥＡＲ＿ＣＡＬＣ２"},
      {"WordShearFocusCover", 3, 1, "ＺＰ＿ＣＯＶＥＲ", "ＺＰ＿ＣＯＶＥＲ"},
      {"WordFocusInputData", 3, 1, "ＺＰ＿ＦＯＣＵＳ＿ＩＮＰＵＴＤＡＴＡ＿ＴＩＴＬＥ",
       "ＺＰ＿ＦＯＣＵＳ＿ＢＡＳＥＤＡＴＡ"},
  };
  for (const Part& part : parts) {
    const std::vector<WordCall> report = ReportCalls(part.stage, part.sub);
    WriteMember(part.member, part.stage);
    const std::vector<std::string> blocks = Blocks();
    ASSERT_FALSE(blocks.empty()) << part.member;
    EXPECT_EQ(blocks.front(), part.firstBlock) << part.member;
    EXPECT_EQ(blocks.back(), part.lastBlock) << part.member;
    const auto at =
        std::search(report.begin(), report.end(), calls_.begin(), calls_.end(), SameCall);
    ASSERT_NE(at, report.end()) << part.member << " writes what its report does not";
    // The report writes the part at the top of a page: after the page set-up or a page break.
    ASSERT_NE(at, report.begin()) << part.member;
    const WordCall& before = *(at - 1);
    EXPECT_TRUE(before.op == "orient" || (before.op == "block" && before.key == kSetReturn))
        << part.member << " follows " << before.op << " " << before.key;
  }
}

TEST_F(WordReportMemberTest, MultiPlaneConditionsOfAnotherCaseWriteNothing) {
  EXPECT_EQ(WriteMember("WordMultiCalcCond(2)", 1), 0);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(WordReportMemberTest, StepFourCoversCarryTheirTitlesAndFillThePage) {
  Case().GetPrmJobsite().names = {"現場", "ケース", "備考"};
  const struct {
    const char* member;
    const char* title;
  } covers[] = {{"WordShearCover", "せん断変形計算書"}, {"WordShearFocusCover", "局所破壊計算書"}};
  for (const auto& cover : covers) {
    EXPECT_EQ(WriteMember(cover.member, 3, 5), 46) << cover.member;
    EXPECT_EQ(Blocks(), std::vector<std::string>{"ＺＰ＿ＣＯＶＥＲ"}) << cover.member;
    EXPECT_EQ(FieldBefore("ＺＰ＿ＣＯＶＥＲ", "Ｔｉｔｌｅ"), std::vector<std::string>{cover.title});
    EXPECT_EQ(FieldBefore("ＺＰ＿ＣＯＶＥＲ", "Ｓｉｔｅ"), std::vector<std::string>{"現場"});
    EXPECT_EQ(FieldBefore("ＺＰ＿ＣＯＶＥＲ", "Ｒｅｍａｒｋｓ"), std::vector<std::string>{"備考"});
  }
}

// True for the slide and the shear step (2 and 3) only, whatever the second argument.
TEST_F(WordReportMemberTest, OnlyTheSlideAndShearStepsCanWriteTheirReport) {
  const struct {
    int stage;
    int can;
  } stages[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {99, 0}};
  for (const auto& s : stages) {
    for (const int unused : {0, 1, -7}) {
      EXPECT_EQ(CStagePrintWord::CanWord(s.stage, unused), s.can) << s.stage << ", " << unused;
    }
  }
}

TEST_F(WordReportMemberTest, EveryItemOfTheShearReportCanBeWritten) {
  for (const int item : {-1, 0, 1, 2, 3, 4, 99}) {
    EXPECT_EQ(CStagePrintWord::CanWordStageShear(item), 1) << item;
  }
}

TEST_F(WordReportMemberTest, StabilityReportSetsThePageUpAndHoldsTheClosingBlockOnly) {
  WriteMember("WordStageBeta", 1);
  ASSERT_EQ(calls_.size(), 4u);
  EXPECT_EQ(calls_[0].op, "open");
  EXPECT_EQ(calls_[0].key, "Brixo_STAB.docx");
  EXPECT_EQ(calls_[1].op, "setup");
  EXPECT_EQ(calls_[1].value, "1,850,850,850,850,992,850,0");
  EXPECT_EQ(calls_[2].op, "orient");
  EXPECT_EQ(calls_[2].value, "1");
  EXPECT_EQ(calls_[3].op, "block");
  EXPECT_EQ(calls_[3].key, "Ｅｎｄ");
}

TEST_F(WordReportMemberTest, StabilityReportWithoutItsTemplateAppendsNothing) {
  calls_.clear();
  RecordingTemplate word(calls_, false);
  StagePrintWordProbe(writer_, word).Write("WordStageBeta");
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].op, "open");
}

// The multi-plane block model of the slide report: the boundaries as the multi-plane report lists
// them, the blocks' conditions as the slide mass lists them.
TEST_F(WordReportMemberTest, SlideMultiPlaneBlockModelListsWhatTheOtherReportsList) {
  const int blockCount = Case().GetBlockList().GetBlockSize();
  ASSERT_GT(blockCount, 0);
  const std::vector<std::string> boundaryFields = {"Ｎｏ", "Ｘ", "Ｈ", "ＴｏｐＹ",
                                                   "ＢｏｔｔｏｍＹ"};
  const std::vector<std::string> condFields = {"Ｎｏ",           "ｈｉ", "ｈｉ＋１", "ｂ", "ｙｇ",
                                               "ｋｈＨｏｓｅｉ", "Ａ",   "Ｗ",       "Ｕ"};
  ReportCalls(1, 0);
  const auto multiBoundaries = Rows(kBoundaryData, boundaryFields);
  // The multi-plane report writes the boundaries once per load case.
  ASSERT_EQ(multiBoundaries[0].size(), 2u * static_cast<std::size_t>(blockCount + 1));
  ReportCalls(2, 0);
  const auto slideConditions = Rows(kCondData, condFields);

  WriteMember("WordSlideMultiStabAssKh", 2);
  const std::vector<std::string> blocks = Blocks();
  ASSERT_GE(blocks.size(), 4u);
  EXPECT_EQ(
      std::vector<std::string>(blocks.begin(), blocks.begin() + 4),
      (std::vector<std::string>{"ＺＰ＿ＳＴＡＢ＿ＫＨ＿ＴＩＴＬＥ",
                                "ＺＰ＿ＳＴＡＢ＿ＢＬＯＣＫＭＯＤＥＬ＿ＴＩＴＬＥ",
                                "ＺＰ＿ＳＴＡＢ＿ＢＬＯＣＫＭＯＤＥＬ＿ＨＥＡＤ", kStabData}));
  EXPECT_EQ(blocks.back(), "ＺＰ＿ＳＴＡＢ＿ＲＥＳＵＬＴ＿ＴＩＴＬＥ");
  EXPECT_EQ(CountBlocks("ＺＰ＿ＳＴＡＢ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＴＩＴＬＥ"), 1);
  const auto boundaries = Rows(kStabData, boundaryFields);
  for (std::size_t f = 0; f < boundaryFields.size(); ++f) {
    EXPECT_EQ(boundaries[f], std::vector<std::string>(multiBoundaries[f].begin(),
                                                      multiBoundaries[f].begin() + blockCount + 1))
        << boundaryFields[f];
  }
  EXPECT_EQ(Rows(kCondData, condFields), slideConditions);
}

// The lines each member counts, and where its page checks break the page.
TEST_F(WordReportMemberTest, SlideMultiPlaneMembersCountTheirLines) {
  const struct {
    const char* member;
    int lines;
    bool blocks;
    std::vector<std::string> expected;
    int linesAfter;
  } cases[] = {
      {"WordSlideMultiStabResult",
       0,
       true,
       {kSpaceLine, "ＺＰ＿ＳＴＡＢ＿ＲＥＳＵＬＴ＿ＴＩＴＬＥ"},
       4},
      {"WordSlideMultiStabResult",
       43,
       true,
       {kSpaceLine, "ＺＰ＿ＳＴＡＢ＿ＲＥＳＵＬＴ＿ＴＩＴＬＥ"},
       47},
      {"WordSlideMultiStabResult",
       44,
       true,
       {kSetReturn, "ＺＰ＿ＳＴＡＢ＿ＲＥＳＵＬＴ＿ＴＩＴＬＥ"},
       3},
      // Without blocks the block model is its title alone.
      {"WordSlideMultiStabBlockModel",
       10,
       false,
       {"ＺＰ＿ＳＴＡＢ＿ＢＬＯＣＫＭＯＤＥＬ＿ＴＩＴＬＥ"},
       13},
      {"WordSlideMultiStabAssKh",
       0,
       false,
       {"ＺＰ＿ＳＴＡＢ＿ＫＨ＿ＴＩＴＬＥ", "ＺＰ＿ＳＴＡＢ＿ＢＬＯＣＫＭＯＤＥＬ＿ＴＩＴＬＥ",
        kSpaceLine, "ＺＰ＿ＳＴＡＢ＿ＲＥＳＵＬＴ＿ＴＩＴＬＥ"},
       9},
  };
  for (const auto& c : cases) {
    if (!c.blocks) Case().GetBlockList().DeleteBlockArray();
    EXPECT_EQ(WriteMember(c.member, 2, c.lines), c.linesAfter) << c.member << " from " << c.lines;
    EXPECT_EQ(Blocks(), c.expected) << c.member << " from " << c.lines;
  }
}

// The table of the blocks' conditions comes again after a page break with its head, which the
// member counts as three lines.
TEST_F(WordReportMemberTest, SlideMultiPlaneConditionsRepeatTheirHeadOnANewPage) {
  const int n = Case().GetBlockList().GetBlockSize();
  ASSERT_GE(n, 2);
  ASSERT_LE(n, 34);
  // From 34 - n lines: the title, the head and n + 1 boundary rows give 40 lines, so the page
  // check adds a blank line; the conditions' title and head give 45, and one row fills the page.
  const int after = WriteMember("WordSlideMultiStabBlockModel", 2, 34 - n);
  const std::vector<std::string> blocks = Blocks();
  const auto title =
      std::find(blocks.begin(), blocks.end(),
                "ＺＰ＿ＳＴＡＢ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＴＩＴＬＥ");
  ASSERT_NE(title, blocks.begin());
  std::vector<std::string> expected = {kSpaceLine, *title,     kCondHead,
                                       kCondData,  kSetReturn, kCondHead};
  expected.insert(expected.end(), static_cast<std::size_t>(n - 1), kCondData);
  EXPECT_EQ(std::vector<std::string>(title - 1, blocks.end()), expected);
  EXPECT_EQ(std::count(blocks.begin(), blocks.end(), kSetReturn), 1);
  EXPECT_EQ(after, 3 + n - 1);
}

}  // namespace

// The step-2 report gives each cut one height in its table of cuts and in its table of blocks
// once every stratum reaches both cuts of its blocks; with the top soil ending inside the end
// blocks, those blocks were lower at their inner cuts than the cuts themselves.
TEST_F(WordReportMemberTest, TheCutAndBlockTablesGiveOneHeightAtEveryCut) {
  FillTaperedTopSoilInput(Case());
  CBlockList& blocks = Case().GetBlockList();
  blocks.SetStratumIndex(StratumHolding(Case().GetGround(), kTaperedTopSoilMass));
  const auto number = [](const std::string& text) { return std::stod(text); };
  for (const bool cutWhereTheTopSoilEnds : {false, true}) {
    SCOPED_TRACE(cutWhereTheTopSoilEnds);
    std::vector<double> xs = {6, 13, 20, 27, 34, 41, 48, 56};
    if (cutWhereTheTopSoilEnds) xs.insert(xs.end(), {10, 52});
    blocks.CopyStX(xs);
    const int n = blocks.CreateBlock(nullptr, nullptr);
    blocks.SetConfirmed(true);
    Case().AfterLoadProcess();
    ASSERT_TRUE(Case().PreCalcStab(false));
    Case().CalcStartStab();
    ReportCalls(1, 0);
    const std::vector<std::string> cuts = Rows(kBoundaryData, {"Ｈ"})[0];
    const auto sides = Rows(kCondData, {"ｈｉ", "ｈｉ＋１"});
    ASSERT_GE(cuts.size(), static_cast<std::size_t>(n + 1));
    ASSERT_GE(sides[0].size(), static_cast<std::size_t>(n));
    int differing = 0;
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      differing += std::fabs(number(cuts[k]) - number(sides[0][k])) > 0.0015;
      differing += std::fabs(number(cuts[k + 1]) - number(sides[1][k])) > 0.0015;
    }
    EXPECT_EQ(differing, cutWhereTheTopSoilEnds ? 0 : 2);
  }
}
