// The document files: the envelope on disk, save and open, the question before a document is
// replaced, the recent-file list, damaged, foreign, newer and unwritable files, and what a killed
// save leaves.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QUrl>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/DocumentFiles.h"
#include "app/document/RecentFileList.h"
#include "app/frame/MainFrame.h"
#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/model/SystemConfig.h"
#include "core/stability/BlockList.h"
#include "platform/Archive.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"
#include "tests/app/DocumentFileBytes.h"
#include "tests/app/TestProgram.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedPermissionChecks.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "RUrevavirazo";
constexpr const char* kAskUnnamed = "データの内容が更新されています。保存しますか？";

std::vector<std::uint8_t> Body(const CManageCore& core, int version) {
  Archive ar;
  core.StoreCore(ar, version);
  return ar.Bytes();
}

std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string Document(const CManageCore& core, int version) {
  return AsString(DocumentEnvelope(version)) + AsString(Body(core, version));
}

// Every stored byte of the open document and whether it counts as modified: what a failed load
// must leave exactly as it was.
struct Snapshot {
  std::vector<std::uint8_t> body;
  bool modified = false;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(const CManageCore& core) { return {Body(core, 10), core.IsModify()}; }

class DocumentFilesTest : public testing::Test {
 protected:
  DocumentFilesTest() : folder_(fs::path(std::getenv("BRIXO_HOME")) / "documents") {
    fs::create_directories(folder_);
    core_.InitCore(1);
  }

  // The sample document, saved as name and open under that path, unmodified.
  fs::path OpenSample(const std::string& name = "sample.qxmd") {
    FillSampleDocument(core_);
    const fs::path path = folder_ / name;
    TestUi().ExpectFileDialog(path);
    EXPECT_TRUE(files_.OnFileSaveAs());
    return path;
  }

