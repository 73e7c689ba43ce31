/*
 * Checks the text conversions of platform/Text.h against fixed tables: UTF-8 and UTF-16 in both
 * directions, decoding one character, cutting a prefix at a character boundary, and UTF-8 to and
 * from CP932. Each table runs under SCOPED_TRACE or a streamed name, so a failure names its row.
 * Malformed input on every path is expected to become a replacement and never an error: U+FFFD on
 * the Unicode side and a question mark on the CP932 side.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/Text.h"

namespace {

// One row shared by the round-trip and replacement tables; utf8 and utf16 hold the same text in
// each encoding.
struct UnicodeCase {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

TEST(TextTest, Utf8AndUtf16RoundTrip) {
  // The length-3 constructors keep the embedded NUL, where a plain literal would stop. Outside the
  // BMP: U+20BB7 minus 0x10000 is 0x10BB7, whose top ten bits 0x42 give 0xD842 and whose low ten
  // bits 0x3B7 give 0xDFB7.
  const UnicodeCase cases[] = {
      {"empty", "", u""},
      {"ASCII", "abc", u"abc"},
      {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two-byte sequence", "é", u"\u00E9"},
      {"three-byte sequences", "日本語", u"\u65E5\u672C\u8A9E"},
      {"largest BMP character", "\uFFFF", u"\uFFFF"},
      {"outside the BMP", "\U00020BB7", u"\xD842\xDFB7"},
      {"largest code point", "\U0010FFFF", u"\xDBFF\xDFFF"},
  };
  for (const UnicodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(TextTest, MalformedUtf8BecomesReplacementCharacters) {
  // A valid beginning that is cut short, as E6 97, costs one U+FFFD in all. Where the first bytes
  // can never begin a valid sequence, as in C0 AF, ED A0 80 or F4 90 80 80, each byte costs one.
  const UnicodeCase cases[] = {
      {"byte that starts nothing",
       "a\xFF"
       "b",
       u"a\uFFFDb"},
      {"lone continuation byte", "\x80", u"\uFFFD"},
      {"sequence cut at the end", "a\xE6\x97", u"a\uFFFD"},
      {"sequence cut by ASCII",
       "\xE6\x97"
       "A",
       u"\uFFFDA"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const UnicodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
}

// The decoder steps over one character at a time: a whole one as its code point, what is not
// UTF-8 in its shortest form as U+FFFD over its longest valid beginning.
TEST(TextTest, DecodeUtf8StepsOverOneCharacter) {
  const struct {
    const char* name;
    std::string text;
    char32_t code;
    std::size_t next;
  } cases[] = {
      {"ASCII", "ab", U'a', 1},
      {"three bytes", "斜面", U'斜', 3},
      {"four bytes", "\U00020BB7", U'\U00020BB7', 4},
      {"overlong slash", "\xC0\xAF", 0xFFFD, 1},
      {"overlong in three bytes", "\xE0\x80\xAF", 0xFFFD, 1},
      {"cut short",
       "\xE6\x97"
       "A",
       0xFFFD, 2},
  };
  for (const auto& c : cases) {
    // i goes in as the start offset and comes out as the offset after what was consumed, so next
    // checks how far one call steps.
    std::size_t i = 0;
    EXPECT_EQ(DecodeUtf8(c.text, i), c.code) << c.name;
    EXPECT_EQ(i, c.next) << c.name;
  }
}

TEST(TextTest, Utf8PrefixEndsAfterAWholeCharacter) {
  // Each kanji takes three bytes, so the text is 3+3+1+1 = 8 bytes. A limit of 5 holds 斜, which
  // ends at 3, but not 面, which ends at 6. A malformed byte counts as one whole unit, so a\xFF
  // fits in 2.
  EXPECT_EQ(Utf8Prefix("斜面ab", 8), "斜面ab");
  EXPECT_EQ(Utf8Prefix("斜面ab", 7), "斜面a");
  EXPECT_EQ(Utf8Prefix("斜面ab", 5), "斜");
  EXPECT_EQ(Utf8Prefix("斜面ab", 2), "");
  EXPECT_EQ(Utf8Prefix("a\U00020BB7", 4), "a");
  EXPECT_EQ(Utf8Prefix("a\xFF"
                       "b",
                       2),
            "a\xFF");
}

// Each UTF-16 unit that is not a high surrogate directly followed by a low one becomes its own
// U+FFFD, so a reversed pair gives two.
TEST(TextTest, UnpairedSurrogatesBecomeReplacementCharacters) {
  const UnicodeCase cases[] = {
      {"high surrogate at the end", "a\uFFFD", u"a\xD800"},
      {"high surrogate before a letter", "\uFFFDa",
       u"\xD800"
       u"a"},
      {"low surrogate alone", "\uFFFD", u"\xDC00"},
      {"pair in the wrong order", "\uFFFD\uFFFD", u"\xDC00\xD800"},
  };
  for (const UnicodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

struct Cp932Case {
  const char* name;
  std::string utf8;
  std::string cp932;
};

TEST(TextTest, Cp932BothWays) {
  const Cp932Case cases[] = {
      {"ASCII", "abc 123", "abc 123"},
      {"half-width katakana", "ｱ", "\xB1"},
      {"full-width tilde", "～", "\x81\x60"},
      {"circled one", "①", "\x87\x40"},
      {"square centimetre", "㎝", "\x87\x70"},
      {"square metre", "㎡", "\x87\x75"},
      {"kanji", "日本語", "\x93\xFA\x96\x7B\x8C\xEA"},
      {"mixed", "ｱ～①㎡", "\xB1\x81\x60\x87\x40\x87\x75"},
  };
  for (const Cp932Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
  }
}

// U+301C has no code of its own and takes the full-width tilde's bytes, which read back as U+FF5E,
// so this case cannot sit in the round-trip table.
TEST(TextTest, WaveDashWritesAsTheCp932Tilde) { EXPECT_EQ(Utf8ToCp932("〜"), "\x81\x60"); }

TEST(TextTest, UnconvertibleCharactersBecomeQuestionMarks) {
  const Cp932Case toCp932[] = {
      {"accented letter", "aé b", "a? b"},
      {"emoji", "x😀y", "x?y"},
      {"malformed UTF-8",
       "a\xFF"
       "b",
       "a?b"},
      {"cut UTF-8 sequence at the end", "a\xE6\x97", "a?"},
  };
  for (const Cp932Case& c : toCp932) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932);
  }

  // From CP932, an unassigned pair or a lead byte with no usable trail byte is one question mark,
  // and the byte after the lead is kept when it is a character of its own, as the space is.
  const Cp932Case fromCp932[] = {
      {"unassigned double-byte code", "a?b",
       "a\x85\x40"
       "b"},
      {"lead byte at the end", "a?", "a\x82"},
      {"lead byte without a trail byte", "? x", "\x82\x20x"},
      {"byte that is no character", "?a",
       "\xFF"
       "a"},
  };
  for (const Cp932Case& c : fromCp932) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
  }
}

}  // namespace
