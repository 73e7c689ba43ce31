#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cmath>
#include <memory>
#include <tuple>

#include "core/base/Utility.h"
#include "core/circle/SliceList.h"
#include "core/model/Danmen.h"
#include "core/model/SystemConfig.h"
#include "core/section/SpGround.h"
#include "core/section/SpStratum.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
#include "platform/RecordingCanvas.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"
#include "stage/output/ReportFigures.h"
#include "stage/output/ReportNumberText.h"
#include "stage/output/StagePrintBase.h"
#include "stage/output/WordPages.h"
#include "tests/stage/output/WordReportTestSupport.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedPermissionChecks.h"
#include "tests/support/TestFiles.h"

namespace {

// ---- Page bookkeeping ----

TEST(WordPagesTest, CheckPageReturnAddsBlankLinesUpToTheLimitAndBreaksBeyondIt) {
  struct Case {
    int limit, blank, written, lines;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {40, 2, 38, 40, {"ＳｐａｃｅＬｉｎｅ２", "ＳｐａｃｅＬｉｎｅ２"}},
      {40, 2, 40, 42, {"ＳｐａｃｅＬｉｎｅ２", "ＳｐａｃｅＬｉｎｅ２"}},
      {40, 2, 41, 0, {"ＳｅｔＲｅｔｕｒｎ"}},
      {0, 2, 5, 0, {"ＳｅｔＲｅｔｕｒｎ"}},
      {0, 2, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<WordCall> calls;
    RecordingTemplate word(calls);
    WordPages pages(word);
    pages.SetLines(c.written);
    pages.CheckPageReturn(c.limit, c.blank);
    std::vector<std::string> blocks;
    for (const WordCall& call : calls) blocks.push_back(call.key);
    EXPECT_EQ(blocks, c.blocks) << c.limit << " at " << c.written;
    EXPECT_EQ(pages.Lines(), c.lines) << c.limit << " at " << c.written;
  }
}

TEST(WordPagesTest, MarginsGoOutInTruncatedTwipsThenTheOrientation) {
  std::vector<WordCall> calls;
  RecordingTemplate word(calls);
  WordPages pages(word);
  pages.SetLines(12);
  pages.SetPageMargin(false, {15, 15, 15, 15, 17.5, 15, 0});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].value, "1,850,850,850,850,992,850,0");
  EXPECT_EQ(calls[1].value, "1");
  EXPECT_EQ(pages.Lines(), 0);
}

TEST(WordPagesTest, AnOrientationChangeAppendsTheSectionBlock) {
  std::vector<WordCall> calls;
  RecordingTemplate word(calls);
  WordPages pages(word);
  pages.CheckPageOrient(1, "ＺＰ＿ＳＥＣＴＩＯＮ");
  pages.CheckPageOrient(1, "ＺＰ＿ＳＥＣＴＩＯＮ");
  EXPECT_TRUE(calls.empty());
  pages.SetLines(9);
  pages.CheckPageOrient(2, "ＺＰ＿ＳＥＣＴＩＯＮ");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].key, "ＺＰ＿ＳＥＣＴＩＯＮ");
  EXPECT_EQ(pages.Lines(), 0);
}

// ---- Number texts ----

// The texts are those printf gives in the "C" locale, whatever the process locale is.
TEST(ReportNumberTextTest, TextsIgnoreTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup makes de_DE.UTF-8";
  const int digits = CCoreConfig::GetUnitFilter().Digit(163);
  const std::string text = SetWordDbl(2.5, 163);
  std::setlocale(LC_ALL, saved.c_str());
  char expected[64];
  std::snprintf(expected, sizeof expected, "%.*f", std::clamp(digits, 0, 7), 2.5);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.find(','), std::string::npos);
}

TEST(ReportNumberTextTest, DecimalsComeFromTheRoundingSettingsClampedToZeroToSeven) {
  const CUnitFilter saved = CCoreConfig::GetUnitFilter();
  const struct {
    int digits;
    double value;
    const char* text;
  } cases[] = {{1, 2.47, "2.5"}, {0, 2.47, "2"},  {9, 2.47, "2.4700000"},
               {2, 0.0, "0.00"}, {-1, 2.47, "2"}, {3, -1.23456, "-1.235"}};
  for (const auto& c : cases) {
    CUnitFilter filter = saved;
    filter.digitsSafetyFactor = c.digits;
    CCoreConfig::SetUnitFilter(filter);
    EXPECT_EQ(SetWordDbl(c.value, 163), c.text) << c.digits;
  }
  CCoreConfig::SetUnitFilter(saved);
}

TEST(ReportNumberTextTest, UnsetValuesAreEmpty) {
  for (const int code : {111, 163, 351}) {
    EXPECT_EQ(SetWordDbl(kNoValue, code), "");
    EXPECT_EQ(SetWordDbl(-kNoValue, code), "");
  }
  EXPECT_EQ(SetWordInt(INT_MIN), "");
  EXPECT_EQ(SetWordInt(5, 5), "");
  EXPECT_EQ(SetWordInt(-12), "-12");
}

