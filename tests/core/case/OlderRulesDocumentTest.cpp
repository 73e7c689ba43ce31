// Documents the program wrote under earlier rules of the block division (tests/data/older-rules,
// with how they were made): what a case shows on opening follows from the document as it stands,
// or the case is named in the notice and shows nothing computed by the earlier rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
#include "tests/support/SampleDocument.h"

namespace {

std::filesystem::path Fixture(const char* name) {
  return std::filesystem::path(BRIXO_TEST_DATA) / "older-rules" / name;
}

// The least safety factors of the load cases as the step-2 dialog prints them: cut to 0.001.
std::pair<double, double> PrintedLeastFs(const CCase& c) {
  const auto cut = [&c](int resultCase) {
    return std::floor(c.GetResStab2().GetMinFs(resultCase) * 1000) / 1000;
  };
  return {cut(0), cut(1)};
}

// Step 2 calculated again on the case: results it kept are given again bit for bit, and the least
// Fs are today's.
void ExpectStep2Again(CCase& c, std::pair<double, double> leastFs) {
  const CMltBlocks* kept = c.GetResStab2().GetResult();
  const std::uint64_t stored = kept != nullptr ? Step2Digest(c.GetResStab2()) : 0;
  ASSERT_TRUE(c.PreCalcStab(false));
  c.CalcStartStab();
  if (kept != nullptr) {
    EXPECT_EQ(Step2Digest(c.GetResStab2()), stored);
  }
  EXPECT_EQ(PrintedLeastFs(c), leastFs);
}

struct OlderCase {
  int slot;
  bool stale;                         // the blocks are not those today's division makes at the cuts
  std::pair<double, double> leastFs;  // today's rules, normal and seismic
};

// The water entry's earlier rule: seven divisions of the lens-and-wedge slope whose blocks
// today's division makes otherwise are named as stale and lose their results; OK in the block
// dialog (the blocks made again from the cuts) gives today's step 2. Three divisions that the rule
// leaves alike keep their results, which step 2 computes again bit for bit.
TEST(OlderRulesDocumentTest, BlocksOfTheEarlierWaterRuleAreStaleUntilMadeAgain) {
  const OlderCase kCases[] = {
      {0, true, {1.368, 0.983}},  {1, true, {1.370, 0.985}},  {2, true, {1.432, 1.029}},
      {3, true, {1.375, 0.987}},  {4, true, {1.372, 0.986}},  {5, true, {1.370, 0.985}},
      {6, true, {1.368, 0.983}},  {7, false, {1.368, 1.069}}, {8, false, {1.753, 1.382}},
      {9, false, {1.371, 0.986}},
  };
  CManageCore core;
  LoadDocumentBody(core, Fixture("older-water-rule.qxmd"));
  const std::optional<std::string> notice = core.StaleDivisionNotice();
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->starts_with("次のケースでは、保存されているブロックが、いまの断面と"));
  for (const OlderCase& older : kCases) {
    SCOPED_TRACE(older.slot);
    CCase& c = *core.GetCaseArray().GetCase(older.slot);
    const std::string named = "\n・" + std::to_string(older.slot + 1) + ": 測線 No." +
                              std::to_string(older.slot + 1) + "\n";
    EXPECT_EQ(notice->find(named) != std::string::npos, older.stale);
    EXPECT_EQ(c.DivisionStaleness().blocks, older.stale);
    EXPECT_EQ(c.GetResStab2().GetResult() == nullptr, older.stale);
    if (older.stale) {
      EXPECT_FALSE(c.PreCalcStab(false));
      c.RebuildDivision();
      EXPECT_FALSE(c.HasStaleDivision());
    }
    ExpectStep2Again(c, older.leastFs);
  }
}

// The layer links' earlier rule: the blocks beside a nested lens's tip are today's, but three
// cases' step 2 was computed with a layer of the host weighed as the lens. Their results are not
// what the blocks give and are dropped on opening, naming the cases; step 2 computed again gives
// today's. The fourth case, cut at the lenses' ends, keeps its results.
TEST(OlderRulesDocumentTest, ResultsOfTheEarlierLinksAreDroppedOnOpening) {
  const struct {
    int slot;
    bool dropped;
    std::pair<double, double> leastFs;
  } kCases[] = {
      {0, true, {2.800, 1.699}},
      {1, true, {2.800, 1.699}},
      {2, true, {2.768, 1.673}},
      {3, false, {2.800, 1.699}},
  };
  CManageCore core;
  LoadDocumentBody(core, Fixture("older-lens-links.qxmd"));
  EXPECT_EQ(core.StaleDivisionNotice(),
            "次のケースの保存されている多平面安定解析の結果は、保存されているブロックからいま"
            "求まる値と合いません。以前の版の規則で計算されたためです。この結果と、それに基づく"
            "ステップ 3 と 4 の結果は表示せず、クリアしました。\n\n・1: 測線 No.1\n・2: 測線 "
            "No.2\n・3: 測線 No.3\n\n安定計算からやり直してください。");
  for (const auto& older : kCases) {
    SCOPED_TRACE(older.slot);
    CCase& c = *core.GetCaseArray().GetCase(older.slot);
    EXPECT_FALSE(c.HasStaleDivision());
    EXPECT_EQ(c.GetResStab2().GetResult() == nullptr, older.dropped);
    ExpectStep2Again(c, older.leastFs);
  }
}

}  // namespace
