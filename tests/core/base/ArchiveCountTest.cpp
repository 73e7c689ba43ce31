/*
 * Checks ReadCount, which reads a four-byte count from an Archive and weighs it against the data
 * given the size of one item. Counts whose items fit come back with only the count consumed; other
 * counts raise ArchiveException with a BadFormat or EndOfFile cause.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/ArchiveCount.h"
#include "platform/Archive.h"
#include "tests/support/RecordBytes.h"

namespace {

TEST(ArchiveCountTest, ReadsACountWhoseItemsFitInTheData) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t itemSize;
    std::int32_t count;
  } cases[] = {
      {"no items", RecordBytes().Int(0).Get(), 8, 0},
      {"items filling the data", RecordBytes().Int(2).Double(1).Double(2).Get(), 8, 2},
      {"items of no size", RecordBytes().Int(1000).Get(), 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Archive ar(c.bytes);
    // With an item size of 0, a count of 1000 passes though no item bytes follow.
    EXPECT_EQ(ReadCount(ar, c.itemSize, "point count"), c.count);
    // Four bytes is the count alone, so the items are left unread.
    EXPECT_EQ(ar.Position(), 4u) << "only the count is read";
  }
}

TEST(ArchiveCountTest, RejectsACountBeforeAnythingIsAllocated) {
  using Cause = ArchiveException::Cause;
  // Both three-item cases need 3 × 8 = 24 bytes after the count but have 20 or 16. The whole data
  // is 24 bytes in the first and 20 in the second, and only the second expects BadFormat.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Cause cause;
  } cases[] = {
      {"negative", RecordBytes().Int(-1).Get(), Cause::BadFormat},
      {"one item too many, where a longer file would hold it",
       RecordBytes().Int(3).Double(1).Double(2).Int(0).Get(), Cause::EndOfFile},
      {"more items than the whole data holds", RecordBytes().Int(3).Double(1).Double(2).Get(),
       Cause::BadFormat},
      {"largest count", RecordBytes().Int(0x7FFFFFFF).Get(), Cause::BadFormat},
      {"count cut short", {0x01, 0x00}, Cause::EndOfFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Archive ar(c.bytes);
    try {
      ReadCount(ar, 8, "point count");
      // This is reached only if ReadCount returns instead of throwing.
      ADD_FAILURE() << "no exception";
    } catch (const ArchiveException& e) {
      EXPECT_EQ(e.GetCause(), c.cause) << e.what();
      // Only the negative case checks that the message carries the label passed to ReadCount.
      if (std::string(c.name) == "negative") {
        EXPECT_NE(std::string(e.what()).find("point count"), std::string::npos) << e.what();
      }
    }
  }
}

}  // namespace
