#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/SystemError.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".saving";
// Before a temporary folder's name: a file dialog lists no hidden entry, so a folder that a killed
// writer left never shows among the user's files (until the next save removes it).
constexpr std::string_view kHiddenMark = ".";
constexpr std::string_view kTagLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTagLength = 6;
constexpr std::size_t kMarkSize = kUnfinishedMark.size();
// Names taken by other writers are skipped; this many in a row means something else is wrong.
constexpr int kMaxNameAttempts = 100;
// As many links as the system follows in one path before it gives up (ELOOP).
constexpr int kMaxLinks = 40;
constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;

std::error_code ErrorOf(int number) { return {number, std::generic_category()}; }

// Six letters or digits from the system's random source: unlike a seeded engine, they differ
// between processes that forked from one another.
std::string RandomTag() {
  std::random_device device;
  std::uint64_t bits = (std::uint64_t{device()} << 32) | device();
  std::string tag;
  for (std::size_t i = 0; i < kTagLength; ++i) {
    tag += kTagLetters[bits % kTagLetters.size()];
    bits /= kTagLetters.size();
  }
  return tag;
}

// The temporary names of a destination: "<before><stem>.<tag>.saving", where the stem is the
// destination's file name, or as much of it as leaves room for what goes around it within the
// longest file name, cut after a whole character; so a target whose name the file system takes
// gets a temporary name too.
class TemporaryNames {
 public:
  TemporaryNames(const fs::path& destination, std::string_view before)
      : before_(before),
        stem_(Utf8Prefix(destination.filename().string(),
                         kMaxFileNameBytes - before.size() - 1 - kTagLength - kSuffix.size())) {}

  std::string WithTag(const std::string& tag) const {
    return before_ + stem_ + "." + tag + std::string(kSuffix);
  }

  bool Matches(std::string_view entry) const {
    if (entry.size() != before_.size() + stem_.size() + 1 + kTagLength + kSuffix.size() ||
        !entry.starts_with(before_)) {
      return false;
    }
    entry.remove_prefix(before_.size());
    if (!entry.starts_with(stem_) || entry[stem_.size()] != '.' || !entry.ends_with(kSuffix)) {
      return false;
    }
    const std::string_view tag = entry.substr(stem_.size() + 1, kTagLength);
    return std::all_of(tag.begin(), tag.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  }

 private:
  std::string before_;
  std::string stem_;
};

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The file that path names once every symbolic link on the way is followed; the file itself need
// not exist yet.
fs::path FollowLinks(fs::path path, std::error_code& error) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    const fs::path link = fs::read_symlink(path, error);
    if (error) return {};
    path = link.is_absolute() ? link : FolderOf(path) / link;
  }
  error = ErrorOf(ELOOP);
  return {};
}

// All size bytes at offset, however many calls the system takes for them.
bool WriteWhole(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t written = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

bool StartsWithMark(int fd) {
  std::array<char, kMarkSize> start{};
  return ::pread(fd, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size()) &&
         std::string_view(start.data(), start.size()) == kUnfinishedMark;
}

bool IsStale(const struct stat& info) {
  const auto written = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
  return std::chrono::system_clock::now() - written >= ReplacingFile::kStaleAge;
}

// Whether no writer holds the temporary file or folder open as fd: its lock is then this
// caller's. Where the file system keeps no locks, whether stale says that nobody has written to
// it for the stale age.
bool NoWriterHolds(int fd, const std::function<bool()>& stale) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK && stale();
}

// Closes a descriptor when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// An earlier writer's temporary file, open as fd, was left by a killed writer when no writer
// holds it and it begins with the mark, or it is empty and old.
bool IsLeftBehindFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !NoWriterHolds(fd, [&info] { return IsStale(info); })) {
    return false;
  }
  return info.st_size == 0 ? IsStale(info) : StartsWithMark(fd);
}

// A file that cannot be opened cannot be told a writer's unless it is empty: then its age tells.
void RemoveIfLeftBehindFile(const fs::path& file, const struct stat& info) {
  const Descriptor opened{::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (opened.fd < 0 ? info.st_size == 0 && IsStale(info) : IsLeftBehindFile(opened.fd)) {
    ::unlink(file.c_str());
  }
}

// Whether a temporary folder holds only what a writer puts there, in an order a writer leaves
// it: nothing, the mark alone, or the mark and the content, each a plain file.
bool HoldsAWritersFilesOnly(const fs::path& folder) {
  bool mark = false;
  bool content = false;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->symlink_status(error).type() != fs::file_type::regular) return false;
    const std::string name = it->path().filename().string();
    if (name == kUnfinishedMarkFile) {
      mark = true;
    } else if (name == kContentFile) {
      content = true;
    } else {
      return false;
    }
  }
  return !error && (mark || !content);
}

