/*
 * Tests the rebar reference table: its single default D22 bar, Default restoring it over an edited
 * table, and IsSame, which rejects a changed remark, a cleared comment or a dropped row and
 * accepts a Copy.
 */
#include <gtest/gtest.h>

#include "core/model/RefReinf.h"
#include "tests/core/model/RefTableSamples.h"

namespace {

TEST(RefReinfTest, DefaultTableIsOneD22Bar) {
  const CRefReinf table;
  EXPECT_EQ(table.comment, "デフォルトのデータ");
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_TRUE(table.rows[0].IsSame(Bar("ネジ節棒鋼", "D22", "", 3.04, 21.2, 3.53, 50, 200, 300)));
  CRefReinf reset = EditedBars();
  reset.Default();
  EXPECT_TRUE(reset.IsSame(table));
}

TEST(RefReinfTest, TablesDifferingInOneRemarkAreNotTheSame) {
  CRefReinf other = EditedBars();
  other.rows[0].remark = "SD390";
  EXPECT_FALSE(other.IsSame(EditedBars()));
  other = EditedBars();
  other.comment.clear();
  EXPECT_FALSE(other.IsSame(EditedBars()));
  other = EditedBars();
  other.rows.pop_back();
  EXPECT_FALSE(other.IsSame(EditedBars()));
  CRefReinf copied;
  copied.Copy(EditedBars());
  EXPECT_TRUE(copied.IsSame(EditedBars()));
}

}  // namespace