  fs::path folder_;
  CManageCore core_;
  CDocumentFiles files_{core_};
};

TEST_F(DocumentFilesTest, SaveAsWritesTheEnvelopeThenTheDocumentBody) {
  FillSampleDocument(core_);
  core_.SetModify(true);
  const fs::path path = folder_ / "site.qxmd";
  TestUi().ExpectFileDialog(path);
  QSignalSpy pathChanged(&files_, &CDocumentFiles::PathChanged);

  ASSERT_TRUE(files_.OnFileSave());  // no path yet: Save goes through Save As

  const std::string bytes = ReadFileBytes(path);
  const std::string envelope = AsString(DocumentEnvelope(10));
  // FF FE FF 18 + the magic, 0A 00 00 00, FF FE FF 0C + the version text.
  EXPECT_EQ(envelope.substr(0, 4), std::string("\xFF\xFE\xFF\x18", 4));
  EXPECT_EQ(envelope.substr(4 + 48, 8), std::string("\x0A\x00\x00\x00\xFF\xFE\xFF\x0C", 8));
  EXPECT_EQ(bytes.substr(0, envelope.size()), envelope);
  EXPECT_EQ(bytes.substr(envelope.size()), AsString(Body(core_, 10)));

  ASSERT_EQ(TestUi().FileDialogs().size(), 1U);
  const FileDialogCall& dialog = TestUi().FileDialogs()[0];
  EXPECT_EQ(dialog.kind, FileDialogKind::Save);
  EXPECT_EQ(dialog.request.filter, "RUrevavirazo ファイル (*.qxmd)|*.qxmd||");
  EXPECT_EQ(dialog.request.defaultExtension, "qxmd");
  EXPECT_EQ(files_.GetPathName(), path);
  EXPECT_EQ(files_.GetFileName(), "site.qxmd");
  EXPECT_EQ(pathChanged.count(), 1);
  EXPECT_FALSE(core_.IsModify());
  EXPECT_EQ(SystemConfig::GetLastBrixo(), folder_.string());
  EXPECT_EQ(ReadRecentFiles(), std::vector<fs::path>{path});
}

TEST_F(DocumentFilesTest, SaveOpenSaveGivesIdenticalBytesAndEqualCases) {
  const fs::path first = OpenSample("first.qxmd");
  ASSERT_TRUE(files_.OnFileNew());
  EXPECT_TRUE(files_.GetPathName().empty());

  TestUi().ExpectFileDialog(first);
  QSignalSpy loaded(&files_, &CDocumentFiles::DocumentLoaded);
  ASSERT_TRUE(files_.OnFileOpen());
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_EQ(files_.GetFileName(), "first.qxmd");
  EXPECT_EQ(TestUi().FileDialogs().back().request.filter,
            "RUrevavirazo ファイル (*.qxmd)|*.qxmd|All Files (*.*)|*.*||");
  EXPECT_EQ(TestUi().FileDialogs().back().request.folder, folder_);

  CManageCore sample;
  FillSampleDocument(sample);
  for (int i = 0; i < CCaseArray::kCaseCount; ++i) {
    EXPECT_TRUE(core_.GetCaseArray().GetCase(i)->IsSame(sample.GetCaseArray().GetCase(i)))
        << "case " << i;
  }
  const fs::path second = folder_ / "second.qxmd";
  TestUi().ExpectFileDialog(second);
  ASSERT_TRUE(files_.OnFileSaveAs());
  EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
}

// The example document with the text list "測点 No.3", "踏査メモ" put into the record of its first
// case's ground by hand: a list no operation of ours fills, kept only by copy, load and store.
TEST_F(DocumentFilesTest, AGroundsTextListSurvivesOpenAndSaveByteForByte) {
  const fs::path opened = folder_ / "texts.qxmd";
  fs::copy_file(fs::path(BRIXO_TEST_DATA) / "document-ground-texts.qxmd", opened);
  TestUi().ExpectFileDialog(opened);
  ASSERT_TRUE(files_.OnFileOpen());
  EXPECT_EQ(core_.GetCaseArray().GetCase(0)->GetGround().GetTextList(),
            (std::vector<std::string>{"測点 No.3", "踏査メモ"}));

  const fs::path saved = folder_ / "saved.qxmd";
  TestUi().ExpectFileDialog(saved);
  ASSERT_TRUE(files_.OnFileSaveAs());
  EXPECT_EQ(ReadFileBytes(saved), ReadFileBytes(opened));
}

// Paths are taken exactly as given: blanks at either end stay, and no length is cut.
TEST_F(DocumentFilesTest, PathsAreTakenAsGiven) {
  const fs::path deep =
      folder_ / std::string(120, 'a') / std::string(120, 'b') / std::string(40, 'c');
  fs::create_directories(deep);
  for (const fs::path& path : {folder_ / " blanks around .qxmd ", deep / "long.qxmd"}) {
    SCOPED_TRACE(path.string());
    core_.SetModify(true);
    TestUi().ExpectFileDialog(path);
    ASSERT_TRUE(files_.OnFileSaveAs());
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(files_.OpenDocumentPath(path));
    EXPECT_EQ(files_.GetPathName(), path);
    EXPECT_EQ(files_.GetFileName(), path.filename().string());
  }
}

TEST_F(DocumentFilesTest, AnOlderVersionLoadsAfterANoticeAndIsSavedAsTheCurrentOne) {
  CManageCore older;
  FillSampleDocument(older);
  const fs::path path = folder_ / "v9.qxmd";
  WriteFileBytes(path, Document(older, 9));

  TestUi().ExpectMessageBox(MsgResult::Ok,
                            "異なるバージョンのファイルを読み込もうとしています。\n"
                            "読み込んだ後は設定の確認と再計算を行ってください。");
  ASSERT_TRUE(files_.OpenDocumentPath(path));
  EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Information);

  ASSERT_TRUE(files_.OnFileSave());
  const std::string envelope = AsString(DocumentEnvelope(10));
  EXPECT_EQ(ReadFileBytes(path).substr(0, envelope.size()), envelope);
}

