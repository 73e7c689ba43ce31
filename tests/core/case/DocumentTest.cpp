// The case list and the core facade: a whole document stored, loaded and refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/CoreConfig.h"
#include "core/base/CoreSettings.h"
#include "core/case/Case.h"
#include "core/case/CaseArray.h"
#include "core/case/ManageCore.h"
#include "core/model/SystemConfig.h"
#include "core/stability/FsSearch.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
#include "platform/Archive.h"
#include "platform/ProgramDir.h"
#include "tests/core/case/DocumentBytes.h"
#include "tests/support/BitDigest.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kVersion = 10;

std::vector<std::uint8_t> StoredCore(const CManageCore& core, int version = kVersion) {
  Archive ar;
  core.StoreCore(ar, version);
  return ar.Bytes();
}

void LoadCore(CManageCore& core, const std::vector<std::uint8_t>& bytes, int version = kVersion) {
  Archive ar(bytes);
  core.LoadCore(ar, version);
}

// What a save asks of the bytes it is about to write.
void CheckCore(const std::vector<std::uint8_t>& bytes) {
  Archive ar(bytes);
  CManageCore::CheckCore(ar, kVersion);
}

// Rounding rules that differ from the defaults in every field a document holds.
CUnitFilter OtherFilter() {
  CUnitFilter filter;
  filter.roundSwitch = 0;
  filter.digitsSafetyFactor = 2;
  filter.digitsCohesion = 1;
  filter.digitsSeismicCoefficient = 2;
  return filter;
}

// The sample document, filled once per test.
class SampleDocumentTest : public testing::Test {
 protected:
  SampleDocumentTest() { FillSampleDocument(document_); }
  CManageCore document_;
};

TEST_F(SampleDocumentTest, StoreLoadStoreGivesTheSameBytesAndEqualCases) {
  const std::vector<std::uint8_t> bytes = StoredCore(document_);
  CManageCore loaded;
  LoadCore(loaded, bytes);
  EXPECT_EQ(StoredCore(loaded), bytes);
  EXPECT_EQ(loaded.GetCaseArray().GetActiveCaseID(), 4);
  for (int i = 0; i < CCaseArray::kCaseCount; ++i) {
    const CCase* before = document_.GetCaseArray().GetCase(i);
    const CCase* after = loaded.GetCaseArray().GetCase(i);
    EXPECT_TRUE(after->IsSame(before)) << "case " << i;
    EXPECT_EQ(after->GetInUse(), before->GetInUse()) << "case " << i;
    EXPECT_EQ(after->GetResStab2().GetSerial().size(), before->GetResStab2().GetSerial().size());
    EXPECT_EQ(after->IsResStab(), before->IsResStab()) << "case " << i;
    EXPECT_EQ(after->IsResSlide(), before->IsResSlide()) << "case " << i;
    EXPECT_EQ(after->GetResSlide().rows, before->GetResSlide().rows) << "case " << i;
    EXPECT_EQ(after->IsResShear(), before->IsResShear()) << "case " << i;
    EXPECT_EQ(after->GetResShear().rows, before->GetResShear().rows) << "case " << i;
    EXPECT_FALSE(after->IsValid()) << "case " << i;
  }
  EXPECT_FALSE(loaded.IsModify());
}

// The list's frame, by hand: the rounding rules in force, the count 10, the active index, then
// the slots; an empty slot is its in-use flag alone.
TEST_F(SampleDocumentTest, TheListRecordStartsWithTheRulesTheCountAndTheActiveCase) {
  const std::vector<std::uint8_t> bytes = StoredCore(document_);
  RecordBytes head;
  AppendFilter(head, CCoreConfig::GetUnitFilter(), kVersion).Int(10).Int(4);
  ASSERT_GT(bytes.size(), head.Get().size() + 4);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + head.Get().size()),
            head.Get());
  RecordBytes tail;
  tail.Int(0).Int(0);  // slots 8 and 9
  tail.Raw(RecordOf(document_.GetPrnInfo(), kVersion));
  EXPECT_EQ(
      std::vector<std::uint8_t>(bytes.end() - static_cast<long>(tail.Get().size()), bytes.end()),
      tail.Get());
}