TEST(ReportNumberTextTest, Comma3SeparatesThousands) {
  const std::pair<int, const char*> cases[] = {
      {1000, "1,000"}, {0, "0"},          {123456, "123,456"}, {1234567, "1,234,567"},
      {999, "999"},    {-1234, "-1,234"}, {-123, "-123"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(SetWordComma3(value), text) << value;
  EXPECT_EQ(SetWordComma3(INT_MIN), "");
}

TEST(ReportNumberTextTest, TanFaiTakesDegreesAndKeepsUnsetValues) {
  EXPECT_NEAR(TanFai(45), 1.0, 1e-15);
  EXPECT_EQ(TanFai(kNoValue), kNoValue);
  EXPECT_EQ(TanFai(-kNoValue), -kNoValue);
}

TEST(IsSliceListDouituTest, AnEmptyListAgreesAndGivesUnsetValuesUnlessBothWereZero) {
  CSliceList empty;
  double a = 1;
  double b = 2;
  EXPECT_EQ(CStagePrintWord::IsSliceListDouitu(&empty, a, b), 1);
  EXPECT_EQ(a, kNoValue);
  EXPECT_EQ(b, kNoValue);
  a = b = 0;
  EXPECT_EQ(CStagePrintWord::IsSliceListDouitu(nullptr, a, b), 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

TEST(SafeFileNamePartTest, NamesCannotLeaveTheFolder) {
  EXPECT_EQ(SafeFileNamePart("../A/B"), ".._A_B");
  EXPECT_EQ(SafeFileNamePart(".."), "_");
  EXPECT_EQ(SafeFileNamePart("斜面 No.1"), "斜面 No.1");
}

// A proposed name fits in the 255 bytes a file system takes for a name, its extension kept and
// the stem cut after a whole character; a line name of 5,000 characters (the fixture) included.
TEST(ProposedFileNameTest, NamesFitTheFileSystemCutAfterAWholeCharacter) {
  const std::string longLine = ReadHexFileBytes(std::filesystem::path(BRIXO_TESTS_DIR) / "data" /
                                                "line-name-5000-chars.hex");
  ASSERT_EQ(Utf8ToUtf16(longLine).size(), 5002U);  // "正常" and 5,000 more
  struct Case {
    std::string stem;
    std::string proposed;
  };
  const Case cases[] = {
      {"斜面 No.1", "斜面 No.1.docx"},
      {std::string(250, 'a'), std::string(250, 'a') + ".docx"},
      {std::string(251, 'a'), std::string(250, 'a') + ".docx"},
      // 84 three-byte characters take 252 bytes: 83 fit beside ".docx".
      {[] {
         std::string s;
         for (int i = 0; i < 84; ++i) s += "斜";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 83; ++i) s += "斜";
         return s + ".docx";
       }()},
      {longLine, longLine.substr(0, 250) + ".docx"},  // "正常" then ASCII: whole at 250 bytes
  };
  for (const Case& c : cases) {
    const std::string proposed = ProposedFileName(c.stem, "docx");
    EXPECT_EQ(proposed, c.proposed) << c.stem.substr(0, 20);
    EXPECT_LE(proposed.size(), kMaxFileNameBytes);
  }
}

// ---- The multi-plane report on the recording filler ----

constexpr const char* kListNone = "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＮＯＮＥ";
constexpr const char* kRunTitle = "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＴＩＴＬＥ";
constexpr const char* kRunDataN = "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＤＡＴＡ";
constexpr const char* kRunDataQ = "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＤＡＴＡ＿Ｑ";

// The case's back-analysis result: the one point, registered for the normal case.
void SetBackAnalysis(CCase& c, std::unique_ptr<CMltPointGyaku> point) {
  auto blocks = std::make_unique<CMltBlocks>();
  blocks->SetMltType(CMltPoint::kKindGyaku);
  point->id = 0;
  point->typicalN = 1;
  blocks->Add(std::move(point));
  CResStab2& gyaku = c.GetResStabGyaku();
  gyaku.DeleteResultAll();
  gyaku.SetResult(std::move(blocks));
  gyaku.SerialResult();
}

TEST_F(WordReportTest, FullReportOpensTheTemplateSetsThePageAndEndsWithEnd) {
  Record();
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  ASSERT_GE(calls_.size(), 4u);
  EXPECT_EQ(calls_[0].op, "open");
  EXPECT_EQ(calls_[0].key, "Brixo_MULTI.docx");
  EXPECT_EQ(calls_[1].value, "1,850,850,850,850,992,850,0");
  EXPECT_EQ(calls_[2].value, "1");
  EXPECT_EQ(Blocks().back(), "Ｅｎｄ");
  EXPECT_EQ(calls_[calls_.size() - 2].op, "save");
  EXPECT_EQ(calls_.back().op, "quit");
  // Both load cases: a cover each, the stratum table once per case.
  EXPECT_EQ(CountBlocks("ＺＰ＿ＣＯＶＥＲ"), 2);
  EXPECT_EQ(FieldBefore("ＺＰ＿ＣＯＶＥＲ", "Ｍｏｄｅ"),
            (std::vector<std::string>{"常時", "地震時"}));
}

TEST_F(WordReportTest, ChosenButSwitchedOffCaseIsNotWritten) {
  Record();
  Case().GetPrmStab().normalOn = 0;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(FieldBefore("ＺＰ＿ＣＯＶＥＲ", "Ｍｏｄｅ"), std::vector<std::string>{"地震時"});
  EXPECT_EQ(CountBlocks("ＺＰ＿ＰＬＡＮ＿ＦＳ"), 0);
}

TEST_F(WordReportTest, NothingChosenIsRefusedBeforeTheFileDialog) {
  Record();
  Prn().SetPrnMultiNQ(0, 0);
  Case().GetPrmStab().quakeOn = 0;
  TestUi().ExpectMessageBox(MsgResult::Ok, "出力する項目が一つも選択されていません。");
  EXPECT_EQ(writer_.WordStart(1, 0, 0), 0);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(TestUi().FileDialogs().empty());
}

TEST_F(WordReportTest, WaterOffShowsADashForUAndNoWaterWeight) {
  Record();
  Case().GetPrmStab().waterOn = 0;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＳＯＩＬ＿ＧＡＭＭＡＷ"), 0);
  for (const std::string& u : FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＶＡＬＵＥ", "Ｕ")) {
    EXPECT_EQ(u, "－");
  }
}

// Ground and water points are paired by index: 10 ground points and 4 water points give 10
// rows, the last six without a water level.
TEST_F(WordReportTest, CoordinateRowsPairGroundAndWaterByIndex) {
  Record();
  CDPoly& ground = Case().GetGround();
  CDPoly& water = Case().GetWater();
  ground.DeleteAll();
  water.DeleteAll();
  for (int i = 0; i < 10; ++i) ground.Add(i * 2.0, 10.0 + i);
  for (int i = 0; i < 4; ++i) water.Add(i * 3.0, 5.0 + i);
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  const std::vector<std::string> yw = FieldBefore("ＺＰ＿ＣＯＯＲＤ＿ＤＡＴＡ", "Ｙｗ");
  ASSERT_EQ(yw.size(), 20u) << "10 rows per load case";
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(yw[i].empty(), i >= 4) << i;
  }
  EXPECT_EQ(FieldBefore("ＺＰ＿ＣＯＯＲＤ＿ＤＡＴＡ", "Ｘ")[9], SetWordDbl(18.0, 341));
}

// Five stratum lines: a group of four, then a group of one.
TEST_F(WordReportTest, FiveStratumLinesGiveAGroupOfFourAndOneOfOne) {
  Record();
  CDPolyArray& strata = Case().GetStratum();
  strata.DeleteAll();
  for (int i = 0; i < 5; ++i) {
    auto line = std::make_unique<CSpStratumLine>();
    line->SetName("L" + std::to_string(i + 1));
    line->Add(0.0, -1.0 - i);
    line->Add(30.0, -1.0 - i);
    strata.Add(std::move(line));
  }
  Case().GetPrmStab().quakeOn = 0;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＣＯＯＲＤ＿ＳＴＲＡＴＵＭ４＿ＨＥＡＤ"), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＣＯＯＲＤ＿ＳＴＲＡＴＵＭ４＿ＤＡＴＡ"), 2);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＣＯＯＲＤ＿ＳＴＲＡＴＵＭ１＿ＨＥＡＤ"), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＣＯＯＲＤ＿ＳＴＲＡＴＵＭ１＿ＤＡＴＡ"), 2);
  EXPECT_EQ(FieldBefore("ＺＰ＿ＣＯＯＲＤ＿ＳＴＲＡＴＵＭ１＿ＨＥＡＤ", "Ｎａｍｅ１"),
            std::vector<std::string>{"L5"});
}