// A file that cannot be read, is not ours, is newer than the program or is damaged: its message,
// and the open document, its modified state and its path stay exactly as they were, through
// every path that loads a document.
TEST_F(DocumentFilesTest, AFileThatCannotBeLoadedChangesNothing) {
  const fs::path good = OpenSample();
  core_.GetCaseArray().GetCase(0)->SetModify(true);  // unsaved work that must survive
  const std::string sound = ReadFileBytes(good);
  CManageCore other;
  FillSampleDocument(other);
  std::string foreign = Document(other, 10);
  foreign[4] = 'X';  // the magic's first character
  // The whole file with its first site name's length damaged into 2^31 - 1 UTF-16 units (FF, the
  // WORD FFFF, then the DWORD), which no file of this length holds.
  std::string damaged = sound;
  const std::vector<std::uint8_t> siteName =
      RecordBytes()
          .Text(Utf8ToUtf16(core_.GetCaseArray().GetCase(0)->GetPrmJobsite().names[0]))
          .Get();
  const std::size_t nameAt = damaged.find(AsString(siteName));
  ASSERT_NE(nameAt, std::string::npos);
  damaged.replace(nameAt + 3, 7, "\xFF\xFF\xFF\xFF\xFF\xFF\x7F");
  ASSERT_EQ(damaged.size(), sound.size());

  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nothing: the file does not exist
    std::string message;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "File Load Failed.\nファイルが見つかりません。"},
      {"inside the envelope", sound.substr(0, 30),
       "File Load Failed.\nファイルが途中で終わっています。"},
      {"inside the body", sound.substr(0, sound.size() - 9),
       "File Load Failed.\nファイルが途中で終わっています。"},
      {"damaged, of its whole length", damaged,
       "File Load "
       "Failed.\nファイルの内容が壊れているか、「RUrevavirazo」のファイルではありません。"},
      {"foreign", foreign, "このファイルは「RUrevavirazo」のものではありません。"},
      {"version 11", AsString(DocumentEnvelope(11)) + sound.substr(DocumentEnvelope(10).size()),
       "このファイルは「RUrevavirazo」で対応できません。\n\nIN = 11 , MAX = 10"},
  };
  struct LoadPath {
    const char* name;
    bool asks;  // asks whether to save the modified document first
    std::function<bool(CDocumentFiles&, const fs::path&)> load;
  };
  const LoadPath loadPaths[] = {
      {"open", true,
       [](CDocumentFiles& files, const fs::path& path) {
         TestUi().ExpectFileDialog(path);
         return files.OnFileOpen();
       }},
      {"recent", true,
       [](CDocumentFiles& files, const fs::path& path) {
         files.AddToRecentFileList(path);
         return files.OnFileRecent(0);
       }},
      {"drop", true,
       [](CDocumentFiles& files, const fs::path& path) { return files.OnDropFiles({path}); }},
      {"command line", false,
       [](CDocumentFiles& files, const fs::path& path) { return files.OpenDocumentPath(path); }},
  };
  for (const LoadPath& loadPath : loadPaths) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(loadPath.name) + ", " + c.name);
      const fs::path path = folder_ / (std::string(c.name) + ".qxmd");
      fs::remove(path);
      if (c.bytes) WriteFileBytes(path, *c.bytes);
      const bool recentOfMissing = !c.bytes && std::string(loadPath.name) == "recent";
      // No goes on without saving.
      if (loadPath.asks) {
        TestUi().ExpectMessageBox(
            MsgResult::No, "ファイル sample.qxmd は、内容が更新されています。保存しますか？");
      }
      TestUi().ExpectMessageBox(
          MsgResult::Ok,
          recentOfMissing ? "このファイルを開くことができません。\n\n" + path.string() : c.message);
      const Snapshot before = Take(core_);

      EXPECT_FALSE(loadPath.load(files_, path));

      EXPECT_TRUE(Take(core_) == before);
      EXPECT_EQ(files_.GetPathName(), good);
      EXPECT_EQ(files_.GetFileName(), "sample.qxmd");
      EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
      EXPECT_EQ(TestUi().LastMessageBox().caption, kTitle);
      EXPECT_EQ(ReadFileBytes(good), sound);
      RemoveRecentFile(path);
    }
  }
}