// Where the file system keeps no locks: nobody has made or removed anything in the folder, nor
// written to its content, for the stale age.
bool IsStaleFolder(int folderFd) {
  struct stat folder {};
  struct stat content {};
  return ::fstat(folderFd, &folder) == 0 && IsStale(folder) &&
         (::fstatat(folderFd, kContentFile.data(), &content, AT_SYMLINK_NOFOLLOW) != 0 ||
          IsStale(content));
}

// Removes a temporary folder that a killed writer left, whole; it is removed while its lock is
// held, so a writer that has just made it and not yet locked it finds out that it lost the folder.
void RemoveIfLeftBehindFolder(const fs::path& folder) {
  const Descriptor opened{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
  if (opened.fd < 0 || !NoWriterHolds(opened.fd, [&opened] { return IsStaleFolder(opened.fd); }) ||
      !HoldsAWritersFilesOnly(folder)) {
    return;
  }
  ::unlinkat(opened.fd, kContentFile.data(), 0);
  ::unlinkat(opened.fd, kUnfinishedMarkFile.data(), 0);
  ::rmdir(folder.c_str());
}

// Removes the temporary folders (and the temporary files of earlier writers) of the destination
// that were left behind: their writers were killed.
void RemoveLeftTemporaries(const fs::path& destination) {
  // Earlier writers of ours named theirs as this one does, without the hidden mark.
  const TemporaryNames names[] = {TemporaryNames(destination, kHiddenMark),
                                  TemporaryNames(destination, {})};
  std::error_code error;
  for (fs::directory_iterator it(FolderOf(destination), error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    struct stat info {};
    if (std::none_of(std::begin(names), std::end(names),
                     [&entry](const TemporaryNames& n) { return n.Matches(entry); }) ||
        ::lstat(it->path().c_str(), &info) != 0) {
      continue;
    }
    if (S_ISDIR(info.st_mode)) RemoveIfLeftBehindFolder(it->path());
    if (S_ISREG(info.st_mode)) RemoveIfLeftBehindFile(it->path(), info);
  }
}

// Locks a temporary folder this writer has just made. False when another writer's removal of
// left folders holds it: that one found it empty and removes it, and this writer takes another
// name. A file system without locks leaves the folder unlocked.
bool TakeWritersLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

// The permission bits a new file gets: those of the file it replaces, or those any file we create
// gets through the creation mask (as the freshly created fd shows them).
bool FinalMode(int fd, bool replaces, mode_t replaced, mode_t& mode) {
  if (replaces) {
    mode = replaced;
    return true;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  mode = info.st_mode & 07777;
  return true;
}

// Brings a rename in the folder to the disk. A file system that cannot sync a folder says so
// with EINVAL; there the rename is as durable as that file system makes it.
std::error_code SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastSystemError();
  errno = 0;
  std::error_code error;
  if (::fsync(fd) != 0 && errno != EINVAL) error = LastSystemError();
  ::close(fd);
  return error;
}

}  // namespace

std::unique_ptr<ReplacingFile> ReplacingFile::Create(const fs::path& target,
                                                     std::error_code& error) {
  error.clear();
  fs::path destination = FollowLinks(target, error);
  if (error) return nullptr;
  RemoveLeftTemporaries(destination);

  struct stat replaced {};
  const bool replaces = ::stat(destination.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  const TemporaryNames names(destination, kHiddenMark);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const fs::path folder = destination.parent_path() / names.WithTag(RandomTag());
    errno = 0;
    if (::mkdir(folder.c_str(), S_IRWXU) != 0) {
      if (errno == EEXIST) continue;
      error = LastSystemError();
      return nullptr;
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) {
      if (errno == ENOENT) continue;  // lost to a removal of left folders
      error = LastSystemError();
      ::rmdir(folder.c_str());
      return nullptr;
    }
    if (!TakeWritersLock(folderFd)) {
      ::close(folderFd);
      continue;
    }
    // A folder lost to a removal before the lock is gone: the mark cannot be made in it.
    const int mark = ::openat(folderFd, kUnfinishedMarkFile.data(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerReadWrite);
    if (mark < 0) {
      const bool lost = errno == ENOENT;
      error = LastSystemError();
      ::close(folderFd);
      if (lost) continue;
      ::rmdir(folder.c_str());
      return nullptr;
    }
    ::close(mark);
    std::unique_ptr<ReplacingFile> writer(
        new ReplacingFile(std::move(destination), folder, folderFd));
    error = writer->OpenContent(replaces, replaced.st_mode & 07777);
    if (error) return nullptr;
    return writer;
  }
  error = ErrorOf(EEXIST);
  return nullptr;
}

ReplacingFile::ReplacingFile(fs::path destination, fs::path folder, int folderFd)
    : destination_(std::move(destination)),
      folder_(std::move(folder)),
      temporary_(folder_ / kContentFile),
      folderFd_(folderFd) {}

std::error_code ReplacingFile::OpenContent(bool replaces, std::uint32_t replacedMode) {
  // Never wider than the file it replaces while the bytes are written, but readable and writable
  // to its owner; a new file as any file we create, through the creation mask.
  errno = 0;
  fd_ = ::openat(folderFd_, kContentFile.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                 replaces ? (replacedMode & ~kOwnerReadWrite & 0777) | kOwnerReadWrite : 0666);
  mode_t finalMode = 0;
  if (fd_ < 0 || !FinalMode(fd_, replaces, replacedMode, finalMode) ||
      ::fchmod(fd_, (finalMode & 0777) | kOwnerReadWrite) != 0) {
    return LastSystemError();
  }
  finalMode_ = finalMode;
  return {};
}

ReplacingFile::~ReplacingFile() {
  Discard();
  if (fd_ >= 0) ::close(fd_);
  ::close(folderFd_);  // lets the lock go only once the folder is gone
}

std::error_code ReplacingFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (committed_) return ErrorOf(EBADF);
  if (writeError_) return writeError_;
  if (size == 0) return {};  // nothing to write, and data may be null
  errno = 0;
  if (!WriteWhole(fd_, static_cast<const char*>(data), size, offset)) {
    writeError_ = LastSystemError();
    return writeError_;
  }
  length_ = std::max(length_, offset + size);
  return {};
}

std::error_code ReplacingFile::WriteByName(
    const std::function<std::error_code(const fs::path&)>& write) {
  const Descriptor scratch{::memfd_create("brixo-scratch", MFD_CLOEXEC)};
  if (scratch.fd < 0) return LastSystemError();
  if (std::error_code error = write("/proc/self/fd/" + std::to_string(scratch.fd))) return error;
  std::vector<char> chunk(1 << 20);
  for (std::uint64_t offset = 0;;) {
    const ssize_t got = ::pread(scratch.fd, chunk.data(), chunk.size(), static_cast<off_t>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      return LastSystemError();
    }
    if (got == 0) return {};
    if (std::error_code error = WriteAt(offset, chunk.data(), static_cast<std::size_t>(got))) {
      return error;
    }
    offset += static_cast<std::uint64_t>(got);
  }
}

std::error_code ReplacingFile::Commit() {
  if (committed_) return ErrorOf(EBADF);
  std::error_code error = writeError_ ? writeError_ : Finish();
  errno = 0;
  if (!error && ::renameat(folderFd_, kContentFile.data(), AT_FDCWD, destination_.c_str()) != 0) {
    error = LastSystemError();
  }
  Discard();  // after the rename only the mark and the folder are left
  if (error) return error;
  committed_ = true;
  return SyncFolder(FolderOf(destination_));
}

std::error_code ReplacingFile::Finish() {
  // The bytes reach the disk, not only the system's buffers, before the rename makes them the
  // file: otherwise a crash soon after could leave an empty or partial file in place of the old
  // one.
  errno = 0;
  if (::fchmod(fd_, finalMode_) != 0 || ::fsync(fd_) != 0) return LastSystemError();
  return {};
}

void ReplacingFile::Discard() {
  if (std::exchange(discarded_, true)) return;
  ::unlinkat(folderFd_, kContentFile.data(), 0);
  ::unlinkat(folderFd_, kUnfinishedMarkFile.data(), 0);
  ::rmdir(folder_.c_str());
}

void LetWritesFailAtTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }
