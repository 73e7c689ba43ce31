// The reference-condition file: through CRefCond's members that write and read it, and the
// filters under those members.

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Utility.h"
#include "core/format/RefCondFile.h"
#include "core/model/RefCond.h"
#include "core/model/SystemConfig.h"
#include "platform/ProgramDir.h"
#include "tests/core/model/RefCondFixture.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace ref_cond_test;

// Every test file lives directly in DataDir, outside the settings folder.
std::string CondPath(const char* name) { return (DataDir() / name).string(); }

// Header text, file version and the eight values, spelled out.
std::vector<std::uint8_t> CondFile(const Values& values, std::int32_t version = 1,
                                   std::u16string_view header = u"BRIXO_REF_COND_DOC") {
  // A file is a header text, an int version and the eight doubles in order; with the default
  // header this comes to 108 bytes.
  RecordBytes bytes;
  bytes.Text(header).Int(version);
  for (const double v : values) bytes.Double(v);
  return bytes.Get();
}

// Byte for byte, so it compares directly with what ReadFileBytes returns.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Writing with remember false records no last file and creates no DefFile.sdxf.
TEST_F(RefCondTest, FileIsTheHeaderTheVersionAndTheValues) {
  SetAll(kEdited);
  const std::string path = CondPath("edited.cond");
  ASSERT_TRUE(CRefCond::WriteCond(path, false));
  const std::string written = ReadFileBytes(path);
  EXPECT_EQ(written.size(), 108u);
  EXPECT_EQ(written, AsText(CondFile(kEdited)));
  EXPECT_EQ(SystemConfig::GetLastCond(), "");
  EXPECT_FALSE(fs::exists(SystemConfig::GetConfigFile(SystemConfig::kConfigDefFile)));
}

// Values the standard-values dialog takes, however odd their bits.
TEST_F(RefCondTest, WriteThenReadRestoresEveryValueBitForBit) {
  // Negative zero, an inexact sum, the smallest subnormal double and a third: a comparison of
  // doubles would treat -0.0 as equal to 0.0, so the bit patterns are compared instead.
  const Values odd{-0.0, 0.1 + 0.2, 5e-324, 99.999, 1.0 / 3, 0.05, -9.999, 9.9};
  SetAll(odd);
  const std::string path = CondPath("odd.cond");
  ASSERT_TRUE(CRefCond::WriteCond(path, false));
  // Resets the values, so only the file can bring the odd ones back.
  CRefCond::Default();
  ASSERT_TRUE(CRefCond::ReadCond(path, false));
  const Values read = Current();
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read[i]), std::bit_cast<std::uint64_t>(odd[i])) << i;
  }
}

// remember true, on writing and on reading, stores the path in DefFile.sdxf on disk: clearing it
// in memory and reading DefFile.sdxf brings it back.
TEST_F(RefCondTest, RememberingMakesThePathTheLastFileInDefFile) {
  const std::string written = CondPath("written.cond");
  ASSERT_TRUE(CRefCond::WriteCond(written, true));
  EXPECT_EQ(SystemConfig::GetLastCond(), written);
  SystemConfig::ResetLastCond();
  SystemConfig::Read_DefFile();
  EXPECT_EQ(SystemConfig::GetLastCond(), written);

  const std::string copy = CondPath("copy.cond");
  fs::copy_file(written, copy);
  ASSERT_TRUE(CRefCond::ReadCond(copy, true));
  SystemConfig::ResetLastCond();
  SystemConfig::Read_DefFile();
  EXPECT_EQ(SystemConfig::GetLastCond(), copy);
}

// A missing file with remember true clears the last file in memory only: DefFile.sdxf keeps its
// bytes, and the values stay as edited.
TEST_F(RefCondTest, MissingFileForgetsTheLastFileButLeavesDefFile) {
  SystemConfig::SetLastCond("/old.cond");
  SystemConfig::Update_DefFile();
  const fs::path defFile = SystemConfig::GetConfigFile(SystemConfig::kConfigDefFile);
  const std::string before = ReadFileBytes(defFile);
  SetAll(kEdited);

  EXPECT_FALSE(CRefCond::ReadCond(CondPath("missing.cond"), true));
  EXPECT_EQ(SystemConfig::GetLastCond(), "");
  EXPECT_EQ(ReadFileBytes(defFile), before);
  EXPECT_EQ(Current(), kEdited);
}

