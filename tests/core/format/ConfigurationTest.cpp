#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/case/ProcessState.h"
#include "core/format/Configuration.h"
#include "core/model/SystemConfig.h"
#include "platform/ProgramDir.h"
#include "platform/Text.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"DataPath.sdxf", "DefFile.sdxf", "DefGeology.sxg", "DefReinf.sxr",
                                  "DefCond.cond"};

fs::path SettingDir() { return DataDir() / "SystemData"; }

// The bytes of every file in the settings folder, by name.
std::map<std::string, std::string> SettingFiles() {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(SettingDir())) {
    files[entry.path().filename().string()] = ReadFileBytes(entry.path());
  }
  return files;
}

// A start of the program: the process-wide state of a fresh process, then the configuration step.
void Start(CRefData& refData) {
  ResetProcessWideState();
  SetUpConfiguration(refData);
}

void ExpectDefaultsRemembered() {
  EXPECT_EQ(SystemConfig::GetLastGeology(), SystemConfig::GetDefaultGeology());
  EXPECT_EQ(SystemConfig::GetLastReinf(), SystemConfig::GetDefaultReinf());
  EXPECT_EQ(SystemConfig::GetLastCond(), SystemConfig::GetDefaultCond());
}

CRefGeology EditedSoils() {
  CRefGeology table;
  table.comment = "現場用";
  table.rows = {{"盛土", 18, 30, 5, 19, kNoValue, kNoValue}};
  return table;
}

TEST(RefDataTest, FirstStartCreatesTheFiveFiles) {
  CRefData refData;
  Start(refData);
  for (const char* name : kFiles) EXPECT_TRUE(IsFile(SettingDir() / name)) << name;
  EXPECT_EQ(SettingFiles().size(), std::size(kFiles));
  EXPECT_TRUE(refData.geology.IsSame(CRefGeology()));
  EXPECT_TRUE(refData.reinf.IsSame(CRefReinf()));
  EXPECT_EQ(CRefCond::GetTRNmax(), 2.39);
  ExpectDefaultsRemembered();

  // DefFile.sdxf holds the three default files.
  ResetProcessWideState();
  SystemConfig::Read_DefFile();
  ExpectDefaultsRemembered();
}

TEST(RefDataTest, SecondStartReadsTheFilesAndWritesNone) {
  {
    CRefData first;
    Start(first);
  }
  // Values that differ from the defaults prove that the second start reads the files.
  ASSERT_TRUE(EditedSoils().WriteGeology(SystemConfig::GetDefaultGeology(), false));
  CRefCond::SetKeiB(-2.5);
  ASSERT_TRUE(CRefCond::WriteCond(SystemConfig::GetDefaultCond(), false));
  SystemConfig::SetLastBrixo("/data/案件");
  SystemConfig::UpdateConfig(SystemConfig::kConfigPath);
  const auto before = SettingFiles();

  CRefData second;
  Start(second);
  EXPECT_EQ(SettingFiles(), before);
  EXPECT_TRUE(second.geology.IsSame(EditedSoils()));
  EXPECT_TRUE(second.reinf.IsSame(CRefReinf()));
  EXPECT_EQ(CRefCond::GetKeiB(), -2.5);
  EXPECT_EQ(SystemConfig::GetLastBrixo(), "/data/案件");
  ExpectDefaultsRemembered();
}