// Yes saves first and the command goes on only when the save succeeded; No goes on without
// saving; Cancel stops.
TEST_F(DocumentFilesTest, NewGoesOnOnlyWhenNothingUnsavedIsLost) {
  struct Case {
    const char* name;
    MsgResult answer;
    std::optional<const char*> saveAs;  // the Save As dialog's answer after Yes
    bool goesOn;
  };
  const Case cases[] = {
      {"yes, saved", MsgResult::Yes, "saved.qxmd", true},
      {"yes, save as cancelled", MsgResult::Yes, std::nullopt, false},
      {"no", MsgResult::No, {}, true},
      {"cancel", MsgResult::Cancel, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillSampleDocument(core_);
    core_.SetModify(true);
    const Snapshot before = Take(core_);
    TestUi().ExpectMessageBox(c.answer, kAskUnnamed);
    if (c.answer == MsgResult::Yes) {
      TestUi().ExpectFileDialog(c.saveAs ? std::optional<fs::path>(folder_ / *c.saveAs)
                                         : std::nullopt);
    }
    QSignalSpy created(&files_, &CDocumentFiles::DocumentCreated);

    EXPECT_EQ(files_.OnFileNew(), c.goesOn);

    EXPECT_EQ(created.count(), c.goesOn ? 1 : 0);
    if (c.goesOn) {
      EXPECT_FALSE(core_.IsModify());
      EXPECT_EQ(core_.GetCaseArray().GetCase(4)->GetInUse(), 0);
    } else {
      EXPECT_TRUE(Take(core_) == before);
    }
    EXPECT_TRUE(files_.GetPathName().empty());
    TestUi().VerifyAllAnswered();
  }
  EXPECT_TRUE(fs::exists(folder_ / "saved.qxmd"));
}

TEST_F(DocumentFilesTest, CloseAsksWithTheFileNameAndCancelKeepsTheWindow) {
  OpenSample();
  EXPECT_TRUE(files_.QueryClose());  // nothing modified: no question
  core_.SetModify(true);
  TestUi().ExpectMessageBox(MsgResult::Cancel,
                            "ファイル sample.qxmd は、内容が更新されています。保存しますか？");
  EXPECT_FALSE(files_.QueryClose());
  const MessageBoxCall& box = TestUi().LastMessageBox();
  EXPECT_EQ(box.caption, kTitle);
  EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(box.icon, MsgIcon::Question);
}

// Read-only permissions on the path, lifted by what it returns; they bind root too meanwhile.
std::function<void()> Protect(const fs::path& path) {
  const fs::perms permissions = fs::status(path).permissions();
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  auto checks = std::make_shared<ScopedPermissionChecks>();
  return [path, permissions, checks]() mutable {
    checks.reset();
    fs::permissions(path, permissions);
  };
}

// A failed write says why, keeps the file that was there and the document modified, and
// remembers no folder; a later command that asked to save stops.
TEST_F(DocumentFilesTest, AFailedSaveKeepsTheOldFileAndTheDocumentModified) {
  const fs::path path = OpenSample();
  const std::string old = ReadFileBytes(path);
  const auto sizeLimit = [] {
    auto limit = std::make_shared<ScopedFileSizeLimit>(1024);
    return [limit]() mutable { limit.reset(); };
  };
  struct Case {
    const char* name;
    bool rootWrites;  // root may replace a read-only file: the program asks as root would
    std::function<std::function<void()>()> block;  // returns what lifts the block
    std::string message;
  };
  const Case cases[] = {
      {"read-only folder", false, [&] { return Protect(folder_); },
       "File Save Failed.\nこのフォルダーに書き込む権限がありません。"},
      {"read-only file", true, [&] { return Protect(path); },
       "File Save Failed.\nファイルが読み取り専用になっています。"},
      {"a file-size limit", false, sizeLimit,
       "File Save Failed.\nファイルの大きさの上限を超えるため、書き込めません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rootWrites && geteuid() == 0) continue;
    SystemConfig::SetLastBrixo("");
    core_.GetCaseArray().GetCase(4)->GetPrmJobsite().names[2] = "changed";
    core_.SetModify(true);
    const std::function<void()> unblock = c.block();
    TestUi().ExpectMessageBox(MsgResult::Ok, c.message);
    const bool saved = files_.OnFileSave();
    TestUi().ExpectMessageBox(MsgResult::Yes);
    TestUi().ExpectMessageBox(MsgResult::Ok, c.message);
    const bool replaced = files_.OnFileNew();
    unblock();

    EXPECT_FALSE(saved);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FileNamesIn(folder_), std::vector<std::string>{"sample.qxmd"});
    EXPECT_TRUE(core_.IsModify());
    EXPECT_EQ(core_.GetCaseArray().GetCase(4)->GetPrmJobsite().names[2], "changed");
    EXPECT_EQ(SystemConfig::GetLastBrixo(), "");
  }
}

constexpr const char* kRefusedSave =
    "File Save Failed.\n保存する内容に、ファイルを開くときに受け付けられない値があるため、"
    "ファイルを書き換えませんでした。値を直してから、もう一度保存してください。\n";

// A document that opening would refuse never replaces a file, for the whole file would be lost:
// a ground vertex forced through the core to 150000, beyond what the reader takes, keeps the old
// file byte for byte, the message names the case, the line, the row and the value in the
// program's words, and the document stays as it is, modified. 名前を付けて保存 writes no new file
// either; once mended, it saves.
TEST_F(DocumentFilesTest, ADocumentThatOpeningWouldRefuseReplacesNoFile) {
  const fs::path path = OpenSample();
  const std::string old = ReadFileBytes(path);
  CDPoint& vertex = *core_.GetCaseArray().GetCase(4)->GetGround().GetAt(1);
  const double x = vertex.x;
  vertex.x = 150000;
  core_.SetModify(true);
  const std::string message =
      std::string(kRefusedSave) +
      "ケース 5（測線 No.2）の地表の 2 行目の X 座標 150000 が ±100000 の範囲を超えています。";
  TestUi().ExpectMessageBox(MsgResult::Ok, message);
  EXPECT_FALSE(files_.OnFileSave());
  TestUi().ExpectFileDialog(folder_ / "new.qxmd");
  TestUi().ExpectMessageBox(MsgResult::Ok, message);
  EXPECT_FALSE(files_.OnFileSaveAs());

  EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
  EXPECT_EQ(ReadFileBytes(path), old);
  EXPECT_EQ(FileNamesIn(folder_), std::vector<std::string>{"sample.qxmd"});
  EXPECT_EQ(files_.GetPathName(), path);
  EXPECT_TRUE(core_.IsModify());
  EXPECT_EQ(vertex.x, 150000);

  vertex.x = x;
  ASSERT_TRUE(files_.OnFileSave());
  EXPECT_FALSE(core_.IsModify());
  EXPECT_EQ(ReadFileBytes(path), old);
}

// The refused value is named where the user finds it: the line as the terrain editor's pages
// name it (a stratum boundary by its place in the list and its name) and the vertex as the row of
// its grid, counted from 1; a line the editor does not show, the division's slip surface, by the
// vertex's place. A value that is no number is named as such. Each time the file stays as it was.
TEST_F(DocumentFilesTest, TheRefusalOfASaveNamesTheLineAndTheRowOfTheValue) {
  const fs::path path = OpenSample();
  const std::string old = ReadFileBytes(path);
  CCase& c = *core_.GetCaseArray().GetCase(0);
  ASSERT_GT(c.GetBlockList().GetSlideCopy().GetSize(), 3);
  struct Row {
    const char* line;
    CDPoint* vertex;
    double CDPoint::*axis;
    double value;
    std::string words;
  };
  const Row rows[] = {
      {"ground", c.GetGround().GetAt(5), &CDPoint::y, -2.5e5,
       "地表の 6 行目の Y 座標 -250000 が ±100000 の範囲を超えています。"},
      {"stratum line", c.GetStratum().GetAt(1)->GetAt(0), &CDPoint::x, 100000.5,
       "地層境界 2（地層線）の 1 行目の X 座標 100000.5 が ±100000 の範囲を超えています。"},
      {"water", c.GetWater().GetAt(3), &CDPoint::y, std::numeric_limits<double>::quiet_NaN(),
       "水位の 4 行目の Y 座標が数値ではありません。"},
      {"slip surface", c.GetBlockList().GetSlideCopy().GetAt(2), &CDPoint::y, 1e6,
       "すべり面の 3 番目の点の Y 座標 1000000 が ±100000 の範囲を超えています。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    double& coordinate = row.vertex->*row.axis;
    const double kept = coordinate;
    coordinate = row.value;
    core_.SetModify(true);
    TestUi().ExpectMessageBox(MsgResult::Ok,
                              std::string(kRefusedSave) + "ケース 1（測線 No.1）の" + row.words);
    EXPECT_FALSE(files_.OnFileSave());
    EXPECT_EQ(ReadFileBytes(path), old);
    coordinate = kept;
  }
  ASSERT_TRUE(files_.OnFileSave());
  EXPECT_EQ(ReadFileBytes(path), old);
}

// 名前を付けて保存 to a place that cannot take the file says why on a second line, and the
// document keeps its path (none) and stays modified.
TEST_F(DocumentFilesTest, SaveAsSaysWhyTheFileCannotBeWritten) {
  FillSampleDocument(core_);
  core_.SetModify(true);
  const fs::path locked = folder_ / "locked";
  fs::create_directories(locked);
  fs::create_directories(folder_ / "taken.qxmd");
  struct Case {
    const char* name;
    fs::path path;
    std::string reason;
  };
  const Case cases[] = {
      {"a folder that cannot be written", locked / "a.qxmd",
       "このフォルダーに書き込む権限がありません。"},
      {"a missing folder", folder_ / "missing" / "a.qxmd", "保存先のフォルダーが見つかりません。"},
      {"a folder of that name", folder_ / "taken.qxmd", "同じ名前のフォルダーがあります。"},
  };
  const std::function<void()> unlock = Protect(locked);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestUi().ExpectFileDialog(c.path);
    TestUi().ExpectMessageBox(MsgResult::Ok, "File Save Failed.\n" + c.reason);
    EXPECT_FALSE(files_.OnFileSaveAs());
    EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
    EXPECT_TRUE(files_.GetPathName().empty());
    EXPECT_TRUE(core_.IsModify());
  }
  unlock();
  EXPECT_TRUE(fs::is_empty(locked));
  EXPECT_TRUE(fs::is_empty(folder_ / "taken.qxmd"));
}

TEST_F(DocumentFilesTest, ARecentFileThatIsGoneIsDroppedAfterTheMessage) {
  const fs::path kept = OpenSample("kept.qxmd");
  const fs::path gone = OpenSample("gone.qxmd");
  fs::remove(gone);
  ASSERT_EQ(ReadRecentFiles(), (std::vector<fs::path>{gone, kept}));
  QSignalSpy changed(&files_, &CDocumentFiles::RecentFilesChanged);
  TestUi().ExpectMessageBox(MsgResult::Ok,
                            "このファイルを開くことができません。\n\n" + gone.string());

  EXPECT_FALSE(files_.OnFileRecent(0));

  EXPECT_EQ(ReadRecentFiles(), std::vector<fs::path>{kept});
  EXPECT_EQ(changed.count(), 1);
  ASSERT_TRUE(files_.OnFileRecent(0));
  EXPECT_EQ(files_.GetPathName(), kept);
}

TEST_F(DocumentFilesTest, DroppingThreeFilesLoadsOnlyTheFirst) {
  const fs::path first = OpenSample("first.qxmd");
  ASSERT_TRUE(files_.OnFileNew());
  WriteFileBytes(folder_ / "second.qxmd", "not a document");

  ASSERT_TRUE(files_.OnDropFiles({first, folder_ / "second.qxmd", folder_ / "third.qxmd"}));

  EXPECT_EQ(files_.GetPathName(), first);
  EXPECT_TRUE(TestUi().MessageBoxes().empty());
  EXPECT_EQ(core_.GetCaseArray().GetActiveCaseID(), 4);
}

TEST_F(DocumentFilesTest, ADragOffersItsLocalFiles) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/a b.qxmd"), QUrl("https://example.org/c.qxmd"),
                QUrl::fromLocalFile("/tmp/d.qxmd")});
  EXPECT_EQ(CDocumentFiles::DroppedFiles(data),
            (std::vector<fs::path>{"/tmp/a b.qxmd", "/tmp/d.qxmd"}));
  EXPECT_TRUE(CDocumentFiles::DroppedFiles(QMimeData()).empty());
}

