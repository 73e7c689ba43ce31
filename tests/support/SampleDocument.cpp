// The sample document shared by the case tests, the document benchmark, the document fuzz target
// and the example document generator.

#include "tests/support/SampleDocument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/case/ManageCore.h"
#include "core/deformation/Reinforce.h"
#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "core/stability/BlockList.h"
#include "core/stability/MltPoint.h"
#include "core/stability/ResStab2.h"
#include "platform/Archive.h"
#include "tests/support/BitDigest.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/SampleSection.h"

namespace {

// Scans the ground's stratum polygons in order and returns the index of the first CSpStratumBlock
// whose soil carries the top-soil name that the sample soils give. It returns -1 when the ground
// has no polygon array or no polygon matches. FillBlocks hands this index to the block list as the
// stratum to divide.
int TopSoil(const CSpGround& ground) {
  const CDPolyArray* polygons = ground.GetPolyArray();
  for (int i = 0; polygons != nullptr && i < polygons->GetSize(); ++i) {
    const auto* stratum = dynamic_cast<const CSpStratumBlock*>(polygons->GetAt(i));
    if (stratum != nullptr && stratum->GetPropPtr()->GetName() == "表土") return i;
  }
  return -1;
}

// The line and case names count from 1: variant 2 gives "No.3" and case 3. The grid range is set
// last, after the ground, strata and water are in place.
void FillSection(CCase& target, int variant, const SampleSection& sample) {
  CPrmJobsite& site = target.GetPrmJobsite();
  const std::string number = std::to_string(variant + 1);
  site.names = {"サンプル現場", "測線 No." + number, "ケース" + number};
  site.comments[0] = "共通の試験断面";
  target.GetGround().Copy(sample.ground.get());
  target.GetStratum().Copy(sample.strata.get());
  target.GetWater().CopyWater(sample.water.get());
  target.SetGridAutoRange();
}

// The variant shifts only the seismic values, while the normal planned Fs stays 1.20. Variant 0
// gives a seismic planned Fs of 1.00 and kh 0.15; variant 2 gives 1.10 and 0.17.
void FillConditions(CCase& target, int variant) {
  CPrmStab& stab = target.GetPrmStab();
  stab.planFsNormal = 1.20;
  stab.planFsQuake = 1.00 + 0.05 * variant;
  stab.kh = 0.15 + 0.01 * variant;

  FillSampleBoltSpecifications(target.GetPrmReinf());

  CPrmSlide& slide = target.GetPrmSlide();
  slide.deltaCEntered = 10.0;
  slide.h = 2.0;

  CPrmShear& shear = target.GetPrmShear();
  shear.fit.b = 11.0;
  shear.fit.c = 0.8;
  shear.h = 2.0;
  shear.theta = 35.0;
}

// The top soil divided into equal blocks from x = 0 to 30, the division confirmed.
void FillBlocks(CCase& target, int count) {
  CBlockList& blocks = target.GetBlockList();
  // The block list takes the case's slope direction before it is divided.
  blocks.SetRightUpper(target.IsRightUpper());
  blocks.SetStratumIndex(TopSoil(target.GetGround()));
  std::vector<double> xs;
  // There are count + 1 cuts spaced evenly: count 6 gives 0, 5, 10, …, 30, and count 8 gives steps
  // of 3.75.
  for (int k = 0; k <= count; ++k) xs.push_back(30.0 * k / count);
  blocks.CopyStX(xs);
  // The blocks are built from the cuts just set. The result is not checked here, unlike in Divide.
  blocks.CreateBlock(nullptr, nullptr);
  blocks.SetConfirmed(true);
}

// Registers the run with the lowest Fs of each load case as that case's row.
void RegisterRows(CResStab2& results) {
  const std::vector<CMltPoint*>& serial = results.GetSerial();
  // Takes a pointer to member, so one loop serves both fsN and fsQ. Runs whose Fs equals kNoValue
  // are skipped. Only a strictly smaller Fs replaces best, so on a tie the earliest run in serial
  // order is kept.
  const auto lowest = [&serial](double CMltPoint::*fs) {
    CMltPoint* best = nullptr;
    for (CMltPoint* p : serial) {
      if (p->*fs != kNoValue && (best == nullptr || p->*fs < best->*fs)) best = p;
    }
    return best;
  };
  // A load case with no valued run gets no row.
  if (CMltPoint* normal = lowest(&CMltPoint::fsN)) normal->typicalN = 1;
  if (CMltPoint* quake = lowest(&CMltPoint::fsQ)) quake->typicalQ = 1;
}

void FillReinforcement(CCase& target) {
  CReinfArrange& arrange = target.GetReinfArrange();
  // The arrangement is cleared first, so it ends with the three bolts below.
  arrange.RemoveAll();
  // Each head lies on MakeGround's ground line between (12, 5) and (18, 10), whose gradient is
  // 5/6. For example, x = 13.2 gives y = 5 + 1.2 × 5/6 = 6.0. The heads are 2.4 m apart in x and 2
  // m apart in y.
  const CDPoint heads[] = {CDPoint(13.2, 6.0), CDPoint(15.6, 8.0), CDPoint(18.0, 10.0)};
  for (const CDPoint& head : heads) {
    auto bolt = std::make_unique<CReinforce>();
    // Every bolt gets the same side and parameters; only the head differs.
    bolt->SetParam(CReinforce::kSidePlusX, 0, head, 2.0, 20.0, 5.0, 0.5);
    arrange.Add(std::move(bolt));
  }
  // Numbering runs once, after all the bolts are added.
  arrange.Numbering();
}

// The rope-net check of the first bolt on the shear result: four horizontal ropes per block and
// the net's breaking strength, the largest its field takes (as the manual's tutorial types it).
void CheckRopeNet(CCase& target) {
  CResFocus& focus = target.GetResFocus();
  focus.count = 4;
  focus.unitWord = CResFocus::kUnitRope;
  focus.capacity = 99.999;
  // Reads the first bolt and the shear result, so it must run after FillReinforcement and after
  // the shear calculation. FillSampleCase keeps that order by calling it last.
  focus.CalcAll(target.GetPrmShear(), target.GetResShear(), target.GetPrmReinf(),
                *target.GetReinfArrange().GetAt(0));
}

}  // namespace