// Without DefFile.sdxf (deleted, or refused as malformed) the default files that exist are read,
// never overwritten, and DefFile.sdxf names them again.
TEST(RefDataTest, EditedDefaultFilesSurviveALostDefFile) {
  const struct {
    const char* what;
    const char* defFile;  // nullptr: deleted
  } cases[] = {{"deleted", nullptr}, {"truncated", "<ZELKO_Brixo><REFGISTFILE><LAST_GEO"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(SettingDir());
    {
      CRefData first;
      Start(first);
    }
    ASSERT_TRUE(EditedSoils().WriteGeology(SystemConfig::GetDefaultGeology(), false));
    const std::string edited = ReadFileBytes(SystemConfig::GetDefaultGeology());
    const fs::path defFile = SystemConfig::GetConfigFile(SystemConfig::kConfigDefFile);
    if (c.defFile == nullptr) {
      fs::remove(defFile);
    } else {
      WriteFileBytes(defFile, c.defFile);
    }

    CRefData next;
    Start(next);
    EXPECT_EQ(ReadFileBytes(SystemConfig::GetDefaultGeology()), edited);
    EXPECT_TRUE(next.geology.IsSame(EditedSoils()));
    ExpectDefaultsRemembered();
    ResetProcessWideState();
    SystemConfig::Read_DefFile();
    ExpectDefaultsRemembered();
  }
}

// A last file named in DefFile.sdxf is read and stays the last file; the default file is not
// touched.
TEST(RefDataTest, TheLastFilesAreReadFirst) {
  ASSERT_TRUE(CreateDirectories(SettingDir()));
  const std::string soils = (DataDir() / "site.sxg").string();
  ASSERT_TRUE(EditedSoils().WriteGeology(soils, true));
  CRefData refData;
  Start(refData);
  EXPECT_TRUE(refData.geology.IsSame(EditedSoils()));
  EXPECT_EQ(SystemConfig::GetLastGeology(), soils);
  EXPECT_FALSE(fs::exists(SystemConfig::GetDefaultGeology()));
}

// A default file that cannot be read is neither taken nor replaced.
TEST(RefDataTest, UnreadableFilesAreNeitherTakenNorReplaced) {
  ASSERT_TRUE(CreateDirectories(SettingDir()));
  WriteFileBytes(SystemConfig::GetDefaultGeology(), "<ZELKO_Brixo><DOSITU_SIZE>1");
  WriteFileBytes(SystemConfig::GetDefaultCond(), "short");
  CRefData refData;
  refData.geology = EditedSoils();
  CRefCond::SetKeiA(1.0);
  Start(refData);
  EXPECT_TRUE(refData.geology.IsSame(EditedSoils()));
  EXPECT_EQ(CRefCond::GetKeiA(), 0.016);
  EXPECT_EQ(ReadFileBytes(SystemConfig::GetDefaultGeology()), "<ZELKO_Brixo><DOSITU_SIZE>1");
  EXPECT_EQ(ReadFileBytes(SystemConfig::GetDefaultCond()), "short");
  EXPECT_EQ(SystemConfig::GetLastGeology(), "");
  EXPECT_EQ(SystemConfig::GetLastCond(), "");
  EXPECT_EQ(SystemConfig::GetLastReinf(), SystemConfig::GetDefaultReinf());
}

// A standard-values file with a value the standard-values dialog refuses is neither taken nor
// replaced, and the start-up is told why, with the file's path.
TEST(RefDataTest, AStandardValuesFileTheDialogRefusesIsToldAndLeavesTheDefaults) {
  ASSERT_TRUE(CreateDirectories(SettingDir()));
  const fs::path fixture = fs::path(BRIXO_TEST_DATA) / "cond-zero-strain.cond";
  fs::copy_file(fixture, SystemConfig::GetDefaultCond());
  CRefData refData;
  ResetProcessWideState();
  EXPECT_EQ(SetUpConfiguration(refData),
            "基準値のファイルを読み込めませんでした。基準値は変わりません。\n" +
                SystemConfig::GetDefaultCond() + "\n[局所破壊時のひずみ]に0は使えません。");
  EXPECT_EQ(CRefCond::GetValues(), CRefCond::DefaultValues());
  EXPECT_EQ(ReadFileBytes(SystemConfig::GetDefaultCond()), ReadFileBytes(fixture));
  EXPECT_EQ(SystemConfig::GetLastCond(), "");

  // A sound file tells nothing.
  ASSERT_TRUE(CRefCond::WriteCond(SystemConfig::GetDefaultCond(), false));
  EXPECT_EQ(SetUpConfiguration(refData), std::nullopt);
}

// Soil and bar files holding what their dialogs refuse, as the default files or as the last files
// that DefFile.sdxf names: neither is taken nor replaced, the tables keep the built-in ones, and
// the start-up is told, one paragraph per file, which value of which row of which file. A refused
// default file is no longer the last file; a refused last file stays named.
TEST(RefDataTest, SoilAndBarFilesTheirDialogsRefuseAreToldAndLeaveTheTables) {
  const std::string kSoilRefused =
      "土質設定ファイルを読み込めませんでした。土質定数の参考値は変わりません。\n";
  const std::string kBarRefused =
      "補強材設定ファイルを読み込めませんでした。補強材の規格の参考値は変わりません。\n";
  const struct {
    const char* fixture;
    std::string reason;
  } soils[] = {
      {"soil-gammat-abc.sxg",
       "1行目（礫A）の[湿潤単位体積重量γt]の値「abc」は数値ではありません。"},
      {"soil-gammat-minus5.sxg",
       "1行目（礫A）の[湿潤単位体積重量γt]の値「-5」は0より大きく100以下の数値ではありません。"},
      {"soil-size-abc.sxg", "[行数 DOSITU_SIZE]の値「abc」は0以上の整数ではありません。"},
  };
  const std::string bar = Utf8ToCp932(
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<ZELKO_Brixo><REINF_SIZE>1</REINF_SIZE>"
      "<REINF><REINF_NAME>棒</REINF_NAME><REINF_AS>-3</REINF_AS></REINF></ZELKO_Brixo>\n");
  const std::string barReason =
      "1行目（棒）の[断面積As]の値「-3」は0以上10000以下の数値ではありません。";
  for (const auto& soil : soils) {
    SCOPED_TRACE(soil.fixture);
    fs::remove_all(SettingDir());
    ASSERT_TRUE(CreateDirectories(SettingDir()));
    const fs::path fixture = fs::path(BRIXO_TEST_DATA) / soil.fixture;
    fs::copy_file(fixture, SystemConfig::GetDefaultGeology());
    WriteFileBytes(SystemConfig::GetDefaultReinf(), bar);
    CRefData refData;
    refData.geology = EditedSoils();
    ResetProcessWideState();
    EXPECT_EQ(SetUpConfiguration(refData), kSoilRefused + SystemConfig::GetDefaultGeology() + "\n" +
                                               soil.reason + "\n\n" + kBarRefused +
                                               SystemConfig::GetDefaultReinf() + "\n" + barReason);
    EXPECT_TRUE(refData.geology.IsSame(EditedSoils()));
    EXPECT_TRUE(refData.reinf.IsSame(CRefReinf()));
    EXPECT_EQ(ReadFileBytes(SystemConfig::GetDefaultGeology()), ReadFileBytes(fixture));
    EXPECT_EQ(ReadFileBytes(SystemConfig::GetDefaultReinf()), bar);
    EXPECT_EQ(SystemConfig::GetLastGeology(), "");
    EXPECT_EQ(SystemConfig::GetLastReinf(), "");
    EXPECT_EQ(SystemConfig::GetLastCond(), SystemConfig::GetDefaultCond());
  }

  // As the last file DefFile.sdxf names, a refused file stays the last file.
  const std::string site = (DataDir() / "site.sxg").string();
  fs::copy_file(fs::path(BRIXO_TEST_DATA) / "soil-gammat-minus5.sxg", site);
  SystemConfig::SetLastGeology(site);
  SystemConfig::SetLastReinf(SystemConfig::GetDefaultReinf());
  ASSERT_TRUE(CRefReinf().WriteReinf(SystemConfig::GetDefaultReinf(), false));
  SystemConfig::Update_DefFile();
  CRefData refData;
  ResetProcessWideState();
  EXPECT_EQ(SetUpConfiguration(refData), kSoilRefused + site + "\n" + soils[1].reason);
  EXPECT_TRUE(refData.geology.IsSame(CRefGeology()));
  EXPECT_EQ(SystemConfig::GetLastGeology(), site);
}

// Values that comments, processing instructions or CDATA sections split are read whole at
// start-up, in the configuration files as in the tables they name: the soil file whose first γt
// reads 18 to any XML reader gives 18, never 8, and the paths are those the files hold.
TEST(RefDataTest, SplitValuesAreReadWholeAtStartUp) {
  ASSERT_TRUE(CreateDirectories(SettingDir()));
  const fs::path fixture = fs::path(BRIXO_TEST_DATA) / "soil-gammat-comment-split.sxg";
  const fs::path soils = DataDir() / "site soils.sxg";
  fs::copy_file(fixture, soils);
  const fs::path bars = DataDir() / "site bars.sxr";
  WriteFileBytes(bars,
                 Utf8ToCp932("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
                             "<ZELKO_Brixo><REINF_SIZE>1<!-- one --></REINF_SIZE>"
                             "<REINF><REINF_NAME>ネジ<!-- x -->節棒鋼</REINF_NAME>"
                             "<REINF_AS>3.<![CDATA[53]]></REINF_AS></REINF></ZELKO_Brixo>\n"));
  const std::string head = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<ZELKO_Brixo>";
  const auto split = [](const fs::path& path) {
    const std::string text = path.string();
    return text.substr(0, 4) + "<!-- moved -->" + text.substr(4);
  };
  WriteFileBytes(SystemConfig::GetConfigFile(SystemConfig::kConfigDefFile),
                 head + "<REFGISTFILE><LAST_GEOLOGY>" + split(soils) +
                     "</LAST_GEOLOGY><LAST_REINF>" + split(bars) +
                     "</LAST_REINF><LAST_COND></LAST_COND></REFGISTFILE></ZELKO_Brixo>\n");
  WriteFileBytes(SystemConfig::GetConfigFile(SystemConfig::kConfigPath),
                 head + Utf8ToCp932("<LASTDIRECTORY><LAST_Brixo>/data/<?pi x?>案件</LAST_Brixo>"
                                    "<LAST_WORD>/data/<!-- x -->報告</LAST_WORD>"
                                    "</LASTDIRECTORY></ZELKO_Brixo>\n"));

  CRefData refData;
  ResetProcessWideState();
  EXPECT_EQ(SetUpConfiguration(refData), std::nullopt);
  EXPECT_EQ(SystemConfig::GetLastGeology(), soils.string());
  EXPECT_EQ(SystemConfig::GetLastReinf(), bars.string());
  EXPECT_EQ(SystemConfig::GetLastBrixo(), "/data/案件");
  EXPECT_EQ(SystemConfig::GetLastWord(), "/data/報告");
  ASSERT_EQ(refData.geology.rows.size(), 17U);
  EXPECT_EQ(refData.geology.rows[0].name, "礫A");
  EXPECT_EQ(refData.geology.rows[0].gammaT, 18.0);
  EXPECT_EQ(refData.geology.rows[1].gammaT, 18.0);
  ASSERT_EQ(refData.reinf.rows.size(), 1U);
  EXPECT_EQ(refData.reinf.rows[0].name, "ネジ節棒鋼");
  EXPECT_EQ(refData.reinf.rows[0].as, 3.53);
  EXPECT_EQ(ReadFileBytes(soils), ReadFileBytes(fixture));
}

// The settings folder cannot be made: every XML write says so, the tables keep their defaults.
TEST(RefDataTest, AnUnwritableDataFolderIsReportedAndTheDefaultsServe) {
  WriteFileBytes(SettingDir(), "not a folder");
  for (int i = 0; i < 4; ++i) {  // DataPath.sdxf, DefFile.sdxf, the soil and the bar table
    TestUi().ExpectMessageBox(MsgResult::Ok, "XML : SHCreateStreamOnFile 失敗");
  }
  CRefData refData;
  Start(refData);
  EXPECT_TRUE(refData.geology.IsSame(CRefGeology()));
  EXPECT_TRUE(refData.reinf.IsSame(CRefReinf()));
  EXPECT_EQ(SystemConfig::GetLastGeology(), "");
  EXPECT_EQ(SystemConfig::GetLastReinf(), "");
  EXPECT_EQ(SystemConfig::GetLastCond(), "");
}

}  // namespace
