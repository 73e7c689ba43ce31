// The design case: which results it holds, the checks before each calculation and the starts of
// the calculations.

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/AppIdentity.h"
#include "core/case/Case.h"
#include "core/deformation/CalcShear.h"
#include "core/deformation/CalcSlide.h"
#include "core/section/SpStratum.h"
#include "core/stability/Block.h"
#include "core/stability/CalcStabMlt.h"
#include "platform/UiRegistry.h"

namespace {

// Each reason text starts with a line break, so reasons appended one after another show as
// separate lines under the kCannotCalc heading that Report puts in front of them.
constexpr const char* kNoStratum = "\n・地層がありません。";
constexpr const char* kNoSoil = "\n・土質定数が入力されていません。";
constexpr const char* kNoPlannedFs = "\n・計画安全率、設計水平震度が入力されていません。";
constexpr const char* kNoAssumedFs = "\n・仮定安全率が入力されていません。";
constexpr const char* kNoDivision = "\n・ブロック分割がされていません。";
constexpr const char* kStaleBlocks =
    "\n・ブロックが、いまの断面と分割位置から作られるブロックと合いません。ブロック分割の画面で"
    "［OK］を押して、ブロックを作り直してください。";
constexpr const char* kNoSlideCond = "\n・すべり変形解析の計算条件が入力されていません。";
constexpr const char* kNoReinf = "\n・対策工諸元が入力されていません。";
constexpr const char* kNoShearCond = "\n・せん断変形解析の計算条件が入力されていません。";
constexpr const char* kNoQuakeResult = "\n・地震時の結果が登録されていません。";
// This text has no leading break because PreCalcDeformation shows it alone, as a Yes/No question
// rather than as a reason.
constexpr const char* kZeroExtraLength =
    "余長が 0.00m のロックボルトが設定されています。\nこのまま計算を開始してもよろしいですか？";

// BlockStratumSoilReasons puts this text after a stratum's entry, so it reads as one sentence
// about that stratum.
constexpr const char* kNoSoilOfStratum =
    "の土質定数が入力されていません。［土質定数］で入力してください。";

// Adds to `read` (each once) the strata whose soil the block reads: the stratum of every layer it
// weighs (neither a void nor water) and the one its base takes its strength from.
void AddStrataRead(const CBlock& block, std::vector<const CSpStratumBlock*>& read) {
  // Null strata are skipped, and a stratum already in read is not added again; sameness is decided
  // by pointer, not by content.
  const auto add = [&read](const CSpStratumBlock* stratum) {
    if (stratum != nullptr && std::ranges::find(read, stratum) == read.end()) {
      read.push_back(stratum);
    }
  };
  // A block with n DEVY entries has n-1 layers. For example, 4 entries give layers 0..2, and layer
  // i is judged by entry i: flag 0 and a non-null shape.
  const int layers = block.GetDEVYsize() - 1;
  for (int i = 0; i < layers; ++i) {
    const tagDEVY& top = *block.GetIndexDEVY(i);
    if (top.flag == 0 && top.shape != nullptr) add(block.SearchDevyStratum(i));
  }
  // The last layer's stratum is always added, even when that layer itself would be skipped above,
  // because the base takes its strength from it.
  add(block.SearchDevyStratum(layers - 1));
}

void ShowOk(const std::string& text) {
  Ui().MessageBox(text, GetAppTitle(), MsgButtons::Ok, MsgIcon::None);
}

}  // namespace

// ---- Results ----

bool CCase::IsResStab() const {
  // With a lead mode set there is never a stability result. With normal on, only representative
  // point 0 decides, even if quake is on as well.
  if (prmStab_.leadMode != 0) return false;
  if (prmStab_.normalOn != 0) return resStab2_.GetSelectRepPt(0) != nullptr;
  return prmStab_.quakeOn != 0 && resStab2_.GetSelectRepPt(1) != nullptr;
}

bool CCase::IsResStabGyaku() const { return resGyaku_.GetSelectRepPt(0) != nullptr; }

// Slide and shear results count only in lead mode 0 with the quake case on, whatever their own
// result objects hold.
bool CCase::IsResSlide() const {
  return prmStab_.leadMode == 0 && prmStab_.quakeOn != 0 && resSlide_.IsResult();
}

bool CCase::IsResShear() const {
  return prmStab_.leadMode == 0 && prmStab_.quakeOn != 0 && resShear_.IsResult() &&
         resFocus_.IsResult();
}

// ---- Pre-checks ----

const CDPolyArray* CCase::TisoBlocks(const CDanmen& section) { return section.GetTisoBlockArray(); }