// A soil table longer than the page repeats its head at the top of the next page.
TEST_F(WordReportTest, SoilTableOverAPageRepeatsItsHead) {
  Record();
  CDPolyArray* polygons = Case().GetGround().GetPolyArray();
  ASSERT_NE(polygons, nullptr);
  ASSERT_GT(polygons->GetSize(), 0);
  while (polygons->GetSize() < 30) polygons->Add(polygons->GetAt(0)->Copy());
  Case().GetPrmStab().quakeOn = 0;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＳＯＩＬ＿ＨＥＡＤ"), 2);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＳＯＩＬ＿ＤＡＴＡ"), 30);
}

TEST_F(WordReportTest, ResultFsIsTheTypicalPointsWithItsRoundingCode) {
  Record();
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  const CMltPoint* normal = Case().GetResStab2().GetSelectRepPt(0);
  const CMltPoint* quake = Case().GetResStab2().GetSelectRepPt(1);
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(quake, nullptr);
  EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＤＡＮＭＥＮ＿Ｎ", "Ｆｓ"),
            std::vector<std::string>{SetWordDbl(normal->fsN, 163)});
  EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＤＡＮＭＥＮ＿Ｑ", "Ｆｓ"),
            std::vector<std::string>{SetWordDbl(quake->fsQ, 163)});
}

// The registered pair is the representative slip surface; its safety factor is called the
// division's minimum only when it is the least of every pair calculated (another pair of the same
// safety factor may hold it too). Otherwise the minimum follows with its pair, the least of every
// pair also when the results list leaves that pair out; and the method says which pair was
// registered. Each row of the table registers one pair for the seismic case.
TEST_F(WordReportTest, TheRegisteredPairIsCalledTheMinimumOnlyWhereItIsTheLeast) {
  constexpr const char* kCaption = "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＤＡＮＭＥＮ＿Ｑ";
  constexpr const char* kLeast = "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＬＥＡＳＴ";
  CResStab2& results = Case().GetResStab2();
  const std::vector<CMltPoint*>& serial = results.GetSerial();
  ASSERT_GE(serial.size(), 3u);
  CMltPoint& least = *results.GetSelectRepPt(1);
  CMltPoint* other = *std::find_if(serial.begin(), serial.end(), [&](const CMltPoint* p) {
    return p != &least && p->HasValidFs(1) && p->fsQ > least.fsQ;
  });
  CMltPoint* tied = *std::find_if(serial.begin(), serial.end(),
                                  [&](const CMltPoint* p) { return p != &least && p != other; });
  const std::string leastBlocks = "ブロック " + std::to_string(least.startBlock + 1) + "～" +
                                  std::to_string(least.endBlock + 1);
  const std::string otherBlocks = "ブロック " + std::to_string(other->startBlock + 1) + "～" +
                                  std::to_string(other->endBlock + 1);
  struct Row {
    const char* name;
    CMltPoint* registered;
    bool tie;        // the registered pair is given the least safety factor
    bool hideLeast;  // the results list's exclusion leaves the least pair out
    bool holdsLeast;
  };
  const Row rows[] = {
      {"the least", &least, false, false, true},
      {"another pair of the same safety factor", tied, true, false, true},
      {"a larger safety factor", other, false, false, false},
      {"a larger one while the list leaves the least out", other, false, true, false},
  };
  const double leastFs = least.fsQ;
  // The seismic case alone, so that no registration of the normal case keeps the least pair in
  // the list.
  Case().GetPrmStab().normalOn = 0;
  for (CMltPoint* p : serial) p->typicalN = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (CMltPoint* p : serial) p->typicalQ = 0;
    row.registered->typicalQ = 1;
    const std::array<double, 3> before{row.registered->fsQ, row.registered->tQ, row.registered->sQ};
    if (row.tie) {
      row.registered->fsQ = leastFs;
      row.registered->tQ = least.tQ;
      row.registered->sQ = least.sQ;
    }
    CMltKey& key = results.GetKey();
    key.exceptOn = row.hideLeast ? 1 : 0;
    key.except[0] = {least.startBlock + 1, least.startBlock + 1};
    results.SerialResult();
    ASSERT_EQ(results.GetSelectRepPt(1), row.registered);
    ASSERT_EQ(results.GetAtBlockRes(least.startBlock, least.endBlock) == nullptr, row.hideLeast);

    calls_.clear();
    Record();
    ASSERT_EQ(RunMulti(Output("a.docx")), 1);
    const std::string fs = SetWordDbl(row.registered->fsQ, 163);
    EXPECT_EQ(FieldBefore(kCaption, "Ｆｓ"), std::vector<std::string>{fs});
    EXPECT_EQ(
        FieldBefore(kCaption, "ＲｅｐＮｏｔｅ"),
        std::vector<std::string>{row.holdsLeast ? "この分割の最小安全率" : "登録された組合せ"});
    EXPECT_EQ(FieldBefore(kLeast, "Ｆｓ"),
              row.holdsLeast ? std::vector<std::string>{}
                             : std::vector<std::string>{SetWordDbl(leastFs, 163)});
    if (!row.holdsLeast) {
      EXPECT_EQ(FieldBefore(kLeast, "ｓＢＬＯＣＫ"),
                std::vector<std::string>{std::to_string(least.startBlock + 1)});
      EXPECT_EQ(FieldBefore(kLeast, "ｅＢＬＯＣＫ"),
                std::vector<std::string>{std::to_string(least.endBlock + 1)});
    }
    const std::string registeredBlocks = "ブロック " +
                                         std::to_string(row.registered->startBlock + 1) + "～" +
                                         std::to_string(row.registered->endBlock + 1);
    EXPECT_EQ(
        FieldBefore("ＺＰ＿ＦＯＲＭＵＬＡ＿Ｑ３", "ＲｅｐＲｕｌｅ"),
        std::vector<std::string>{
            row.holdsLeast
                ? "この計算では、安全率が最小となる組合せ（" + registeredBlocks + "）を登録した。"
                : "この計算では、" + otherBlocks + " を登録した（安全率が最小となる組合せは" +
                      leastBlocks + "）。"});
    std::tie(row.registered->fsQ, row.registered->tQ, row.registered->sQ) =
        std::tie(before[0], before[1], before[2]);
  }
}

