// The records of the block method against bytes built by hand: the block result records, the
// block and the block list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/CoreSettings.h"
#include "core/geometry/DPolyArray.h"
#include "core/geometry/ViewInfo.h"
#include "core/section/SpStratum.h"
#include "core/section/SpWater.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/BlockResult.h"
#include "platform/Archive.h"
#include "platform/RecordingCanvas.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/RecordContract.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- tagBLOCKRESULTSLICE ----

// Value k (1-based) is 100 + k + 0.25, so that every position is told apart.
double SliceValue(int k) { return 100 + k + 0.25; }

tagBLOCKRESULTSLICE NumberedSlice() {
  tagBLOCKRESULTSLICE record;
  for (int k = 1; k <= tagBLOCKRESULTSLICE::kValueCount; ++k) record.value[k - 1] = SliceValue(k);
  return record;
}

// A target whose values 5 and 6 hold markers that a version-1 record must not touch.
std::unique_ptr<tagBLOCKRESULTSLICE> MarkedSlice() {
  auto record = std::make_unique<tagBLOCKRESULTSLICE>();
  record->value[4] = -5.5;
  record->value[5] = -6.5;
  return record;
}

bool SameSlice(const tagBLOCKRESULTSLICE& a, const tagBLOCKRESULTSLICE& b) { return a == b; }

// Values 5 and 6 are not in a version-1 record.
bool SameSliceWithoutV2Values(const tagBLOCKRESULTSLICE& a, const tagBLOCKRESULTSLICE& b) {
  for (int k = 1; k <= tagBLOCKRESULTSLICE::kValueCount; ++k) {
    if (k != 5 && k != 6 && a.value[k - 1] != b.value[k - 1]) return false;
  }
  return true;
}

TEST(BlockRecordTest, ResultSliceFromVersion2HoldsAll33ValuesInOrder) {
  RecordBytes bytes;
  for (int k = 1; k <= 33; ++k) bytes.Double(SliceValue(k));
  ExpectRecordContract<tagBLOCKRESULTSLICE>({.stored = NumberedSlice(),
                                             .version = 2,
                                             .bytes = bytes.Get(),
                                             .makeTarget = MarkedSlice,
                                             .same = SameSlice});
}

TEST(BlockRecordTest, ResultSliceOfVersion1Has32DoublesWithoutValues5And6) {
  // Values 1-4, 7-29, one spare double, 30-33; the spare is written as no value.
  RecordBytes bytes;
  for (int k = 1; k <= 4; ++k) bytes.Double(SliceValue(k));
  for (int k = 7; k <= 29; ++k) bytes.Double(SliceValue(k));
  bytes.Double(-9e32);
  for (int k = 30; k <= 33; ++k) bytes.Double(SliceValue(k));
  ASSERT_EQ(bytes.Get().size(), 32 * sizeof(double));
  ExpectRecordContract<tagBLOCKRESULTSLICE>({.stored = NumberedSlice(),
                                             .version = 1,
                                             .bytes = bytes.Get(),
                                             .makeTarget = MarkedSlice,
                                             .same = SameSliceWithoutV2Values});
}

TEST(BlockRecordTest, Version1ResultSliceDropsIts28thDoubleAndKeepsValues5And6) {
  RecordBytes bytes;
  for (int i = 1; i <= 32; ++i) bytes.Double(i);
  Archive in(bytes.Get());
  const auto record = MarkedSlice();
  record->Load(in, 1);

  // Doubles 1-4 are values 1-4, doubles 5-27 values 7-29, double 28 is dropped, 29-32 are 30-33.
  std::vector<double> expected = {1, 2, 3, 4, -5.5, -6.5};
  for (int d = 5; d <= 27; ++d) expected.push_back(d);
  for (int d = 29; d <= 32; ++d) expected.push_back(d);
  EXPECT_EQ(std::vector<double>(record->value.begin(), record->value.end()), expected);
}

