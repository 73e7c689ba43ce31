#pragma once
// A file that takes the place of its target only once it is complete, the one way every writer of
// ours puts a file on disk. The bytes go into a file inside a temporary folder of a name no other
// writer uses (".<target name>.<six random letters or digits>.saving", made exclusively in the
// target's folder), so two programs saving one path at once never write into the same file, and
// each rename puts one writer's whole file in place. Commit brings the bytes to the disk, gives
// the file the permission bits of the file it replaces, renames it out of the temporary folder
// over the target, removes the folder and syncs the target's folder, so that the new name
// survives a crash too. A target that is a symbolic link is written through: the file it names is
// replaced and the link stays. A writer that fails or is dropped before Commit removes its
// temporary folder and leaves the target as it was.
//
// A target's name may take the longest file name the file systems take (kMaxFileNameBytes): the
// temporary folder then carries only as much of the name as fits beside its tag and suffix.
//
// A writer that is killed leaves its temporary folder behind; a unique name cannot be reused, so
// a pile of them would otherwise grow with every crash. The next writer of the same target
// removes those it can tell are a killed writer's, and only those: a folder of such a name may be
// a user's own. A writer's folder holds the mark file (kUnfinishedMarkFile) from just after the
// folder is made until the content has left it by the rename, and nothing but the mark and the
// content (kContentFile); the writer removes the content before the mark and the mark before the
// folder. So whenever a writer is killed, its folder is empty, holds the mark alone or holds the
// mark and the content, and the content never leaves it except as the target: a folder of such a
// name in one of those states that no writer holds is a killed writer's and goes whole. Each
// writer holds a lock on its folder for its whole life, which the system lets go when the writer
// ends, killed or not; where the file system keeps no locks, a folder whose content nobody has
// written to for kStaleAge is taken as left behind instead, since no sound writer leaves its file
// untouched that long (a document takes seconds; a movie writes each frame as it comes). A folder
// that holds anything else, or the content without the mark, is a user's and stays; removing an
// empty folder loses nothing.
//
// The folder's name is hidden (its leading dot): file dialogs list no hidden entries, so a folder
// that a killed writer left is never offered among the user's files. Earlier writers of ours named
// their folders without the dot, and theirs are told and removed alike. Earlier still, writers
// wrote a file of such a name (without the dot) beside the target, beginning with kUnfinishedMark
// until Commit; those left by a killed one go as well (one that begins with the mark and that no
// writer holds, or an empty one an hour old), and every other file stays.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>

// The longest file name, in bytes, that the file systems we write to take (ext4, XFS, Btrfs and
// tmpfs alike).
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The first bytes of the temporary files of earlier writers, until their writer committed them.
inline constexpr std::string_view kUnfinishedMark = "BRIXO UNFINISHED SAVE\n";
// The empty file that marks a temporary folder as a writer's from just after its making until
// the content has left it.
inline constexpr std::string_view kUnfinishedMarkFile = "BRIXO-UNFINISHED-SAVE";
// The name of the content in the temporary folder.
inline constexpr std::string_view kContentFile = "content";

class ReplacingFile {
 public:
  static constexpr std::chrono::hours kStaleAge{1};

  // Makes a fresh temporary folder for the target, marks it and opens the content in it; null,
  // with the reason in error,
  // when it cannot (a missing or read-only folder, a chain of links without end, a full disk).
  static std::unique_ptr<ReplacingFile> Create(const std::filesystem::path& target,
                                               std::error_code& error);
  // Removes the temporary folder unless it was committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Writes the bytes at offset in the content, which grows to take them; the system's error when
  // it refused them (a full disk, a file-size limit).
  std::error_code WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  // Writes the bytes after everything written so far.
  std::error_code Append(const void* data, std::size_t size) {
    return WriteAt(length_, data, size);
  }
  // For a library that writes only to a file it opens by name: write gets the name of a scratch
  // file that no folder holds and that goes with this writer, killed or not, and what it leaves
  // there becomes the content. The error is write's, or the system's when the bytes could not
  // be taken over.
  std::error_code WriteByName(
      const std::function<std::error_code(const std::filesystem::path&)>& write);

  // The file that the target names: the target itself unless it is a symbolic link.
  const std::filesystem::path& Destination() const { return destination_; }
  // The content's own name inside the temporary folder, until Commit.
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

  // Makes the written bytes the target's content as described above. When a step before the
  // rename fails, the temporary folder is removed and the target keeps what it held; a folder that
  // cannot be synced after the rename is reported too, with the new file in place but perhaps
  // not yet safe from a crash. The error tells why.
  std::error_code Commit();

 private:
  ReplacingFile(std::filesystem::path destination, std::filesystem::path folder, int folderFd);

  // Creates the content in the marked folder, with the permission bits it keeps while written.
  std::error_code OpenContent(bool replaces, std::uint32_t replacedMode);
  // Brings the content to the disk with the final permission bits.
  std::error_code Finish();
  // Removes what the temporary folder holds, the content first and the mark last, then the
  // folder, so that a writer killed on the way leaves a folder a later one can tell.
  void Discard();

  std::filesystem::path destination_;
  std::filesystem::path folder_;     // the temporary folder
  std::filesystem::path temporary_;  // the content in it
  // The temporary folder, open; it holds the writer's lock until the writer ends.
  int folderFd_;
  int fd_ = -1;  // the content, open for writing
  std::uint32_t finalMode_ = 0;
  std::uint64_t length_ = 0;  // of the content
  bool committed_ = false;
  bool discarded_ = false;  // the temporary folder is gone
  // The first write that failed: Commit then refuses to put the file in place.
  std::error_code writeError_;
};

// Lets a write beyond the process's file-size limit fail with EFBIG, as one to a full disk fails,
// instead of the signal ending the program without a word. Called once at start.
void LetWritesFailAtTheFileSizeLimit();