// The list lives in the profile under the names other installations read: the newest first,
// no path twice, at most ten.
// A save that was killed leaves its temporary folder beside the document, marked as unfinished
// (a save of an earlier version, its temporary file beginning with the mark); the next 上書き保存
// of the document removes them, however fresh, and leaves the document whole. A user's own file
// of such a name, even a copy of the document, stays.
TEST(DocumentSave, TheNextSaveRemovesWhatAKilledSaveLeftBesideTheDocument) {
  TestProgram p;
  FillSampleDocument(p.Core());
  const fs::path folder = fs::path(std::getenv("BRIXO_HOME")) / "現場";
  fs::create_directories(folder);
  const fs::path path = folder / "北斜面.qxmd";
  TestUi().ExpectFileDialog(path);
  p.Command(CMainFrame::kFileSaveAs)->trigger();
  const std::string saved = ReadFileBytes(path);
  ASSERT_FALSE(saved.starts_with(kUnfinishedMark));
  WriteFileBytes(folder / "北斜面.qxmd.k1LLed.saving",
                 std::string(kUnfinishedMark) + saved.substr(0, saved.size() / 2));
  WriteFileBytes(folder / "北斜面.qxmd.MyCopy.saving", saved);
  const fs::path killed = folder / "北斜面.qxmd.k2LLed.saving";
  fs::create_directory(killed);
  WriteFileBytes(killed / kUnfinishedMarkFile, "");
  WriteFileBytes(killed / kContentFile, saved.substr(0, saved.size() / 2));

  p.Core().SetModify(true);
  p.Command(CMainFrame::kFileSave)->trigger();
  EXPECT_EQ(FileNamesIn(folder),
            (std::vector<std::string>{"北斜面.qxmd", "北斜面.qxmd.MyCopy.saving"}));
  EXPECT_EQ(ReadFileBytes(path), saved);
  EXPECT_EQ(ReadFileBytes(folder / "北斜面.qxmd.MyCopy.saving"), saved);
  EXPECT_FALSE(p.Core().IsModify());
}