// The method refers to the list of the pairs at or below the planned safety factor by its heading
// only where the report holds that list.
TEST_F(WordReportTest, TheMethodRefersToTheListOnlyWhereTheReportHoldsIt) {
  for (const int on : {1, 0}) {
    SCOPED_TRACE(on);
    Prn().SetPrnMultiListOutFs(on);
    calls_.clear();
    Record();
    ASSERT_EQ(RunMulti(Output("a.docx")), 1);
    EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＨＥＡＤ"), on);
    EXPECT_EQ(
        FieldBefore("ＺＰ＿ＦＯＲＭＵＬＡ＿Ｎ２", "ＬｉｓｔＲｅｆ"),
        std::vector<std::string>{
            on == 1 ? "計画安全率以下の組合せは「4.4 計画安全率以下のブロック一覧」に示す。" : ""});
  }
}

// A load case none of whose pairs has a safety factor (none, or the marker of an iteration that
// did not converge) has no registered row: its results say 算出不可 where the minimum stands and
// count the pairs, with no run to draw and nothing to list. In the full report and the summary.
TEST_F(WordReportTest, ALoadCaseWithoutAnySafetyFactorSaysSoInsteadOfAMinimum) {
  const std::vector<CMltPoint*>& serial = Case().GetResStab2().GetSerial();
  for (std::size_t k = 0; k < serial.size(); ++k) {
    serial[k]->fsQ = k % 2 == 0 ? kNoValue : 99.999;
    serial[k]->sQ = kNoValue;
    serial[k]->tQ = kNoValue;
    serial[k]->typicalQ = 0;
  }
  const std::string counted = std::to_string(serial.size()) +
                              " 組は安全率を算出できません"
                              "（収束しない、または終点ブロックの端面が解法の前提を満たさない）。";
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    calls_.clear();
    Record();
    Prn().SetPrnMode(1, mode);
    ASSERT_EQ(RunMulti(Output("a.docx")), 1);
    EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＭＩＮＦＳ", "Ｆｓ"),
              std::vector<std::string>{"算出不可"});
    EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＮＯＦＳ＿ＣＯＵＮＴ", "ＮｏＦｓＰａｉｒｓ"),
              std::vector<std::string>{counted});
    EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＤＡＮＭＥＮ＿Ｑ"), 0);
    EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＧＲＡＰＨ＿Ｑ"), 0);
    // The normal case reports its registered row as before, with nothing to count.
    EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＤＡＮＭＥＮ＿Ｎ"), 1);
  }
  EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩ＿ＳＵＭＭＡＲＹ"), 2);
  Prn().SetPrnMode(1, 0);
  // The results are there to choose even without a registered row in either case.
  for (CMltPoint* p : serial) p->typicalN = 0;
  for (CMltPoint* p : serial) p->fsN = kNoValue;
  EXPECT_EQ(writer_.CanWordStageMulti(4), 1);
}

// A row registered with a safety factor that is none (a document from before the end faces were
// judged may hold the marker) is printed as 算出不可, never as the minimum; the pairs without one
// are counted under it.
TEST_F(WordReportTest, ARegisteredRowWithoutAValidFsIsPrintedAsNoFsAndCounted) {
  Record();
  CMltPoint* normal = Case().GetResStab2().GetSelectRepPt(0);
  ASSERT_NE(normal, nullptr);
  // The marker of a search that did not converge, as the job files it.
  normal->fsN = 99.999;
  normal->sN = kNoValue;
  normal->tN = kNoValue;
  Case().GetPrmStab().quakeOn = 0;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＤＡＮＭＥＮ＿Ｎ", "Ｆｓ"),
            std::vector<std::string>{"算出不可"});
  const std::string counted =
      "1 組は安全率を算出できません"
      "（収束しない、または終点ブロックの端面が解法の前提を満たさない）。";
  EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＮＯＦＳ＿ＣＯＵＮＴ", "ＮｏＦｓＰａｉｒｓ"),
            std::vector<std::string>{counted});
  EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＭＩＮＦＳ"), 0);
}

