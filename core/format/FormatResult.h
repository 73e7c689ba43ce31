#pragma once
// The one shape of every file format in core/format: a filter. A reader takes a path (or the bytes
// of a whole file) and gives the content of the whole file or the reason it refused the file; a
// writer takes the content and a path and gives whether the file was written, with the reason when
// it was not. Filters ask for nothing and show nothing; the members that choose a file or show a
// box are thin wrappers around them. Reasons are in the system's own words, ready for a box.

#include <optional>
#include <string>
#include <system_error>

template <class Content>
struct ReadResult {
  std::optional<Content> content;  // the file's content; empty when the file was refused
  std::string reason;              // why the file was refused; empty when it was read
};

struct WriteResult {
  bool written = false;
  std::string reason;  // why the file was not written; empty when it was
};

// Why a file could not be written where the system said no, in the user's words: a folder
// without rights, a read-only place, a full disk, a file-size limit (the process's or the file
// system's) reached, a missing folder, a folder in the file's place, a name too long; any other
// error gives the general "ファイルを書き込むことができません。".
const char* WriteFailureReason(const std::error_code& error);

// The reason of a refused or unwritten file in a warning box under the product title, as the
// wrappers show it.
void ShowFileFailure(const std::string& reason);
