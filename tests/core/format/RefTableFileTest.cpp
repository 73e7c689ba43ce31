// The reference tables' files: the soil table's and the bar table's, through the tables' members
// that choose, write and read them, and the filters under those members.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/format/RefTableFile.h"
#include "core/model/RefGeology.h"
#include "core/model/RefReinf.h"
#include "core/model/SystemConfig.h"
#include "platform/ProgramDir.h"
#include "platform/Text.h"
#include "tests/core/format/SettingFileText.h"
#include "tests/core/model/RefTableSamples.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using Row = CRefGeology::Row;

std::string PathIn(const char* name) { return (DataDir() / name).string(); }

// The head of a soil file up to the row count, in UTF-8.
std::string Head(const std::string& comment) { return SettingFileHead("土質設定", comment); }

// A soil file with the rows as texts: name and the six numbers as written.
std::string SoilFile(const std::string& comment, const char* size,
                     const std::vector<std::array<std::string, 7>>& rows) {
  static const char* const kElements[] = {"DOSITU_NAME", "DOSITU_GAMMAT",    "DOSITU_PHI",
                                          "DOSITU_C",    "DOSITU_SA_GAMMAT", "DOSITU_SA_PHI",
                                          "DOSITU_SA_C"};
  std::string file = Utf8ToCp932(Head(comment));
  if (size != nullptr) file += std::string("  <DOSITU_SIZE>") + size + "</DOSITU_SIZE>\n";
  for (const auto& row : rows) {
    file += "  <DOSITU>\n";
    for (std::size_t i = 0; i < row.size(); ++i) {
      file += std::string("    <") + kElements[i] + ">" + row[i] + "</" + kElements[i] + ">\n";
    }
    file += "  </DOSITU>\n";
  }
  return file + "</ZELKO_Brixo>\n";
}

std::string WriteSoilFile(const char* name, const std::string& bytes) {
  const std::string path = PathIn(name);
  WriteFileBytes(path, bytes);
  return path;
}

// Read back, a number is the written text rounded half up in the order the rounding rules give,
// which can differ from the number written in its last bit (15.2 comes back as 1520 * 0.01); the
// texts and the unset values come back exactly.
void ExpectSameTable(const CRefGeology& read, const CRefGeology& written) {
  EXPECT_EQ(read.comment, written.comment);
  ASSERT_EQ(read.rows.size(), written.rows.size());
  for (std::size_t i = 0; i < read.rows.size(); ++i) {
    SCOPED_TRACE(written.rows[i].name);
    const Row& a = read.rows[i];
    const Row& b = written.rows[i];
    EXPECT_EQ(a.name, b.name);
    for (const double Row::*field :
         {&Row::gammaT, &Row::phi, &Row::c, &Row::gammaSat, &Row::phiSat, &Row::cSat}) {
      EXPECT_DOUBLE_EQ(a.*field, b.*field);
    }
  }
}

// ---- The soil table

// The names hold characters only CP932 has (①, ㎡) or maps its own way (～ is FF5E).
TEST(RefGeologyTest, FileIsCp932ByteForByteAndReadsBackEqual) {
  CRefGeology table;
  table.comment = "試験";
  table.rows = {{"\u2460\uFF5E\u33A1", 15.2, 30, 17.6, 18.2, kNoValue, kNoValue},
                {"", 1.005, 0.12345, kNoValue, 0.5, 45, 2.5}};
  const std::string path = PathIn("cp932.sxg");
  ASSERT_TRUE(table.WriteGeology(path, false));
  EXPECT_EQ(ReadFileBytes(path),
            SoilFile("試験", "2",
                     {{"\x87\x40\x81\x60\x87\x75", "15.20", "30.0000", "17.60", "18.20", "", ""},
                      {"", "1.00", "0.1235", "", "0.50", "45.0000", "2.50"}}));

  CRefGeology read = EditedSoils();
  ASSERT_TRUE(read.ReadGeology(path, false));
  CRefGeology expected = table;
  expected.rows[1].gammaT = 1.0;  // 1.005 was written with 2 decimals as "1.00"
  expected.rows[1].phi = 0.1235;
  ExpectSameTable(read, expected);
}