// The program lets a write beyond the file-size limit fail instead of being ended by it: 上書き
// 保存 under a limit that the document does not fit says that the limit was reached, and the file
// that was there stays whole.
TEST(DocumentSave, ASaveBeyondTheFileSizeLimitSaysSoAndKeepsTheOldFile) {
  std::signal(SIGXFSZ, SIG_DFL);
  TestProgram p;
  ASSERT_EQ(std::signal(SIGXFSZ, SIG_IGN), SIG_IGN) << "the signal would end the test program";
  FillSampleDocument(p.Core());
  const fs::path folder = fs::path(std::getenv("BRIXO_HOME")) / "限度";
  fs::create_directories(folder);
  const fs::path path = folder / "limit.qxmd";
  TestUi().ExpectFileDialog(path);
  p.Command(CMainFrame::kFileSaveAs)->trigger();
  const std::string saved = ReadFileBytes(path);

  p.Core().GetCaseArray().GetCase(4)->GetPrmJobsite().names[2] = "changed";
  p.Core().SetModify(true);
  {
    const ScopedFileSizeLimit limit(1024, ScopedFileSizeLimit::Signal::AsTheProgramSetIt);
    TestUi().ExpectMessageBox(
        MsgResult::Ok, "File Save Failed.\nファイルの大きさの上限を超えるため、書き込めません。");
    p.Command(CMainFrame::kFileSave)->trigger();
  }
  EXPECT_EQ(TestUi().LastMessageBox().icon, MsgIcon::Warning);
  EXPECT_EQ(ReadFileBytes(path), saved);
  EXPECT_EQ(FileNamesIn(folder), std::vector<std::string>{"limit.qxmd"});
  EXPECT_TRUE(p.Core().IsModify());
}