// ---- Older documents ----

struct VersionRow {
  int version;
  bool water;        // water, stability conditions and results from version 3
  bool shear;        // shear conditions and rope-net check from version 6
  bool prnSettings;  // print settings from version 8
};

// The case is calculated under the rules the document holds (a version-3 document has no Kh
// decimals and gets 3), so that its results are what its blocks give under them and are kept.
TEST(OlderDocumentTest, EachVersionLoadsWhatItHoldsAndDefaultsTheRest) {
  const VersionRow rows[] = {{2, false, false, false}, {3, true, false, false},
                             {6, true, true, false},   {7, true, true, false},
                             {8, true, true, true},    {9, true, true, true}};
  const CCase defaults;
  CPrnInfo prn;
  prn.SetPrnMode(0, 2);
  prn.SetPrnMultiListOutFs(0);
  for (const VersionRow& row : rows) {
    SCOPED_TRACE(row.version);
    CUnitFilter expected = OtherFilter();
    if (row.version < 4) expected.digitsSeismicCoefficient = 3;
    CCoreConfig::SetUnitFilter(expected);
    CCase source;
    FillSampleCase(source, 1);
    CManageCore core;
    LoadCore(core, OneCaseDocument(source, row.version, OtherFilter(), prn), row.version);
    CCase& loaded = *core.GetCaseArray().GetCase(0);
    EXPECT_EQ(loaded.GetInUse(), 1);
    EXPECT_TRUE(loaded.GetGround().IsSame(&source.GetGround()));
    EXPECT_EQ(loaded.GetBlockList().GetBlockSize(), source.GetBlockList().GetBlockSize());
    EXPECT_EQ(loaded.GetWater().GetSize() != 0, row.water);
    EXPECT_EQ(loaded.GetPrmStab().kh, row.water ? source.GetPrmStab().kh : kNoValue);
    EXPECT_EQ(loaded.IsResStab(), row.water);
    EXPECT_EQ(loaded.GetReinfArrange().GetSize(), row.water ? 3 : 0);
    EXPECT_EQ(loaded.IsResSlide(), row.water);
    EXPECT_EQ(loaded.GetPrmShear().theta, row.shear ? source.GetPrmShear().theta : kNoValue);
    EXPECT_EQ(loaded.GetResFocus().IsResult(), row.shear);
    EXPECT_EQ(loaded.IsResShear(), row.shear);
    EXPECT_EQ(core.GetCaseArray().GetCase(1)->GetInUse(), 0);
    // Print settings: reset (list output 1) before version 8, the list output 1 before 9.
    CPrnInfo& loadedPrn = core.GetPrnInfo();
    EXPECT_EQ(loadedPrn.GetPrnMode(0), row.prnSettings ? 2 : 0);
    EXPECT_EQ(loadedPrn.GetPrnMultiListOutFs(), row.version >= 9 ? 0 : 1);
    // The rules read are in force.
    EXPECT_EQ(CCoreConfig::GetUnitFilter(), expected);
    EXPECT_FALSE(core.IsModify());
  }
  EXPECT_EQ(defaults.GetPrmStab().kh, kNoValue);
}

