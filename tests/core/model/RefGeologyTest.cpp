/*
 * Tests the soil reference table: its seventeen default rows, Init putting them back, IsSame
 * comparing the comment and each row, and its record. The record is a row count followed by, for
 * each row, a name and six doubles. The shared record contract stores and loads that layout, and a
 * negative count is refused with the table left unchanged. EditedSoils from the samples header
 * supplies the non-default table that each test starts from or compares against.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/model/RefGeology.h"
#include "platform/Archive.h"
#include "tests/core/model/RefTableSamples.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"

namespace {

using Row = CRefGeology::Row;

TEST(RefGeologyTest, DefaultTableHasSeventeenSoils) {
  const CRefGeology table;
  EXPECT_EQ(table.comment, "デフォルトのデータ");
  ASSERT_EQ(table.rows.size(), 17u);
  EXPECT_EQ(table.rows[0], (Row{"礫A", 20, 40, 0, 20, kNoValue, kNoValue}));
  EXPECT_EQ(table.rows[6], (Row{"砂質土A", 19, 30, 30, 19, kNoValue, kNoValue}));
  EXPECT_EQ(table.rows[14], (Row{"関東ローム", 14, 5, 30, 14, kNoValue, kNoValue}));
  EXPECT_EQ(table.rows[16],
            (Row{"強風化砂岩・頁岩（B地区）", 15.2, 30, 17.6, 18.2, kNoValue, kNoValue}));
  // No default row fills the two saturated values; only the edited sample sets them.
  for (const Row& row : table.rows) {
    EXPECT_EQ(row.phiSat, kNoValue) << row.name;
    EXPECT_EQ(row.cSat, kNoValue) << row.name;
  }

  // Starting from the edited table shows that Init replaces both the comment and the rows.
  CRefGeology reset = EditedSoils();
  reset.Init();
  EXPECT_TRUE(reset.IsSame(table));
}

TEST(RefGeologyTest, IsSameComparesCommentAndEveryRow) {
  const CRefGeology base = EditedSoils();
  CRefGeology other = EditedSoils();
  EXPECT_TRUE(other.IsSame(base));
  other.comment = "別";
  EXPECT_FALSE(other.IsSame(base));
  other = EditedSoils();
  // A change of 1e-7 in one value already makes the tables differ, so IsSame allows no tolerance
  // that large.
  other.rows[1].cSat = 5.0000001;
  EXPECT_FALSE(other.IsSame(base));
  other = EditedSoils();
  // Same comment and same leading rows but one row fewer: the row count is part of the comparison.
  other.rows.pop_back();
  EXPECT_FALSE(other.IsSame(base));
  CRefGeology copied;
  copied.Copy(base);
  EXPECT_TRUE(copied.IsSame(base));
}

TEST(RefGeologyTest, RecordIsTheCountThenNameAndSixNumbersPerRow) {
  CRefGeology stored;
  stored.rows = {{"砂", 18, 30, 0, 19, kNoValue, kNoValue}, {"", 1, 2, 3, 4, 5, 6}};
  const auto bytes = RecordBytes()
                         .Int(2)
                         .Text(u"砂")
                         .Double(18)
                         .Double(30)
                         .Double(0)
                         .Double(19)
                         .Double(kNoValue)
                         .Double(kNoValue)
                         .Text(u"")
                         .Double(1)
                         .Double(2)
                         .Double(3)
                         .Double(4)
                         .Double(5)
                         .Double(6)
                         .Get();
  // Load gives the default comment whatever the target held.
  ExpectRecordContract<CRefGeology>(
      {.stored = stored, .version = 10, .bytes = bytes, .makeTarget = [] {
         auto target = std::make_unique<CRefGeology>(EditedSoils());
         return target;
       }});
}

TEST(RefGeologyTest, RecordWithANegativeCountIsRefused) {
  CRefGeology table = EditedSoils();
  // A count of -1 with nothing after it must be refused, and IsSame then confirms the edited rows
  // and comment were kept.
  Archive in(RecordBytes().Int(-1).Get());
  EXPECT_THROW(table.Load(in, 10), ArchiveException);
  EXPECT_TRUE(table.IsSame(EditedSoils()));
}

}  // namespace