// ---- tagBLOCKRESULTKNOWN ----

TEST(BlockRecordTest, ResultKnownIsItsNineValuesInOrderInEveryVersion) {
  tagBLOCKRESULTKNOWN record;
  record.S = 12.5;
  record.T = 10.25;
  record.sumS = 120;
  record.sumT = 100;
  record.divisor = 10;
  record.Fs = 1.219;
  record.FsExtra = 1.5;
  record.Pr = 3.1;
  record.extraForce = 2.75;
  const Bytes bytes = RecordBytes()
                          .Double(12.5)
                          .Double(10.25)
                          .Double(120)
                          .Double(100)
                          .Double(10)
                          .Double(1.219)
                          .Double(1.5)
                          .Double(3.1)
                          .Double(2.75)
                          .Get();
  for (const int version : {1, 10}) {
    SCOPED_TRACE(version);
    ExpectRecordContract<tagBLOCKRESULTKNOWN>(
        {.stored = record,
         .version = version,
         .bytes = bytes,
         .makeTarget = [] { return std::make_unique<tagBLOCKRESULTKNOWN>(); },
         .same = [](const tagBLOCKRESULTKNOWN& a,
                    const tagBLOCKRESULTKNOWN& b) { return a.IsSame(b); }});
  }
}

// ---- The block and the block list ----

bool SameEntry(const tagDEVY& a, const tagDEVY& b) {
  return a.leftY == b.leftY && a.rightY == b.rightY && a.flag == b.flag;
}

// Every stored field of the block.
bool SameBlock(const CBlock& a, const CBlock& b) {
  if (a.GetLeftX() != b.GetLeftX() || a.GetRightX() != b.GetRightX() ||
      a.GetDEVYsize() != b.GetDEVYsize() || !SameEntry(a.GetWaterEntry(), b.GetWaterEntry()) ||
      a.GetRemainArea() != b.GetRemainArea() || a.GetBaseC() != b.GetBaseC() ||
      a.GetBasePhi() != b.GetBasePhi() || a.GetStrengthType() != b.GetStrengthType() ||
      a.GetSecondStrengthCode() != b.GetSecondStrengthCode() || !(a.GetResult() == b.GetResult())) {
    return false;
  }
  for (int i = 0; i < a.GetDEVYsize(); ++i) {
    if (!SameEntry(*a.GetIndexDEVY(i), *b.GetIndexDEVY(i))) return false;
  }
  return true;
}

bool SamePoints(const CDPoly& a, const CDPoly& b) { return a.CompareCoord(&b); }

// Every stored field of the list; the confirmed flag only when the record holds it.
bool SameList(const CBlockList& a, const CBlockList& b, bool withConfirmed = true) {
  if (withConfirmed && a.IsConfirmed() != b.IsConfirmed()) return false;
  if (a.GetXSize() != b.GetXSize() || a.GetStratumIndex() != b.GetStratumIndex() ||
      a.GetStartX() != b.GetStartX() || a.GetAngle() != b.GetAngle() ||
      !SamePoints(a.GetGroundCopy(), b.GetGroundCopy()) ||
      !SamePoints(a.GetSlideCopy(), b.GetSlideCopy()) || a.GetBlockSize() != b.GetBlockSize()) {
    return false;
  }
  for (int i = 0; i < a.GetXSize(); ++i) {
    if (a.GetX(i) != b.GetX(i)) return false;
  }
  for (int i = 0; i < a.GetBlockSize(); ++i) {
    if (!SameBlock(*a.GetBlockPtr(i), *b.GetBlockPtr(i))) return false;
  }
  return true;
}