// An old stability record derives its Kh again while it loads, rounded by the rules read with it,
// not by the rules that happened to be in force.
TEST(OlderDocumentTest, AnOldRecordRoundsWithTheRulesItWasStoredWith) {
  CCase source;
  FillSampleCase(source, 0);
  source.GetPrmStab().magnitude = 7.0;
  source.GetPrmStab().distance = 10.0;
  CUnitFilter filter;  // rounding on, Kh to two decimals
  filter.digitsSeismicCoefficient = 2;
  CUnitFilter inForce;
  inForce.digitsSeismicCoefficient = 5;
  CCoreConfig::SetUnitFilter(inForce);
  const std::vector<std::uint8_t> bytes = OneCaseDocument(source, 8, filter, CPrnInfo());

  CCaseArray copyDialogList;
  Archive ar(bytes);
  copyDialogList.Load(ar, 8);
  const double kh = copyDialogList.GetCase(0)->GetPrmStab().khCalc;
  EXPECT_EQ(kh, filter.Round2(kh, 211));
  EXPECT_NE(kh, inForce.Round2(kh, 211));
  EXPECT_EQ(copyDialogList.GetUnitFilter(), filter);
  EXPECT_EQ(CCoreConfig::GetUnitFilter(), inForce);  // a second document changes no rule

  CManageCore core;
  LoadCore(core, bytes, 8);
  EXPECT_EQ(core.GetActiveCase()->GetPrmStab().khCalc, kh);
  EXPECT_EQ(CCoreConfig::GetUnitFilter(), filter);  // the main document's rules are in force
}

TEST(OlderDocumentTest, ACountOfThreeLoadsThreeSlotsAndLeavesTheRestEmpty) {
  CCase source;
  FillSampleCase(source, 0);
  RecordBytes bytes;
  AppendFilter(bytes, CUnitFilter(), kVersion).Int(3).Int(2);
  for (int i = 0; i < 3; ++i) AppendSlot(bytes, source, kVersion);
  bytes.Raw(RecordOf(CPrnInfo(), kVersion));
  CManageCore core;
  FillSampleDocument(core);
  LoadCore(core, bytes.Get());
  EXPECT_EQ(core.GetCaseArray().GetActiveCaseID(), 2);
  for (int i = 0; i < CCaseArray::kCaseCount; ++i) {
    EXPECT_EQ(core.GetCaseArray().GetCase(i)->GetInUse(), i < 3 ? 1 : 0) << i;
  }
  EXPECT_EQ(core.GetCaseArray().GetCase(7)->GetBlockList().GetBlockSize(), 0);
}

// ---- Refused documents ----

struct RefusedRow {
  const char* what;
  std::vector<std::uint8_t> bytes;
};

// A refused document changes nothing; the check a save makes of what it is about to write
// refuses the same documents, passes the sound one, and keeps nothing either.
TEST_F(SampleDocumentTest, ARefusedDocumentChangesNeitherTheDocumentNorAnySetting) {
  CCase source;
  FillSampleCase(source, 2);
  const CPrnInfo prn;
  const std::vector<std::uint8_t> sound = OneCaseDocument(source, kVersion, OtherFilter(), prn);
  std::vector<std::uint8_t> truncated = sound;
  truncated.resize(truncated.size() / 2);
  // A stratum list whose one shape has a kind no shape class has.
  RecordBytes unknownShape;
  AppendFilter(unknownShape, OtherFilter(), kVersion).Int(10).Int(0).Int(1);
  unknownShape.Raw(RecordOf(source.GetPrmJobsite(), kVersion))
      .Raw(RecordOf(source.GetPrmGrid(), kVersion))
      .Raw(RecordOf(source.GetGround(), kVersion))
      .Int(1)
      .Int(99);
  const auto withCounts = [&](std::int32_t count, std::int32_t active) {
    return OneCaseDocument(source, kVersion, OtherFilter(), prn, count, active);
  };
  const RefusedRow rows[] = {
      {"truncated", truncated},
      {"active index 12", withCounts(10, 12)},
      {"active index -1", withCounts(10, -1)},
      {"active index beyond the slots read", withCounts(3, 3)},
      {"slot count 11", withCounts(11, 0)},
      {"slot count -1", withCounts(-1, 0)},
      {"unknown shape kind", unknownShape.Get()},
      {"empty", {}},
  };
  document_.GetPrnInfo().SetPrnMode(1, 3);
  CCoreConfig::SetStageNo(2);
  const std::vector<std::uint8_t> before = StoredCore(document_);
  const CoreSettings settingsBefore = CurrentSettings();
  CCase* const activeBefore = document_.GetActiveCase();
  document_.SetModify(true);
  for (const RefusedRow& row : rows) {
    EXPECT_THROW(CheckCore(row.bytes), ArchiveException) << row.what;
    EXPECT_THROW(LoadCore(document_, row.bytes), ArchiveException) << row.what;
    EXPECT_EQ(StoredCore(document_), before) << row.what;
    EXPECT_EQ(CurrentSettings(), settingsBefore) << row.what;
    EXPECT_EQ(document_.GetActiveCase(), activeBefore) << row.what;
    EXPECT_TRUE(document_.IsModify()) << row.what;
  }
  CheckCore(sound);  // and the sound one passes the check, which keeps nothing
  EXPECT_EQ(StoredCore(document_), before);
  EXPECT_EQ(CurrentSettings(), settingsBefore);
  LoadCore(document_, sound);  // and loads
  EXPECT_EQ(document_.GetCaseArray().GetCase(0)->GetInUse(), 1);
  EXPECT_EQ(CCoreConfig::GetUnitFilter(), OtherFilter());
}

