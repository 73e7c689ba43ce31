#pragma once
// A file that takes the place of its target only once it is complete, the one way every writer of
// ours puts a file on disk. The bytes go into a temporary file of a name no other writer uses
// ("<target name>.<six random letters or digits>.saving", created exclusively in the target's
// folder), so two programs saving one path at once never write into the same file, and each
// rename puts one writer's whole file in place. Commit brings the bytes to the disk, gives the
// file the permission bits of the file it replaces, renames it over the target and syncs the
// folder, so that the new name survives a crash too. A target that is a symbolic link is written
// through: the file it names is replaced and the link stays. A writer that fails or is dropped
// before Commit removes its temporary file and leaves the target as it was.
//
// A target's name may take the longest file name the file systems take (kMaxFileNameBytes): the
// temporary file then carries only as much of the name as fits beside its tag and suffix.
//
// A writer that is killed leaves its temporary file behind; a unique name cannot be reused, so a
// pile of them would otherwise grow with every crash. The next writer of the same target removes
// those it can tell are a killed writer's, and only those: a file of such a name may be a user's
// own. Every temporary file begins with kUnfinishedMark from its creation until Commit, which
// writes the content's own first bytes in its place just before the rename, so no finished file
// carries it. A file that begins with the mark and that no writer holds is a killed writer's:
// each writer holds a lock on its temporary file for its whole life, which the system lets go
// when the writer ends, killed or not; where the file system keeps no locks, one that nobody has
// written to for kStaleAge is taken as left behind instead, since no sound writer leaves its file
// untouched that long (a document takes seconds; a movie writes each frame as it comes). A writer
// killed before it wrote its mark leaves an empty file, which goes once it is that old. Any other
// file of such a name stays, also the whole file of a writer killed in the moment between putting
// the content's first bytes in place and the rename: it cannot be told from a user's copy. The
// temporary file stays readable to its owner while it is written, so that what a killed writer
// leaves can be read for its mark.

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

// The first bytes of every temporary file until its writer commits it.
inline constexpr std::string_view kUnfinishedMark = "BRIXO UNFINISHED SAVE\n";

class ReplacingFile {
 public:
  static constexpr std::chrono::hours kStaleAge{1};

  // Opens a fresh temporary file for the target and marks it; null, with the reason in error,
  // when it cannot (a missing or read-only folder, a chain of links without end, a full disk).
  static std::unique_ptr<ReplacingFile> Create(const std::filesystem::path& target,
                                               std::error_code& error);
  // Removes the temporary file unless it was committed.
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
  // The temporary file's own name, which the folder shows until Commit.
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

  // Makes the written bytes the target's content as described above. When a step before the
  // rename fails, the temporary file is removed and the target keeps what it held; a folder that
  // cannot be synced after the rename is reported too, with the new file in place but perhaps
  // not yet safe from a crash. The error tells why.
  std::error_code Commit();

 private:
  ReplacingFile(std::filesystem::path destination, std::filesystem::path temporary, int fd,
                std::uint32_t finalMode);

  // Puts the content's first bytes in place of the mark and brings everything to the disk with
  // the final permission bits.
  std::error_code Finish();
  void Discard();

  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  // The temporary file, open for writing; it holds the writer's lock until the writer ends.
  int fd_;
  std::uint32_t finalMode_;
  // The content's first bytes, which the file gets only at Commit: the mark stands there until
  // then.
  char head_[kUnfinishedMark.size()] = {};
  std::uint64_t length_ = 0;  // of the content
  bool committed_ = false;
  // The first write that failed: Commit then refuses to put the file in place.
  std::error_code writeError_;
};

// Lets a write beyond the process's file-size limit fail with EFBIG, as one to a full disk fails,
// instead of the signal ending the program without a word. Called once at start.
void LetWritesFailAtTheFileSizeLimit();