// A block from x = 0 to 2 of entries at 5, 3 and 1; the middle layer lies in no polygon, so its
// entry is marked as a void; a water level at 2.5 goes in above the base. The remain area between
// the levels 4 and 2 ends at the water: (1.5 + 1.5) * 2 / 2 = 3.
CBlock SampleBlock() {
  const ScopedEnableRound exactWidth(0);
  const CSpStratumBlock stratum;
  CBlock block;
  block.SetLeftRightX(0, 2);
  block.AddDEVY({5, 5, &stratum, 0});
  block.AddDEVY({3, 3, &stratum, 0});
  block.AddDEVY({1, 1, nullptr, 0});
  CDPolyArray none;
  block.SetHang(&none);
  block.SetWaterLevStWL({}, 2.5);  // a level from no water line, inserted at 2.5
  block.SetRemainArea(4, 2);
  block.SetBaseCF(12.5, 30);
  block.SetStrengthType(3, 2);
  block.GetResult().value[0] = 30;
  block.GetResult().value[1] = 12.5;
  // The links to the stratum are not stored; drop them before the stratum goes.
  block.ReplaceShape(&stratum, nullptr);
  return block;
}

// SampleBlock's record by hand, with its result record by the version.
RecordBytes& AppendSampleBlock(RecordBytes& bytes, int version) {
  bytes.Double(0).Double(2).Int(4);
  bytes.Double(5).Double(5).UInt8(0);
  bytes.Double(3).Double(3).UInt8(1);
  bytes.Double(2.5).Double(2.5).UInt8(0);
  bytes.Double(1).Double(1).UInt8(0);
  bytes.Double(2.5).Double(2.5).UInt8(0);  // the water entry
  bytes.Double(3).Double(12.5).Double(30).Int(3).Int(2);
  bytes.Double(30).Double(12.5);
  const int rest = version >= 2 ? 31 : 30;  // a version-1 record: no values 5, 6; one spare
  for (int i = 0; i < rest; ++i) bytes.Double(-9e32);
  return bytes;
}

TEST(BlockRecordTest, BlockRecordHoldsCutsEntriesWaterStrengthAndResult) {
  const CBlock block = SampleBlock();
  ASSERT_EQ(block.GetDEVYsize(), 4);
  ASSERT_TRUE(block.IsHang(1));
  ASSERT_EQ(block.GetRemainArea(), 3);
  for (const int version : {1, 2}) {
    SCOPED_TRACE(version);
    RecordBytes bytes;
    ExpectRecordContract<CBlock>({.stored = block,
                                  .version = version,
                                  .bytes = AppendSampleBlock(bytes, version).Get(),
                                  .makeTarget = [] { return std::make_unique<CBlock>(); },
                                  .same = SameBlock});
  }
}

TEST(BlockRecordTest, LoadedBlockLinksNoShapeAndHasNoArc) {
  RecordBytes bytes;
  Archive in(AppendSampleBlock(bytes, 2).Get());
  const CSpWater water;
  CBlock loaded;
  loaded.AddDEVY({9, 9, &water, 0});
  loaded.SetBaseArc(std::make_unique<CDArc>(1.0, 10.0, 9.5, 0.0, 1.0));
  loaded.Load(in, 2);
  for (int i = 0; i < loaded.GetDEVYsize(); ++i) EXPECT_EQ(loaded.GetIndexDEVY(i)->shape, nullptr);
  EXPECT_EQ(loaded.GetWaterEntry().shape, nullptr);
  EXPECT_EQ(loaded.GetBaseArc(), nullptr);
}

// A list with three x positions, one block, the outline of that block and the confirmed flag.
std::unique_ptr<CBlockList> SampleList() {
  auto list = std::make_unique<CBlockList>();
  list->CopyStX({2, 0, 1.5});
  list->SetStratumIndex(1);
  list->SetStartX(1.25);
  list->SetAngle(35);
  list->CopyBlock({SampleBlock()});
  list->SetConfirmed(true);
  return list;
}

