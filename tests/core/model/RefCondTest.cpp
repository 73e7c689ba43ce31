// The reference values and their record; their file is tested with its format, in
// tests/core/format/RefCondFileTest.cpp.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/model/RefCond.h"
#include "platform/Archive.h"
#include "tests/core/model/RefCondFixture.h"
#include "tests/support/RecordBytes.h"

namespace {

using namespace ref_cond_test;

// The expected record holds only the eight edited values as doubles, in the order of Values, with
// no count or header.
std::vector<std::uint8_t> EditedRecord() {
  RecordBytes bytes;
  for (const double v : kEdited) bytes.Double(v);
  return bytes.Get();
}

TEST_F(RefCondTest, DefaultsAndSettersOfTheEightValues) {
  EXPECT_EQ(Current(), kDefaults);
  SetAll(kEdited);
  EXPECT_EQ(Current(), kEdited);
  CRefCond::Default();
  EXPECT_EQ(Current(), kDefaults);
}

// The values are shared across all objects: a set through one object is seen through another, and
// TearDown restores the defaults afterwards.
TEST_F(RefCondTest, EveryObjectShowsTheSameValues) {
  const CRefCond one;
  const CRefCond other;
  one.SetTRNmax(4.5);
  EXPECT_EQ(other.GetTRNmax(), 4.5);
}

TEST_F(RefCondTest, RecordIsTheEightValuesInOrder) {
  SetAll(kEdited);
  Archive out;
  CRefCond::Store(out, 10);
  EXPECT_EQ(out.Bytes(), EditedRecord());

  CRefCond::Default();
  Archive in(EditedRecord());
  CRefCond::Load(in, 10);
  // Remaining of 0 shows that Load consumes exactly the eight values and nothing more.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(Current(), kEdited);
}

// Every prefix from empty to one byte short must throw and leave all eight values at their
// defaults, so Load may set nothing until the whole record is read.
TEST_F(RefCondTest, TruncatedRecordThrowsAndChangesNoValue) {
  const std::vector<std::uint8_t> full = EditedRecord();
  for (std::size_t length = 0; length < full.size(); ++length) {
    Archive in(std::vector<std::uint8_t>(full.begin(),
                                         full.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_THROW(CRefCond::Load(in, 10), ArchiveException) << length;
    EXPECT_EQ(Current(), kDefaults) << length;
  }
}

}  // namespace