CReinfStdBar SampleD22Bar() {
  CReinfStdBar bar;
  bar.name = "ネジ節棒鋼";
  bar.kei = "D22";
  bar.remark = "SD345";
  bar.w = 3.04;
  bar.d = 22.0;
  bar.as = 3.871;
  bar.drillD = 65.0;
  bar.sigmaSaN = 200.0;
  bar.sigmaSaQ = 300.0;
  return bar;
}

// Each bond and safety-factor value comes as a pair: the plain field for the normal case and the Q
// field for the seismic case.
void FillSampleBoltSpecifications(CPrmReinf& reinf) {
  reinf.stdBar = SampleD22Bar();
  reinf.tauC = 1.6;
  reinf.tauCQ = 2.4;
  reinf.fsa = 2.5;
  reinf.fsaQ = 1.5;
  reinf.tdFactor = 1.0;
  reinf.tauP1 = 0.10;
  reinf.tauP2 = 0.40;
}

// The order matters. FillBlocks looks up the top soil, so it runs after FillSection. RegisterRows
// reads the step-2 results, and the rope-net check reads the shear result. Variant v divides the
// top soil into 6 + 2v blocks, so variant 1 gives 8.
void FillSampleCase(CCase& target, int variant) {
  target.Init();
  target.SetInUse(1);
  FillSection(target, variant, MakeSampleSection());
  FillConditions(target, variant);
  FillBlocks(target, 6 + 2 * variant);
  FillReinforcement(target);
  target.AfterLoadProcess();
  // Each calculation runs only when its Pre check returns true. When a check fails, that result
  // stays empty and the later steps still run.
  if (target.PreCalcStab(false)) target.CalcStartStab();
  RegisterRows(target.GetResStab2());
  // AfterLoadProcess runs again after the rows are registered and before the slide and shear
  // calculations.
  target.AfterLoadProcess();
  if (target.PreCalcSlide(false)) target.CalcStartSlide();
  if (target.PreCalcShear(false)) target.CalcStartShear();
  CheckRopeNet(target);
}

// Uses variant 0's names and conditions. It sets the slope direction on the block list without
// dividing, so that a later Divide or FillBlocks starts from the right side.
void FillSectionInput(CCase& target, const SampleSection& section) {
  target.Init();
  target.SetInUse(1);
  FillSection(target, 0, section);
  FillConditions(target, 0);
  target.GetBlockList().SetRightUpper(target.IsRightUpper());
  target.AfterLoadProcess();
}

void FillSlipUnderTopSoilInput(CCase& target) {
  FillSectionInput(target, MakeSlipUnderTopSoilSection());
}

void FillTaperedTopSoilInput(CCase& target) {
  FillSectionInput(target, MakeTaperedTopSoilSection());
}

void FillShallowMassUnderTopSoilInput(CCase& target) {
  FillSectionInput(target, MakeShallowMassUnderTopSoilSection());
}

