// Files that replace others only when complete (ReplacingFile), through the archive that saves
// every document and configuration file: concurrent and killed savers, permission bits, symbolic
// links, failures, and the temporary folders and files that killed savers leave, told from a
// user's.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Archive.h"
#include "platform/ProgramDir.h"
#include "platform/ReplacingFile.h"
#include "tests/support/KilledSaves.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedPermissionChecks.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A document of one repeated byte: any mixture of two of them, or a cut one, shows.
Archive Document(char fill, std::size_t size = 256 * 1024) {
  Archive ar;
  const std::string bytes(size, fill);
  ar.WriteBytes(bytes.data(), bytes.size());
  return ar;
}

std::string Whole(char fill, std::size_t size = 256 * 1024) { return std::string(size, fill); }

// What an earlier saver killed in the middle of its bytes left: the mark and part of the content.
std::string KilledSaversBytes() { return std::string(kUnfinishedMark) + "half a docu"; }

// A temporary folder holding the given files, each holding its own name.
void MakeFolder(const fs::path& folder, const std::vector<std::string_view>& files) {
  fs::create_directory(folder);
  for (const std::string_view name : files) WriteFileBytes(folder / name, name);
}

void Age(const fs::path& file) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 30));
}

mode_t PermissionBits(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Two threads save different documents to one path at once, round after round: each save
// succeeds and the file is always one of the two, whole.
TEST(ReplacingFileTest, TwoSaversOfOnePathAlwaysLeaveOneWholeDocument) {
  const fs::path file = DataDir() / "shared.qxmd";
  const Archive first = Document('A');
  const Archive second = Document('B');
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    bool firstSaved = false;
    bool secondSaved = false;
    const auto save = [&file](const Archive& ar, bool& saved) {
      try {
        ar.SaveToFile(file);
        saved = true;
      } catch (const ArchiveException&) {
        saved = false;
      }
    };
    std::thread a(save, std::cref(first), std::ref(firstSaved));
    std::thread b(save, std::cref(second), std::ref(secondSaved));
    a.join();
    b.join();
    EXPECT_TRUE(firstSaved);
    EXPECT_TRUE(secondSaved);
    const std::string bytes = ReadFileBytes(file);
    EXPECT_TRUE(bytes == Whole('A') || bytes == Whole('B')) << "a mixed or cut file";
    ASSERT_EQ(FileNamesIn(DataDir()), std::vector<std::string>{"shared.qxmd"});
  }
}

// Two processes save one path over and over and are killed at a random moment: the file is
// always the document that was there or one of theirs, whole. What the killed savers leave
// behind is removed by the next save.
TEST(ReplacingFileTest, SaversKilledMidSaveLeaveOneWholeDocument) {
  const fs::path file = DataDir() / "killed.qxmd";
  Document('O').SaveToFile(file);
  std::mt19937 random(20261210);
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<pid_t> savers;
    for (const char fill : {'A', 'B'}) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {  // a saver until it is killed; it never returns into the test program
        try {
          const Archive ar = Document(fill);
          for (;;) ar.SaveToFile(file);
        } catch (...) {
        }
        ::_exit(1);
      }
      savers.push_back(pid);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    for (const pid_t pid : savers) ::kill(pid, SIGKILL);
    for (const pid_t pid : savers) ::waitpid(pid, nullptr, 0);
    const std::string bytes = ReadFileBytes(file);
    EXPECT_TRUE(bytes == Whole('O') || bytes == Whole('A') || bytes == Whole('B'))
        << "a mixed or cut file of " << bytes.size() << " bytes";
  }

  // The leftovers go with the next save, however fresh; nothing else does.
  Document('C', 10).SaveToFile(file);
  EXPECT_EQ(FileNamesIn(DataDir()), std::vector<std::string>{"killed.qxmd"});
  EXPECT_EQ(ReadFileBytes(file), Whole('C', 10));
}

// Savers of a document of about a megabyte are killed at random moments of their saves, from
// before the first step to after the last, round after round: the file is always the old document
// or the new one, whole, and the next save leaves nothing but its own file. brixo_killed_saves
// runs the same rounds at length.
TEST(ReplacingFileTest, ASaveKilledAtAnyMomentLeavesNothingTheNextSaveKeeps) {
  const KilledSavesReport report =
      KillSavesAtRandomMoments(DataDir() / "moment.qxmd", 40, 20261213);
  EXPECT_EQ(report.rounds, 40);
  EXPECT_EQ(report.faults, std::vector<std::string>{});
}

