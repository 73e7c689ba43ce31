// The reinforcement CSV import: the plan of a file applied to the case's records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/deformation/ReinfArrange.h"
#include "core/deformation/RfcCsvImport.h"
#include "core/model/PrmReinf.h"
#include "core/model/PrmSlide.h"
#include "tests/core/deformation/ReinfTestUtil.h"
#include "tests/core/format/RfcCsvFiles.h"

namespace {

// The records an import writes into, with content of their own that a refused or partial file
// must not touch.
struct CaseRecords {
  // Seeds every record with values a fresh one would not hold, so a test can tell a field the
  // import wrote from one it left alone; the single bar in arrange shows whether a plan replaced
  // the arrangement or kept it.
  CaseRecords() {
    reinf.stdBar.name = "異形棒鋼";
    reinf.stdBar.kei = "D19";
    reinf.stdBar.remark = "既定";
    reinf.tauC = 0.8;
    reinf.ranges[0].start = CDPoint(1, 2);
    reinf.ranges[0].end = CDPoint(3, 4);
    reinf.ranges[0].rowCount = 3;
    slide.s2 = 7;
    slide.deltaCEntered = 12;
    arrange.Add(MakeBar(1, CReinforce::kSidePlusX, CDPoint(5, 5), 20, 4, 0.5));
  }
  // rightUpper defaults to true; the bolt-list test shows that this flag decides each bar's side
  // and the order of bars that share a head height.
  void Apply(const CRfcCsvPlan& plan, bool rightUpper = true) {
    ApplyRfcCsvPlan(plan, rightUpper, reinf, slide, arrange);
  }
  // Compares all three records and also the two arrangement sizes, so an arrangement that gained
  // or lost bars counts as changed.
  bool IsSame(const CaseRecords& other) const {
    return reinf.IsSame(other.reinf) && slide.IsSame(other.slide) &&
           arrange.IsSame(other.arrange) && arrange.GetSize() == other.arrange.GetSize();
  }
  CPrmReinf reinf;
  CPrmSlide slide;
  CReinfArrange arrange;
};

TEST(RfcCsvImportTest, AFileWithOnlyTheFirstLineChangesNothing) {
  // The first line spelled in CP932 bytes: Q X 工 法 結 果.
  const CRfcCsvRead read = ReadRfcCsv("\x51\x58\x8d\x48\x96\x40\x8c\x8b\x89\xca\r\n");
  ASSERT_TRUE(read.content) << read.reason;
  CaseRecords records;
  // A second freshly seeded set, so equality after Apply means that every seeded value stayed.
  const CaseRecords before;
  records.Apply(*read.content);
  EXPECT_TRUE(records.IsSame(before));
  EXPECT_EQ(records.arrange.GetSize(), 1);
}

// Twelve range lines but only kReinfRangeCount slots: the checks cover those slots, and the last
// two lines have nowhere to go.
TEST(RfcCsvImportTest, RangeLinesSetTheFirstTenRangesAndDropTheRest) {
  std::vector<std::string> lines = {kFirst, "補強材の範囲", "見出し1", "見出し2"};
  for (int k = 0; k < 12; ++k) {
    const std::string n = std::to_string(k);
    // For k = 3 the line is "範囲3,3.5,10,23,20.25,3.5,4", which gives start (3.5, 10) and end (23,
    // 20.25); only the first four fields are checked.
    lines.push_back("範囲" + n + "," + n + ".5,10,2" + n + ",20.25,3.5,4");
  }
  lines.push_back("");
  const CRfcCsvPlan plan = ValidPlan(lines);
  for (int k = 0; k < kReinfRangeCount; ++k) {
    ASSERT_TRUE(plan.ranges[static_cast<std::size_t>(k)]) << k;
    const auto& points = *plan.ranges[static_cast<std::size_t>(k)];
    EXPECT_EQ(points.start.x, k + 0.5);
    EXPECT_EQ(points.start.y, 10);
    EXPECT_EQ(points.end.x, 20 + k);
    EXPECT_EQ(points.end.y, 20.25);
  }

  // Range 9 is parsed as start (9.5, 10) and end (29, 20.25); the record stores it with the y =
  // 20.25 point as the start.
  CaseRecords records;
  records.Apply(plan);
  // The upper end first, as every load puts it.
  EXPECT_EQ(records.reinf.ranges[9].start, CDPoint(29, 20.25));
  EXPECT_EQ(records.reinf.ranges[9].end, CDPoint(9.5, 10));
  // Only the points change: the range keeps its name and settings.
  EXPECT_EQ(records.reinf.ranges[0].rowCount, 3);
  // The name is not the line's "範囲0" but the name the record already had.
  EXPECT_EQ(records.reinf.ranges[0].name, "範囲 1");
}

TEST(RfcCsvImportTest, StandardBarAndConditionsKeepTheRemarkAndIgnoreOtherKeys) {
  const CRfcCsvPlan plan = ValidPlan({
      kFirst,
      "補強材情報",
      "材質,規格,w,d,As,D,σsa,σsaQ",
      "1,古い棒鋼,D22,1,2,3,4,5,6",
      "1,ネジ節棒鋼,D25,3.98,25.4,5.067,90,300,450",  // a later line overwrites
      "",
      "補強材条件",
      "τc,1.1",
      "τcQ,1.2",
      "Fsa,2.5",
      "FsaQ,1.5",
      "σck,24",
      "τp1,0.7",
      "τp2,0.9",
      "その他,99",
      "",
  });
  CaseRecords records;
  // Taken before Apply, because no key in the file sets tdFactor, and "その他,99" must not land on
  // any field.
  const double tdFactor = records.reinf.tdFactor;
  records.Apply(plan);
  const CReinfStdBar& bar = records.reinf.stdBar;
  EXPECT_EQ(bar.name, "ネジ節棒鋼");
  EXPECT_EQ(bar.kei, "D25");
  // The remark survives although both bar lines overwrite every other field of stdBar.
  EXPECT_EQ(bar.remark, "既定");
  EXPECT_EQ(bar.w, 3.98);
  EXPECT_EQ(bar.d, 25.4);
  EXPECT_EQ(bar.as, 5.067);
  EXPECT_EQ(bar.drillD, 90);
  EXPECT_EQ(bar.sigmaSaN, 300);
  EXPECT_EQ(bar.sigmaSaQ, 450);
  EXPECT_EQ(records.reinf.tauC, 1.1);
  EXPECT_EQ(records.reinf.tauCQ, 1.2);
  EXPECT_EQ(records.reinf.fsa, 2.5);
  EXPECT_EQ(records.reinf.fsaQ, 1.5);
  EXPECT_EQ(records.reinf.tauP1, 0.7);
  EXPECT_EQ(records.reinf.tauP2, 0.9);
  EXPECT_EQ(records.reinf.tdFactor, tdFactor);
  EXPECT_EQ(records.arrange.GetSize(), 1);  // no bolt list: the bolts stay
}

TEST(RfcCsvImportTest, BoltListReplacesTheArrangementAndSumsTheForces) {
  // The three bolt rows; holding and tightening are the eighth and ninth fields.
  const CRfcCsvPlan plan = ValidPlan(BoltFile({
      "1,10,20,2.0,30,5,0.5,10,1",
      "2,12,25,2.0,30,6,0.5,-9e32,2",
      "3,14,25,2.5,35,7,0.5,5,-9e32",
  }));
  ASSERT_TRUE(plan.boltList);
  // Only 10 and 5 are summed into 15; the row whose holding field is -9e32 adds nothing.
  EXPECT_EQ(plan.boltList->holdingForce, 15);
  // Only 1 and 2 are summed into 3, skipping the -9e32 tightening field of the third row.
  EXPECT_EQ(plan.boltList->tighteningForce, 3);

  // One orientation: the flag passed to Apply, the side every bar should get, and the x of the
  // first bar.
  struct Side {
    bool rightUpper;
    int side;
    double firstX;  // two heads at y = 25: the larger x first on the right-upper side
  };
  for (const Side s :
       {Side{true, CReinforce::kSidePlusX, 14}, Side{false, CReinforce::kSideMinusX, 12}}) {
    CaseRecords records;
    records.Apply(plan, s.rightUpper);
    ASSERT_EQ(records.arrange.GetSize(), 3);
    // Bars run from the highest head down: the two heads at y = 25 come first and the y = 20 head
    // comes last, whatever their order in the file.
    const CReinforce& first = *records.arrange.GetAt(0);
    EXPECT_EQ(first.head.x, s.firstX);
    EXPECT_EQ(first.head.y, 25);
    EXPECT_EQ(records.arrange.GetAt(2)->head.y, 20);
    for (int i = 0; i < 3; ++i) {
      const CReinforce& bar = *records.arrange.GetAt(i);
      // Bars are renumbered 1 to 3 in their new order and all refer to standard bar 0.
      EXPECT_EQ(bar.number, i + 1);
      EXPECT_EQ(bar.side, s.side);
      EXPECT_EQ(bar.stdBar, 0);
      EXPECT_TRUE(bar.IsValid());
    }
    // The y = 20 bar comes from the file's first row, so its sh, alpha, length and extra length
    // are 2.0, 30, 5 and 0.5.
    const CReinforce& last = *records.arrange.GetAt(2);
    EXPECT_EQ(last.sh, 2.0);
    EXPECT_EQ(last.alpha, 30);
    EXPECT_EQ(last.length, 5);
    EXPECT_EQ(last.extraLength, 0.5);
    // A bolt list switches the slide to the derived mode and copies the two sums into s2 and s3;
    // deltaCEntered keeps the 12 seeded by CaseRecords.
    EXPECT_EQ(records.slide.deltaCMode, CPrmSlide::kDeltaCDerived);
    EXPECT_EQ(records.slide.s2, 15);
    EXPECT_EQ(records.slide.s3, 3);
    EXPECT_EQ(records.slide.deltaCEntered, 12);
  }
}

// An empty list still counts as a list: it clears the bar, and the sums become zero. A file with
// no list at all keeps the bars.
TEST(RfcCsvImportTest, AnEmptyBoltListEmptiesTheArrangement) {
  CaseRecords records;
  records.Apply(ValidPlan(BoltFile({})));
  EXPECT_EQ(records.arrange.GetSize(), 0);
  EXPECT_EQ(records.slide.deltaCMode, CPrmSlide::kDeltaCDerived);
  EXPECT_EQ(records.slide.s2, 0);
  EXPECT_EQ(records.slide.s3, 0);
}

}  // namespace