// ---- The example document that ships with the program ----

TEST(ExampleDocumentTest, OpensWithThreeCalculatedCases) {
  Archive ar = Archive::FromFile(std::filesystem::path(BRIXO_RESOURCES) / "Example.qxmd");
  EXPECT_EQ(ar.ReadString(), "ZELKO_SOFTWARE_BRIXO_DOC");
  std::int32_t version = 0;
  ar >> version;
  EXPECT_EQ(version, kVersion);
  EXPECT_EQ(ar.ReadString(), "Version 1.03");
  CManageCore core;
  core.LoadCore(ar, version);
  EXPECT_EQ(ar.Remaining(), 0u);
  EXPECT_EQ(core.GetCaseArray().GetActiveCaseID(), 4);
  for (const int slot : kSampleDocumentSlots) {
    const CCase& c = *core.GetCaseArray().GetCase(slot);
    EXPECT_EQ(c.GetInUse(), 1) << slot;
    EXPECT_TRUE(c.IsResStab()) << slot;
    EXPECT_TRUE(c.IsResSlide()) << slot;
    EXPECT_TRUE(c.IsResShear()) << slot;
    EXPECT_EQ(c.IsStratumBlockMode(), 1) << slot;
    EXPECT_FALSE(c.HasStaleDivision()) << slot;
  }
  EXPECT_EQ(core.StaleDivisionNotice(), std::nullopt);
}

// ---- Blocks that differ from their cuts ----

// Every height of every block moved by dy, as a file edited by hand may hold them.
std::function<void(BlockRecordValues&)> ShiftedHeights(double dy) {
  return [dy](BlockRecordValues& values) {
    for (tagDEVY& entry : values.entries) {
      entry.leftY += dy;
      entry.rightY += dy;
    }
  };
}

