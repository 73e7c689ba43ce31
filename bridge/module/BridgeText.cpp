#include "bridge/module/BridgeText.h"

#include <cstring>

namespace {

// The length of the longest start of text that fits in limit bytes without cutting a UTF-8
// character.
std::size_t FittingLength(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t length = limit;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

}  // namespace

void CopyText(const std::string& text, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return;
  const std::size_t length = FittingLength(text, size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

void CopyText(const std::string& text, char* buffer, int size) {
  if (size > 0) CopyText(text, buffer, static_cast<std::size_t>(size));
}