TEST(RecentFileList, KeepsTenPathsNewestFirstInTheProfile) {
  for (int i = 1; i <= 12; ++i) AddRecentFile("/docs/" + std::to_string(i) + ".qxmd");
  AddRecentFile("/docs/5.qxmd");

  QSettings profile("ZELK", "Brixo");
  profile.beginGroup("Recent File List");
  EXPECT_EQ(profile.childKeys().size(), 10);
  EXPECT_EQ(profile.value("File1").toString().toStdString(), "/docs/5.qxmd");
  EXPECT_EQ(profile.value("File2").toString().toStdString(), "/docs/12.qxmd");
  EXPECT_EQ(profile.value("File10").toString().toStdString(), "/docs/3.qxmd");
  EXPECT_EQ(RecentFileEntry(1), fs::path("/docs/12.qxmd"));
  EXPECT_TRUE(RecentFileEntry(10).empty());

  RemoveRecentFile("/docs/12.qxmd");
  EXPECT_EQ(ReadRecentFiles().size(), 9U);
  EXPECT_EQ(RecentFileEntry(1), fs::path("/docs/11.qxmd"));
}

TEST(RecentFileList, ShowsLongPathsByTheirLastParts) {
  EXPECT_EQ(RecentFileDisplayName("/home/site/a.qxmd"), "/home/site/a.qxmd");
  EXPECT_EQ(RecentFileDisplayName("/home/engineer/projects/2026/slope/north.qxmd"),
            "…/2026/slope/north.qxmd");
  const std::string longName(40, 'n');
  EXPECT_EQ(RecentFileDisplayName("/home/" + longName), QString::fromStdString("…/" + longName));
}

}  // namespace