TEST(RefGeologyTest, DefaultTableRoundTrips) {
  const std::string path = PathIn("default.sxg");
  ASSERT_TRUE(CRefGeology().WriteGeology(path, false));
  CRefGeology read = EditedSoils();
  ASSERT_TRUE(read.ReadGeology(path, false));
  ExpectSameTable(read, CRefGeology());
}

TEST(RefGeologyTest, RowCountIsCutToTheRowsPresent) {
  const std::vector<std::array<std::string, 7>> five = {{"1", "", "", "", "", "", ""},
                                                        {"2", "", "", "", "", "", ""},
                                                        {"3", "", "", "", "", "", ""},
                                                        {"4", "", "", "", "", "", ""},
                                                        {"5", "", "", "", "", "", ""}};
  struct Case {
    const char* size;
    std::size_t rows;
  };
  const Case cases[] = {{"3", 3}, {"7", 5}, {"5", 5}, {" 2 ", 2}, {"0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string path = WriteSoilFile("sized.sxg", SoilFile("コメント", c.size, five));
    CRefGeology table = EditedSoils();
    ASSERT_TRUE(table.ReadGeology(path, false));
    EXPECT_EQ(table.comment, "コメント");
    ASSERT_EQ(table.rows.size(), c.rows);
    for (std::size_t i = 0; i < c.rows; ++i) EXPECT_EQ(table.rows[i].name, std::to_string(i + 1));
  }
}

TEST(RefGeologyTest, NumbersAreTakenHalfUpToTheirWrittenDecimals) {
  const std::string path = WriteSoilFile(
      "decimals.sxg",
      SoilFile("", "1", {{"a", "18.125", "30.12345", " 7.555 ", "", "-0.00005", ""}}));
  CRefGeology table;
  ASSERT_TRUE(table.ReadGeology(path, false));
  ASSERT_EQ(table.rows.size(), 1u);
  const Row& row = table.rows[0];
  EXPECT_DOUBLE_EQ(row.gammaT, 18.13);
  EXPECT_DOUBLE_EQ(row.phi, 30.1235);
  EXPECT_DOUBLE_EQ(row.c, 7.56);
  EXPECT_EQ(row.gammaSat, kNoValue);
  EXPECT_DOUBLE_EQ(row.phiSat, 0.0);
  EXPECT_EQ(row.cSat, kNoValue);
}

// ---- Counts and values a table cannot take: the file is refused as a whole, naming the value, its
// row and what the file holds, and the table stays as it was.

// The reason a soil or bar file gives for a value of a row.
std::string ValueRefusal(const std::string& row, const char* label, const std::string& text,
                         const std::string& expected) {
  return row + "の[" + label + "]の値「" + text + "」は" + expected + "ではありません。";
}

constexpr const char* kSoilRefused =
    "土質設定ファイルを読み込めませんでした。土質定数の参考値は変わりません。\n";

// The reproducers: a γt that is no number, one the soil dialogs refuse, a row count that is no
// count. Without `remember` the last soil file stays too, and the filter shows nothing.
TEST(RefGeologyTest, TheReproducersAreRefusedNamingTheValueAndItsRow) {
  const char* const kGammaT = "湿潤単位体積重量γt";
  const struct {
    const char* file;
    std::string reason;
  } cases[] = {
      {"soil-gammat-abc.sxg", ValueRefusal("1行目（礫A）", kGammaT, "abc", "数値")},
      {"soil-gammat-minus5.sxg",
       ValueRefusal("1行目（礫A）", kGammaT, "-5", "0より大きく100以下の数値")},
      {"soil-size-abc.sxg", "[行数 DOSITU_SIZE]の値「abc」は0以上の整数ではありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = fs::path(BRIXO_TEST_DATA) / c.file;
    const ReadResult<CRefGeology> read = ReadSoilTable(path);
    EXPECT_FALSE(read.content);
    EXPECT_EQ(read.reason, c.reason);

    SystemConfig::SetLastGeology("/last.sxg");
    CRefGeology table = EditedSoils();
    std::string why;
    EXPECT_FALSE(table.ReadGeology(path.string(), false, &why));
    EXPECT_EQ(why, kSoilRefused + path.string() + "\n" + c.reason);
    EXPECT_TRUE(table.IsSame(EditedSoils()));
    EXPECT_EQ(SystemConfig::GetLastGeology(), "/last.sxg");
  }
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
}

// Every number of a soil row against the rule of the dialogs that edit it. Text that is no
// number (one beyond a double's range, "nan" and "inf" among them) and numbers outside the range
// are refused; the bounds, blanks around a number and an empty value are taken. A value is
// checked as the table would hold it, half up to its decimals: 0.004 is a γt of 0.
TEST(RefGeologyTest, EveryValueMustBeANumberTheSoilDialogsTake) {
  const char* const kLabels[] = {"",
                                 "湿潤単位体積重量γt",
                                 "内部摩擦角φ",
                                 "粘着力c",
                                 "飽和単位体積重量γsat",
                                 "飽和時の内部摩擦角φ",
                                 "飽和時の粘着力c"};
  const std::string kUnitWeight = "0より大きく100以下の数値";
  const std::string kAngle = "0以上90未満の数値";
  const std::string kCohesion = "0以上100000以下の数値";
  const struct {
    std::size_t column;  // 1 γt, 2 φ, 3 c, 4 γsat, 5 saturated φ, 6 saturated c
    const char* text;
    std::string expected;  // what the value is not; empty when it is taken
  } cases[] = {
      {1, "abc", "数値"},
      {1, "1e999", "数値"},
      {1, "nan", "数値"},
      {1, "inf", "数値"},
      {1, "18kN", "数値"},
      {1, "0", kUnitWeight},
      {1, "-5", kUnitWeight},
      {1, "1e300", kUnitWeight},
      {1, "100.01", kUnitWeight},
      {1, "0.004", kUnitWeight},
      {1, "0.005", ""},
      {1, "100", ""},
      {1, "100.004", ""},
      {1, " 18 ", ""},
      {1, "", ""},
      {2, "90", kAngle},
      {2, "89.99995", kAngle},
      {2, "-0.0001", kAngle},
      {2, "89.99994", ""},
      {2, "0", ""},
      {3, "-0.01", kCohesion},
      {3, "100000.01", kCohesion},
      {3, "100000", ""},
      {3, "0", ""},
      {4, "0", kUnitWeight},
      {4, "101", kUnitWeight},
      {4, "x", "数値"},
      {5, "90", kAngle},
      {5, "-1", kAngle},
      {6, "-1", kCohesion},
      {6, "1e6", kCohesion},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kLabels[c.column]) + " " + c.text);
    std::array<std::string, 7> row = {Utf8ToCp932("試料"), "18", "30", "10", "19", "", ""};
    row[c.column] = c.text;
    const std::string path = WriteSoilFile(
        "value.sxg", SoilFile("", "2", {{Utf8ToCp932("砂"), "", "", "", "", "", ""}, row}));
    const ReadResult<CRefGeology> read = ReadSoilTable(path);
    if (c.expected.empty()) {
      ASSERT_TRUE(read.content) << read.reason;
      EXPECT_EQ(read.content->rows.size(), 2u);
    } else {
      EXPECT_FALSE(read.content);
      EXPECT_EQ(read.reason, ValueRefusal("2行目（試料）", kLabels[c.column], c.text, c.expected));
    }
  }
}