// The temporary folders of the same target that no writer holds go whole, fresh or old, in each
// state a killed writer leaves one: empty, the mark alone, the mark and the content; of the
// hidden names writers give them and of the names without the leading dot that earlier writers
// gave them. A folder that holds anything else, or the content without the mark, is a user's and
// stays. The files of such names that earlier writers left go too: no writer holds them and they
// begin with the mark, or they are empty and old. The folder of a writer at work, hidden, stays,
// and so do other names and a user's files of such a name, also one that cannot be read.
TEST(ReplacingFileTest, ASaveRemovesOnlyTheLeftTemporariesOfItsOwnTarget) {
  const fs::path folder = DataDir();
  std::error_code error;
  const std::unique_ptr<ReplacingFile> atWork = ReplacingFile::Create(folder / "doc.bin", error);
  ASSERT_NE(atWork, nullptr) << error.message();
  const std::string atWorkName = atWork->TemporaryPath().parent_path().filename().string();
  EXPECT_TRUE(atWorkName.starts_with(".doc.bin.") && atWorkName.ends_with(".saving")) << atWorkName;
  const std::vector<std::string> kept = {
      "doc.bin.saving",         // no random tag
      "doc.bin.Ab-Cd1.saving",  // not letters and digits
      "other.bin.Q1w2E3.saving", "doc.bin.Q1w2E3.saving.txt",
      "doc.bin.Users1.saving",  // a user's file of such a name
      "doc.bin.Users2.saving",  // the same, old
      "doc.bin.Empty1.saving",  // empty and fresh: perhaps an earlier writer not yet written
      "doc.bin.Hidden.saving",  // one that cannot be read
  };
  for (const std::string& name : kept) WriteFileBytes(folder / name, "x");
  Age(folder / "doc.bin.Users2.saving");
  WriteFileBytes(folder / "doc.bin.Empty1.saving", "");
  WriteFileBytes(folder / "doc.bin.Fresh1.saving", KilledSaversBytes());
  WriteFileBytes(folder / "doc.bin.Q1w2E3.saving", KilledSaversBytes());
  Age(folder / "doc.bin.Q1w2E3.saving");
  WriteFileBytes(folder / "doc.bin.Empty2.saving", "");
  Age(folder / "doc.bin.Empty2.saving");
  WriteFileBytes(folder / "doc.bin.NoRead.saving", "");  // empty and old, but cannot be read
  Age(folder / "doc.bin.NoRead.saving");
  fs::permissions(folder / "doc.bin.NoRead.saving", fs::perms::none);
  fs::permissions(folder / "doc.bin.Hidden.saving", fs::perms::none);
  Age(folder / "doc.bin.Hidden.saving");

  const std::vector<std::string> keptFolders = {
      "doc.bin.Notes1.saving",  // a user's folder of such a name
      "doc.bin.NoMrk1.saving",  // the content without the mark
      "doc.bin.Extra1.saving",  // the mark, the content and another file
      "doc.bin.Folde1.saving",  // the mark and a folder of the content's name
      "other.bin.Mark11.saving",
      ".doc.bin.Notes2.saving",   // hidden, a user's
      "..doc.bin.Mark15.saving",  // not a name of doc.bin's
  };
  MakeFolder(folder / "doc.bin.Notes1.saving", {"notes.txt"});
  MakeFolder(folder / "doc.bin.NoMrk1.saving", {kContentFile});
  MakeFolder(folder / "doc.bin.Extra1.saving", {kUnfinishedMarkFile, kContentFile, "notes.txt"});
  MakeFolder(folder / "doc.bin.Folde1.saving", {kUnfinishedMarkFile});
  fs::create_directory(folder / "doc.bin.Folde1.saving" / kContentFile);
  MakeFolder(folder / "other.bin.Mark11.saving", {kUnfinishedMarkFile, kContentFile});
  MakeFolder(folder / "doc.bin.Empty3.saving", {});
  MakeFolder(folder / "doc.bin.Mark12.saving", {kUnfinishedMarkFile});
  MakeFolder(folder / "doc.bin.Mark13.saving", {kUnfinishedMarkFile, kContentFile});
  MakeFolder(folder / "doc.bin.Mark14.saving", {kUnfinishedMarkFile, kContentFile});
  Age(folder / "doc.bin.Mark14.saving");
  MakeFolder(folder / ".doc.bin.Notes2.saving", {"notes.txt"});
  MakeFolder(folder / "..doc.bin.Mark15.saving", {kUnfinishedMarkFile, kContentFile});
  MakeFolder(folder / ".doc.bin.Empty4.saving", {});
  MakeFolder(folder / ".doc.bin.Mark16.saving", {kUnfinishedMarkFile});
  MakeFolder(folder / ".doc.bin.Mark17.saving", {kUnfinishedMarkFile, kContentFile});

  {
    const ScopedPermissionChecks checks;
    Document('D', 4).SaveToFile(folder / "doc.bin");
  }
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), keptFolders.begin(), keptFolders.end());
  expected.push_back("doc.bin");
  expected.push_back(atWorkName);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNamesIn(folder), expected);
  EXPECT_EQ(ReadFileBytes(folder / "doc.bin.Users1.saving"), "x");
  for (const std::string& name : keptFolders) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(fs::is_empty(folder / name));
  }
  EXPECT_EQ(FileNamesIn(folder / "doc.bin.Extra1.saving"),
            (std::vector<std::string>{std::string(kUnfinishedMarkFile), "content", "notes.txt"}));

  // The writer at work still puts its whole file in place.
  const std::string bytes = Whole('W', 4);
  ASSERT_FALSE(atWork->Append(bytes.data(), bytes.size()));
  EXPECT_FALSE(atWork->Commit());
  EXPECT_EQ(ReadFileBytes(folder / "doc.bin"), bytes);
}