// Stored blocks that differ in any entry from those the section and the cuts give (a damaged or
// hand-edited file, or one divided by other rules, which write the same document version): the
// notice names that case alone, its results go (they were computed on those blocks), the check
// of every step refuses to run on them with the reason, and the blocks made again from the cuts,
// as OK in the block dialog makes them, give the sample's own step 2 bit for bit. The sample's
// blocks stored as the division writes them open as they are, with their results.
TEST(StaleBlocksTest, BlocksThatDifferFromTheirCutsInAnyEntryAreNamedAndNoStepRunsOnThem) {
  CManageCore sample;
  FillSampleDocument(sample);
  const std::uint64_t ownStep2 = Step2Digest(sample.GetCaseArray().GetCase(0)->GetResStab2());
  const std::uint64_t otherStep2 = Step2Digest(sample.GetCaseArray().GetCase(4)->GetResStab2());
  const struct {
    const char* what;
    std::vector<std::uint8_t> division;
    bool stale;
  } kDivisions[] = {
      {"as divided", SampleDivisionWithEditedBlocks([](BlockRecordValues&) {}, kVersion), false},
      {"3 of 6 blocks", SampleDivisionKeepingBlocks(3, kVersion), true},
      {"every height 1 m lower", SampleDivisionWithEditedBlocks(ShiftedHeights(-1), kVersion),
       true},
      {"every height 3 m higher", SampleDivisionWithEditedBlocks(ShiftedHeights(3), kVersion),
       true},
      {"entries reversed, base above top",
       SampleDivisionWithEditedBlocks(
           [](BlockRecordValues& v) { std::reverse(v.entries.begin(), v.entries.end()); },
           kVersion),
       true},
      {"water level 0.5 m higher",
       SampleDivisionWithEditedBlocks(
           [](BlockRecordValues& v) {
             if (v.water.leftY == kNoValue) return;
             v.water.leftY += 0.5;
             v.water.rightY += 0.5;
           },
           kVersion),
       true},
      {"base c 1 higher",
       SampleDivisionWithEditedBlocks([](BlockRecordValues& v) { v.c += 1; }, kVersion), true},
      {"base phi 1 degree higher",
       SampleDivisionWithEditedBlocks([](BlockRecordValues& v) { v.phi += 1; }, kVersion), true},
  };
  const std::string reason =
      "\n・ブロックが、いまの断面と分割位置から作られるブロックと合いません。ブロック分割の画面"
      "で［OK］を押して、ブロックを作り直してください。";
  const struct {
    const char* step;
    bool (CCase::*check)(bool) const;
  } kChecks[] = {{"stability", &CCase::IsCalcStab},
                 {"back analysis", &CCase::IsCalcStabGyaku},
                 {"slide", &CCase::IsCalcSlide},
                 {"shear", &CCase::IsCalcShear}};
  for (const auto& row : kDivisions) {
    SCOPED_TRACE(row.what);
    CManageCore core;
    LoadCore(core, SampleDocumentWithDivision(row.division, kVersion));
    CCase& c = *core.GetCaseArray().GetCase(0);
    EXPECT_EQ(c.DivisionStaleness().blocks, row.stale);
    EXPECT_FALSE(c.DivisionStaleness().outline);
    EXPECT_EQ(Step2Digest(core.GetCaseArray().GetCase(4)->GetResStab2()), otherStep2);
    EXPECT_FALSE(core.IsModify());
    if (!row.stale) {
      EXPECT_EQ(core.StaleDivisionNotice(), std::nullopt);
      EXPECT_EQ(Step2Digest(c.GetResStab2()), ownStep2);
      EXPECT_TRUE(c.IsResSlide());
      continue;
    }
    EXPECT_EQ(core.StaleDivisionNotice(),
              "次のケースでは、保存されているブロックが、いまの断面と分割位置から作られるブロック"
              "と合いません。ファイルが傷んでいるか、以前の版の規則で分割されたためです。この"
              "ブロックでは、ステップ 2 から 4 の計算と出力を行いません。このブロックで求めた計算"
              "結果は表示せず、クリアしました。\n\n・1: 測線 No.1\n\n"
              "ブロック分割の画面で［OK］を押すと、分割位置からブロックを作り直します。");
    EXPECT_EQ(c.GetResStab2().GetResult(), nullptr);
    EXPECT_EQ(c.GetResStabGyaku().GetResult(), nullptr);
    EXPECT_FALSE(c.IsResSlide());
    EXPECT_FALSE(c.GetResShear().IsResult());
    for (const auto& check : kChecks) {
      SCOPED_TRACE(check.step);
      TestUi().ExpectMessageBox(MsgResult::Ok);
      EXPECT_FALSE((c.*check.check)(true));
      EXPECT_NE(TestUi().LastMessageBox().text.find(reason), std::string::npos);
    }
    TestUi().ExpectMessageBox(MsgResult::Ok, std::string(CCase::kCannotCalc) + reason);
    EXPECT_FALSE(c.PreCalcStab(true));

    c.RebuildDivision();
    EXPECT_EQ(c.GetBlockList().GetBlockSize(), 6);
    EXPECT_FALSE(c.HasStaleDivision());
    EXPECT_EQ(core.StaleDivisionNotice(), std::nullopt);
    ASSERT_TRUE(c.PreCalcStab(false));
    c.CalcStartStab();
    EXPECT_EQ(Step2Digest(c.GetResStab2()), ownStep2);
  }
}