// The list holds the pairs at or below the planned safety factor, lowest first; a pair without
// a safety factor is not one of them.
TEST_F(WordReportTest, ListHoldsPairsAtOrBelowThePlannedFsAndNoneWithoutFs) {
  Record();
  CPrmStab& stab = Case().GetPrmStab();
  const std::vector<CMltPoint*>& serial = Case().GetResStab2().GetSerial();
  ASSERT_GE(serial.size(), 3u);
  serial[0]->fsN = kNoValue;
  serial[1]->fsN = 1.10;
  serial[2]->fsN = 1.1000000001;
  stab.planFsNormal = 1.10;
  stab.quakeOn = 0;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  const std::vector<std::string> listed =
      FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＤＡＴＡ", "Ｆｓ");
  std::size_t expected = 0;
  for (const CMltPoint* p : serial) expected += p->fsN != kNoValue && p->fsN <= 1.10 ? 1 : 0;
  EXPECT_EQ(listed.size(), expected);
  EXPECT_EQ(CountBlocks(kListNone), expected == 0 ? 1 : 0);
  std::vector<double> values;
  for (const std::string& fs : listed) values.push_back(std::stod(fs));
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "lowest first";
}

// An empty list says so under its head.
TEST_F(WordReportTest, NoPlannedFsListsTitleAndHeadOnly) {
  Record();
  Case().GetPrmStab().planFsNormal = kNoValue;
  Case().GetPrmStab().quakeOn = 0;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＨＥＡＤ"), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＤＡＴＡ"), 0);
  const std::vector<std::string> blocks = Blocks();
  const auto head = std::find(blocks.begin(), blocks.end(),
                              "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＨＥＡＤ");
  ASSERT_NE(head, blocks.end());
  EXPECT_EQ(*(head + 1), kListNone);
}

// The results are section 4 of a part without the back analysis (every seismic part) and 5 after
// it; every numbered results heading follows.
TEST_F(WordReportTest, ResultsAreSectionFourWithoutTheBackAnalysisAndFiveAfterIt) {
  struct Row {
    const char* name;
    bool backAnalysed;
    int switchOn;
    std::vector<std::string> sections;  // normal part, seismic part
  };
  for (const Row& row :
       {Row{"none", false, 0, {"4", "4"}}, Row{"switched off", true, 0, {"4", "4"}},
        Row{"back analysed", true, 1, {"5", "4"}}}) {
    SCOPED_TRACE(row.name);
    calls_.clear();
    Record();
    if (row.backAnalysed) {
      auto point = std::make_unique<CMltPointGyaku>();
      point->startBlock = 0;
      point->endBlock = 2;
      SetBackAnalysis(Case(), std::move(point));
    } else {
      Case().GetResStabGyaku().DeleteResultAll();
    }
    Case().GetPrmStab().gyakuOn = row.switchOn;
    ASSERT_EQ(RunMulti(Output("a.docx")), 1);
    EXPECT_EQ(CountBlocks("ＺＰ＿ＣＲＥＶＥＲＳＥ"), row.sections[0] == "5" ? 1 : 0);
    EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＴＩＴＬＥ", "Ｓｅｃｔｉｏｎ"), row.sections);
    EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＴＩＴＬＥ＿Ｎ", "Ｓｅｃｔｉｏｎ")[0],
              row.sections[0]);
    EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＴＩＴＬＥ＿Ｑ", "Ｓｅｃｔｉｏｎ")[0],
              row.sections[1]);
    EXPECT_EQ(FieldBefore(kRunTitle, "Ｓｅｃｔｉｏｎ"), row.sections);
    EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＧＲＡＰＨ＿Ｎ", "Ｓｅｃｔｉｏｎ")[0],
              row.sections[0]);
    EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＧＲＡＰＨ＿Ｑ", "Ｓｅｃｔｉｏｎ")[0],
              row.sections[1]);
    EXPECT_EQ(
        FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＴＩＴＬＥ", "Ｓｅｃｔｉｏｎ")[0],
        row.sections[0]);
  }
}

// Without a reference elevation no height correction is applied, and text 2.2 says so instead of
// describing the factor; with one, it describes the factor that the block table and the run's
// table then show.
TEST_F(WordReportTest, HeightCorrectionIsDescribedOnlyWithAReferenceElevation) {
  Record();
  ASSERT_EQ(Case().GetPrmStab().bottomElevation, kNoValue);
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＫＨ＿ＮＯＨＯＳＥＩ"), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＫＨ＿ＨＯＳＥＩ"), 0);
  for (const std::string& factor : FieldBefore(kRunDataQ, "ｋｈＨｏｓｅｉ")) {
    EXPECT_EQ(factor, "1.000");
  }

  calls_.clear();
  Case().GetPrmStab().bottomElevation = 0;
  ASSERT_TRUE(Case().PreCalcStab(false));
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＫＨ＿ＮＯＨＯＳＥＩ"), 0);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＫＨ＿ＨＯＳＥＩ"), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＫＨ＿ＨＯＳＥＩ＿１００ＩＮ"), 1);
  const CDanmenStab& quake = *Case().GetDanmenStabData(0, 1);
  const double top = quake.GetGround()->Top().y;
  const CMltPoint& point = *Case().GetResStab2().GetSelectRepPt(1);
  const CBlock& end = *Case().GetBlockList().GetBlockPtr(point.endBlock);
  const std::vector<std::string> factors = FieldBefore(kRunDataQ, "ｋｈＨｏｓｅｉ");
  ASSERT_EQ(factors.size(), static_cast<std::size_t>(point.endBlock - point.startBlock + 1));
  EXPECT_EQ(
      factors.front(),
      SetWordDbl(Case().GetBlockList().GetBlockPtr(point.startBlock)->GetCoffkh(top, 0), 211));
  EXPECT_EQ(factors.back(), SetWordDbl(end.GetEndCoffkh(true, top, 0), 211));
  EXPECT_NE(factors.back(), "1.000");
}

