/*
 * Tests SystemConfig's five remembered paths and the two XML files that hold them under
 * DataDir()/SystemData. Settings snapshots the paths through Current and SetAll, so a whole state
 * can be checked in one comparison. The setters touch memory only. UpdateConfig writes
 * DataPath.sdxf (the Brixo and Word folders) or DefFile.sdxf (the geology, reinf and cond files),
 * and ReadConfig loads each file back. The assertions expect each test to start with empty paths
 * and no settings folder. The last test calls the lower-level read and write filters directly;
 * they return a result and a reason, show no box, and change nothing in SystemConfig.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/format/ConfigFile.h"
#include "core/model/SystemConfig.h"
#include "platform/ProgramDir.h"
#include "platform/Text.h"
#include "tests/core/format/SettingFileText.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Where both configuration files go; the tests check that this folder is absent to prove that
// nothing was written.
fs::path SettingDir() { return DataDir() / "SystemData"; }

// The defaulted == lets a test compare the whole remembered state at once.
struct Settings {
  std::string geology, reinf, cond, word, brixo;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Reads the fields in the same order as Settings declares them, so brace-built Settings line up
// with it.
Settings Current() {
  return {SystemConfig::GetLastGeology(), SystemConfig::GetLastReinf(), SystemConfig::GetLastCond(),
          SystemConfig::GetLastWord(), SystemConfig::GetLastBrixo()};
}

void SetAll(const Settings& s) {
  SystemConfig::SetLastGeology(s.geology);
  SystemConfig::SetLastReinf(s.reinf);
  SystemConfig::SetLastCond(s.cond);
  SystemConfig::SetLastWord(s.word);
  SystemConfig::SetLastBrixo(s.brixo);
}

// Non-ASCII paths make the written files show the CP932 encoding.
const Settings kEdited{"/data/土質.sxg", "/data/補強材.sxr", "/data/基準値.cond", "/data/報告書",
                       "/data/案件"};

// The head both configuration files start with, as UTF-8.
std::string Head(const std::string& fileInfo) { return SettingFileHead(fileInfo); }

// The three Reset calls empty only geology, reinf and cond; word and brixo keep their edited
// values.
TEST(SystemConfigTest, SettersChangeMemoryOnly) {
  EXPECT_EQ(Current(), Settings{});
  SetAll(kEdited);
  EXPECT_EQ(Current(), kEdited);
  EXPECT_FALSE(fs::exists(SettingDir()));
  SystemConfig::ResetLastGeology();
  SystemConfig::ResetLastReinf();
  SystemConfig::ResetLastCond();
  EXPECT_EQ(Current(), (Settings{"", "", "", kEdited.word, kEdited.brixo}));
}

// kConfigPath writes only the two folders, Brixo before Word, as CP932 text after the shared head,
// and does not create DefFile.sdxf.
TEST(SystemConfigTest, DataPathFileHoldsTheFolders) {
  SetAll(kEdited);
  SystemConfig::UpdateConfig(SystemConfig::kConfigPath);
  EXPECT_EQ(ReadFileBytes(SettingDir() / "DataPath.sdxf"),
            Utf8ToCp932(Head("ディレクトリ") + "  <LASTDIRECTORY>\n"
                                               "    <LAST_Brixo>/data/案件</LAST_Brixo>\n"
                                               "    <LAST_WORD>/data/報告書</LAST_WORD>\n"
                                               "  </LASTDIRECTORY>\n"
                                               "</ZELKO_Brixo>\n"));
  EXPECT_FALSE(fs::exists(SettingDir() / "DefFile.sdxf"));
}

// Only the geology path was set, so reinf and cond are written as empty elements rather than left
// out.
TEST(SystemConfigTest, DefFileHoldsTheReferenceFiles) {
  SystemConfig::SetLastGeology(kEdited.geology);
  SystemConfig::UpdateConfig(SystemConfig::kConfigDefFile);
  EXPECT_EQ(ReadFileBytes(SettingDir() / "DefFile.sdxf"),
            Utf8ToCp932(Head("プログラム設定") + "  <REFGISTFILE>\n"
                                                 "    <LAST_GEOLOGY>/data/土質.sxg</LAST_GEOLOGY>\n"
                                                 "    <LAST_REINF></LAST_REINF>\n"
                                                 "    <LAST_COND></LAST_COND>\n"
                                                 "  </REFGISTFILE>\n"
                                                 "</ZELKO_Brixo>\n"));
  EXPECT_FALSE(fs::exists(SettingDir() / "DataPath.sdxf"));
}

// Each file restores only its own fields, so reading DataPath.sdxf alone leaves geology, reinf and
// cond empty.
TEST(SystemConfigTest, SettingsSurviveARestart) {
  SetAll(kEdited);
  SystemConfig::UpdateConfig(SystemConfig::kConfigPath);
  SystemConfig::UpdateConfig(SystemConfig::kConfigDefFile);
  SetAll({});
  SystemConfig::ReadConfig(SystemConfig::kConfigPath);
  EXPECT_EQ(Current(), (Settings{"", "", "", kEdited.word, kEdited.brixo}));
  SystemConfig::ReadConfig(SystemConfig::kConfigDefFile);
  EXPECT_EQ(Current(), kEdited);
}

// With no folder, reading keeps what is in memory, but writing creates the folder and the file.
TEST(SystemConfigTest, WithoutTheFolderReadingDoesNothingAndWritingCreatesIt) {
  SetAll(kEdited);
  SystemConfig::Read_Path();
  SystemConfig::Read_DefFile();
  EXPECT_EQ(Current(), kEdited);
  EXPECT_FALSE(fs::exists(SettingDir()));
  SystemConfig::Update_Path();
  EXPECT_TRUE(IsFile(SettingDir() / "DataPath.sdxf"));
}

// The file has no LAST_WORD, and the read sets word to "" rather than keeping the edited value.
TEST(SystemConfigTest, AMissingElementEmptiesItsSetting) {
  ASSERT_TRUE(CreateDirectories(SettingDir()));
  WriteFileBytes(SettingDir() / "DataPath.sdxf",
                 "<ZELKO_Brixo><LASTDIRECTORY><LAST_Brixo>/a</LAST_Brixo></LASTDIRECTORY>"
                 "</ZELKO_Brixo>");
  SetAll(kEdited);
  SystemConfig::Read_Path();
  EXPECT_EQ(SystemConfig::GetLastBrixo(), "/a");
  EXPECT_EQ(SystemConfig::GetLastWord(), "");
}

TEST(SystemConfigTest, OtherTypesWriteAndReadNothing) {
  SetAll(kEdited);
  // None of these values is kConfigPath or kConfigDefFile: no file name, no write and no read.
  for (const int type : {0, 3, -1}) {
    SystemConfig::UpdateConfig(type);
    SystemConfig::ReadConfig(type);
    EXPECT_EQ(SystemConfig::GetConfigFile(type), "");
  }
  EXPECT_FALSE(fs::exists(SettingDir()));
  EXPECT_EQ(Current(), kEdited);
}

// Default paths are built from DataDir only: the edited last paths leave them unchanged.
TEST(SystemConfigTest, DefaultPathsDependOnTheDataFolderOnly) {
  const std::string home = DataDir().string();
  EXPECT_EQ(SystemConfig::GetDefaultGeology(), home + "/SystemData/DefGeology.sxg");
  EXPECT_EQ(SystemConfig::GetDefaultReinf(), home + "/SystemData/DefReinf.sxr");
  EXPECT_EQ(SystemConfig::GetDefaultCond(), home + "/SystemData/DefCond.cond");
  EXPECT_EQ(SystemConfig::GetConfigFile(SystemConfig::kConfigPath),
            home + "/SystemData/DataPath.sdxf");
  EXPECT_EQ(SystemConfig::GetConfigFile(SystemConfig::kConfigDefFile),
            home + "/SystemData/DefFile.sdxf");

  SetAll(kEdited);
  EXPECT_EQ(SystemConfig::GetDefaultGeology(), home + "/SystemData/DefGeology.sxg");

  const std::string other = home + "/other";
  setenv("BRIXO_HOME", other.c_str(), 1);
  EXPECT_EQ(SystemConfig::GetDefaultCond(), other + "/SystemData/DefCond.cond");
  setenv("BRIXO_HOME", home.c_str(), 1);
}

// A folder that is a regular file stops the write even for root.
TEST(SystemConfigTest, AFailedWriteSaysSoAndChangesNoSetting) {
  // The settings folder's path is taken by a regular file, so the folder cannot be created.
  WriteFileBytes(SettingDir(), "not a folder");
  SetAll(kEdited);
  // The box is scripted before the call, and the test then checks that exactly one box was shown.
  TestUi().ExpectMessageBox(MsgResult::Ok, "XML : SHCreateStreamOnFile 失敗");
  SystemConfig::Update_DefFile();
  ASSERT_EQ(TestUi().MessageBoxes().size(), 1u);
  EXPECT_EQ(TestUi().MessageBoxes()[0].caption, "RUrevavirazo");
  EXPECT_EQ(Current(), kEdited);
}

// A configuration file that breaks off or is malformed is not read at all.
TEST(SystemConfigTest, ADamagedFileChangesNoSetting) {
  ASSERT_TRUE(CreateDirectories(SettingDir()));
  SetAll(kEdited);
  // One text breaks off inside an element; the other closes with a tag that does not match.
  for (const char* damaged : {
           "<ZELKO_Brixo><REFGISTFILE><LAST_GEOLOGY>/x</LAST_GEOLOGY><LAST_REINF>/y",
           "<ZELKO_Brixo><REFGISTFILE><LAST_GEOLOGY>/x</LAST_GEOLOGY></FILE>",
       }) {
    SCOPED_TRACE(damaged);
    WriteFileBytes(SettingDir() / "DefFile.sdxf", damaged);
    SystemConfig::Read_DefFile();
    EXPECT_EQ(Current(), kEdited);
  }
}

// The filters under SystemConfig's members: the settings or the reason, no box, and nothing of
// SystemConfig changed.
TEST(ConfigFileTest, TheFiltersGiveTheSettingsOrTheReasonOfABadFile) {
  // The filters take an explicit path, here outside the settings folder, and Current stays empty,
  // which shows they write nothing into SystemConfig.
  const fs::path defFile = DataDir() / "DefFile.sdxf";
  const WriteResult written = WriteDefFile({"/g.sxg", "/r.sxr", "/c.cond"}, defFile);
  EXPECT_TRUE(written.written);
  EXPECT_EQ(written.reason, "");
  const ReadResult<DefFileSettings> read = ReadDefFile(defFile);
  ASSERT_TRUE(read.content) << read.reason;
  EXPECT_EQ(read.content->lastGeology, "/g.sxg");
  EXPECT_EQ(read.content->lastReinf, "/r.sxr");
  EXPECT_EQ(read.content->lastCond, "/c.cond");
  EXPECT_EQ(Current(), Settings{});

  // A missing file gives the same reason as an unwritable one, and a malformed file gives a
  // different one.
  const ReadResult<DataPathSettings> missing = ReadDataPathFile(DataDir() / "missing.sdxf");
  EXPECT_FALSE(missing.content);
  EXPECT_EQ(missing.reason, "XML : SHCreateStreamOnFile 失敗");
  WriteFileBytes(defFile, "<ZELKO_Brixo><REFGISTFILE><LAST_GEOLOGY>/x</LAST_GEOLOGY></FILE>");
  const ReadResult<DefFileSettings> damaged = ReadDefFile(defFile);
  EXPECT_FALSE(damaged.content);
  EXPECT_EQ(damaged.reason, "XML : Read 失敗");

  WriteFileBytes(DataDir() / "plain", "x");
  // The path runs through a regular file, so the write cannot succeed.
  const WriteResult refused =
      WriteDataPathFile({"/a", "/b"}, DataDir() / "plain" / "DataPath.sdxf");
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.reason, "XML : SHCreateStreamOnFile 失敗");
  // Neither the refused reads nor the refused write showed a message box.
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
}

}  // namespace
