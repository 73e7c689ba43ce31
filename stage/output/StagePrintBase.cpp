#include "stage/output/StagePrintBase.h"

#include <algorithm>

#include "core/format/FormatResult.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"

namespace {

// The C0 and C1 controls, DEL, the folder separators, the characters other systems forbid, and
// U+FFFD, which DecodeUtf8 gives for bytes that are no UTF-8 character.
bool IsForbiddenInFileName(char32_t c) {
  if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return true;
  constexpr std::u32string_view kForbidden = U"/\\<>:\"|?*\uFFFD";
  return kForbidden.find(c) != std::u32string_view::npos;
}

}  // namespace

std::string SafeFileNamePart(std::string_view name) {
  std::string safe;
  safe.reserve(name.size());
  for (std::size_t next = 0; next < name.size();) {
    const std::size_t start = next;
    const char32_t c = DecodeUtf8(name, next);
    if (IsForbiddenInFileName(c)) {
      safe += '_';
    } else {
      safe += name.substr(start, next - start);
    }
  }
  const bool onlyDots =
      !safe.empty() && std::all_of(safe.begin(), safe.end(), [](char c) { return c == '.'; });
  if (onlyDots) safe = "_";
  return safe;
}

std::string ProposedFileName(std::string_view stem, std::string_view extension) {
  const std::size_t endingSize = 1 + extension.size();  // the dot and the extension
  const std::size_t room = kMaxFileNameBytes > endingSize ? kMaxFileNameBytes - endingSize : 0;
  std::string name(Utf8Prefix(stem, room));
  name.append(".").append(extension);
  return name;
}

std::string WriteFailureText(std::string_view head, const std::filesystem::path& file,
                             const std::error_code& error) {
  return std::string(head) + "\n" + file.string() + "\n" + WriteFailureReason(error);
}