// Stored step-2 results that are not what the case's blocks give (computed by earlier rules, or
// on layers linked to other strata): opening looks at the pairs that take in every block, the
// rows' first pairs in their order, and at the registered runs, of the forward calculation and of
// the back analysis. A value a bit apart there drops the case's results with those of steps 3 and
// 4 and names the case in the notice; the other cases keep theirs. A longer run that is not
// registered is not looked at.
TEST(StaleResultsTest, ResultsThatTheBlocksDoNotGiveAreDroppedOnOpening) {
  const auto nudged = [](double& v) { v = std::nextafter(v, 1e9); };
  const auto point = [](CResStab2& results, int start, int end) -> CMltPoint& {
    for (CMltPoint* p : results.GetSerial()) {
      if (p->startBlock == start && p->endBlock == end) return *p;
    }
    throw std::logic_error("no such pair");
  };
  const struct {
    const char* what;
    std::function<void(CCase&)> edit;
    bool dropped;
  } kEdits[] = {
      {"as calculated", [](CCase&) {}, false},
      {"the first pair's normal Fs", [&](CCase& c) { nudged(point(c.GetResStab2(), 0, 1).fsN); },
       true},
      {"a later first pair's seismic S", [&](CCase& c) { nudged(point(c.GetResStab2(), 3, 4).sQ); },
       true},
      {"the registered seismic run's T", [&](CCase& c) { nudged(c.GetQuakeSelectPoint()->tQ); },
       true},
      {"a back-analysed cohesion of a first pair",
       [&](CCase& c) {
         nudged(dynamic_cast<CMltPointGyaku&>(point(c.GetResStabGyaku(), 1, 2)).c0);
       },
       true},
      {"a longer run not registered",
       [&](CCase& c) {
         for (CMltPoint* p : c.GetResStab2().GetSerial()) {
           if (p->endBlock > p->startBlock + 1 && p->typicalN == 0 && p->typicalQ == 0) {
             nudged(p->fsN);
             return;
           }
         }
       },
       false},
  };
  for (const auto& row : kEdits) {
    SCOPED_TRACE(row.what);
    CManageCore source;
    FillSampleDocument(source);
    CCase& edited = *source.GetCaseArray().GetCase(0);
    edited.GetPrmStab().gyakuOn = 1;
    ASSERT_TRUE(edited.PreCalcStabGyaku(false));
    edited.CalcStartStabGyaku();
    ASSERT_NE(edited.GetResStabGyaku().GetResult(), nullptr);
    row.edit(edited);
    CManageCore core;
    LoadCore(core, StoredCore(source));
    CCase& c = *core.GetCaseArray().GetCase(0);
    EXPECT_EQ(c.GetResStab2().GetResult() == nullptr, row.dropped);
    EXPECT_EQ(c.GetResStabGyaku().GetResult() == nullptr, row.dropped);
    EXPECT_EQ(c.GetResSlide().IsResult(), !row.dropped);
    EXPECT_EQ(c.GetResShear().IsResult(), !row.dropped);
    EXPECT_TRUE(core.GetCaseArray().GetCase(4)->IsResStab());
    EXPECT_FALSE(core.IsModify());
    if (!row.dropped) {
      EXPECT_EQ(core.StaleDivisionNotice(), std::nullopt);
      continue;
    }
    EXPECT_EQ(core.StaleDivisionNotice(),
              "次のケースの保存されている多平面安定解析の結果は、保存されているブロックからいま"
              "求まる値と合いません。以前の版の規則で計算されたためです。この結果と、それに基づく"
              "ステップ 3 と 4 の結果は表示せず、クリアしました。\n\n・1: 測線 No.1\n\n"
              "安定計算からやり直してください。");
  }
}

