#pragma once
// Conversions between the text encodings of documents and files (UTF-8, UTF-16, CP932).

#include <cstddef>
#include <string>
#include <string_view>

// Decodes the UTF-8 character that starts at text[i] and advances i past it. Only the shortest
// form of a code point counts: an overlong form (C0 AF for "/"), an encoded surrogate, a value
// above U+10FFFF or a sequence cut short yields U+FFFD and advances past its longest valid
// beginning (at least one byte), so every byte of the input is consumed exactly once.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);
// The longest beginning of the UTF-8 text that takes at most maxBytes bytes and ends after a
// whole character.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// CP932 (Shift_JIS as the Japanese code page extends it) to and from UTF-8. Characters that
// cannot be converted become '?'.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
// A single-byte code page by its iconv name ("CP1252") to UTF-8; a byte without a counterpart,
// or an encoding iconv does not know, becomes '?'.
std::string SingleByteToUtf8(std::string_view text, const char* encoding);