Bytes SampleListRecord(int version) {
  RecordBytes bytes;
  bytes.Int(3).Double(2).Double(0).Double(1.5);
  bytes.Int(1).Double(1.25).Double(35);
  // The empty ground copy: its name, no points, no texts, no strata.
  bytes.Text(u"地形").Int(0).UInt16(0).Int(0);
  // The empty slide copy: its name, no points, the unset circle.
  bytes.Text(u"すべり面").Int(0).Double(-9e32).Double(-9e32).Double(-9e32);
  bytes.Int(1);
  AppendSampleBlock(bytes, version);
  if (version >= 2) bytes.Bool(true);
  return bytes.Get();
}

TEST(BlockRecordTest, BlockListRecordHoldsPositionsSettingsOutlineBlocksAndFromV2Confirmed) {
  const auto list = SampleList();
  for (const int version : {1, 2, 10}) {
    SCOPED_TRACE(version);
    ExpectRecordContract<CBlockList>(
        {.stored = *list,
         .version = version,
         .bytes = SampleListRecord(version),
         .makeTarget = [] { return std::make_unique<CBlockList>(); },
         .same = [version](const CBlockList& a,
                           const CBlockList& b) { return SameList(a, b, version >= 2); }});
  }
}

TEST(BlockRecordTest, Version1BlockListLeavesTheConfirmedFlagAsItWas) {
  for (const bool confirmed : {false, true}) {
    CBlockList list;
    list.SetConfirmed(confirmed);
    Archive in(SampleListRecord(1));
    list.Load(in, 1);
    EXPECT_EQ(list.IsConfirmed(), confirmed);
  }
}

TEST(BlockRecordTest, BlockListRecordWithOutlinePoints) {
  auto list = std::make_unique<CBlockList>();
  Archive in(RecordBytes()
                 .Int(0)
                 .Int(-1)
                 .Double(-9e32)
                 .Double(0)
                 .Text(u"地形")
                 .Int(2)
                 .Double(0)
                 .Double(5)
                 .Double(2)
                 .Double(5)
                 .UInt16(0)
                 .Int(0)
                 .Text(u"すべり面")
                 .Int(2)
                 .Double(-9e32)
                 .Double(-9e32)
                 .Double(-9e32)
                 .Double(0)
                 .Double(1)
                 .UInt32(0)
                 .UInt32(0)
                 .Double(2)
                 .Double(1)
                 .UInt32(0)
                 .UInt32(0)
                 .Int(0)
                 .Bool(false)
                 .Get());
  list->Load(in, 2);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(list->GetGroundCopy().GetSize(), 2);
  EXPECT_EQ(list->GetSlideCopy().GetSize(), 2);
  EXPECT_EQ(list->GetSlideCopy().GetAt(1)->x, 2);
  Archive out;
  list->Store(out, 2);
  EXPECT_EQ(out.Bytes(), in.Bytes());
}

// ---- Divisions that no sound document holds ----

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The values of a block record after its boundary entries: by default no water and no strength.
struct BlockTail {
  double waterLeft = -9e32;
  double waterRight = -9e32;
  double remain = 0;
  double c = -9e32;
  double phi = -9e32;
};

// A block record from left to right of one entry per height (the same on both cuts), the tail
// and an unset result record.
Bytes BlockRecord(double left, double right, const std::vector<double>& heights,
                  const BlockTail& tail = {}) {
  RecordBytes bytes;
  bytes.Double(left).Double(right).Int(static_cast<std::int32_t>(heights.size()));
  for (const double y : heights) bytes.Double(y).Double(y).UInt8(0);
  bytes.Double(tail.waterLeft).Double(tail.waterRight).UInt8(0);
  bytes.Double(tail.remain).Double(tail.c).Double(tail.phi).Int(2).Int(2);
  for (int i = 0; i < tagBLOCKRESULTSLICE::kValueCount; ++i) bytes.Double(-9e32);
  return bytes.Get();
}

