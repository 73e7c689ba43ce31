// The reinforcement CSV file's reader: the line splitter, each section's reading into the plan and
// the refusal of a damaged file with its reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/format/RfcCsv.h"
#include "platform/ProgramDir.h"
#include "tests/core/format/RfcCsvFiles.h"
#include "tests/support/TestFiles.h"

namespace {

TEST(RfcCsvImportTest, SplitterDropsEmptyPiecesAndKeepsTheirColumns) {
  struct Case {
    std::string line;
    std::vector<CCsvField> fields;
  };
  const Case cases[] = {
      {"a,,1.5", {{"a", 1}, {"1.5", 3}}},  // field 1 is 1.5
      {",a,", {{"a", 2}}},
      {",,,", {}},
      {"", {}},
      {"x, y", {{"x", 1}, {" y", 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCsvFields(c.line), c.fields) << c.line;
}

TEST(RfcCsvImportTest, AnotherFirstLineIsABadFormat) {
  const std::string files[] = {"", CsvFile({"QX工法結果 "}), CsvFile({"補強材一覧", kFirst}),
                               std::string("QX\xe5\xb7\xa5\xe6\xb3\x95\xe7\xb5\x90\xe6\x9e\x9c")};
  for (const std::string& file : files) {
    const CRfcCsvRead read = ReadRfcCsv(file);
    EXPECT_FALSE(read.content);
    EXPECT_EQ(read.reason, kRfcCsvBadFormat);
  }
}

TEST(RfcCsvImportTest, ARepeatedRangeSectionStartsAgainAtTheFirstRange) {
  const CRfcCsvPlan plan =
      ValidPlan({kFirst, "補強材の範囲", "h", "h", "1,1,1,2,2,0,1", "2,3,3,4,4,0,1", "",
                 "補強材の範囲", "h", "h", "1,5,5,6,6,0,1"});
  ASSERT_TRUE(plan.ranges[0] && plan.ranges[1]);
  EXPECT_EQ(plan.ranges[0]->start.x, 5);
  EXPECT_EQ(plan.ranges[1]->start.x, 3);
  EXPECT_FALSE(plan.ranges[2]);
}

TEST(RfcCsvImportTest, ShortAndForeignLinesAreSkipped) {
  const CRfcCsvPlan plan = ValidPlan({
      kFirst,
      "コメント,何か",
      "補強材一覧",
      "見出し",
      "合計,15,3",  // fewer fields than a bolt: skipped
      "1,10,20,2,30,5,0.5,10,1",
      ",,,",  // commas only end the section
      "1,99,99,2,30,5,0.5,10,1",
  });
  ASSERT_TRUE(plan.boltList);
  ASSERT_EQ(plan.boltList->bolts.size(), 1u);
  EXPECT_EQ(plan.boltList->bolts[0].head.x, 10);
}

TEST(RfcCsvImportTest, CommasBeforeAndAfterTheFieldsReadStillImport) {
  const CRfcCsvPlan plan = ValidPlan({
      kFirst,
      ",補強材の範囲",  // not a section name: ignored
      "補強材の範囲",
      "h",
      "h",
      ",範囲1,,1,2,3,4,5,6,,,",  // empty pieces before field 1 and after field 6
      "",
      "補強材一覧",
      "h",
      ",,1,10,20,2,30,5,0.5,10,1,,メモ,",
      "",
      "補強材条件",
      ",τc,0.5,,",
      "",
  });
  ASSERT_TRUE(plan.ranges[0]);
  EXPECT_EQ(plan.ranges[0]->start.x, 1);
  EXPECT_EQ(plan.ranges[0]->end.y, 4);
  ASSERT_TRUE(plan.boltList);
  ASSERT_EQ(plan.boltList->bolts.size(), 1u);
  EXPECT_EQ(plan.boltList->bolts[0].extraLength, 0.5);
  EXPECT_EQ(plan.tauC, 0.5);
}

TEST(RfcCsvImportTest, ADamagedDataLineRefusesTheWholeFile) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::string head = "ファイルの読み込みに失敗しました。\n\n";
  const Case cases[] = {
      // An empty field between fields read would shift the later values.
      {BoltFile({"1,10,20,2,30,5,0.5,10,1", "2,10,,20,2,30,5,0.5,10,1"}),
       head + "5 行目の 3 列目が空欄です。"},
      {{kFirst, "補強材条件", "τc,,0.5", ""}, head + "3 行目の 2 列目が空欄です。"},
      {{kFirst, "補強材の範囲", "h", "h", "1,1,2,3,,4,5,6", ""},
       head + "5 行目の 5 列目が空欄です。"},
      {{kFirst, "補強材情報", "h", "1,棒鋼,D22,1,2,3,4,,5,6", ""},
       head + "4 行目の 8 列目が空欄です。"},
      // A field read as a number that is none.
      {BoltFile({"1,10,20,2,30,5m,0.5,10,1"}), head + "4 行目の 6 列目が数値ではありません。"},
      {BoltFile({"1,10,20,2,30,5,0.5,inf,1"}), head + "4 行目の 8 列目が数値ではありません。"},
      {{kFirst, "補強材条件", "σck,なし", ""}, head + "3 行目の 2 列目が数値ではありません。"},
      {{kFirst, "補強材の範囲", "h", "h", "1,1,2,3,4,5,6.5", ""},
       head + "5 行目の 7 列目が整数ではありません。"},
      // Coordinates beyond the entry range of a section, named, and sums that leave the doubles.
      {BoltFile({"1,10,10000,2,30,5,0.5,10,1"}),
       head + "4 行目の 3 列目の座標 10000 が ±9999.999 の範囲を超えています。"},
      {BoltFile({"1,-123456.789,20,2,30,5,0.5,10,1"}),
       head + "4 行目の 2 列目の座標 -123456.789 が ±9999.999 の範囲を超えています。"},
      {{kFirst, "補強材の範囲", "h", "h", "1,1,2,-1e300,4,5,6", ""},
       head + "5 行目の 4 列目の座標 -1e+300 が ±9999.999 の範囲を超えています。"},
      {BoltFile({"1,10,20,2,30,5,0.5,1e308,1", "2,10,20,2,30,5,0.5,1e308,1"}),
       head + "5 行目の 8 列目までの合計が大きすぎます。"},
  };
  for (const Case& c : cases) {
    const CRfcCsvRead read = ReadRfcCsv(CsvFile(c.lines));
    EXPECT_FALSE(read.content) << c.message;
    EXPECT_EQ(read.reason, c.message);
  }
}

// The ends of the entry range are coordinates a section takes.
TEST(RfcCsvImportTest, CoordinatesAtTheEndsOfTheEntryRangeImport) {
  const CRfcCsvPlan plan = ValidPlan({
      kFirst,
      "補強材の範囲",
      "h",
      "h",
      "1,-9999.999,9999.999,0,0,5,6",
      "",
      "補強材一覧",
      "h",
      "1,9999.999,-9999.999,2,30,5,0.5,10,1",
      "",
  });
  ASSERT_TRUE(plan.ranges[0]);
  EXPECT_EQ(plan.ranges[0]->start, CDPoint(-9999.999, 9999.999));
  ASSERT_TRUE(plan.boltList);
  EXPECT_EQ(plan.boltList->bolts.at(0).head, CDPoint(9999.999, -9999.999));
}

TEST(RfcCsvImportTest, ARefusalAfterAReadSectionKeepsThatSectionFromTheCase) {
  // The bolt list is sound; the damage comes later. Nothing at all may be applied.
  std::vector<std::string> lines = BoltFile({"1,10,20,2,30,5,0.5,10,1"});
  lines.insert(lines.end(), {"補強材条件", "τc,,0.5", ""});
  const CRfcCsvRead read = ReadRfcCsv(CsvFile(lines));
  EXPECT_FALSE(read.content);
  EXPECT_EQ(read.reason, "ファイルの読み込みに失敗しました。\n\n7 行目の 2 列目が空欄です。");
}

TEST(RfcCsvImportTest, ReadsTheFileFromDisk) {
  const auto file = DataDir() / "rfc.csv";
  // Spelled in CP932 bytes: QX工法結果, 補強材情報, a header, the bar ネジ節棒鋼.
  WriteFileBytes(file,
                 "QX\x8d\x48\x96\x40\x8c\x8b\x89\xca\r\n"
                 "\x95\xe2\x8b\xad\x8d\xde\x8f\xee\x95\xf1\r\n"
                 "h\r\n"
                 "1,\x83\x6c\x83\x57\x90\xdf\x96\x5f\x8d\x7c,D25,1,2,3,4,5,6\r\n");
  const CRfcCsvRead read = ReadRfcCsvFile(file);
  ASSERT_TRUE(read.content) << read.reason;
  ASSERT_TRUE(read.content->stdBar);
  EXPECT_EQ(read.content->stdBar->name, "ネジ節棒鋼");
  EXPECT_EQ(read.content->stdBar->sigmaSaQ, 6);

  const CRfcCsvRead missing = ReadRfcCsvFile(DataDir() / "missing.csv");
  EXPECT_FALSE(missing.content);
  EXPECT_EQ(missing.reason, kRfcCsvCannotOpen);
  const CRfcCsvRead folder = ReadRfcCsvFile(DataDir());
  EXPECT_FALSE(folder.content);
  EXPECT_EQ(folder.reason, kRfcCsvCannotOpen);
}

}  // namespace