// The run's table gives each block the strength the march took: the adopted back-analysis c and
// tan(phi) while the back analysis is on, the block's own otherwise.
TEST_F(WordReportTest, TheRunTableShowsTheStrengthTheMarchTook) {
  Record();
  Case().GetResStabGyaku().adopted = {12.5, 30.0, 0.3, kNoValue};
  for (const int on : {0, 1}) {
    SCOPED_TRACE(on);
    calls_.clear();
    Case().GetPrmStab().gyakuOn = on;
    ASSERT_EQ(RunMulti(Output("a.docx")), 1);
    const CMltPoint& point = *Case().GetResStab2().GetSelectRepPt(0);
    double c = kNoValue;
    double phi = kNoValue;
    ASSERT_TRUE(Case().GetBlockList().GetBlockPtr(point.startBlock)->GetCF(c, phi));
    const std::size_t rows = static_cast<std::size_t>(point.endBlock - point.startBlock + 1);
    EXPECT_EQ(FieldBefore(kRunDataN, "Ｃ"),
              std::vector<std::string>(rows, on != 0 ? "12.500" : SetWordDbl(c, 131)));
    EXPECT_EQ(FieldBefore(kRunDataN, "ｔａｎφ"),
              std::vector<std::string>(rows, on != 0 ? "0.300000" : SetWordDbl(TanFai(phi), 162)));
    std::vector<std::string> faces(rows, "底面");
    faces.back() = "端面";
    EXPECT_EQ(FieldBefore(kRunDataN, "Ｆａｃｅ"), faces);
  }
}

// A document may name blocks beyond the block list in its typical point: the report is written,
// the fields that need those blocks stay empty.
TEST_F(WordReportTest, TypicalPointBeyondTheBlockListLeavesItsFieldsEmpty) {
  Record();
  CMltPoint* normal = Case().GetResStab2().GetSelectRepPt(0);
  ASSERT_NE(normal, nullptr);
  normal->startBlock = Case().GetBlockList().GetBlockSize() + 3;
  normal->endBlock = normal->startBlock + 1;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＶＡＬＵＥ", "ｌ"),
            std::vector<std::string>{"<unset>"});
  EXPECT_EQ(FieldBefore("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＶＡＬＵＥ", "ｓＢＬＯＣＫ"),
            std::vector<std::string>{std::to_string(normal->startBlock + 1)});
  EXPECT_EQ(CountBlocks(kRunDataN), 0) << "no run to show";
}

// The back analysis of the normal case; its pair names blocks beyond the block list, so the
// length and area of the run stay empty and the report is still written.
TEST_F(WordReportTest, BackAnalysisWithAPairBeyondTheBlockList) {
  Record();
  Case().GetPrmStab().gyakuOn = 1;
  auto point = std::make_unique<CMltPointGyaku>();
  point->startBlock = 11;
  point->endBlock = 12;
  point->c = 12.5;
  point->phi = 30;
  point->c0 = 20;
  point->tanPhi0 = 0.5;
  SetBackAnalysis(Case(), std::move(point));
  ASSERT_GT(12, Case().GetBlockList().GetBlockSize());
  Case().GetPrmStab().quakeOn = 0;
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  const std::string param = "ＺＰ＿ＣＲＥＶＥＲＳＥ＿ＰＡＲＡＭ";
  EXPECT_EQ(FieldBefore(param, "Ｃ"), std::vector<std::string>{SetWordDbl(12.5, 131)});
  EXPECT_EQ(FieldBefore(param, "ｅＢＬＯＣＫ"), std::vector<std::string>{"13"});
  EXPECT_EQ(FieldBefore(param, "Ｌ"), std::vector<std::string>{"<unset>"});
  EXPECT_EQ(FieldBefore(param, "Ａ"), std::vector<std::string>{"<unset>"});
  EXPECT_EQ(CountBlocks("ＺＰ＿ＣＲＥＶＥＲＳＥ＿ＣＦＡＩ"), 1);
  EXPECT_EQ(FieldBefore("ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＰＡＲＡＭ", "Ｃ"),
            std::vector<std::string>{"逆算"});
}

TEST_F(WordReportTest, SummaryGivesOneSummaryBlockPerChosenCase) {
  Record();
  Prn().SetPrnMode(1, 1);
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＭＵＬＴＩ＿ＳＵＭＭＡＲＹ"), 2);
  EXPECT_EQ(CountBlocks("ＺＰ＿ＣＯＶＥＲ"), 0);
  EXPECT_EQ(
      TestUi().FileDialogs().back().request.defaultName.rfind("要約版_多平面安定解析計算書_", 0),
      0u);
}

TEST_F(WordReportTest, YesOpensTheFileAndAViewerThatFailsIsReported) {
  Record();
  const std::filesystem::path file = Output("a.docx");
  WriteFileBytes(file, "");  // the report the recording template says it saved
  TestUi().ExpectFileDialog(file);
  TestUi().ExpectMessageBox(MsgResult::Yes, "Word 出力が完了しました。\nファイルを開きますか？");
  TestUi().ExpectOpenInViewer(false);
  TestUi().ExpectMessageBox(
      MsgResult::Ok, "このファイルを開くプログラムを起動できませんでした。\n" + file.string());
  EXPECT_EQ(writer_.WordStart(1, 0, 0), 1);
  EXPECT_EQ(TestUi().LastMessageBox().caption, "エラー");
  EXPECT_EQ(TestUi().ViewerOpens(), std::vector<std::filesystem::path>{file});
}