// A version-2 list record of the parts, with empty outline copies.
struct DivisionParts {
  std::vector<double> xs = {0, 2, 4};
  double startX = 1;
  double angle = 35;
  std::vector<Bytes> blocks = {BlockRecord(0, 2, {5, 1}), BlockRecord(2, 4, {5, 1})};
};

Bytes DivisionRecord(const DivisionParts& parts) {
  RecordBytes bytes;
  bytes.Int(static_cast<std::int32_t>(parts.xs.size()));
  for (const double x : parts.xs) bytes.Double(x);
  bytes.Int(0).Double(parts.startX).Double(parts.angle);
  bytes.Text(u"地形").Int(0).UInt16(0).Int(0);
  bytes.Text(u"すべり面").Int(0).Double(-9e32).Double(-9e32).Double(-9e32);
  bytes.Int(static_cast<std::int32_t>(parts.blocks.size()));
  for (const Bytes& block : parts.blocks) bytes.Raw(block);
  return bytes.Bool(true).Get();
}

// Loads the record into SampleList: the reason of a refusal, none when it loaded. A refusal must
// come as BadFormat and leave the list as it was.
std::optional<std::string> LoadIntoSampleList(const Bytes& record, int version) {
  const auto list = SampleList();
  try {
    Archive in(record);
    list->Load(in, version);
  } catch (const ArchiveException& e) {
    EXPECT_EQ(e.GetCause(), ArchiveException::Cause::BadFormat) << e.what();
    EXPECT_TRUE(SameList(*list, *SampleList())) << "a refused load changed the list";
    return e.what();
  }
  return std::nullopt;
}

// A cut and a block edge are finite x below no value's size (the size of the sentinels that
// sums and searches over the blocks start from); the start x and the angle are any finite number,
// the start x no value until one is given.
TEST(BlockRecordTest, DivisionRefusesNumbersThatNoDivisionHolds) {
  struct Value {
    const char* what;
    double v;
    bool position;  // loads as a cut or a block edge
  };
  const Value values[] = {
      {"0", 0, true},
      {"the section's edge", -9999.999, true},
      {"just below no value's size", std::nextafter(9e32, 0.0), true},
      {"no value", -9e32, false},
      {"no value's size", 9e32, false},
      {"1e308", 1e308, false},
      {"-1e308", -1e308, false},
      {"not a number", kNaN, false},
      {"infinite", kInf, false},
      {"minus infinite", -kInf, false},
  };
  struct Place {
    const char* what;
    bool isPosition;
    DivisionParts (*with)(double v);
  };
  const Place places[] = {
      {"x position", true,
       [](double v) {
         DivisionParts parts;
         parts.xs[1] = v;
         return parts;
       }},
      {"block left x", true,
       [](double v) {
         DivisionParts parts;
         parts.blocks[1] = BlockRecord(v, 4, {5, 1});
         return parts;
       }},
      {"block right x", true,
       [](double v) {
         DivisionParts parts;
         parts.blocks[0] = BlockRecord(0, v, {5, 1});
         return parts;
       }},
      {"start x", false,
       [](double v) {
         DivisionParts parts;
         parts.startX = v;
         return parts;
       }},
      {"angle", false,
       [](double v) {
         DivisionParts parts;
         parts.angle = v;
         return parts;
       }},
  };
  for (const Place& place : places) {
    for (const Value& value : values) {
      SCOPED_TRACE(std::string(place.what) + " " + value.what);
      const bool loads = place.isPosition ? value.position : std::isfinite(value.v);
      const auto refusal = LoadIntoSampleList(DivisionRecord(place.with(value.v)), 2);
      EXPECT_EQ(!refusal.has_value(), loads) << refusal.value_or("");
    }
  }
}