// Only an exact reference-condition file of version 1 is read; anything else changes no value.
TEST_F(RefCondTest, ForeignShortLongAndLaterFilesAreRefused) {
  // The header in single-byte form, padded with zeros to 108 bytes, so it cannot be refused on its
  // length alone.
  RecordBytes narrowHeader;
  narrowHeader.Narrow("BRIXO_REF_COND_DOC").Int(1);
  for (const double v : kEdited) narrowHeader.Double(v);
  std::vector<std::uint8_t> narrow = narrowHeader.Get();
  narrow.resize(108, 0);  // as long as a true file
  std::vector<std::uint8_t> longer = CondFile(kEdited);
  longer.push_back(0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"another header", CondFile(kEdited, 1, u"BRIXO_REF_COND_DOX")},
      {"a later version", CondFile(kEdited, 2)},
      {"version 0", CondFile(kEdited, 0)},
      {"one byte more", longer},
      {"the header in the narrow form", narrow},
  };
  const std::string path = CondPath("foreign.cond");
  // Each bad file is refused twice: without remember the last file stays "/last.cond", and with
  // remember it is cleared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(path, AsText(c.bytes));
    SystemConfig::SetLastCond("/last.cond");
    EXPECT_FALSE(CRefCond::ReadCond(path, false));
    EXPECT_EQ(Current(), kDefaults);
    EXPECT_EQ(SystemConfig::GetLastCond(), "/last.cond");
    EXPECT_FALSE(CRefCond::ReadCond(path, true));
    EXPECT_EQ(SystemConfig::GetLastCond(), "");
  }
  const std::vector<std::uint8_t> whole = CondFile(kEdited);
  // Every truncation, from 0 up to one byte short of the whole file, is refused and changes no
  // value.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    WriteFileBytes(path, AsText(whole).substr(0, length));
    EXPECT_FALSE(CRefCond::ReadCond(path, false)) << length;
    EXPECT_EQ(Current(), kDefaults) << length;
  }
}

// A value that is not a finite number would reach every deformation check unguarded: a file that
// holds one is refused as a whole, whichever value it is.
TEST_F(RefCondTest, AFileWithAValueThatIsNotFiniteIsRefused) {
  const fs::path fixture = fs::path(BRIXO_TEST_DATA) / "refcond-nan-kei-a.cond";
  // The fixture has the full 108 bytes, so it is refused for its content and not for its length.
  ASSERT_EQ(fs::file_size(fixture), 108u);
  SystemConfig::SetLastCond("/last.cond");
  EXPECT_FALSE(CRefCond::ReadCond(fixture.string(), false));
  EXPECT_EQ(Current(), kDefaults);
  EXPECT_EQ(SystemConfig::GetLastCond(), "/last.cond");

  const std::string path = CondPath("not-finite.cond");
  // Each of the eight positions is tried with NaN, +infinity and -infinity, 24 files in all.
  for (std::size_t index = 0; index < kEdited.size(); ++index) {
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
      Values values = kEdited;
      values[index] = bad;
      WriteFileBytes(path, AsText(CondFile(values)));
      EXPECT_FALSE(CRefCond::ReadCond(path, false)) << index << " " << bad;
      EXPECT_EQ(Current(), kDefaults) << index << " " << bad;
    }
  }
}

