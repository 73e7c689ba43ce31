#include "tests/support/TutorialCase.h"

#include <memory>
#include <stdexcept>

#include "core/case/Case.h"
#include "core/deformation/Reinforce.h"
#include "core/section/SpStratum.h"
#include "core/stability/MltPoint.h"
#include "tests/support/ManualTables.h"
#include "tests/support/PolyTestUtil.h"
#include "tests/support/SampleDocument.h"

namespace {

using Row = ManualTables::Row;

const char* const kBoundaryName = "表土下面";

TutorialMinimum Minimum(const ManualTables& tables, const std::string& name) {
  const Row row = tables.Values("最小安全率", name);
  return {static_cast<int>(ManualTables::Number(row.at(0))),
          static_cast<int>(ManualTables::Number(row.at(1))), ManualTables::Number(row.at(2))};
}

TutorialInput Read(const ManualTables& tables) {
  TutorialInput input;
  input.ground = tables.Points("地表の点");
  input.boundary = tables.Points(std::string("地層境界「") + kBoundaryName + "」の点");
  input.water = tables.Points("水位の点");
  for (const Row& row : tables.Body("土質定数の行")) {
    input.soils.push_back({row.at(1),
                           {ManualTables::Number(row.at(2)), ManualTables::Number(row.at(3)),
                            ManualTables::Number(row.at(4)), ManualTables::Number(row.at(5))}});
  }
  constexpr const char* kConditions = "安定計算の条件";
  input.planFsNormal = tables.Value(kConditions, "計画安全率 (常時) Fsp");
  input.kh = tables.Value(kConditions, "設計水平震度 kh");
  input.gammaW = tables.Value(kConditions, "水の単位体積重量 γw");
  input.planFsQuake = tables.Value(kConditions, "地震時の基準安全率 Fstp");
  const std::string mass = tables.Values("ブロック分割の項目", "分割層選択").at(0);
  input.massStratum =
      static_cast<int>(ManualTables::Number(mass.substr(mass.find_first_of("0123456789"), 1)));
  for (const std::string& x : tables.Values("分割線", "X (m)"))
    input.divisionX.push_back(ManualTables::Number(x));
  constexpr const char* kBolts = "ロックボルトの配置条件";
  input.boltUpper = ManualTables::Point(tables.Values(kBolts, "範囲 1 の上端").at(0));
  input.boltLower = ManualTables::Point(tables.Values(kBolts, "範囲 1 の下端").at(0));
  input.boltRows = static_cast<int>(tables.Value(kBolts, "施工段数"));
  input.boltOffset = tables.Value(kBolts, "上端側からの割付");
  input.boltPitch = tables.Value(kBolts, "縦間隔 SV");
  input.boltAlpha = tables.Value(kBolts, "打設角度 α");
  input.boltLength = tables.Value(kBolts, "ロックボルト長 LRB");
  input.boltExtra = tables.Value(kBolts, "余長");
  input.boltSpacing = tables.Value(kBolts, "水平間隔 SH");
  constexpr const char* kDeformation = "ステップ 3・4 の項目";
  input.deltaC = tables.Value(kDeformation, "見かけの粘着力 Δc");
  input.slideH = tables.Value(kDeformation, "潜在崩土層厚 h（すべり変形）");
  input.shearH = tables.Value(kDeformation, "厚さ h（せん断変形）");
  input.shearTheta = tables.Value(kDeformation, "すべり面の傾斜角 θ");
  input.ropes = static_cast<int>(tables.Value(kDeformation, "横ロープの本数 n"));
  input.ropeCapacity = tables.Value(kDeformation, "破断強度 TRNa");
  input.normal = Minimum(tables, "常時");
  input.quake = Minimum(tables, "地震時");
  return input;
}

void FillSection(CCase& target, const TutorialInput& input) {
  target.GetPrmJobsite().names = {"練習現場", "練習断面", ""};
  target.GetGround().Copy(MakePoly<CSpGround>(input.ground).get());
  std::unique_ptr<CSpStratumLine> boundary = MakePoly<CSpStratumLine>(input.boundary);
  boundary->SetName(kBoundaryName);
  target.GetStratum().Add(std::move(boundary));
  target.GetWater().CopyWater(MakePoly<CSpWater>(input.water).get());
  target.SetGridAutoRange();
  target.CreateTisoPoly();
  CDPolyArray& strata = *target.GetGround().GetPolyArray();
  for (int i = 0; i < strata.GetSize() && i < static_cast<int>(input.soils.size()); ++i) {
    const TutorialSoil& soil = input.soils[static_cast<std::size_t>(i)];
    SetStratumSoil(dynamic_cast<CSpStratumBlock&>(*strata.GetAt(i)), soil.name, soil.soil);
  }
}

void FillStability(CCase& target, const TutorialInput& input) {
  CPrmStab& stab = target.GetPrmStab();
  stab.planFsNormal = input.planFsNormal;
  stab.planFsQuake = input.planFsQuake;
  stab.kh = input.kh;
  stab.waterOn = 1;
  stab.gammaW = input.gammaW;
  CBlockList& blocks = target.GetBlockList();
  blocks.SetRightUpper(target.IsRightUpper());
  blocks.SetStratumIndex(input.massStratum - 1);
  blocks.CopyStX(input.divisionX);
  blocks.CreateBlock(nullptr, nullptr);
  blocks.SetConfirmed(true);
  target.AfterLoadProcess();
  if (target.PreCalcStab(false)) target.CalcStartStab();
}

// Registers the pairs the manual prints as the minima, as the reader does.
void Register(CCase& target, const TutorialInput& input) {
  for (CMltPoint* p : target.GetResStab2().GetSerial()) {
    if (p->startBlock + 1 == input.normal.startBlock && p->endBlock + 1 == input.normal.endBlock)
      p->typicalN = 1;
    if (p->startBlock + 1 == input.quake.startBlock && p->endBlock + 1 == input.quake.endBlock)
      p->typicalQ = 1;
  }
}

// The bolts of the range, laid out as the arrangement dialog's ↓ button does.
void LayOutBolts(CCase& target, const TutorialInput& input) {
  CPrmReinf& reinf = target.GetPrmReinf();
  FillSampleBoltSpecifications(reinf);
  reinf.arrangeCheck = 1;
  CReinfRange& range = reinf.ranges[0];
  range.start = input.boltUpper;
  range.end = input.boltLower;
  range.startSide = CReinfRange::kSideUpper;
  range.measureMode = CReinfRange::kMeasureSlope;
  range.offsets[CReinfRange::kMeasureSlope] = input.boltOffset;
  range.pitches[CReinfRange::kMeasureSlope] = input.boltPitch;
  range.rowCount = input.boltRows;
  range.inclinationMode = CReinfRange::kInclineFixed;
  range.alpha = input.boltAlpha;
  range.lrb = input.boltLength;
  range.extraLength = input.boltExtra;
  range.sh = input.boltSpacing;
  CReinfArrange& arrange = target.GetReinfArrange();
  arrange.RemoveAll();
  for (const CDPoint& head : range.GetArrangePoint(&target.GetGround())) {
    auto bolt = std::make_unique<CReinforce>();
    bolt->SetParam(CReinforce::kSidePlusX, 0, head, range.sh, range.alpha, range.lrb,
                   range.extraLength);
    arrange.Add(std::move(bolt));
  }
  arrange.Numbering();
}

void FillDeformation(CCase& target, const TutorialInput& input) {
  CPrmSlide& slide = target.GetPrmSlide();
  slide.deltaCMode = CPrmSlide::kDeltaCEntered;
  slide.deltaCEntered = input.deltaC;
  slide.h = input.slideH;
  CPrmShear& shear = target.GetPrmShear();
  shear.fit.b = 11.0;
  shear.fit.c = 0.8;
  shear.h = input.shearH;
  shear.theta = input.shearTheta;
  target.AfterLoadProcess();
  if (target.PreCalcSlide(false)) target.CalcStartSlide();
  if (target.PreCalcShear(false)) target.CalcStartShear();
  CResFocus& focus = target.GetResFocus();
  focus.count = input.ropes;
  focus.unitWord = CResFocus::kUnitRope;
  focus.capacity = input.ropeCapacity;
  focus.CalcAll(target.GetPrmShear(), target.GetResShear(), target.GetPrmReinf(),
                *target.GetReinfArrange().GetAt(0));
}

}  // namespace

std::optional<TutorialInput> ReadTutorial(const std::filesystem::path& manual, std::string& error) {
  try {
    return Read(ManualTables(manual));
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

void FillTutorialCase(CCase& target, const TutorialInput& input) {
  target.Init();
  target.SetInUse(1);
  FillSection(target, input);
  FillStability(target, input);
  Register(target, input);
  LayOutBolts(target, input);
  FillDeformation(target, input);
}