// A block's water level, remaining area and base strength are numbers too (the water level and
// the strength no value until the division gives them one).
TEST(BlockRecordTest, DivisionRefusesABlockWhoseWaterAreaOrStrengthIsNoNumber) {
  const struct {
    const char* what;
    void (*set)(BlockTail&, double);
  } places[] = {
      {"block 1 water left y", [](BlockTail& t, double v) { t.waterLeft = v; }},
      {"block 1 water right y", [](BlockTail& t, double v) { t.waterRight = v; }},
      {"block 1 remain area", [](BlockTail& t, double v) { t.remain = v; }},
      {"block 1 base c", [](BlockTail& t, double v) { t.c = v; }},
      {"block 1 base phi", [](BlockTail& t, double v) { t.phi = v; }},
  };
  for (const auto& place : places) {
    for (const double v : {kNaN, kInf, -kInf, -9e32, 3.0}) {
      SCOPED_TRACE(std::string(place.what) + " " + std::to_string(v));
      BlockTail tail;
      place.set(tail, v);
      DivisionParts parts;
      parts.blocks[1] = BlockRecord(2, 4, {5, 1}, tail);
      const auto refusal = LoadIntoSampleList(DivisionRecord(parts), 2);
      EXPECT_EQ(refusal.has_value(), !std::isfinite(v)) << refusal.value_or("");
      if (refusal) {
        EXPECT_NE(refusal->find(place.what), std::string::npos) << *refusal;
      }
    }
  }
}