// A count that is none is refused, missing or empty alike; rows beyond the count are not read, so
// their values are not checked. A long value is quoted by its first 20 characters.
TEST(RefGeologyTest, TheRowCountMustBeACountAndLongValuesAreQuotedInPart) {
  const std::vector<std::array<std::string, 7>> rows = {
      {Utf8ToCp932("一"), "18", "", "", "", "", ""},
      {Utf8ToCp932("二"), "abc", "", "", "", "", ""}};
  const struct {
    const char* size;  // nullptr: no DOSITU_SIZE element
    const char* reason;
  } cases[] = {
      {nullptr, "[行数 DOSITU_SIZE]がありません。"},
      {"", "[行数 DOSITU_SIZE]がありません。"},
      {"x", "[行数 DOSITU_SIZE]の値「x」は0以上の整数ではありません。"},
      {"-2", "[行数 DOSITU_SIZE]の値「-2」は0以上の整数ではありません。"},
      {"2.5", "[行数 DOSITU_SIZE]の値「2.5」は0以上の整数ではありません。"},
      {"99999999999", "[行数 DOSITU_SIZE]の値「99999999999」は0以上の整数ではありません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size == nullptr ? "none" : c.size);
    const ReadResult<CRefGeology> read =
        ReadSoilTable(WriteSoilFile("count.sxg", SoilFile("", c.size, rows)));
    EXPECT_FALSE(read.content);
    EXPECT_EQ(read.reason, c.reason);
  }
  const ReadResult<CRefGeology> first =
      ReadSoilTable(WriteSoilFile("count.sxg", SoilFile("", "1", rows)));
  ASSERT_TRUE(first.content) << first.reason;
  EXPECT_EQ(first.content->rows.size(), 1u);

  const std::string longText = Utf8ToCp932("あいうえおかきくけこさしすせそたちつてとなにぬねの");
  const ReadResult<CRefGeology> quoted = ReadSoilTable(
      WriteSoilFile("long.sxg", SoilFile("", "1", {{"", "", "", longText, "", "", ""}})));
  EXPECT_EQ(quoted.reason,
            ValueRefusal("1行目", "粘着力c", "あいうえおかきくけこさしすせそたちつてと…", "数値"));
}

// The truncated and malformed fixtures were readable up to their fault; nothing of them is taken.
TEST(RefGeologyTest, DamagedFilesLeaveTheTableAsItWas) {
  for (const char* name : {"settings-truncated.sxg", "settings-malformed.sxg",
                           "settings-entity-bomb.sxg", "settings-external-entity.sxg"}) {
    SCOPED_TRACE(name);
    SystemConfig::SetLastGeology("/last.sxg");
    CRefGeology table = EditedSoils();
    EXPECT_FALSE(table.ReadGeology((fs::path(BRIXO_TEST_DATA) / name).string(), false));
    EXPECT_TRUE(table.IsSame(EditedSoils()));
    EXPECT_EQ(SystemConfig::GetLastGeology(), "/last.sxg");
  }
}

TEST(RefGeologyTest, SuccessfulReadsAndWritesAreRemembered) {
  const std::string written = PathIn("remembered.sxg");
  ASSERT_TRUE(EditedSoils().WriteGeology(written, true));
  EXPECT_EQ(SystemConfig::GetLastGeology(), written);
  SystemConfig::ResetLastGeology();
  SystemConfig::Read_DefFile();
  EXPECT_EQ(SystemConfig::GetLastGeology(), written);

  const std::string copy = PathIn("copy.sxg");
  fs::copy_file(written, copy);
  CRefGeology table;
  ASSERT_TRUE(table.ReadGeology(copy, true));
  EXPECT_EQ(SystemConfig::GetLastGeology(), copy);
  SystemConfig::ResetLastGeology();
  SystemConfig::Read_DefFile();
  EXPECT_EQ(SystemConfig::GetLastGeology(), copy);

  // Without the flag nothing is remembered.
  ASSERT_TRUE(table.ReadGeology(written, false));
  EXPECT_EQ(SystemConfig::GetLastGeology(), copy);
}

TEST(RefGeologyTest, AFailedReadForgetsTheLastFileWhenAskedToRemember) {
  SystemConfig::SetLastGeology("/last.sxg");
  SystemConfig::Update_DefFile();
  const fs::path defFile = SystemConfig::GetConfigFile(SystemConfig::kConfigDefFile);
  const std::string before = ReadFileBytes(defFile);
  CRefGeology table = EditedSoils();
  EXPECT_FALSE(table.ReadGeology(PathIn("missing.sxg"), true));
  EXPECT_EQ(SystemConfig::GetLastGeology(), "");
  EXPECT_EQ(ReadFileBytes(defFile), before);
  EXPECT_TRUE(table.IsSame(EditedSoils()));
}

// A folder that is a regular file stands for a read-only one: chmod does not stop root.
TEST(RefGeologyTest, AFailedWriteSaysSoAndKeepsTheOldFileAndTheRememberedPath) {
  const std::string old = PathIn("old.sxg");
  ASSERT_TRUE(CRefGeology().WriteGeology(old, true));
  const std::string oldBytes = ReadFileBytes(old);
  WriteFileBytes(DataDir() / "readonly", "x");

  TestUi().ExpectMessageBox(MsgResult::Ok, "XML : SHCreateStreamOnFile 失敗");
  EXPECT_FALSE(EditedSoils().WriteGeology((DataDir() / "readonly" / "new.sxg").string(), true));
  EXPECT_EQ(SystemConfig::GetLastGeology(), old);
  EXPECT_EQ(ReadFileBytes(old), oldBytes);
  SystemConfig::ResetLastGeology();
  SystemConfig::Read_DefFile();
  EXPECT_EQ(SystemConfig::GetLastGeology(), old);
}

TEST(RefGeologyTest, AnEmptyPathAsksForTheFile) {
  SystemConfig::SetLastGeology(PathIn("tables/last.sxg"));
  const std::string chosen = PathIn("chosen.sxg");
  TestUi().ExpectFileDialog(fs::path(chosen));
  ASSERT_TRUE(EditedSoils().WriteGeology("", false));
  TestUi().ExpectFileDialog(fs::path(chosen));
  CRefGeology read;
  ASSERT_TRUE(read.ReadGeology("", false));
  ExpectSameTable(read, EditedSoils());

  const std::vector<FileDialogCall>& dialogs = TestUi().FileDialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].kind, FileDialogKind::Save);
  EXPECT_EQ(dialogs[1].kind, FileDialogKind::Open);
  for (const FileDialogCall& dialog : dialogs) {
    EXPECT_EQ(dialog.request.filter, "土質設定ファイル (*.sxg)|*.sxg||");
    EXPECT_EQ(dialog.request.defaultExtension, "sxg");
    EXPECT_EQ(dialog.request.folder, DataDir() / "tables");
  }

  // Cancel: nothing read, nothing written.
  TestUi().ExpectFileDialog(std::nullopt);
  EXPECT_FALSE(EditedSoils().WriteGeology("", true));
  TestUi().ExpectFileDialog(std::nullopt);
  const CRefGeology before = read;
  EXPECT_FALSE(read.ReadGeology("", true));
  EXPECT_TRUE(read.IsSame(before));
  EXPECT_EQ(SystemConfig::GetLastGeology(), PathIn("tables/last.sxg"));
}

// ---- The bar table

// A bar file in UTF-8 up to the rows, which follow as given.
std::string BarFile(const std::string& comment, const std::string& body) {
  return Utf8ToCp932(SettingFileHead("補強材設定", comment) + body + "</ZELKO_Brixo>\n");
}

TEST(RefReinfTest, DefaultTableIsWrittenWithItsDecimalsAndReadsBack) {
  const std::string path = PathIn("default.sxr");
  ASSERT_TRUE(CRefReinf().WriteReinf(path, false));
  EXPECT_EQ(ReadFileBytes(path), BarFile("デフォルトのデータ",
                                         "  <REINF_SIZE>1</REINF_SIZE>\n"
                                         "  <REINF>\n"
                                         "    <REINF_NAME>ネジ節棒鋼</REINF_NAME>\n"
                                         "    <REINF_KEI>D22</REINF_KEI>\n"
                                         "    <REINF_REMARK></REINF_REMARK>\n"
                                         "    <REINF_W>3.04</REINF_W>\n"
                                         "    <REINF_S_D>21.2</REINF_S_D>\n"
                                         "    <REINF_AS>3.530</REINF_AS>\n"
                                         "    <REINF_D>50.0</REINF_D>\n"
                                         "    <REINF_SIGMASA_N>200.0</REINF_SIGMASA_N>\n"
                                         "    <REINF_SIGMASA_Q>300.0</REINF_SIGMASA_Q>\n"
                                         "  </REINF>\n"));
  CRefReinf read = EditedBars();
  ASSERT_TRUE(read.ReadReinf(path, false));
  EXPECT_TRUE(read.IsSame(CRefReinf()));
}