void FillDividedInput(CCase& target, const SampleSection& section, int blocks) {
  FillSectionInput(target, section);
  FillBlocks(target, blocks);
  // AfterLoadProcess runs again because the division is added after FillSectionInput's own call.
  target.AfterLoadProcess();
}

int StratumHolding(const CSpGround& ground, CDPoint inside) {
  const CDPolyArray* polygons = ground.GetPolyArray();
  for (int i = 0; polygons != nullptr && i < polygons->GetSize(); ++i) {
    // The first polygon whose region holds the point wins.
    if (polygons->GetAt(i)->PolyRgn(&inside)) return i;
  }
  return -1;
}

void Divide(CCase& c, CDPoint mass, const std::vector<double>& xs) {
  CBlockList& blocks = c.GetBlockList();
  blocks.SetStratumIndex(StratumHolding(c.GetGround(), mass));
  // The stratum index is set before the check, so a failed lookup leaves -1 in the block list when
  // this throws.
  if (blocks.GetStratumIndex() < 0)
    throw std::logic_error("no stratum holds the slide mass's point");
  blocks.CopyStX(xs);
  // The return of CreateBlock is taken as the number of blocks made. One block, or none, counts as
  // a failed division.
  if (blocks.CreateBlock(nullptr, nullptr) < 2) {
    throw std::logic_error("the positions divide the slide mass into fewer than two blocks");
  }
  blocks.SetConfirmed(true);
  // The division's sections are made only after it is confirmed.
  c.CreateDivisionDanmen();
}

std::uint64_t Step2Digest(const CResStab2& results) {
  BitDigest digest;
  // Nine values per point are added in serial order, so reordering the points or changing any
  // value alters the digest. The integer fields are widened to double so that one Add serves all
  // nine.
  for (const CMltPoint* p : results.GetSerial()) {
    for (const double v :
         {static_cast<double>(p->id), static_cast<double>(p->startBlock),
          static_cast<double>(p->endBlock), p->sN, p->tN, p->fsN, p->sQ, p->tQ, p->fsQ}) {
      digest.Add(v);
    }
  }
  return digest.Value();
}

bool RegisterLowest(CResStab2& results) {
  bool both = true;
  // Case 0 is the normal load case and case 1 the seismic one. Unlike RegisterRows, validity comes
  // from HasValidFs. On a tie the earliest run is kept.
  for (const int resultCase : {0, 1}) {
    CMltPoint* lowest = nullptr;
    for (CMltPoint* p : results.GetSerial()) {
      if (p->HasValidFs(resultCase) &&
          (lowest == nullptr || p->Fs(resultCase) < lowest->Fs(resultCase))) {
        lowest = p;
      }
    }
    if (lowest == nullptr) {
      // A case without a valid Fs is skipped, but the other case is still registered.
      both = false;
      continue;
    }
    (resultCase == 0 ? lowest->typicalN : lowest->typicalQ) = 1;
  }
  return both;
}

void FillSampleDocument(CManageCore& core) {
  CCaseArray& cases = core.GetCaseArray();
  // CreateCase makes the ten slots; only the three in kSampleDocumentSlots are filled, with
  // variants 0, 1 and 2 in that order.
  cases.CreateCase();
  int variant = 0;
  for (const int slot : kSampleDocumentSlots) FillSampleCase(*cases.GetCase(slot), variant++);
  cases.SetActiveID(4);
}

std::vector<std::uint8_t> SampleDocumentWithRecord(
    const std::function<void(const CCase&, Archive&)>& own,
    const std::vector<std::uint8_t>& replacement, int version) {
  CManageCore core;
  FillSampleDocument(core);
  Archive document;
  core.StoreCore(document, version);
  Archive ownRecord;
  // Stores the one record of case 0 alone, so that its bytes can be found inside the whole
  // document.
  own(*core.GetCaseArray().GetCase(0), ownRecord);
  std::vector<std::uint8_t> body = document.Bytes();
  const std::vector<std::uint8_t>& record = ownRecord.Bytes();
  const auto at = std::search(body.begin(), body.end(), record.begin(), record.end());
  // The record must occur exactly once. The second search starts just past the first match, so it
  // also catches an overlapping copy, and the splice spot is never ambiguous.
  if (at == body.end() ||
      std::search(at + 1, body.end(), record.begin(), record.end()) != body.end()) {
    throw std::logic_error("the first case's record is not one run of the sample document");
  }
  // The offset is taken before the erase, because the erase invalidates at.
  const auto offset = at - body.begin();
  body.erase(at, at + static_cast<std::ptrdiff_t>(record.size()));
  // The replacement may differ in length from the record; the bytes after it shift to follow.
  body.insert(body.begin() + offset, replacement.begin(), replacement.end());
  return body;
}