// A block runs from its top to its base, at heights that are numbers of the section. Heights
// without a value are kept: the automatic division once stored blocks at cuts where the ground or
// the slip surface had no point.
TEST(BlockRecordTest, DivisionRefusesABlockWithoutItsTopAndBase) {
  struct Case {
    const char* what;
    std::vector<double> heights;
    bool loads;
  };
  const Case cases[] = {
      {"no entry", {}, false},
      {"the base alone", {1}, false},
      {"top and base", {5, 1}, true},
      {"a top without a value", {-9e32, 1}, true},
      {"a base without a value", {5, -9e32}, true},
      {"a top that is no number", {kNaN, 1}, false},
      {"an infinite base", {5, -kInf}, false},
      {"a top beyond no value's size", {1e33, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DivisionParts parts;
    parts.blocks[1] = BlockRecord(2, 4, c.heights);
    const auto refusal = LoadIntoSampleList(DivisionRecord(parts), 2);
    EXPECT_EQ(!refusal.has_value(), c.loads) << refusal.value_or("");
  }
}

// What the reader keeps of such a block is drawn, and the block dialog names its cut as one
// without points (its OK refuses the division until the cut is moved).
TEST(BlockRecordTest, DivisionWithAHeightWithoutValueIsDrawnAndNamesItsCut) {
  DivisionParts parts;
  parts.blocks[1] = BlockRecord(2, 4, {-9e32, 1});
  CBlockList list;
  Archive in(DivisionRecord(parts));
  list.Load(in, 2);
  EXPECT_EQ(list.FindCutWithoutPoints(), 2.0);
  RecordingCanvas canvas;
  CViewInfo view;
  view.dc = &canvas;
  view.SetArea(-1, 6, 5, 0);
  view.width = 400;
  view.height = 300;
  view.CalcScale();
  list.DrawView(&view, nullptr, 0, 1);
  list.DrawBlockCut(&view, true, true, 1);
  EXPECT_FALSE(canvas.Primitives().empty());
}

// A division holds kMaxBlocks blocks between kMaxBlocks + 1 cuts.
TEST(BlockRecordTest, DivisionRefusesMoreCutsOrBlocksThanItHolds) {
  constexpr int kMost = CBlockList::kMaxBlocks;
  struct Case {
    int cuts;
    int blocks;
    bool loads;
  };
  for (const Case& c :
       {Case{kMost + 1, kMost, true}, Case{kMost + 2, 1, false}, Case{3, kMost + 1, false}}) {
    SCOPED_TRACE(std::to_string(c.cuts) + " cuts, " + std::to_string(c.blocks) + " blocks");
    DivisionParts parts;
    parts.xs.clear();
    parts.blocks.clear();
    for (int k = 0; k < c.cuts; ++k) parts.xs.push_back(k);
    for (int k = 0; k < c.blocks; ++k) parts.blocks.push_back(BlockRecord(k, k + 1, {5, 1}));
    const auto refusal = LoadIntoSampleList(DivisionRecord(parts), 2);
    EXPECT_EQ(!refusal.has_value(), c.loads) << refusal.value_or("");
  }
}

// The damaged divisions kept as files (byte 0 the document version, then the list record): three
// blocks between the cuts 0, 2, 4 and 6 with one part damaged. Each loaded before and then broke
// the drawing of the case, the block dialog or the next rebuild.
struct DamagedDivision {
  const char* file;
  const char* reason;  // what the refusal names
};

class DamagedDivisionTest : public testing::TestWithParam<DamagedDivision> {};

TEST_P(DamagedDivisionTest, IsRefusedWithItsReason) {
  std::ifstream in(std::filesystem::path(BRIXO_TEST_DATA) / GetParam().file, std::ios::binary);
  const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(bytes.size(), 1u) << "missing fixture " << GetParam().file;
  const auto refusal = LoadIntoSampleList(Bytes(bytes.begin() + 1, bytes.end()), bytes.front());
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find(GetParam().reason), std::string::npos) << *refusal;
}

const DamagedDivision kDamagedDivisions[] = {
    {"division-block-no-entries.bin", "block 1 has 0 boundary entries"},
    {"division-block-one-entry.bin", "block 1 has 1 boundary entries"},
    {"division-cut-nan.bin", "x position 1 is nan"},
    {"division-cut-infinite.bin", "x position 2 is inf"},
    {"division-cut-9e32.bin", "x position 3 is 9.000000e+32"},
    {"division-block-x-nan.bin", "block 2 left x is nan"},
    {"division-block-x-infinite.bin", "block 0 left x is -inf"},
    {"division-block-x-1e308.bin", "block 1 right x is 1.000000e+308"},
    {"division-start-x-nan.bin", "start x is nan"},
    {"division-angle-infinite.bin", "angle is -inf"},
    {"division-302-cuts.bin", "302 x positions"},
    {"division-height-nan.bin", "block 0 boundary 0 left y is nan"},
};

std::string DivisionTestName(const testing::TestParamInfo<DamagedDivision>& test) {
  std::string name = test.param.file;
  name = name.substr(0, name.find('.'));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamagedDivisionTest, testing::ValuesIn(kDamagedDivisions),
                         DivisionTestName);

TEST(BlockRecordTest, NegativeCountsAreDamagedRecordsAndChangeNothing) {
  const Bytes negativeX = RecordBytes().Int(-1).Get();
  const Bytes negativeBlocks = RecordBytes()
                                   .Int(0)
                                   .Int(0)
                                   .Double(0)
                                   .Double(0)
                                   .Text(u"地形")
                                   .Int(0)
                                   .UInt16(0)
                                   .Int(0)
                                   .Text(u"すべり面")
                                   .Int(0)
                                   .Double(-9e32)
                                   .Double(-9e32)
                                   .Double(-9e32)
                                   .Int(-3)
                                   .Get();
  for (const Bytes& bytes : {negativeX, negativeBlocks}) {
    const auto list = SampleList();
    Archive in(bytes);
    EXPECT_THROW(list->Load(in, 2), ArchiveException);
    EXPECT_TRUE(SameList(*list, *SampleList()));
  }
  const Bytes negativeEntries = RecordBytes().Double(0).Double(1).Int(-2).Get();
  CBlock block = SampleBlock();
  Archive in(negativeEntries);
  EXPECT_THROW(block.Load(in, 2), ArchiveException);
  EXPECT_TRUE(SameBlock(block, SampleBlock()));
}

}  // namespace
