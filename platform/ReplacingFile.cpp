#include "platform/ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "platform/SystemError.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = ".saving";
constexpr std::string_view kTagLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTagLength = 6;
// Names taken by other writers are skipped; this many in a row means something else is wrong.
constexpr int kMaxNameAttempts = 100;
// As many links as the system follows in one path before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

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

// The part of the destination's file name that its temporary files begin with: the whole name, or
// as much of it as leaves room for the tag and the suffix within the longest file name, cut after
// a whole character; so a target whose name the file system takes gets a temporary file too.
std::string TemporaryStem(const fs::path& destination) {
  const std::string name = destination.filename().string();
  return std::string(Utf8Prefix(name, kMaxFileNameBytes - 1 - kTagLength - kSuffix.size()));
}

// "<stem>.<tag>.saving" for the destination's temporary stem.
bool IsTemporaryName(std::string_view entry, std::string_view name) {
  if (entry.size() != name.size() + 1 + kTagLength + kSuffix.size()) return false;
  if (!entry.starts_with(name) || entry[name.size()] != '.' || !entry.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view tag = entry.substr(name.size() + 1, kTagLength);
  return std::all_of(tag.begin(), tag.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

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

// Whether the writer of the open temporary file is gone: no writer holds its lock (the lock is
// then this caller's), or, where the file system keeps no locks, nobody has written to it for the
// stale age.
bool IsLeftBehind(int fd, const fs::path& file) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) return false;
  std::error_code error;
  const auto written = fs::last_write_time(file, error);
  return !error && fs::file_time_type::clock::now() - written >= ReplacingFile::kStaleAge;
}

// Removes the temporary files of earlier writers of the destination that were left behind:
// their writers were killed. A file is removed while its lock is held, so a writer that has just
// created it and not yet locked it finds out that it lost the file (TakeWritersLock).
void RemoveLeftTemporaries(const fs::path& destination) {
  const std::string name = TemporaryStem(destination);
  std::error_code error;
  for (fs::directory_iterator it(FolderOf(destination), error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    if (!IsTemporaryName(it->path().filename().string(), name) ||
        !fs::is_regular_file(it->symlink_status(ignored))) {
      continue;
    }
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (IsLeftBehind(fd, it->path())) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

// Locks a temporary file this writer has just created. False when the file was lost to another
// writer's removal of left files, which holds the lock or has removed the name already: the
// writer then takes another name. A file system without locks leaves the file unlocked.
bool TakeWritersLock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

// A stream over its own descriptor of the file, so that the lock's descriptor outlives it.
std::FILE* OpenStream(int fd) {
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);  // no program this one starts inherits it
  if (own < 0) return nullptr;
  std::FILE* file = ::fdopen(own, "wb");
  if (file == nullptr) ::close(own);
  return file;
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
  // Never wider than the file it replaces while the bytes are written; a new file as any file we
  // create, through the creation mask.
  const mode_t mode = replaces ? (replaced.st_mode & 07777) : 0666;
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const fs::path temporary = destination.parent_path() / (TemporaryStem(destination) + "." +
                                                            RandomTag() + std::string(kSuffix));
    errno = 0;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = LastSystemError();
      return nullptr;
    }
    if (!TakeWritersLock(fd)) {
      ::close(fd);
      continue;
    }
    // The creation mask may have narrowed the bits; the replacement gets exactly the old ones.
    errno = 0;
    std::FILE* file = replaces && ::fchmod(fd, mode) != 0 ? nullptr : OpenStream(fd);
    if (file == nullptr) {
      error = LastSystemError();
      ::unlink(temporary.c_str());
      ::close(fd);
      return nullptr;
    }
    return std::unique_ptr<ReplacingFile>(
        new ReplacingFile(std::move(destination), std::move(temporary), file, fd));
  }
  error = ErrorOf(EEXIST);
  return nullptr;
}

ReplacingFile::ReplacingFile(fs::path destination, fs::path temporary, std::FILE* file, int lock)
    : destination_(std::move(destination)),
      temporary_(std::move(temporary)),
      file_(file),
      lock_(lock) {}

ReplacingFile::~ReplacingFile() {
  if (!committed_) Discard();
  ::close(lock_);  // only once the temporary name is gone
}

std::error_code ReplacingFile::Commit() {
  if (!file_) return ErrorOf(EBADF);
  // The bytes reach the disk, not only the buffers of the library and the system, before the
  // rename makes them the file: otherwise a crash soon after could leave an empty or partial
  // file in place of the old one.
  std::error_code error = SyncAndClose();
  errno = 0;
  if (!error && ::rename(temporary_.c_str(), destination_.c_str()) != 0) error = LastSystemError();
  if (error) {
    Discard();
    return error;
  }
  committed_ = true;
  return SyncFolder(FolderOf(destination_));
}

std::error_code ReplacingFile::SyncAndClose() {
  errno = 0;
  std::error_code error;
  if (std::fflush(file_.get()) != 0 || ::fsync(::fileno(file_.get())) != 0)
    error = LastSystemError();
  // Closing can still report a failure of the writes.
  errno = 0;
  if (std::fclose(file_.release()) != 0 && !error) error = LastSystemError();
  return error;
}

void ReplacingFile::Discard() {
  file_.reset();
  ::unlink(temporary_.c_str());
}