TEST(RefReinfTest, TablesRoundTripWithUnsetValuesAndCp932Names) {
  CRefReinf table = EditedBars();
  table.rows[1].remark = "\u2460\uFF5E\u33A1";
  const std::string path = PathIn("edited.sxr");
  ASSERT_TRUE(table.WriteReinf(path, false));
  EXPECT_NE(ReadFileBytes(path).find("<REINF_REMARK>\x87\x40\x81\x60\x87\x75</REINF_REMARK>"),
            std::string::npos);
  CRefReinf read;
  ASSERT_TRUE(read.ReadReinf(path, false));
  EXPECT_TRUE(read.IsSame(table));
}

// Unlike the soil table, numbers are taken as written, not brought to their decimals.
TEST(RefReinfTest, NumbersAreReadExactlyAsWritten) {
  const std::string path = PathIn("exact.sxr");
  WriteFileBytes(path, BarFile("",
                               "<REINF_SIZE>1</REINF_SIZE><REINF>"
                               "<REINF_NAME>a</REINF_NAME><REINF_W>3.14159</REINF_W>"
                               "<REINF_AS> </REINF_AS><REINF_D></REINF_D>"
                               "<REINF_SIGMASA_NM>-99</REINF_SIGMASA_NM></REINF>"));
  CRefReinf table;
  ASSERT_TRUE(table.ReadReinf(path, false));
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_TRUE(table.rows[0].IsSame(
      Bar("a", "", "", 3.14159, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue)));
}