// A digest of every filed value of the step-2 points: pair and S, T and Fs of both cases.
std::uint64_t Step2Digest(const CMltBlocks& points) {
  BitDigest digest;
  for (int k = 0; k < points.GetSize(); ++k) {
    const CMltPoint& p = *points.GetMltPoint(k);
    for (const double v : {static_cast<double>(p.id), static_cast<double>(p.startBlock),
                           static_cast<double>(p.endBlock), p.sN, p.tN, p.fsN, p.sQ, p.tQ, p.fsQ}) {
      digest.Add(v);
    }
  }
  return digest.Value();
}

// The example's step-2 results, calculated again, are those it was saved with, pair for pair: its
// blocks are wider than high, every end face holds, and the only pairs without a result are those
// whose iteration did not converge.
TEST(ExampleDocumentTest, StepTwoCalculatedAgainGivesTheSavedResultsPairForPair) {
  CManageCore core;
  LoadDocumentBody(core, std::filesystem::path(BRIXO_RESOURCES) / "Example.qxmd");
  const std::uint64_t saved[] = {16651167719110115757u, 12623187071329946354u,
                                 12584231786015933681u};
  for (std::size_t k = 0; k < std::size(kSampleDocumentSlots); ++k) {
    CCase& c = *core.GetCaseArray().GetCase(kSampleDocumentSlots[k]);
    SCOPED_TRACE(c.GetPrmJobsite().names[1]);
    const std::uint64_t before = Step2Digest(*c.GetResStab2().GetResult());
    EXPECT_EQ(before, saved[k]);
    c.CalcStartStab();
    const CResStab2& again = c.GetResStab2();
    EXPECT_EQ(Step2Digest(*again.GetResult()), before);
    for (const int resultCase : {0, 1}) {
      const std::vector<CMltPoint*>& list = again.GetSerial();
      const auto unconverged = std::count_if(list.begin(), list.end(), [&](const CMltPoint* p) {
        return std::abs(p->Fs(resultCase) - CFsSearch::kOverLimit) < 1e-9;  // as rounded
      });
      EXPECT_EQ(again.CountWithoutValidFs(resultCase), unconverged) << resultCase;
    }
  }
}

// ---- The facade ----

TEST(ManageCoreTest, AFirstStartWritesTheConfigurationAndStartsUnmodified) {
  CManageCore core;
  core.InitCore(1);
  const std::filesystem::path settings = DataDir() / "SystemData";
  for (const char* name :
       {"DataPath.sdxf", "DefFile.sdxf", "DefGeology.sxg", "DefReinf.sxr", "DefCond.cond"}) {
    EXPECT_TRUE(IsFile(settings / name)) << name;
  }
  EXPECT_TRUE(core.GetRefData().geology.IsSame(CRefGeology()));
  EXPECT_TRUE(core.GetRefData().reinf.IsSame(CRefReinf()));
  EXPECT_EQ(CRefCond::GetTRNmax(), 2.39);
  EXPECT_EQ(core.GetCaseArray().GetSize(), CCaseArray::kCaseCount);
  EXPECT_EQ(core.GetCaseArray().GetActiveCaseID(), 0);
  EXPECT_FALSE(core.IsModify());
  core.GetCaseArray().GetCase(9)->SetModify(true);
  EXPECT_TRUE(core.IsModify());
  core.ResetModify();
  EXPECT_FALSE(core.IsModify());
  core.SetModify(true);
  EXPECT_TRUE(core.IsModify());
}

TEST(ManageCoreTest, AnActiveIndexOutsideTheListIsRefusedWhenUsed) {
  CManageCore core;
  FillSampleDocument(core);
  for (const int index : {-1, 10, 12}) {
    core.GetCaseArray().SetActiveID(index);
    EXPECT_THROW(core.GetActiveCase(), std::out_of_range) << index;
  }
  EXPECT_THROW(core.GetCaseArray().GetCase(10), std::out_of_range);
}

}  // namespace