// While a writer works, its temporary folder holds the mark and the content and nothing else,
// and the content holds exactly what was written, also with its first bytes written again at the
// end as a movie's headers are; the committed file holds exactly its content and the folder is
// gone: empty, shorter than the mark of earlier writers, as long, longer, patched.
TEST(ReplacingFileTest, TheFinishedFileHoldsExactlyItsContent) {
  const fs::path file = DataDir() / "marked.bin";
  const std::size_t mark = kUnfinishedMark.size();
  const struct {
    const char* name;
    std::string content;
    std::string patch;  // written again at offset 0 once all is written
  } cases[] = {
      {"empty", "", ""},
      {"shorter", "abc", ""},
      {"as long", std::string(mark, 'L'), ""},
      {"longer", Whole('G', 3 * mark), ""},
      {"patched", Whole('P', 3 * mark), std::string(mark + 5, 'H')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code error;
    const std::unique_ptr<ReplacingFile> writer = ReplacingFile::Create(file, error);
    ASSERT_NE(writer, nullptr) << error.message();
    const fs::path temporary = writer->TemporaryPath().parent_path();
    EXPECT_EQ(FileNamesIn(temporary),
              (std::vector<std::string>{std::string(kUnfinishedMarkFile), "content"}));
    ASSERT_FALSE(writer->Append(c.content.data(), c.content.size()));
    ASSERT_FALSE(writer->WriteAt(0, c.patch.data(), c.patch.size()));
    std::string expected = c.content;
    expected.replace(0, std::min(c.patch.size(), expected.size()), c.patch);
    EXPECT_EQ(ReadFileBytes(writer->TemporaryPath()), expected);
    ASSERT_FALSE(writer->Commit());
    EXPECT_EQ(ReadFileBytes(file), expected);
    EXPECT_EQ(FileNamesIn(DataDir()), std::vector<std::string>{"marked.bin"});
  }
}

// A write that the system refuses (a file-size limit, a full disk) is reported, and Commit then
// refuses too, also for a writer that went on regardless: the old file stays whole and no
// temporary file is left.
TEST(ReplacingFileTest, AWriteBeyondTheFileSizeLimitKeepsTheOldFile) {
  const fs::path file = DataDir() / "limited.bin";
  Document('O').SaveToFile(file);
  {
    const ScopedFileSizeLimit limit(1024);
    std::error_code error;
    const std::unique_ptr<ReplacingFile> writer = ReplacingFile::Create(file, error);
    ASSERT_NE(writer, nullptr) << error.message();
    const std::string bytes = Whole('N', 4096);
    EXPECT_EQ(writer->Append(bytes.data(), bytes.size()), std::errc::file_too_large);
    EXPECT_EQ(writer->Commit(), std::errc::file_too_large);
  }
  EXPECT_EQ(ReadFileBytes(file), Whole('O'));
  EXPECT_EQ(FileNamesIn(DataDir()), std::vector<std::string>{"limited.bin"});
}

// A replaced file keeps its permission bits exactly, also bits the creation mask would drop; a
// new file gets what any file we create gets.
TEST(ReplacingFileTest, TheReplacedFileKeepsItsPermissionBits) {
  const fs::path file = DataDir() / "modes.qxmd";
  const mode_t mask = ::umask(022);
  Document('N', 4).SaveToFile(file);
  EXPECT_EQ(PermissionBits(file), 0644u);
  for (const mode_t mode : {0600u, 0640u, 0666u, 0444u}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    Document('M', 4).SaveToFile(file);
    EXPECT_EQ(PermissionBits(file), mode);
  }
  ::umask(mask);
}

// A save through a symbolic link (also a chain of them, relative or absolute) replaces the file
// the link names; the links stay. A link that names no file yet makes that file.
TEST(ReplacingFileTest, ASaveThroughASymbolicLinkReplacesItsTarget) {
  const fs::path folder = DataDir();
  fs::create_directory(folder / "real");
  const fs::path target = folder / "real" / "doc.qxmd";
  Document('T', 4).SaveToFile(target);
  fs::create_symlink("real/doc.qxmd", folder / "link.qxmd");
  fs::create_symlink(folder / "link.qxmd", folder / "chain.qxmd");
  fs::create_symlink("real/new.qxmd", folder / "dangling.qxmd");

  Document('L', 4).SaveToFile(folder / "chain.qxmd");
  EXPECT_TRUE(fs::is_symlink(folder / "chain.qxmd"));
  EXPECT_TRUE(fs::is_symlink(folder / "link.qxmd"));
  EXPECT_EQ(ReadFileBytes(target), Whole('L', 4));

  Document('N', 4).SaveToFile(folder / "dangling.qxmd");
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.qxmd"));
  EXPECT_EQ(ReadFileBytes(folder / "real" / "new.qxmd"), Whole('N', 4));
  EXPECT_EQ(FileNamesIn(folder / "real"), (std::vector<std::string>{"doc.qxmd", "new.qxmd"}));
}

// A target whose name takes the longest file name the file system takes is written too: its
// temporary folder carries as much of the name as fits beside the leading dot, the tag and the
// suffix (cut after a whole character), and the folders and files of such a name that killed
// savers left are removed as any other, hidden or of the earlier names without the dot.
TEST(ReplacingFileTest, ATargetOfTheLongestNameIsWritten) {
  const fs::path folder = DataDir();
  std::string name = "x";
  while (name.size() + 3 <= kMaxFileNameBytes - 6) name += "斜";  // three bytes each
  name += "a.qxmd";
  ASSERT_LE(name.size(), kMaxFileNameBytes);
  ASSERT_GT(name.size(), kMaxFileNameBytes - 14) << "no room for the tag and the suffix";
  const std::string stem = name.substr(0, 241);        // x and 80 whole characters of 241 bytes
  const std::string hiddenStem = name.substr(0, 238);  // x and 79 of the 240 beside the dot
  const std::string stale = stem + ".Q1w2E3.saving";
  WriteFileBytes(folder / stale, KilledSaversBytes());
  MakeFolder(folder / (stem + ".Q1w2E4.saving"), {kUnfinishedMarkFile, kContentFile});
  MakeFolder(folder / ("." + hiddenStem + ".Q1w2E5.saving"), {kUnfinishedMarkFile, kContentFile});
  std::error_code error;
  std::unique_ptr<ReplacingFile> atWork = ReplacingFile::Create(folder / name, error);
  ASSERT_NE(atWork, nullptr) << error.message();
  EXPECT_TRUE(atWork->TemporaryPath().parent_path().filename().string().starts_with(
      "." + hiddenStem + "."));
  atWork.reset();
  Document('L', 4).SaveToFile(folder / name);
  EXPECT_EQ(ReadFileBytes(folder / name), Whole('L', 4));
  EXPECT_EQ(FileNamesIn(folder), std::vector<std::string>{name});
}

TEST(ReplacingFileTest, ALinkThatNamesItselfIsRefused) {
  const fs::path loop = DataDir() / "loop.qxmd";
  fs::create_symlink("loop.qxmd", loop);
  EXPECT_THROW(Document('X', 4).SaveToFile(loop), ArchiveException);
  EXPECT_TRUE(fs::is_symlink(loop));
  EXPECT_EQ(FileNamesIn(DataDir()), std::vector<std::string>{"loop.qxmd"});
}

}  // namespace
