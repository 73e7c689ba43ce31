#include "stage/output/StagePrintBase.h"

#include <algorithm>

#include "core/format/FormatResult.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"

namespace {

bool IsForbiddenInFileName(unsigned char c) {
  if (c < 0x20 || c == 0x7f) return true;
  constexpr std::string_view kForbidden = "/\\<>:\"|?*";
  return kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string SafeFileNamePart(std::string_view name) {
  std::string safe(name);
  for (char& c : safe) {
    if (IsForbiddenInFileName(static_cast<unsigned char>(c))) c = '_';
  }
  const bool onlyDots =
      !safe.empty() && std::all_of(safe.begin(), safe.end(), [](char c) { return c == '.'; });
  if (onlyDots) safe = "_";
  return safe;
}

std::string ProposedFileName(std::string_view stem, std::string_view extension) {
  const std::string ending = "." + std::string(extension);
  const std::size_t room =
      kMaxFileNameBytes > ending.size() ? kMaxFileNameBytes - ending.size() : 0;
  return std::string(Utf8Prefix(stem, room)) + ending;
}

std::string WriteFailureText(std::string_view head, const std::filesystem::path& file,
                             const std::error_code& error) {
  return std::string(head) + "\n" + file.string() + "\n" + WriteFailureReason(error);
}