// With no polygons, both the stratum and the soil reason are returned, and the block reasons are
// not checked.
std::string CCase::StratumReasons(const CDanmen& section) const {
  const CDPolyArray* polygons = TisoBlocks(section);
  if (polygons == nullptr) return std::string(kNoStratum) + kNoSoil;
  // The blocks weigh their layers with the strata they are linked to, which the section's own
  // polygons need not show: a closed line joined to another line leaves two polygons of one
  // lens, of which the divided section may hold the one with a soil.
  if (polygons->IsValidStratumFs()) return BlockStratumSoilReasons();
  // A place of the divided section without soil while every stratum has its soil is the
  // division's doing, and the reason names it.
  const std::string fault =
      section.GetGround() == &groundDiv_ ? DividedSoilFault(groundDiv_, blockList_) : "";
  // For example, an empty fault with one stratum lacking soil gives kNoSoil followed by that
  // stratum's block reason.
  return (fault.empty() ? kNoSoil : "\n・" + fault) + BlockStratumSoilReasons();
}

std::string CCase::BlockStratumSoilReasons() const {
  // With no block division there are no blocks to read; BlockReason reports kNoDivision instead.
  if (IsStratumBlockMode() == 0) return "";
  std::vector<const CSpStratumBlock*> read;
  for (int b = 0; b < blockList_.GetBlockSize(); ++b)
    AddStrataRead(*blockList_.GetBlockPtr(b), read);
  std::string reasons;
  for (const CSpStratumBlock* stratum : read) {
    if (stratum->GetPropStructure()->HasSoilConstants()) continue;
    reasons += "\n・ブロックが含む" + StratumEntry(*stratum) + kNoSoilOfStratum;
  }
  return reasons;
}

std::string CCase::BlockReason() const {
  if (IsStratumBlockMode() == 0) return kNoDivision;
  // The blocks count as stale when the staleness check says they differ from those the current
  // section and division points would make.
  return DivisionStaleness().blocks ? kStaleBlocks : "";
}

// An empty reasons string passes without any message. With show false, a failure returns false
// silently.
bool CCase::Report(const std::string& reasons, bool show) {
  if (reasons.empty()) return true;
  if (show) ShowOk(kCannotCalc + reasons);
  return false;
}

// Every reason is collected before Report, so a single message lists all missing inputs instead of
// only the first one.
bool CCase::IsCalcStab(bool show) const {
  std::string reasons = StratumReasons(danmenNormal_);
  const bool normalMissing = prmStab_.normalOn != 0 && prmStab_.planFsNormal == kNoValue;
  const bool quakeMissing = prmStab_.quakeOn != 0 && prmStab_.kh == kNoValue;
  if (prmStab_.leadMode == 0 && (normalMissing || quakeMissing)) reasons += kNoPlannedFs;
  reasons += BlockReason();
  return Report(reasons, show);
}

bool CCase::IsCalcStabGyaku(bool show) const {
  std::string reasons = StratumReasons(danmenNormal_);
  if (!prmStab_.IsValidGyaku()) reasons += kNoAssumedFs;
  reasons += BlockReason();
  return Report(reasons, show);
}

bool CCase::IsCalcSlide(bool show) const {
  std::string reasons = StratumReasons(danmenSlide_);
  reasons += BlockReason();
  // Which delta-c is checked depends on the mode: the entered value or the derived one.
  const double deltaC = prmSlide_.deltaCMode == CPrmSlide::kDeltaCEntered ? prmSlide_.deltaCEntered
                                                                          : prmSlide_.deltaCDerived;
  if (prmSlide_.khPitch == kNoValue || deltaC == kNoValue || prmSlide_.h == kNoValue) {
    reasons += kNoSlideCond;
  }
  if (GetQuakeSelectPoint() == nullptr) reasons += kNoQuakeResult;
  return Report(reasons, show);
}

bool CCase::IsCalcShear(bool show) const {
  std::string reasons = StratumReasons(danmenShear_);
  reasons += BlockReason();
  if (!prmReinf_.IsValidShear()) reasons += kNoReinf;
  if (!prmShear_.IsValid()) reasons += kNoShearCond;
  if (GetQuakeSelectPoint() == nullptr) reasons += kNoQuakeResult;
  return Report(reasons, show);
}

// Also used after the checks pass; only the stratum presence is tested again before the conditions
// are set and sent to both stability sections.
bool CCase::PrepareStabSections(bool show) {
  if (TisoBlocks(danmenNormal_) == nullptr) {
    if (show) ShowOk("地層がありません。");
    return false;
  }
  prmStab_.SetCond();
  SendCalcCond({&danmenNormal_, &danmenQuake_});
  return true;
}