// Every number of a bar against the rule of the dialogs that edit it: no value below 0, none
// beyond its bound; the bounds themselves are taken.
TEST(RefReinfTest, EveryValueMustBeANumberTheBarDialogsTake) {
  const std::string kSize = "0以上1000以下の数値";
  const std::string kArea = "0以上10000以下の数値";
  const std::string kStress = "0以上10000以下の数値";
  const struct {
    const char* element;
    const char* label;
    const char* text;
    std::string expected;  // what the value is not; empty when it is taken
  } cases[] = {
      {"REINF_W", "単位質量w", "x", "数値"},
      {"REINF_W", "単位質量w", "-0.01", kSize},
      {"REINF_W", "単位質量w", "1000.5", kSize},
      {"REINF_W", "単位質量w", "0", ""},
      {"REINF_W", "単位質量w", "1000", ""},
      {"REINF_S_D", "直径d", "1001", kSize},
      {"REINF_AS", "断面積As", "10001", kArea},
      {"REINF_AS", "断面積As", "10000", ""},
      {"REINF_D", "削孔径D", "-1", kSize},
      {"REINF_SIGMASA_N", "常時の引張応力度σsa", "1e5", kStress},
      {"REINF_SIGMASA_Q", "地震時の引張応力度σsa", "nan", "数値"},
      {"REINF_SIGMASA_Q", "地震時の引張応力度σsa", "10000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.text);
    const std::string path = PathIn("value.sxr");
    WriteFileBytes(path,
                   BarFile("", std::string("<REINF_SIZE>1</REINF_SIZE><REINF>"
                                           "<REINF_NAME>棒</REINF_NAME><") +
                                   c.element + ">" + c.text + "</" + c.element + "></REINF>"));
    const ReadResult<CRefReinf> read = ReadBarTable(path);
    if (c.expected.empty()) {
      EXPECT_TRUE(read.content) << read.reason;
    } else {
      EXPECT_FALSE(read.content);
      EXPECT_EQ(read.reason, ValueRefusal("1行目（棒）", c.label, c.text, c.expected));
    }
  }
}

// A file without its row count is refused, not read as an empty table; with `remember` the last
// bar file is forgotten, and the table stays as it was.
TEST(RefReinfTest, AFileWithoutItsRowCountIsRefused) {
  const std::string path = PathIn("nosize.sxr");
  WriteFileBytes(path, BarFile("説明", "<REINF><REINF_NAME>a</REINF_NAME></REINF>"));
  SystemConfig::SetLastReinf("/last.sxr");
  CRefReinf table = EditedBars();
  std::string why;
  EXPECT_FALSE(table.ReadReinf(path, true, &why));
  EXPECT_EQ(why,
            "補強材設定ファイルを読み込めませんでした。補強材の規格の参考値は変わりません。\n" +
                path + "\n[行数 REINF_SIZE]がありません。");
  EXPECT_TRUE(table.IsSame(EditedBars()));
  EXPECT_EQ(SystemConfig::GetLastReinf(), "");
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
}

TEST(RefReinfTest, DamagedFilesLeaveTheTableAsItWas) {
  const std::string path = PathIn("damaged.sxr");
  const std::string whole =
      BarFile("壊れた", "<REINF_SIZE>1</REINF_SIZE><REINF><REINF_NAME>a</REINF_NAME></REINF>");
  for (const std::string& damaged : {whole.substr(0, whole.size() - 20),
                                     whole.substr(0, whole.find("</REINF>")) + "</REINF_SIZE>"}) {
    WriteFileBytes(path, damaged);
    CRefReinf table = EditedBars();
    EXPECT_FALSE(table.ReadReinf(path, true));
    EXPECT_TRUE(table.IsSame(EditedBars()));
    EXPECT_EQ(SystemConfig::GetLastReinf(), "");
  }
}

TEST(RefReinfTest, AFailedWriteSaysSoAndKeepsTheRememberedPath) {
  const std::string old = PathIn("old.sxr");
  ASSERT_TRUE(CRefReinf().WriteReinf(old, true));
  EXPECT_EQ(SystemConfig::GetLastReinf(), old);
  WriteFileBytes(DataDir() / "readonly", "x");
  TestUi().ExpectMessageBox(MsgResult::Ok, "XML : SHCreateStreamOnFile 失敗");
  EXPECT_FALSE(EditedBars().WriteReinf((DataDir() / "readonly" / "new.sxr").string(), true));
  EXPECT_EQ(SystemConfig::GetLastReinf(), old);
  CRefReinf read;
  ASSERT_TRUE(read.ReadReinf(old, false));
  EXPECT_TRUE(read.IsSame(CRefReinf()));
}

TEST(RefReinfTest, AnEmptyPathAsksForABarFile) {
  SystemConfig::SetLastReinf(PathIn("bars/last.sxr"));
  const std::string chosen = PathIn("chosen.sxr");
  TestUi().ExpectFileDialog(fs::path(chosen));
  ASSERT_TRUE(EditedBars().WriteReinf("", true));
  EXPECT_EQ(SystemConfig::GetLastReinf(), chosen);
  const FileDialogCall& dialog = TestUi().FileDialogs().at(0);
  EXPECT_EQ(dialog.kind, FileDialogKind::Save);
  EXPECT_EQ(dialog.request.filter, "補強材設定ファイル (*.sxr)|*.sxr||");
  EXPECT_EQ(dialog.request.defaultExtension, "sxr");
  EXPECT_EQ(dialog.request.folder, DataDir() / "bars");
}

// ---- The filters under the members: the content or the reason, no dialog, no box, nothing
// remembered.

TEST(RefTableFileTest, TheFiltersGiveTheTableOrTheReasonOfABadFile) {
  const fs::path soils = DataDir() / "soils.sxg";
  const WriteResult written = WriteSoilTable(EditedSoils(), soils);
  EXPECT_TRUE(written.written);
  EXPECT_EQ(written.reason, "");
  const ReadResult<CRefGeology> read = ReadSoilTable(soils);
  ASSERT_TRUE(read.content) << read.reason;
  ExpectSameTable(*read.content, EditedSoils());
  EXPECT_EQ(SystemConfig::GetLastGeology(), "");

  const ReadResult<CRefGeology> malformed =
      ReadSoilTable(fs::path(BRIXO_TEST_DATA) / "settings-malformed.sxg");
  EXPECT_FALSE(malformed.content);
  EXPECT_EQ(malformed.reason, "XML : Read 失敗");
  const ReadResult<CRefReinf> missing = ReadBarTable(DataDir() / "missing.sxr");
  EXPECT_FALSE(missing.content);
  EXPECT_EQ(missing.reason, "XML : SHCreateStreamOnFile 失敗");

  WriteFileBytes(DataDir() / "readonly", "x");
  const WriteResult refused = WriteBarTable(EditedBars(), DataDir() / "readonly" / "new.sxr");
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.reason, "XML : SHCreateStreamOnFile 失敗");
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
}

}  // namespace