// What the standard-values dialog refuses, a file is refused for, whole, with a reason naming
// the value: none at all, one outside its field's range, a local-failure strain of 0 (which the
// shear check divides by). The values at the ends of the ranges are taken.
TEST_F(RefCondTest, AFileWithAValueTheDialogRefusesIsRefusedNamingTheValue) {
  const fs::path fixture = fs::path(BRIXO_TEST_DATA) / "cond-zero-strain.cond";
  ASSERT_EQ(fs::file_size(fixture), 108u);
  std::string why;
  // The third argument receives the reason for the refusal.
  EXPECT_FALSE(CRefCond::ReadCond(fixture.string(), false, &why));
  EXPECT_EQ(why, "[局所破壊時のひずみ]に0は使えません。");
  EXPECT_EQ(Current(), kDefaults);

  struct Case {
    std::size_t index;
    double value;
    const char* why;  // nullptr: taken
  };
  // Entries with a reason must be refused; entries with nullptr sit at the ends of a range, such
  // as 0 at index 0 or 99.999 at index 4, and must be taken.
  const Case cases[] = {
      {0, -0.001, "[亀裂発生時のひずみ]の値 -0.001 は範囲 0～99.999 の外にあります。"},
      {3, 100, "[最大ロープネット張力 TRN-max]の値 100 は範囲 0～99.999 の外にあります。"},
      {6, 10, "[係数A]の値 10 は範囲 -9.999～9.999 の外にあります。"},
      {7, -9.95, "[係数B]の値 -9.95 は範囲 -9.9～9.9 の外にあります。"},
      {2, kNoValue, "[基準ひずみ γref]の値がありません。"},
      {1, 0, "[局所破壊時のひずみ]に0は使えません。"},
      {0, 0, nullptr},
      {4, 99.999, nullptr},
      {6, -9.999, nullptr},
      {7, 9.9, nullptr},
  };
  const std::string path = CondPath("refused.cond");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.value));
    Values values = kEdited;
    values[c.index] = c.value;
    WriteFileBytes(path, AsText(CondFile(values)));
    std::string reason;
    // ReadCond is true exactly when the case is taken; the values change only then, and the reason
    // stays "".
    EXPECT_EQ(CRefCond::ReadCond(path, false, &reason), c.why == nullptr);
    EXPECT_EQ(Current(), c.why == nullptr ? values : kDefaults);
    EXPECT_EQ(reason, c.why == nullptr ? "" : c.why);
    // Resets the values after each case, so the next refused case can still expect kDefaults.
    CRefCond::Default();
  }

  // A file too short to parse gets the general reason, not one that names a value.
  WriteFileBytes(path, "short");
  EXPECT_FALSE(CRefCond::ReadCond(path, false, &why));
  EXPECT_EQ(why, "基準値のファイルではないか、壊れています。");
}

TEST_F(RefCondTest, AFailedWriteReturnsFalseAndRemembersNothing) {
  WriteFileBytes(DataDir() / "plain", "x");
  SystemConfig::SetLastCond("/last.cond");
  EXPECT_FALSE(CRefCond::WriteCond((DataDir() / "plain" / "a.cond").string(), true));
  EXPECT_EQ(SystemConfig::GetLastCond(), "/last.cond");
  EXPECT_FALSE(fs::exists(SystemConfig::GetConfigFile(SystemConfig::kConfigDefFile)));
}

// ---- The filters under the members: the values or the reason, no box, no value changed, nothing
// remembered.

TEST_F(RefCondTest, TheFiltersGiveTheValuesOrTheReasonOfABadFile) {
  const fs::path path = DataDir() / "filter.cond";
  // The filter writes the same bytes as CRefCond::WriteCond, checked against CondFile below.
  const WriteResult written = WriteCondFile(kEdited, path);
  EXPECT_TRUE(written.written);
  EXPECT_EQ(written.reason, "");
  EXPECT_EQ(ReadFileBytes(path), AsText(CondFile(kEdited)));
  const ReadResult<CRefCond::Values> read = ReadCondFile(path);
  ASSERT_TRUE(read.content) << read.reason;
  EXPECT_EQ(*read.content, kEdited);
  EXPECT_EQ(read.reason, "");

  struct Case {
    const char* what;
    fs::path path;
    const char* reason;
  };
  WriteFileBytes(DataDir() / "short.cond", "short");
  // A missing file, an unparseable file and a refused value each give their own reason.
  const Case refused[] = {
      {"missing", DataDir() / "missing.cond", "ファイルを読み込めません。"},
      {"short", DataDir() / "short.cond", "基準値のファイルではないか、壊れています。"},
      {"a value the dialog refuses", fs::path(BRIXO_TEST_DATA) / "cond-zero-strain.cond",
       "[局所破壊時のひずみ]に0は使えません。"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    const ReadResult<CRefCond::Values> bad = ReadCondFile(c.path);
    EXPECT_FALSE(bad.content);
    EXPECT_EQ(bad.reason, c.reason);
  }

  WriteFileBytes(DataDir() / "plain", "x");
  const fs::path unwritable = DataDir() / "plain" / "a.cond";
  const WriteResult failed = WriteCondFile(kEdited, unwritable);
  EXPECT_FALSE(failed.written);
  // Unlike the read reasons, the write reason names the path.
  EXPECT_EQ(failed.reason, "ファイルを書き込めません: " + unwritable.string());

  // None of these filter calls changed the values, recorded a last file or showed a box.
  EXPECT_EQ(Current(), kDefaults);
  EXPECT_EQ(SystemConfig::GetLastCond(), "");
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
}

}  // namespace