std::vector<std::uint8_t> SampleDocumentWithDivision(const std::vector<std::uint8_t>& division,
                                                     int version) {
  return SampleDocumentWithRecord(
      [version](const CCase& c, Archive& ar) { c.GetBlockList().Store(ar, version); }, division,
      version);
}

std::vector<std::uint8_t> SampleDivisionKeepingBlocks(int kept, int version) {
  CCase sample;
  FillSampleCase(sample, 0);
  CBlockList& division = sample.GetBlockList();
  std::vector<CBlock> blocks;
  // Copies the first kept blocks from the filled case. The cuts and outline stay as they are, so
  // only the block list shrinks.
  for (int i = 0; i < kept; ++i) blocks.push_back(*division.GetBlockPtr(i));
  division.CopyBlock(blocks);
  Archive record;
  division.Store(record, version);
  return record.Bytes();
}

CBlock EditedBlock(const CBlock& block, const std::function<void(BlockRecordValues&)>& edit,
                   int version) {
  // Collects what the block record holds, before edit can change it.
  BlockRecordValues values{.left = block.GetLeftX(),
                           .right = block.GetRightX(),
                           .entries = {},
                           .water = block.GetWaterEntry(),
                           .remain = block.GetRemainArea(),
                           .c = block.GetBaseC(),
                           .phi = block.GetBasePhi(),
                           .strengthType = block.GetStrengthType(),
                           .secondCode = block.GetSecondStrengthCode()};
  for (int i = 0; i < block.GetDEVYsize(); ++i) values.entries.push_back(*block.GetIndexDEVY(i));
  edit(values);

  // The result record closes the block record: the bytes after the cuts, the entries with the
  // water entry, and the five values of the base.
  Archive own;
  block.Store(own, version);
  // Each entry is two doubles and a one-byte flag, 17 bytes in all.
  constexpr std::size_t kEntryBytes = 8 + 8 + 1;
  // The length of the original record's head, which the rebuilt values replace. With three entries
  // plus water it is 8 + 8 + 4 + 4 × 17 + 24 + 8 = 120 bytes. It uses the original entry count, so
  // an edit that adds or drops entries still cuts the stored bytes at the original head.
  const std::size_t head =
      8 + 8 + 4 + static_cast<std::size_t>(block.GetDEVYsize() + 1) * kEntryBytes + 3 * 8 + 2 * 4;
  const std::vector<std::uint8_t>& stored = own.Bytes();
  RecordBytes record;
  record.Double(values.left)
      .Double(values.right)
      .Int(static_cast<std::int32_t>(values.entries.size()));
  const auto entry = [&record](const tagDEVY& e) {
    record.Double(e.leftY).Double(e.rightY).UInt8(e.flag);
  };
  for (const tagDEVY& e : values.entries) entry(e);
  entry(values.water);
  record.Double(values.remain)
      .Double(values.c)
      .Double(values.phi)
      .Int(values.strengthType)
      .Int(values.secondCode);
  // The bytes after the head are appended unchanged.
  record.Raw(
      std::vector<std::uint8_t>(stored.begin() + static_cast<std::ptrdiff_t>(head), stored.end()));
  Archive reading(record.Get());
  CBlock edited;
  // Reading the bytes back through Load yields the block as a file holding this record would open
  // it.
  edited.Load(reading, version);
  return edited;
}

std::vector<std::uint8_t> SampleDivisionWithEditedBlocks(
    const std::function<void(BlockRecordValues&)>& edit, int version) {
  CCase sample;
  FillSampleCase(sample, 0);
  CBlockList& division = sample.GetBlockList();
  std::vector<CBlock> blocks;
  for (int i = 0; i < division.GetBlockSize(); ++i) {
    // Applies the same edit to every block in turn.
    blocks.push_back(EditedBlock(*division.GetBlockPtr(i), edit, version));
  }
  division.CopyBlock(blocks);
  Archive record;
  division.Store(record, version);
  return record.Bytes();
}

void LoadDocumentBody(CManageCore& core, const std::filesystem::path& file) {
  Archive ar = Archive::FromFile(file);
  // The first string, the magic, is skipped; the version read next is the one LoadCore is given.
  ar.ReadString();
  std::int32_t version = 0;
  ar >> version;
  // The version text is skipped too.
  ar.ReadString();
  core.LoadCore(ar, version);
}
