#pragma once
// The bridge's texts: the caption of its message boxes, and strings handed to the exports'
// callers, UTF-8 copied into their buffers, cut to fit without splitting a character and
// terminated.

#include <cstddef>
#include <string>

// The product's title, the caption of every box (the bridge cannot reach the core's).
inline constexpr const char* kBoxCaption = "RUrevavirazo";

// Copies text into a buffer of size bytes; nothing for a null buffer or a size below 1.
void CopyText(const std::string& text, char* buffer, std::size_t size);
void CopyText(const std::string& text, char* buffer, int size);