TEST_F(WordReportTest, ProposedNameStaysInTheFolderItIsProposedIn) {
  Record();
  Case().GetPrmJobsite().names[1] = "../A/B";
  TestUi().ExpectFileDialog(std::nullopt);
  EXPECT_EQ(writer_.WordStart(1, 0, 0), 0);
  ASSERT_EQ(TestUi().FileDialogs().size(), 1u);
  const FileDialogRequest& request = TestUi().FileDialogs()[0].request;
  EXPECT_EQ(request.defaultName, "多平面安定解析計算書_.._A_B.docx");
  EXPECT_EQ(request.filter, "Wordファイル形式(*.docx)|*.docx|すべて|*.*||");
  EXPECT_TRUE(calls_.empty()) << "a cancelled choice creates no filler";
}

// The save dialog starts beside the document, then where the last report of a document of that
// folder went while that folder is there; another document starts beside itself. A document
// never saved starts where documents were last opened or saved.
TEST_F(WordReportTest, TheSaveDialogStartsBesideTheDocumentOrWhereTheLastReportWent) {
  Record();
  const std::filesystem::path site = DataDir() / "site";
  const std::filesystem::path reports = site / "reports";
  const std::filesystem::path other = DataDir() / "other";
  std::filesystem::create_directories(reports);
  SystemConfig::SetLastBrixo((DataDir() / "documents").string());
  const auto startsIn = [&](const std::filesystem::path& document,
                            const std::optional<std::filesystem::path>& answer) {
    writer_.SetDocumentFolder(document);
    TestUi().ExpectFileDialog(answer);
    if (answer) {
      TestUi().ExpectMessageBox(MsgResult::No, "Word 出力が完了しました。\nファイルを開きますか？");
    }
    writer_.WordStart(1, 0, 0);
    return TestUi().FileDialogs().back().request.folder;
  };
  EXPECT_EQ(startsIn({}, std::nullopt), DataDir() / "documents");
  EXPECT_EQ(startsIn(site, reports / "a.docx"), site);
  EXPECT_EQ(startsIn(site, std::nullopt), reports);
  EXPECT_EQ(startsIn(other, std::nullopt), other) << "the last report went with another document";
  EXPECT_EQ(startsIn(site, std::nullopt), reports);
  EXPECT_EQ(startsIn(other, other / "c.docx"), other);
  EXPECT_EQ(startsIn(site, std::nullopt), site) << "the last report went with another document";
  EXPECT_EQ(startsIn(site, reports / "b.docx"), site);
  std::filesystem::remove_all(reports);
  EXPECT_EQ(startsIn(site, std::nullopt), site) << "the last folder is gone";
}

TEST_F(WordReportTest, DefaultNamesByStageAndSub) {
  Case().GetPrmJobsite().names[1] = "C1";
  EXPECT_EQ(writer_.DefaultFileName(2, 0), "すべり変形計算書_C1");
  EXPECT_EQ(writer_.DefaultFileName(3, 1), "局所破壊計算書_C1");
  Prn().SetPrnMode(3, 1);
  EXPECT_EQ(writer_.DefaultFileName(3, 7), "要約版_C1");
  Prn().SetPrnMode(2, 1);
  EXPECT_EQ(writer_.DefaultFileName(2, 0), "要約版_すべり変形計算書_C1");
}

// ---- Failures of the docx filler ----

