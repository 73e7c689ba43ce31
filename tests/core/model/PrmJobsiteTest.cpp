/*
 * Tests the jobsite parameters: Init empties every name and comment and sets the direction to
 * automatic, and the record holds the three names, then ten comments, then the direction as an
 * integer. IsSame compares every text and the direction, while IsSameUseCale looks only at the
 * direction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/model/PrmJobsite.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"

namespace {

// Filling the first and the last comment slot makes any slot dropped or shifted in the record show
// up.
CPrmJobsite Site() {
  CPrmJobsite site;
  site.names = {"国道1号", "A線", "ケース1"};
  site.comments[0] = "のり面";
  site.comments[9] = "last";
  site.direction = CPrmJobsite::kDirectionRightUpper;
  return site;
}

TEST(PrmJobsiteTest, NewSiteIsEmptyWithAutomaticDirection) {
  CPrmJobsite site = Site();
  site.Init();
  for (const std::string& name : site.names) EXPECT_TRUE(name.empty());
  for (const std::string& comment : site.comments) EXPECT_TRUE(comment.empty());
  EXPECT_EQ(site.direction, CPrmJobsite::kDirectionAuto);
}

TEST(PrmJobsiteTest, RecordIsTheTextsThenTheDirection) {
  RecordBytes bytes;
  bytes.Text(u"国道1号").Text(u"A線").Text(u"ケース1").Text(u"のり面");
  // The eight empty texts stand for comments 1 to 8, and the final integer 1 is how
  // kDirectionRightUpper is written in this record.
  for (int i = 1; i < 9; ++i) bytes.Text(u"");
  bytes.Text(u"last").Int(1);
  ExpectRecordContract<CPrmJobsite>({
      .stored = Site(),
      .version = 10,
      .bytes = bytes.Get(),
      .makeTarget =
          [] {
            // The target starts with text in a comment slot that Site leaves empty, so the load
            // runs over a stale value.
            auto target = std::make_unique<CPrmJobsite>();
            target->comments[3] = "kept";
            return target;
          },
  });
}

TEST(PrmJobsiteTest, OnlyTheDirectionCountsForACalculation) {
  CPrmJobsite renamed = Site();
  renamed.names[1] = "B線";
  // GCC 12 at -O3 sees the string assignment's copy overlap itself: a known false -Wrestrict of
  // that compiler inside its own string code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
  renamed.comments[5] = "x";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  EXPECT_FALSE(renamed.IsSame(Site()));
  // A changed name and comment still count as the same for a calculation, because IsSameUseCale
  // ignores all the texts.
  EXPECT_TRUE(renamed.IsSameUseCale(Site()));

  CPrmJobsite turned = Site();
  turned.direction = CPrmJobsite::kDirectionAuto;
  EXPECT_FALSE(turned.IsSame(Site()));
  EXPECT_FALSE(turned.IsSameUseCale(Site()));

  CPrmJobsite copied;
  copied.Copy(Site());
  EXPECT_TRUE(copied.IsSame(Site()));
}

}  // namespace