// Because of the short-circuit, the sections are prepared only when every check passes.
bool CCase::PreCalcStab(bool show) { return IsCalcStab(show) && PrepareStabSections(show); }

bool CCase::PreCalcStabGyaku(bool show) {
  return IsCalcStabGyaku(show) && PrepareStabSections(show);
}

// check is the outcome of IsCalcSlide or IsCalcShear, which has already shown its own reasons, so
// false returns with no further message.
bool CCase::PreCalcDeformation(bool check, CDanmenStab& section, bool show) {
  if (!check) return false;
  if (TisoBlocks(section) == nullptr) {
    if (show) ShowOk("地層がありません。");
    return false;
  }
  if (GetQuakeSelectPoint() == nullptr) {
    if (show) ShowOk("地震時の結果が登録されていません。");
    return false;
  }
  // The zero extra length question is asked only when show is true; silent runs go ahead without
  // it.
  if (show && arrange_.IsYotyoZero() &&
      Ui().MessageBox(kZeroExtraLength, GetAppTitle(), MsgButtons::YesNo, MsgIcon::Question) !=
          MsgResult::Yes) {
    return false;
  }
  prmStab_.SetCond();
  SendCalcCond({&section});
  return true;
}

bool CCase::PreCalcSlide(bool show) {
  return PreCalcDeformation(IsCalcSlide(show), danmenSlide_, show);
}

bool CCase::PreCalcShear(bool show) {
  return PreCalcDeformation(IsCalcShear(show), danmenShear_, show);
}

// ---- Calculation starts ----

CCalcStabMlt::Inputs CCase::StabInputs() {
  // The inverse result is passed only when gyakuOn is set, so a forward run fills resGyaku_ only
  // then.
  return {.normal = &danmenNormal_,
          .seismic = &danmenQuake_,
          .prm = &prmStab_,
          .result = &resStab2_,
          .gyaku = prmStab_.gyakuOn != 0 ? &resGyaku_ : nullptr,
          .blocks = &blockList_};
}

// Both stability sections have their slide work reset to null before the job is built.
CCalcStabMlt CCase::StabJob() {
  danmenNormal_.SetSlideWork(nullptr);
  danmenQuake_.SetSlideWork(nullptr);
  return CCalcStabMlt(StabInputs());
}

// Unlike StabJob, this builds the calculation without resetting the sections' slide work.
MltFsResult CCase::StabPairUnrounded(int start, int end) {
  return CCalcStabMlt(StabInputs()).ForwardPair(start, end);
}

// The inverse run writes into resGyaku_ and has no further inverse target of its own.
CCalcStabMlt::Inputs CCase::StabGyakuInputs() {
  return {.normal = &danmenNormal_,
          .seismic = &danmenQuake_,
          .prm = &prmStab_,
          .result = &resGyaku_,
          .gyaku = nullptr,
          .blocks = &blockList_};
}

CCalcStabMlt CCase::StabGyakuJob() {
  danmenNormal_.SetSlideWork(nullptr);
  danmenQuake_.SetSlideWork(nullptr);
  return CCalcStabMlt(StabGyakuInputs());
}

// True only when both the forward and the inverse results report FiledAsComputed; the inverse is
// not asked when the forward one fails.
bool CCase::StabResultsFollowBlocks() {
  return CCalcStabMlt(StabInputs()).FiledAsComputed() &&
         CCalcStabMlt(StabGyakuInputs()).FiledAsComputed();
}

CCalcSlide CCase::SlideJob() {
  danmenSlide_.SetSlideWork(nullptr);
  // PreCalcSlide refuses a null quake point, so the slide job gets a point whenever the pre-check
  // ran first.
  return CCalcSlide({.section = &danmenSlide_,
                     .conditions = &prmSlide_,
                     .result = &resSlide_,
                     .point = GetQuakeSelectPoint(),
                     .gyaku = &resGyaku_,
                     .blocks = &blockList_});
}

CCalcShear CCase::ShearJob() {
  // Any value that GetBlockGanmaCFai leaves unset stays kNoValue; of the four, only gammaT and phi
  // reach the shear calculation.
  double gammaT = kNoValue;
  double gammaSat = kNoValue;
  double c = kNoValue;
  double phi = kNoValue;
  GetBlockGanmaCFai(gammaT, gammaSat, c, phi);
  return CCalcShear(prmShear_, prmReinf_, prmStab_, gammaT, phi, resShear_);
}