TEST_F(WordReportTest, MissingTemplateSaysSoAndWritesNothing) {
  const std::filesystem::path empty = DataDir() / "NoTemplates";
  std::filesystem::create_directories(empty);
  writer_.SetPath(empty.string());
  TestUi().ExpectFileDialog(Output("a.docx"));
  TestUi().ExpectMessageBox(MsgResult::Ok, "Word出力モジュールが起動できません\n" +
                                               (empty / "Brixo_MULTI.docx").string());
  EXPECT_EQ(writer_.WordStart(1, 0, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(Output("a.docx")));
}

// A write that fails part way (a full disk; a file-size limit makes one even for root, as the
// tests run in CI) is told with the path, and the older report there stays whole, with no
// temporary file left beside it.
// A report that cannot be written says why, as the document's own save does (a full disk, made
// with a file-size limit, and a folder without rights, which bind root too), and the older file
// stays whole.
TEST_F(WordReportTest, UnwritableTargetSaysWhyAndKeepsTheOlderFile) {
  const std::filesystem::path folder = DataDir() / "reports";
  std::filesystem::create_directories(folder);
  const std::filesystem::path target = folder / "a.docx";
  WriteFileBytes(target, "older");
  const auto fail = [&](const std::string& reason) {
    TestUi().ExpectFileDialog(target);
    TestUi().ExpectMessageBox(
        MsgResult::Ok, "ファイルを書き込めませんでした。\n" + target.string() + "\n" + reason);
    EXPECT_EQ(writer_.WordStart(1, 0, 0), 0);
    EXPECT_EQ(ReadFileBytes(target), "older");
    EXPECT_EQ(FileNamesIn(folder), std::vector<std::string>{"a.docx"});
  };
  {
    const ScopedFileSizeLimit sizeLimit(1000);
    fail("ファイルの大きさの上限を超えるため、書き込めません。");
  }
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  {
    const ScopedPermissionChecks checks;
    fail("このフォルダーに書き込む権限がありません。");
  }
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

// A template that is no sound package (a size that wraps the package's sum; a block without
// content) is refused with its path, and no file is written.
TEST_F(WordReportTest, ADamagedTemplateSaysSoAndWritesNothing) {
  const std::filesystem::path templates = DataDir() / "templates";
  std::filesystem::create_directories(templates);
  writer_.SetPath(templates.string());
  for (const char* fixture : {"zip-size-wrap.docx", "docx-block-no-content.docx"}) {
    SCOPED_TRACE(fixture);
    const std::filesystem::path damaged = templates / "Brixo_MULTI.docx";
    std::filesystem::copy_file(std::filesystem::path(BRIXO_TESTS_DIR) / "data" / fixture, damaged,
                               std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path target = Output("report.docx");
    TestUi().ExpectFileDialog(target);
    TestUi().ExpectMessageBox(MsgResult::Ok,
                              "Word出力モジュールが起動できません\n" + damaged.string());
    EXPECT_EQ(writer_.WordStart(1, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
  }
}

// A missing folder, and a name longer than a file system takes (typed in the save dialog), are
// named as the reason.
TEST_F(WordReportTest, SaveIntoAMissingFolderOrUnderTooLongANameSaysWhy) {
  const struct {
    std::filesystem::path target;
    const char* reason;
  } cases[] = {
      {DataDir() / "missing" / "a.docx", "保存先のフォルダーが見つかりません。"},
      {DataDir() / (std::string(kMaxFileNameBytes, 'a') + ".docx"), "ファイル名が長すぎます。"},
  };
  for (const auto& c : cases) {
    TestUi().ExpectFileDialog(c.target);
    TestUi().ExpectMessageBox(
        MsgResult::Ok, "ファイルを書き込めませんでした。\n" + c.target.string() + "\n" + c.reason);
    EXPECT_EQ(writer_.WordStart(1, 0, 0), 0);
  }
}

// ---- Figures ----

TEST_F(WordReportTest, UnknownKeysAndNewmarkFiguresDrawNothing) {
  for (const char* key : {"danmen_coord", "DANMEN_SLICE_NEWMARK", "GRAPH_RESISTANCE_N",
                          "DANMEN_SPECIF_NEWMARK", "DANMEN_REPEAT_NEWMARK"}) {
    RecordingCanvas canvas;
    CViewInfo view(Case().GetViewInfo());
    view.dc = &canvas;
    PaintReportFigure(Case(), 1, key, view, {0, 0, 960, 600});
    EXPECT_TRUE(canvas.Primitives().empty()) << key;
  }
  RecordingCanvas canvas;
  CViewInfo view(Case().GetViewInfo());
  view.dc = &canvas;
  EXPECT_TRUE(PaintReportFigure(Case(), 1, "DANMEN_COORD", view, {0, 0, 960, 600}));
  EXPECT_FALSE(canvas.Primitives().empty());
  EXPECT_FALSE(PaintReportFigure(Case(), 4, "DANMEN_COORD", view, {0, 0, 960, 600}));
  for (const char* key : {"GRAPH_RESISTANCE_N", "GRAPH_RESISTANCE_Q", "GRAPH_RESISTANCE_NEWMARK",
                          "GRAPH_RESISTANCE_NEWMARK_REM", "DANMEN_SLICE_NEWMARK"}) {
    EXPECT_FALSE(PaintReportFigure(Case(), 3, key, view, {0, 0, 960, 600})) << key;
  }
}

TEST_F(WordReportTest, FsGraphTwiceLeavesTheCaseGraphSettings) {
  const CDrawResGraphSetMltFs before = Case().GetResStab2().graphFs;
  std::string first;
  for (int i = 0; i < 2; ++i) {
    RecordingCanvas canvas;
    CViewInfo view(Case().GetViewInfo());
    view.dc = &canvas;
    EXPECT_TRUE(PaintReportFigure(Case(), 1, "GRAPH_MULTI_FS_N", view, {0, 0, 960, 600}));
    if (i == 0)
      first = canvas.Dump();
    else
      EXPECT_EQ(canvas.Dump(), first);
  }
  EXPECT_TRUE(Case().GetResStab2().graphFs.IsSame(before));
  EXPECT_EQ(Case().GetResStab2().graphFs.currentCase, before.currentCase);
}

// The fit graph is drawn in the fit's own ranges, not in those of another graph such as the
// slide-deformation graph, and leaves the case's graph settings as they were.
TEST_F(WordReportTest, FitGraphDrawsInTheFitsOwnRanges) {
  const auto paint = [this] {
    RecordingCanvas canvas;
    CViewInfo view(Case().GetViewInfo());
    view.dc = &canvas;
    EXPECT_TRUE(PaintReportFigure(Case(), 3, "GRAPH_FIT", view, {0, 0, 642, 334}));
    return canvas.Dump();
  };
  const CDrawResGraphSet fitGraph = Case().GetPrmShear().fit.graph;
  const std::string own = paint();
  const std::string lowestDecade = "\"1E" + std::to_string(static_cast<int>(fitGraph.minX)) + "\"";
  EXPECT_NE(own.find(lowestDecade), std::string::npos) << lowestDecade;
  CDrawResGraphSet& slide = Case().GetResSlide().GetGraphSet(2);
  slide.minX = 0;
  slide.maxX = 100;
  slide.minY = 0;
  slide.maxY = 500;
  EXPECT_EQ(paint(), own);
  EXPECT_EQ(Case().GetPrmShear().fit.graph.minX, fitGraph.minX);
  EXPECT_EQ(Case().GetPrmShear().fit.graph.maxY, fitGraph.maxY);
}

TEST_F(WordReportTest, DanmenCoordFollowsTheFigureGroup) {
  std::vector<std::string> dumps;
  for (const int group : {1, 2}) {
    RecordingCanvas canvas;
    CViewInfo view(Case().GetViewInfo());
    view.dc = &canvas;
    EXPECT_TRUE(PaintReportFigure(Case(), group, "DANMEN_COORD", view, {0, 0, 960, 600}));
    dumps.push_back(canvas.Dump());
  }
  EXPECT_NE(dumps[0], dumps[1]);
}

TEST_F(WordReportTest, FiguresArePngsOfTheirRectangle) {
  Record();
  ASSERT_EQ(RunMulti(Output("a.docx")), 1);
  int pictures = 0;
  for (const WordCall& call : calls_) {
    if (call.op != "picture") continue;
    ++pictures;
    EXPECT_TRUE(call.value == "960x600" || call.value == "500x450") << call.key << call.value;
  }
  EXPECT_GT(pictures, 4);
}

}  // namespace
