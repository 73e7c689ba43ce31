/*
 * Tests Archive, the byte buffer that stores values little-endian in one direction and loads them
 * in the other. Most tests write through Archive, compare the bytes with hand-spelled expectations
 * and with the RecordBytes builder, then read them back and check that no byte is left over.
 * Strings use a Unicode form with a marker and a length ladder; the narrow form is only read.
 * Failures must surface as ArchiveException with a Cause: EndOfFile for data cut short, BadFormat
 * for lengths or counts beyond the whole data, ReadOnly/WriteOnly for the wrong direction, and
 * FileError for disk problems, where the previous file must survive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Archive.h"
#include "platform/ProgramDir.h"
#include "tests/platform/LargestAllocation.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TestFiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Cause = ArchiveException::Cause;

// Each int is cast to one byte, modulo 256, so the tables can be written as plain int literals
// without suffixes.
Bytes B(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

// The left operand is taken by value, so the shared constants such as kUnicodeMarker are never
// changed while sums of several parts chain left to right.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Returns times copies of unit back to back, so a count of 0 gives an empty vector; Repeat(a, 254)
// with a two-byte unit is 508 bytes, one UTF-16 'a' per copy.
Bytes Repeat(const Bytes& unit, std::size_t times) {
  Bytes bytes;
  for (std::size_t i = 0; i < times; ++i) bytes.insert(bytes.end(), unit.begin(), unit.end());
  return bytes;
}

// Runs op and checks that it throws an ArchiveException with that cause.
void ExpectThrowsCause(const std::function<void()>& op, Cause cause) {
  // Returning normally is a failure too; only ArchiveException is caught, so any other exception
  // escapes to gtest and fails the test.
  try {
    op();
    ADD_FAILURE() << "no ArchiveException";
  } catch (const ArchiveException& e) {
    EXPECT_EQ(e.GetCause(), cause) << e.what();
    EXPECT_NE(std::string(e.what()), "") << "the exception should say what went wrong";
  }
}

// The prefix that every Unicode-form string in these tables starts with, before its length; narrow
// strings have no prefix and begin with their length byte.
const Bytes kUnicodeMarker = B({0xFF, 0xFE, 0xFF});

// text goes to Archive as UTF-8, and units is the same text in UTF-16 for RecordBytes; expected
// must match both.
struct StringLayoutCase {
  const char* name;
  std::string text;
  std::u16string units;  // the same text for the record builder
  Bytes expected;
};

TEST(ArchiveTest, WritesStringsInTheUnicodeFormWithTheLengthLadder) {
  const Bytes a = B({0x61, 0x00});
  // The ladder shown by the cases: a length up to 254 is one byte; 0xFF escapes to a 16-bit
  // length, which is used up to 0xFFFD; from 0xFFFE on, FF FF FF escapes to 32 bits. For example,
  // 300 = 0x012C gives FF 2C 01, and 70000 = 0x00011170 gives FF FF FF 70 11 01 00. Lengths count
  // UTF-16 units, so U+20BB7 is the pair D842 DFB7 and "a" plus it has length 3.
  const StringLayoutCase cases[] = {
      {"empty", "", u"", kUnicodeMarker + B({0x00})},
      {"two characters", "ab", u"ab", kUnicodeMarker + B({0x02, 0x61, 0x00, 0x62, 0x00})},
      {"254 units: last BYTE length", std::string(254, 'a'), std::u16string(254, u'a'),
       kUnicodeMarker + B({0xFE}) + Repeat(a, 254)},
      {"255 units: first WORD length", std::string(255, 'a'), std::u16string(255, u'a'),
       kUnicodeMarker + B({0xFF, 0xFF, 0x00}) + Repeat(a, 255)},
      {"300 units", std::string(300, 'a'), std::u16string(300, u'a'),
       kUnicodeMarker + B({0xFF, 0x2C, 0x01}) + Repeat(a, 300)},
      {"0xFFFD units: last WORD length", std::string(0xFFFD, 'a'), std::u16string(0xFFFD, u'a'),
       kUnicodeMarker + B({0xFF, 0xFD, 0xFF}) + Repeat(a, 0xFFFD)},
      {"0xFFFE units: first DWORD length", std::string(0xFFFE, 'a'), std::u16string(0xFFFE, u'a'),
       kUnicodeMarker + B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}) + Repeat(a, 0xFFFE)},
      {"70000 units", std::string(70000, 'a'), std::u16string(70000, u'a'),
       kUnicodeMarker + B({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}) + Repeat(a, 70000)},
      {"Japanese", "日本", u"日本", kUnicodeMarker + B({0x02, 0xE5, 0x65, 0x2C, 0x67})},
      {"outside the BMP: a surrogate pair", "a\U00020BB7", u"a\U00020BB7",
       kUnicodeMarker + B({0x03, 0x61, 0x00, 0x42, 0xD8, 0xB7, 0xDF})},
  };
  for (const StringLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Archive out;
    out.WriteString(c.text);
    EXPECT_TRUE(SameBytes(out.Bytes(), c.expected));
    // The other tests take their expected records from the builder: it must agree byte for byte.
    EXPECT_TRUE(SameBytes(RecordBytes().Text(c.units).Get(), c.expected)) << "record builder";

    // Reading back must consume exactly the bytes written; Remaining() of 0 shows the length
    // prefix agrees with the payload.
    Archive in(out.Bytes());
    EXPECT_EQ(in.ReadString(), c.text);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

struct StringReadCase {
  const char* name;
  Bytes bytes;
  std::string expected;
};

TEST(ArchiveTest, ReadsBothStringForms) {
  // Strings without the marker are narrow CP932 bytes, converted to UTF-8 on reading: a byte that
  // is no character becomes '?', and a surrogate without its partner becomes U+FFFD. The ladder
  // goes one step further than the writer uses: a 32-bit length of all FF escapes to a 64-bit
  // length, here 2.
  const StringReadCase cases[] = {
      {"narrow", B({0x02, 0x61, 0x62}), "ab"},
      {"narrow empty", B({0x00}), ""},
      {"narrow with WORD length", B({0xFF, 0x2C, 0x01}) + Repeat(B({0x61}), 300),
       std::string(300, 'a')},
      {"narrow with DWORD length", B({0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63}),
       "abc"},
      {"narrow CP932", B({0x07, 0xB1, 0x81, 0x60, 0x87, 0x40, 0x87, 0x75}), "ｱ～①㎡"},
      {"narrow CP932 with a byte that is no character", B({0x03, 0x61, 0xFF, 0x62}), "a?b"},
      {"Unicode with QWORD length",
       kUnicodeMarker + B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) +
           B({0x02, 0, 0, 0, 0, 0, 0, 0, 0x61, 0x00, 0x62, 0x00}),
       "ab"},
      {"Unicode lone high surrogate", kUnicodeMarker + B({0x02, 0x00, 0xD8, 0x61, 0x00}),
       "\uFFFDa"},
      {"Unicode lone low surrogate", kUnicodeMarker + B({0x01, 0x00, 0xDC}), "\uFFFD"},
  };
  for (const StringReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Archive in(c.bytes);
    EXPECT_EQ(in.ReadString(), c.expected);
    EXPECT_EQ(in.Remaining(), 0u);
  }
  // The record builder spells the narrow form with the same length ladder.
  EXPECT_EQ(RecordBytes().Narrow("\xB1\x81\x60").Get(), B({0x03, 0xB1, 0x81, 0x60}));
  // 300 'a' in the narrow form takes the same WORD escape as the Unicode form, FF 2C 01, followed
  // by one byte per character.
  EXPECT_EQ(RecordBytes().Narrow(std::string(300, 'a')).Get(),
            B({0xFF, 0x2C, 0x01}) + Repeat(B({0x61}), 300));
}

struct ValueLayoutCase {
  const char* name;
  std::function<void(Archive&)> store;
  RecordBytes built;  // the same value through the record builder
  Bytes expected;
};

TEST(ArchiveTest, StoresNumbersLittleEndian) {
  // Integers are two's complement, so -2 is FE followed by FF bytes; doubles are their IEEE 754
  // bits, so 1.0 = 0x3FF0000000000000 ends in F0 3F; bool is one byte; a colour is stored as the
  // 32-bit value 0x00BBGGRR, so red comes first.
  const ValueLayoutCase cases[] = {
      {"int8", [](Archive& ar) { ar << std::int8_t{-2}; }, RecordBytes().Int8(-2), B({0xFE})},
      {"uint8", [](Archive& ar) { ar << std::uint8_t{0xAB}; }, RecordBytes().UInt8(0xAB),
       B({0xAB})},
      {"int16", [](Archive& ar) { ar << std::int16_t{-2}; }, RecordBytes().Int16(-2),
       B({0xFE, 0xFF})},
      {"uint16", [](Archive& ar) { ar << std::uint16_t{0x1234}; }, RecordBytes().UInt16(0x1234),
       B({0x34, 0x12})},
      {"int32", [](Archive& ar) { ar << std::int32_t{-2}; }, RecordBytes().Int(-2),
       B({0xFE, 0xFF, 0xFF, 0xFF})},
      {"int32 bytes in order", [](Archive& ar) { ar << std::int32_t{0x12345678}; },
       RecordBytes().Int(0x12345678), B({0x78, 0x56, 0x34, 0x12})},
      {"uint32", [](Archive& ar) { ar << std::uint32_t{0xDEADBEEF}; },
       RecordBytes().UInt32(0xDEADBEEF), B({0xEF, 0xBE, 0xAD, 0xDE})},
      {"int64", [](Archive& ar) { ar << std::int64_t{-2}; }, RecordBytes().Int64(-2),
       B({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"uint64", [](Archive& ar) { ar << std::uint64_t{0x0102030405060708}; },
       RecordBytes().UInt64(0x0102030405060708),
       B({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01})},
      {"double 1", [](Archive& ar) { ar << 1.0; }, RecordBytes().Double(1.0),
       B({0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
      {"double -2.5", [](Archive& ar) { ar << -2.5; }, RecordBytes().Double(-2.5),
       B({0, 0, 0, 0, 0, 0, 0x04, 0xC0})},
      {"bool true", [](Archive& ar) { ar << true; }, RecordBytes().Bool(true), B({0x01})},
      {"bool false", [](Archive& ar) { ar << false; }, RecordBytes().Bool(false), B({0x00})},
      {"colour as 0x00BBGGRR", [](Archive& ar) { ar << Color::Rgb(0x11, 0x22, 0x33); },
       RecordBytes().Color(Color::Rgb(0x11, 0x22, 0x33)), B({0x11, 0x22, 0x33, 0x00})},
  };
  for (const ValueLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Archive out;
    c.store(out);
    EXPECT_EQ(out.Bytes(), c.expected);
    // Writing advances the position by exactly the size of the value, so Position() equals the
    // byte count.
    EXPECT_EQ(out.Position(), c.expected.size());
    EXPECT_EQ(c.built.Get(), c.expected) << "record builder";
  }
}

TEST(ArchiveTest, ReadsBackEveryValueAtItsLimits) {
  using I64 = std::numeric_limits<std::int64_t>;
  Archive out;
  // Each type at its extreme, plus denorm_min, which only survives if the double's bits are copied
  // unchanged; reading must follow the same order as writing.
  out << std::int8_t{-128} << std::uint8_t{255} << std::int16_t{-32768} << std::uint16_t{65535}
      << std::int32_t{std::numeric_limits<std::int32_t>::min()} << std::uint32_t{0xFFFFFFFF}
      << std::int64_t{I64::min()} << std::uint64_t{I64::max()} << -9e32
      << std::numeric_limits<double>::denorm_min() << true << Color{0x00ABCDEF};

  Archive in(out.Bytes());
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  double d1 = 0;
  double d2 = 0;
  bool flag = false;
  Color color;
  in >> i8 >> u8 >> i16 >> u16 >> i32 >> u32 >> i64 >> u64 >> d1 >> d2 >> flag >> color;
  EXPECT_EQ(i8, -128);
  EXPECT_EQ(u8, 255);
  EXPECT_EQ(i16, -32768);
  EXPECT_EQ(u16, 65535);
  EXPECT_EQ(i32, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(u32, 0xFFFFFFFFu);
  EXPECT_EQ(i64, I64::min());
  EXPECT_EQ(u64, static_cast<std::uint64_t>(I64::max()));
  EXPECT_EQ(d1, -9e32);
  EXPECT_EQ(d2, std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(flag);
  EXPECT_EQ(color, Color{0x00ABCDEF});
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ArchiveTest, ReadsAnyNonZeroByteAsTrue) {
  // Any non-zero byte loads as true: 0x02 is neither 0 nor 1 and still gives true.
  Archive in(B({0x00, 0x02}));
  bool first = true;
  bool second = false;
  in >> first >> second;
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
}

struct ArrayLayoutCase {
  const char* name;
  std::size_t count;
  Bytes countBytes;
};

TEST(ArchiveTest, StoresStringArrayCountsAsWordOrEscapedDword) {
  const Bytes emptyString = kUnicodeMarker + B({0x00});
  // String-array counts use a 16-bit count up to 0xFFFE; 0xFFFF escapes to a 32-bit count, so
  // 70000 = 0x00011170 is FF FF 70 11 01 00.
  const ArrayLayoutCase cases[] = {
      {"none", 0, B({0x00, 0x00})},
      {"two", 2, B({0x02, 0x00})},
      {"0xFFFE: last WORD count", 0xFFFE, B({0xFE, 0xFF})},
      {"0xFFFF: escaped", 0xFFFF, B({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {"70000: escaped", 70000, B({0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const ArrayLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Archive out;
    out.WriteStringArray(std::vector<std::string>(c.count));
    // Each empty string in the array is written in the Unicode form, marker plus a zero length,
    // which is 4 bytes each.
    EXPECT_TRUE(SameBytes(out.Bytes(), c.countBytes + Repeat(emptyString, c.count)));

    Archive in(out.Bytes());
    EXPECT_EQ(in.ReadStringArray().size(), c.count);
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(ArchiveTest, StringArrayKeepsItsItemsInOrder) {
  const std::vector<std::string> items = {"一", "", "two"};
  Archive out;
  out.WriteStringArray(items);
  EXPECT_EQ(out.Bytes(), B({0x03, 0x00}) + kUnicodeMarker + B({0x01, 0x00, 0x4E}) + kUnicodeMarker +
                             B({0x00}) + kUnicodeMarker +
                             B({0x03, 0x74, 0x00, 0x77, 0x00, 0x6F, 0x00}));
  Archive in(out.Bytes());
  EXPECT_EQ(in.ReadStringArray(), items);
}

// A count the data cannot back reserves only what the remaining bytes can hold in the Unicode
// form (4 bytes a string), never what the count claims; lists of the shortest strings, narrow
// "" of one byte each, still load whole.
TEST(ArchiveTest, StringArrayReservesWhatTheDataCanHold) {
  // longCount escapes with FF FF and then gives 2^14 = 16384 as a 32-bit count.
  constexpr std::uint32_t kCount = 1 << 14;
  const Bytes longCount = B({0xFF, 0xFF, 0x00, 0x40, 0x00, 0x00});  // 0xFFFF, then 2^14
  struct Case {
    const char* name;
    Bytes strings;                 // after the count
    std::optional<Cause> refusal;  // none: the list loads
  };
  // Every case gives at least 16384 bytes, one per claimed string, so the count passes the upfront
  // check. First case: only 4096 Unicode "" follow, so the data runs out (EndOfFile). Second case:
  // 3 marker bytes plus 15 FF bytes climb the ladder to a 64-bit length of all ones, padded so the
  // total is 16384 bytes, which makes it BadFormat. Third case: 16384 zero bytes are narrow "" and
  // load.
  const Case cases[] = {
      {"one Unicode \"\" per four bytes, then the data ends",
       Repeat(kUnicodeMarker + B({0x00}), kCount / 4), Cause::EndOfFile},
      {"a string of 2^64-1 units where the count promised 2^14 strings",
       kUnicodeMarker + Repeat(B({0xFF}), 15) + Bytes(kCount - 18), Cause::BadFormat},
      {"2^14 narrow \"\"", Bytes(kCount), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.strings.size(), kCount) << "the count must pass the one-byte-a-string check";
    Archive in(longCount + c.strings);
    // Records the largest single allocation made while it lives. On refusal, the reserve may hold
    // at most bytes/4 strings, e.g. 4096 slots for 16384 bytes, never the 16384 the count claims.
    const LargestAllocation largest;
    if (!c.refusal) {
      EXPECT_EQ(in.ReadStringArray(), std::vector<std::string>(kCount));
    } else {
      ExpectThrowsCause([&] { in.ReadStringArray(); }, *c.refusal);
      EXPECT_LE(largest.Bytes(), c.strings.size() / 4 * sizeof(std::string));
    }
  }
}

struct DamageCase {
  const char* name;
  Bytes bytes;
  std::function<void(Archive&)> read;
  Cause cause = Cause::EndOfFile;
};

// A damaged file must end in an exception, never in a read past the data or in an allocation
// the data cannot justify (the sanitizers would report either). Data that ends before a value
// is an EndOfFile; a length or a count that claims more than the whole data holds, which no file
// cut short does, is a BadFormat.
TEST(ArchiveTest, DamagedDataThrowsEndOfFileOrBadFormat) {
  // The readers discard their values; only whether they throw, and with which cause, matters.
  const auto readInt16 = [](Archive& ar) {
    std::int16_t v = 0;
    ar >> v;
  };
  const auto readInt32 = [](Archive& ar) {
    std::int32_t v = 0;
    ar >> v;
  };
  const auto readInt64 = [](Archive& ar) {
    std::int64_t v = 0;
    ar >> v;
  };
  const auto readDouble = [](Archive& ar) {
    double v = 0;
    ar >> v;
  };
  const auto readBool = [](Archive& ar) {
    bool v = false;
    ar >> v;
  };
  const auto readString = [](Archive& ar) { ar.ReadString(); };
  const auto readArray = [](Archive& ar) { ar.ReadStringArray(); };

  // The cause depends on the size the damage claims. Five strings claimed in 6 bytes could fit at
  // one byte each, so the data is only cut short (EndOfFile). 0xFFFFFFFE narrow bytes in a 10-byte
  // buffer cannot fit (BadFormat). In the last case, 2^62 items of 8 bytes would overflow 64 bits
  // and must be rejected instead of wrapping round to a small total.
  const DamageCase cases[] = {
      {"int16 from one byte", B({0x01}), readInt16},
      {"int32 from three bytes", B({0x01, 0x02, 0x03}), readInt32},
      {"int64 from seven bytes", B({1, 2, 3, 4, 5, 6, 7}), readInt64},
      {"double from seven bytes", B({1, 2, 3, 4, 5, 6, 7}), readDouble},
      {"bool from nothing", B({}), readBool},
      {"string from nothing", B({}), readString},
      {"string cut in the marker", B({0xFF, 0xFE}), readString},
      {"string cut in its WORD length", kUnicodeMarker + B({0xFF, 0x2C}), readString},
      {"string cut in its DWORD length", kUnicodeMarker + B({0xFF, 0xFF, 0xFF, 0x70}), readString},
      {"Unicode string cut", kUnicodeMarker + B({0x03, 0x61, 0x00, 0x62, 0x00}), readString},
      {"Unicode string cut inside a unit", kUnicodeMarker + B({0x01, 0x61}), readString},
      {"narrow string cut", B({0x03, 0x61, 0x62}), readString},
      {"Unicode string of 2^64-1 units", kUnicodeMarker + Repeat(B({0xFF}), 15) + B({0x61, 0x00}),
       readString, Cause::BadFormat},
      {"narrow string of 0xFFFFFFFE bytes",
       B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x61, 0x62, 0x63}), readString,
       Cause::BadFormat},
      {"array count cut", B({0x01}), readArray},
      {"array long count cut", B({0xFF, 0xFF, 0x01, 0x00}), readArray},
      {"array count beyond the data", B({0x05, 0x00}) + kUnicodeMarker + B({0x00}), readArray},
      {"array of 0xFFFFFFFF strings", Repeat(B({0xFF}), 6) + kUnicodeMarker + B({0x00}), readArray,
       Cause::BadFormat},
      {"array whose last string is cut", B({0x02, 0x00}) + kUnicodeMarker + B({0x00, 0xFF, 0xFE}),
       readArray},
      {"bytes beyond the data", B({1, 2, 3}),
       [](Archive& ar) {
         // Asks for 4 bytes where only 3 exist.
         std::uint8_t buffer[4];
         ar.ReadBytes(buffer, sizeof buffer);
       }},
      {"items whose total size overflows", B({1, 2, 3, 4, 5, 6, 7, 8}),
       [](Archive& ar) { ar.RequireItems(std::uint64_t{1} << 62, 8); }, Cause::BadFormat},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Archive in(c.bytes);
    ExpectThrowsCause([&] { c.read(in); }, c.cause);
  }
}

// Items that fit in what is left are accepted; more than that are a file cut short, more than
// the whole data holds a count that cannot be.
TEST(ArchiveTest, RequireItemsAcceptsWhatFits) {
  // 24 zero bytes; after the 8-byte read, 16 remain. 2×8 fits; zero-size items always fit; 3×8 =
  // 24 exceeds what is left but not the whole data (EndOfFile); 4×8 = 32 exceeds the whole data
  // (BadFormat).
  Archive in(Bytes(24));
  std::uint64_t first = 0;
  in >> first;
  EXPECT_NO_THROW(in.RequireItems(2, 8));
  EXPECT_NO_THROW(in.RequireItems(1'000'000, 0));
  ExpectThrowsCause([&] { in.RequireItems(3, 8); }, Cause::EndOfFile);
  ExpectThrowsCause([&] { in.RequireItems(4, 8); }, Cause::BadFormat);
}

struct ModeCase {
  const char* name;
  bool storing;
  std::function<void(Archive&)> op;
  Cause cause;
};

// Each operation is tried on an archive of the wrong direction; the cause names the direction the
// archive is in.
TEST(ArchiveTest, WrongDirectionThrowsReadOnlyOrWriteOnly) {
  const std::filesystem::path file = DataDir() / "never-written.bin";
  const ModeCase cases[] = {
      {"store a number", false, [](Archive& ar) { ar << std::int32_t{1}; }, Cause::ReadOnly},
      {"store a string", false, [](Archive& ar) { ar.WriteString("a"); }, Cause::ReadOnly},
      {"store a string array", false, [](Archive& ar) { ar.WriteStringArray({}); },
       Cause::ReadOnly},
      {"store bytes", false, [](Archive& ar) { ar.WriteBytes("a", 1); }, Cause::ReadOnly},
      {"save a loading archive", false, [&](Archive& ar) { ar.SaveToFile(file); }, Cause::ReadOnly},
      {"load a number", true,
       [](Archive& ar) {
         double v = 0;
         ar >> v;
       },
       Cause::WriteOnly},
      {"load a string", true, [](Archive& ar) { ar.ReadString(); }, Cause::WriteOnly},
      {"load a string array", true, [](Archive& ar) { ar.ReadStringArray(); }, Cause::WriteOnly},
      {"load bytes", true,
       [](Archive& ar) {
         char c = 0;
         ar.ReadBytes(&c, 1);
       },
       Cause::WriteOnly},
      {"check a count", true, [](Archive& ar) { ar.RequireItems(0, 1); }, Cause::WriteOnly},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A default Archive stores and an Archive built from bytes loads. The four bytes let every
    // load succeed by size, so the exception can only come from the direction.
    Archive ar = c.storing ? Archive() : Archive(B({0x00, 0x00, 0x00, 0x00}));
    ExpectThrowsCause([&] { c.op(ar); }, c.cause);
  }
  // SaveToFile on a loading archive must throw before anything reaches the disk.
  EXPECT_FALSE(IsFile(file));
}

// Disk round trip: FromFile gives a loading archive with the same bytes, and mixed values, a
// string and raw bytes read back in order with nothing left.
TEST(ArchiveTest, FileRoundTrip) {
  const std::filesystem::path file = DataDir() / "round-trip.bin";
  Archive out;
  out << std::int32_t{7} << 2.5;
  out.WriteString("斜面");
  const Bytes raw = B({0x00, 0x01, 0xFE, 0xFF});
  out.WriteBytes(raw.data(), raw.size());
  out.SaveToFile(file);

  Archive in = Archive::FromFile(file);
  EXPECT_TRUE(in.IsLoading());
  EXPECT_EQ(in.Bytes(), out.Bytes());
  std::int32_t n = 0;
  double d = 0;
  in >> n >> d;
  EXPECT_EQ(n, 7);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(in.ReadString(), "斜面");
  Bytes back(4);
  in.ReadBytes(back.data(), back.size());
  EXPECT_EQ(back, raw);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(ArchiveTest, EmptyArchiveMakesAnEmptyFile) {
  const std::filesystem::path file = DataDir() / "empty.bin";
  // An archive with no bytes still produces a file, of zero length, which loads with nothing
  // remaining.
  Archive().SaveToFile(file);
  EXPECT_TRUE(IsFile(file));
  EXPECT_EQ(Archive::FromFile(file).Remaining(), 0u);
}

TEST(ArchiveTest, FileProblemsThrowFileError) {
  // Three FileError paths: a missing parent folder on load, a directory given as the file, and a
  // save into the missing folder. The last block checks that the message contains the path.
  const std::filesystem::path missing = DataDir() / "missing" / "doc.bin";
  ExpectThrowsCause([&] { Archive::FromFile(missing); }, Cause::FileError);
  ExpectThrowsCause([&] { Archive::FromFile(DataDir()); }, Cause::FileError);
  ExpectThrowsCause([&] { Archive().SaveToFile(missing); }, Cause::FileError);
  try {
    Archive::FromFile(missing);
  } catch (const ArchiveException& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos)
        << "the message should name the file: " << e.what();
  }
}

}  // namespace

// A folder standing at the name makes the rename fail: it stays, and no temporary file is left.
TEST(ArchiveTest, FailedRenameKeepsWhatWasThereAndNoTemporaryFile) {
  // A non-empty directory sits at the target name, so the final rename cannot replace it.
  const std::filesystem::path folder = DataDir() / "kept.bin";
  std::filesystem::create_directories(folder / "inside");
  Archive second;
  second << std::int32_t{7} << std::int32_t{8};
  ExpectThrowsCause([&] { second.SaveToFile(folder); }, Cause::FileError);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
  // Only kept.bin is listed in the data folder, so the temporary file written before the rename
  // was removed.
  EXPECT_EQ(FileNamesIn(DataDir()), std::vector<std::string>{"kept.bin"});
}

TEST(ArchiveTest, FailedWriteKeepsThePreviousFileAndNoTemporaryFile) {
  const std::filesystem::path file = DataDir() / "full.bin";
  Archive first;
  first << std::int32_t{42};
  first.SaveToFile(file);

  Archive second;
  const Bytes large(64 * 1024, 0x5A);
  second.WriteBytes(large.data(), large.size());
  {
    // The limit makes the 64 KiB write fail partway through; the scope lifts it before the checks
    // that follow.
    const ScopedFileSizeLimit limit(1024);
    ExpectThrowsCause([&] { second.SaveToFile(file); }, Cause::FileError);
  }
  // The earlier 4-byte file is left byte for byte as it was, and no temporary file remains beside
  // it.
  EXPECT_EQ(Archive::FromFile(file).Bytes(), first.Bytes());
  EXPECT_EQ(FileNamesIn(DataDir()), std::vector<std::string>{"full.bin"});
}
