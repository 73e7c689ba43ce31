// The multi-plane stability report: per chosen load case the cover, the ground data, the
// calculation conditions, the block model, the back analysis (normal case only) and the results,
// or a one-page summary of the results.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/base/Constants.h"
#include "core/base/CoreConfig.h"
#include "core/base/UnitFilter.h"
#include "core/base/Utility.h"
#include "core/case/Case.h"
#include "core/model/PrnInfo.h"
#include "core/section/SpStratum.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/CalcStabMlt.h"
#include "platform/NumberText.h"
#include "platform/word/WordTemplate.h"
#include "stage/output/ReportNumberText.h"
#include "stage/output/StagePrintWord.h"
#include "stage/output/WordFields.h"
#include "stage/output/WordKeys.h"
#include "stage/output/WordPages.h"

namespace {

using namespace word_fields;

constexpr DevRect kCFaiFigure{0, 0, 500, 450};

const char* ModeText(int k) { return k == 0 ? "常時" : "地震時"; }
const char* ByCase(int k, const char* normal, const char* quake) { return k == 0 ? normal : quake; }

double Fs(const CMltPoint& point, int k) { return k == 0 ? point.fsN : point.fsQ; }

// An angle in radians as degrees; 0 reads 0, not -0, whatever its sign bit.
double Degrees(double radians) { return radians == 0 ? 0.0 : radians * kDegreesPerRadian; }

struct Strength {
  double c;
  double tanPhi;
};

// The strength each block of a run takes in the force march: its own (strength type 2: c and phi
// of its base stratum, type 3: c = 0 and that phi, another type: the block before's, the first
// block of the run its stratum's as type 2), each replaced by the adopted back-analysis value
// where one is given.
std::vector<Strength> RunStrengths(const std::vector<const CBlock*>& blocks, double adoptedC,
                                   double adoptedTanPhi) {
  std::vector<Strength> strengths;
  Strength own{kNoValue, kNoValue};
  for (const CBlock* block : blocks) {
    double c = kNoValue;
    double phi = kNoValue;
    const bool hasStratum = block->GetCF(c, phi);
    const int type = block->GetStrengthType();
    if (!hasStratum || type == 2 || type == 3) {
      own = {c, TanFai(phi)};
    } else if (strengths.empty()) {
      const tagSATURATE& soil =
          *block->SearchDevyStratum(block->GetDEVYsize() - 2)->GetPropStructure();
      own = {soil.c, TanFai(soil.phi)};
    }
    strengths.push_back({adoptedC != kNoValue ? adoptedC : own.c,
                         adoptedTanPhi != kNoValue ? adoptedTanPhi : own.tanPhi});
  }
  return strengths;
}

// The results to report besides the registered rows: a load case that is on and whose pairs all
// lack a safety factor, which the report states instead of a minimum.
bool HasCaseWithoutFs(const CCase& c) {
  const CPrmStab& stab = c.GetPrmStab();
  const CResStab2& results = c.GetResStab2();
  return (stab.IsNormal() && results.NoPairHasValidFs(0)) ||
         (stab.IsQuake() && results.NoPairHasValidFs(1));
}

// The rounding the printed safety factors went through: the setting's direction while the
// calculation rounds; otherwise (and for a direction the setting does not know, which leaves the
// value as it is) printing to the digits takes the nearest.
int PrintedFsMode(const CUnitFilter& rules) {
  const int mode = rules.IsEnableRoundValue() != 0 ? rules.modeSafetyFactor : kRoundModeHalfUp;
  return mode == kRoundModeTruncate || mode == kRoundModeUp ? mode : kRoundModeHalfUp;
}

// That rounding in the report's words: "小数第4位以下切り捨て" for the default three digits.
std::string FsRoundingText(const CUnitFilter& rules) {
  const std::string place = "小数第" + std::to_string(rules.Digit(kCodeFs) + 1) + "位";
  switch (PrintedFsMode(rules)) {
    case kRoundModeTruncate:
      return place + "以下切り捨て";
    case kRoundModeUp:
      return place + "以下切り上げ";
    default:
      return place + "四捨五入";
  }
}

// A decimal text ("435.213") as an integer of its digits and the count of its decimals.
struct Decimal {
  std::int64_t digits;
  int decimals;
};
std::optional<Decimal> DecimalOf(const std::string& text) {
  std::string digits;
  int decimals = 0;
  bool point = false;
  for (const char ch : text) {
    if (ch == '.') {
      point = true;
    } else {
      digits += ch;
      decimals += point ? 1 : 0;
    }
  }
  std::int64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [last, error] = std::from_chars(digits.data(), end, value);
  if (error != std::errc() || last != end) return std::nullopt;
  return Decimal{value, decimals};
}

// Whether S / T, worked exactly on the printed texts of S and T (with as many decimals each),
// gives the printed Fs under the rounding of the safety factors: with q = S / T and u the unit of
// Fs's last digit, Fs <= q < Fs + u when cut, Fs - u/2 <= q < Fs + u/2 when rounded to the nearest
// and Fs - u < q <= Fs when raised; compared in integers, so that no rounding of the check decides.
bool QuotientGivesFs(const std::string& s, const std::string& t, const std::string& fs,
                     const CUnitFilter& rules) {
  const std::optional<Decimal> ds = DecimalOf(s);
  const std::optional<Decimal> dt = DecimalOf(t);
  const std::optional<Decimal> df = DecimalOf(fs);
  if (!ds || !dt || !df || ds->decimals != dt->decimals || dt->digits <= 0) return false;
  // q = s / t on the digits (they share their decimals), and q < f u  <=>  s 10^D < f t for Fs's
  // D decimals.
  __int128 scale = 1;
  for (int i = 0; i < df->decimals; ++i) scale *= 10;
  const __int128 sScaled = static_cast<__int128>(ds->digits) * scale;
  const __int128 t128 = dt->digits;
  const __int128 f = df->digits;
  switch (PrintedFsMode(rules)) {
    case kRoundModeTruncate:
      return f * t128 <= sScaled && sScaled < (f + 1) * t128;
    case kRoundModeUp:
      return (f - 1) * t128 < sScaled && sScaled <= f * t128;
    default:
      return (2 * f - 1) * t128 <= 2 * sScaled && 2 * sScaled < (2 * f + 1) * t128;
  }
}

// T and S of a load case of the typical run as its table prints them.
struct RunSums {
  std::string t;
  std::string s;
};

// The stored T and S are rounded (T to 3 decimals, S to 2), so that S / T on them can miss the
// printed Fs by a digit. The run calculated again gives them unrounded; they are printed to the
// fewest decimals (at least T's) from which S / T gives the printed Fs under the rounding the
// report states. When the run calculated again is not the stored one (the case has changed since),
// or no count of decimals up to kMostDecimals gives the printed Fs, the stored values stand.
RunSums PrintedRunSums(CCase& c, const CMltPoint& point, int k) {
  constexpr int kMostDecimals = 9;
  const double storedT = k == 0 ? point.tN : point.tQ;
  const double storedS = k == 0 ? point.sN : point.sQ;
  const RunSums stored{Dbl(storedT, kCodeT), Dbl(storedS, kCodeS)};
  const MltFsResult run = c.StabPairUnrounded(point.startBlock, point.endBlock);
  const double t = k == 0 ? run.tN : run.tQ;
  const double s = k == 0 ? run.sN : run.sQ;
  double filedFs = kNoValue;
  double filedS = kNoValue;
  double filedT = kNoValue;
  CCalcStabMlt::FileCase(k == 0 ? run.fsN : run.fsQ, s, t,
                         k == 0 ? run.ends.normal : run.ends.quake, filedFs, filedS, filedT);
  if (filedFs != Fs(point, k) || filedS != storedS || filedT != storedT || !(t > 0) || !(s > 0)) {
    return stored;
  }
  const CUnitFilter rules = CCoreConfig::GetUnitFilter();
  const std::string fs = Dbl(Fs(point, k), kCodeFs);
  for (int decimals = rules.Digit(kCodeT); decimals <= kMostDecimals; ++decimals) {
    RunSums sums{FormatFixed(t, decimals), FormatFixed(s, decimals)};
    if (QuotientGivesFs(sums.s, sums.t, fs, rules)) return sums;
  }
  return stored;
}

// The pair of the least safety factor of case k among every pair the calculation made, the first
// of equal ones in the calculation's order; null when none has one. The filter of the results
// list does not apply: the report names the division's minimum.
const CMltPoint* LeastPair(const CResStab2& results, int k) {
  const CMltBlocks* points = results.GetResult();
  if (points == nullptr) return nullptr;
  const CMltPoint* least = nullptr;
  for (int i = 0; i < points->GetSize(); ++i) {
    const CMltPoint* point = points->GetMltPoint(i);
    if (point == nullptr || !point->HasValidFs(k)) continue;
    if (least == nullptr || point->Fs(k) < least->Fs(k)) least = point;
  }
  return least;
}

// Whether the registered pair of case k holds the division's least safety factor (another pair
// of the same safety factor may hold it too).
bool HoldsLeast(const CMltPoint& registered, const CMltPoint* least, int k) {
  return least != nullptr && registered.HasValidFs(k) && registered.Fs(k) == least->Fs(k);
}

// The block number (1-based) of a 0-based index; empty for none.
std::string BlockNumber(int index) { return index >= 0 ? Int(index + 1) : std::string(); }

// A pair's blocks in the report's words: "ブロック 4～11".
std::string PairText(const CMltPoint& pair) {
  return "ブロック " + BlockNumber(pair.startBlock) + "～" + BlockNumber(pair.endBlock);
}

// The sentence of the method section that says which pair case k registered: the pair of the
// least safety factor, or another one with the least beside it. Empty without a registered pair,
// unless no pair has a safety factor, which it says.
std::string RegisteredPairRule(const CResStab2& results, int k) {
  const CMltPoint* registered = results.GetSelectRepPt(k);
  if (registered == nullptr) {
    return results.NoPairHasValidFs(k)
               ? "この計算では、安全率を算出できた組合せがないため、代表すべり面はない。"
               : std::string();
  }
  const CMltPoint* least = LeastPair(results, k);
  if (HoldsLeast(*registered, least, k)) {
    return "この計算では、安全率が最小となる組合せ（" + PairText(*registered) + "）を登録した。";
  }
  const std::string rule = "この計算では、" + PairText(*registered) + " を登録した";
  return least == nullptr ? rule + "。"
                          : rule + "（安全率が最小となる組合せは" + PairText(*least) + "）。";
}

// The stratum polygons of the ground; empty when the strata are not recognised.
std::vector<const CSpStratumBlock*> StratumBlocks(const CCase& c) {
  std::vector<const CSpStratumBlock*> blocks;
  if (const CDPolyArray* polygons = c.GetGround().GetPolyArray()) {
    for (int i = 0; i < polygons->GetSize(); ++i) {
      if (const auto* block = dynamic_cast<const CSpStratumBlock*>(polygons->GetAt(i))) {
        blocks.push_back(block);
      }
    }
  }
  return blocks;
}

// Coordinate texts of point i of a shape; empty beyond its last point.
std::string PointX(const CDPoly& shape, int i) {
  return i < shape.GetSize() ? Dbl(shape.GetAt(i)->x, kCodeX) : std::string();
}
std::string PointY(const CDPoly& shape, int i) {
  return i < shape.GetSize() ? Dbl(shape.GetAt(i)->y, kCodeY) : std::string();
}

}  // namespace

void CStagePrintWord::Field(std::string_view key, std::string_view value) {
  word_->SetField(key, value);
}

void CStagePrintWord::SetNameFields(int k) {
  Field("Ｍｏｄｅ", ModeText(k));
  SetSiteFields();
}

void CStagePrintWord::SetSiteFields() {
  const CPrmJobsite& site = m_pCase->GetPrmJobsite();
  Field("Ｓｉｔｅ", site.names[0]);
  Field("Ｃａｓｅ", site.names[1]);
  Field("Ｒｅｍａｒｋｓ", site.names[2]);
}

int CStagePrintWord::CanWordStageMulti(int item) const {
  if (m_pCase == nullptr) return 0;
  switch (item) {
    case 0:
      return StratumBlocks(*m_pCase).empty() ? 0 : 1;
    case 2:
      return m_pCase->IsResStabGyaku() ? 1 : 0;
    case 3:
      return m_pCase->GetBlockList().GetBlockSize() > 0 ? 1 : 0;
    case 4:
      return m_pCase->IsResStab() || HasCaseWithoutFs(*m_pCase) ? 1 : 0;
    default:
      return 1;
  }
}

void CStagePrintWord::OpenPortrait() {
  pages_->SetPageMargin(false, {15, 15, 15, 15, 17.5, 15, 0});
}

void CStagePrintWord::WordMulti() {
  for (int k = 0; k < 2; ++k) {
    if (!(k == 0 ? IsNormalChosen() : IsQuakeChosen())) continue;
    pages_->BreakUnlessEmpty();
    WordMultiCover(k);
    if (!StratumBlocks(*m_pCase).empty()) {
      pages_->BreakUnlessEmpty();
      WordMultiGroundData(k);
    }
    pages_->BreakUnlessEmpty();
    WordMultiCalcCond(k);
    if (m_pCase->GetBlockList().GetBlockSize() > 0) {
      pages_->BreakUnlessEmpty();
      WordMultiBlockModel(k);
    }
    if (k == 0 && m_pCase->IsResStabGyaku()) {
      pages_->BreakUnlessEmpty();
      WordMultiCReverse();
    }
    if (m_pCase->IsResStab() || HasCaseWithoutFs(*m_pCase)) {
      pages_->BreakUnlessEmpty();
      WordMultiCalc(k);
    }
  }
}

void CStagePrintWord::WordSummaryMulti() {
  for (int k = 0; k < 2; ++k) {
    if (!(k == 0 ? IsNormalChosen() : IsQuakeChosen())) continue;
    pages_->BreakUnlessEmpty();
    SetNameFields(k);
    pages_->Block("ＺＰ＿ＭＵＬＴＩ＿ＳＵＭＭＡＲＹ", 0);
    WordMultiCalcRes(k);
  }
}

void CStagePrintWord::WordMultiCover(int k) {
  SetNameFields(k);
  pages_->Block("ＺＰ＿ＣＯＶＥＲ", 0);
  pages_->SetLines(WordPages::kLinesPerPage);
}

void CStagePrintWord::WordMultiGroundData(int k) {
  pages_->Block(ByCase(k, "ＺＰ＿ＧＲＯＵＮＤＤＡＴＡ", "ＺＰ＿ＧＲＯＵＮＤＤＡＴＡ＿Ｑ"), 0);
  WordMultiDanmen();
  WordMultiSoil(k);
  pages_->PageReturn();
  WordMultiCoord();
  WordMultiCoordStratum();
}

void CStagePrintWord::WordMultiDanmen() {
  CreateBitmapWord("DANMEN_COORD", kSectionFigure);
  pages_->Block("ＺＰ＿ＤＡＮＭＥＮ", 21);
}

void CStagePrintWord::WordMultiSoil(int k) {
  const std::vector<const CSpStratumBlock*> blocks = StratumBlocks(*m_pCase);
  if (blocks.empty()) return;
  constexpr const char* kHead = "ＺＰ＿ＳＯＩＬ＿ＨＥＡＤ";
  if (pages_->Free() <= 6) {
    pages_->PageReturn();
  } else {
    pages_->Block(kSpaceLine, 1);
  }
  pages_->Block(kHead, 4);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (pages_->Free() <= 1) {
      pages_->PageReturn();
      pages_->Block(kHead, 4);
    }
    const tagSATURATE& soil = *blocks[i]->GetPropStructure();
    const double tanPhi =
        soil.phi != kNoValue ? CCoreConfig::GetRound(TanFai(soil.phi), kCodeTanPhi) : kNoValue;
    Field("Ｎｏ", Int(static_cast<int>(i) + 1));
    Field("ＧｅｏＮａｍｅ", blocks[i]->GetName());
    Field("γｔ", Dbl(soil.gammaT, kCodeGammaT));
    Field("γｔＳ", Dbl(soil.gammaSat, kCodeGammaSat));
    Field("Ｃ", Dbl(soil.c, kCodeCohesion));
    Field("φ", Dbl(soil.phi, kCodePhi));
    Field("ｔａｎφ", Dbl(tanPhi, kCodeTanPhi));
    pages_->Block("ＺＰ＿ＳＯＩＬ＿ＤＡＴＡ", 1);
  }
  if (m_pCase->GetPrmStab().waterOn != 0) {
    const CDanmenStab* section = m_pCase->GetDanmenStabData(0, k);
    Field("γｗ", Dbl(section != nullptr ? section->GetGammaW() : kNoValue, kCodeGammaW));
    pages_->Block("ＺＰ＿ＳＯＩＬ＿ＧＡＭＭＡＷ", 1);
  }
}

void CStagePrintWord::WordMultiCoord() {
  const CDPoly& ground = m_pCase->GetGround();
  const CDPoly& water = m_pCase->GetWater();
  const int rows = std::max(ground.GetSize(), water.GetSize());
  if (rows == 0) return;
  constexpr const char* kHead = "ＺＰ＿ＣＯＯＲＤ＿ＨＥＡＤ";
  pages_->Block(kHead, 4);
  for (int i = 0; i < rows; ++i) {
    if (pages_->Free() <= 0) {
      pages_->PageReturn();
      pages_->Block(kHead, 4);
    }
    Field("Ｎｏ", Int(i + 1));
    Field("Ｘ", PointX(ground, i));
    Field("Ｙ", PointY(ground, i));
    Field("Ｙｗ", PointY(water, i));
    pages_->Block("ＺＰ＿ＣＯＯＲＤ＿ＤＡＴＡ", 1);
  }
}

void CStagePrintWord::WordMultiCoordStratum() {
  std::vector<const CDPoly*> lines;
  const CDPolyArray& strata = m_pCase->GetStratum();
  for (int i = 0; i < strata.GetSize(); ++i) {
    if (strata.GetAt(i)->GetSize() > 0) lines.push_back(strata.GetAt(i));
  }
  constexpr std::size_t kGroup = 4;
  for (std::size_t first = 0; first < lines.size(); first += kGroup) {
    const std::size_t n = std::min(kGroup, lines.size() - first);
    const std::string size = FullWidthDigit(static_cast<int>(n));
    const std::string head = "ＺＰ＿ＣＯＯＲＤ＿ＳＴＲＡＴＵＭ" + size + "＿ＨＥＡＤ";
    const std::string data = "ＺＰ＿ＣＯＯＲＤ＿ＳＴＲＡＴＵＭ" + size + "＿ＤＡＴＡ";
    pages_->CheckPageReturn(32, 1);
    int rows = 0;
    for (std::size_t j = 0; j < n; ++j) {
      Field("Ｎａｍｅ" + FullWidthDigit(static_cast<int>(j) + 1), lines[first + j]->GetName());
      rows = std::max(rows, lines[first + j]->GetSize());
    }
    pages_->Block(head, 3);
    for (int r = 0; r < rows; ++r) {
      if (pages_->Free() <= 0) {
        pages_->PageReturn();
        pages_->Block(head, 4);
      }
      Field("Ｎｏ", Int(r + 1));
      for (std::size_t j = 0; j < n; ++j) {
        const std::string digit = FullWidthDigit(static_cast<int>(j) + 1);
        Field("Ｘ" + digit, PointX(*lines[first + j], r));
        Field("Ｙ" + digit, PointY(*lines[first + j], r));
      }
      pages_->Block(data, 1);
    }
  }
}

void CStagePrintWord::WordMultiCalcCond(int k) {
  if (k == 0) {
    WordMultiPlanFs();
  } else if (k == 1) {
    WordMultiKh();
    WordMultiKhHosei();
  }
  WordMultiFormula(k);
}

void CStagePrintWord::WordMultiPlanFs() {
  Field("Ｆｓｐ", Dbl(m_pCase->GetPrmStab().planFsNormal, kCodePlanFs));
  pages_->Block("ＺＰ＿ＰＬＡＮ＿ＦＳ", 8);
}

void CStagePrintWord::WordMultiKh() {
  const CPrmStab& stab = m_pCase->GetPrmStab();
  pages_->Block("ＺＰ＿ＫＨ", 3);
  if (!stab.IsCalcKh()) {
    Field("ｋｈ", Dbl(stab.kh, kCodeKh));
    pages_->Block("ＺＰ＿ＫＨ＿ＩＮＰＵＴ", 1);
    return;
  }
  Field("Ｄ", Dbl(stab.distance, kCodeDistance));
  Field("ＭＪ", Dbl(stab.magnitude, kCodeDistance));
  Field("ＭＷ", Dbl(stab.mw, kCodeMw));
  Field("Ａ", Dbl(stab.a, kCodeValue3));
  Field("ｒ", Dbl(stab.r, kCodeValue3));
  Field("ｌｏｇＡ", Dbl(stab.l, kCodeValue3));
  Field("ｋｈ", Dbl(stab.khCalc, kCodeKh));
  pages_->Block("ＺＰ＿ＫＨ＿ＣＡＬＣ", 27);
}

void CStagePrintWord::WordMultiKhHosei() {
  pages_->CheckPageReturn(31, 1);
  if (!SeismicHeightLevels()) {
    pages_->Block("ＺＰ＿ＫＨ＿ＮＯＨＯＳＥＩ", 0);
    pages_->PageReturn();
    return;
  }
  const bool over = m_pCase->IsCoffkh100Over() != 0;
  Field("比高判定", over ? "以上" : "未満");
  pages_->Block("ＺＰ＿ＫＨ＿ＨＯＳＥＩ", 0);
  pages_->Block(
      over ? "ＺＰ＿ＫＨ＿ＨＯＳＥＩ＿１００ＯＶＥＲ" : "ＺＰ＿ＫＨ＿ＨＯＳＥＩ＿１００ＩＮ", 0);
  pages_->PageReturn();
}

void CStagePrintWord::WordMultiFormula(int k) {
  if (k != 0 && k != 1) return;
  // The formula says how the printed safety factors were rounded.
  Field("ＦｓＲｏｕｎｄｉｎｇ", FsRoundingText(CCoreConfig::GetUnitFilter()));
  if (k == 0) {
    pages_->Block("ＺＰ＿ＦＯＲＭＵＬＡ＿Ｎ", 0);
    pages_->PageReturn();
    WordMultiFormulaParam(0);
    pages_->CheckPageReturn(21, 1);
    SetRepresentativeRuleFields(0);
    pages_->Block("ＺＰ＿ＦＯＲＭＵＬＡ＿Ｎ２", 25);
  } else {
    pages_->Block("ＺＰ＿ＦＯＲＭＵＬＡ＿Ｑ", 0);
    pages_->PageReturn();
    WordMultiFormulaParam(1);
    pages_->CheckPageReturn(36, 1);
    pages_->Block("ＺＰ＿ＦＯＲＭＵＬＡ＿Ｑ２", 10);
    pages_->CheckPageReturn(32, 1);
    SetRepresentativeRuleFields(1);
    pages_->Block("ＺＰ＿ＦＯＲＭＵＬＡ＿Ｑ３", 16);
  }
}

void CStagePrintWord::SetRepresentativeRuleFields(int k) {
  const CResStab2& results = m_pCase->GetResStab2();
  Field("ＲｅｐＲｕｌｅ", RegisteredPairRule(results, k));
  // The list of the pairs at or below the planned safety factor follows the registered run's
  // quantities, when the print settings ask for it.
  const bool listed = m_pPrnInfo->GetPrnMultiListOutFs() != 0 &&
                      results.GetSelectRepPt(k) != nullptr && !results.NoPairHasValidFs(k);
  Field("ＬｉｓｔＲｅｆ", listed ? "計画安全率以下の組合せは「" + ResultsSection(k) +
                                       ".4 計画安全率以下のブロック一覧」に示す。"
                                 : std::string());
}

void CStagePrintWord::WordMultiFormulaParam(int k) {
  pages_->AddLines(17);
  if (k == 0) {
    pages_->Block("ＺＰ＿ＦＯＲＭＵＬＡ＿ＰＡＲＡＭ", 0);
  } else if (k == 1) {
    pages_->Block("ＺＰ＿ＦＯＲＭＵＬＡ＿ＰＡＲＡＭ＿Ｑ", 1);
  }
}

void CStagePrintWord::WordMultiBlockModel(int k) {
  pages_->Block("ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＴＩＴＬＥ", 2);
  CreateBitmapWord("DANMEN_BLOCK", kSectionFigure);
  pages_->Block("ＺＰ＿ＤＡＮＭＥＮ＿ＢＬＯＣＫ", 19);
  WordMultiBlockBoundaries();
  pages_->BreakUnlessEmpty();
  WordMultiBlockParam(k);
  WordMultiBlockCalcCond(k);
}

void CStagePrintWord::WordMultiBlockBoundaries() {
  constexpr const char* kHead = "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＨＥＡＤ";
  pages_->CheckPageReturn(41, 1);
  pages_->Block("ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＳＵＢ＿ＴＩＴＬＥ", 1);
  pages_->Block(kHead, 2);
  WordBlockBoundaryRows(kHead, "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＤＡＴＡ");
}

void CStagePrintWord::WordMultiBlockParam(int k) {
  const CBlockList& list = m_pCase->GetBlockList();
  double gammaT = kNoValue;
  double gammaSat = kNoValue;
  double c = kNoValue;
  double phi = kNoValue;
  list.GetSouGanmmaCFai(gammaT, gammaSat, c, phi);
  double left = kNoValue;
  double top = kNoValue;
  double right = kNoValue;
  double bottom = kNoValue;
  list.GetRect(left, top, right, bottom);
  Field("ＢＣＴ", Int(list.GetBlockSize()));
  Field("γｔ", Dbl(gammaT, kCodeGammaT));
  Field("γｓａｔ", Dbl(gammaSat, kCodeGammaSat));
  Field("ＴｏｐＹ", Dbl(top, kCodeY));
  Field("ＢｏｔｔｏｍＹ", Dbl(bottom, kCodeY));
  Field("φ", Dbl(phi, kCodePhi));
  const CMltPoint* gyaku =
      m_pCase->IsResStabGyaku() ? m_pCase->GetResStabGyaku().GetSelectRepPt(0) : nullptr;
  const auto* gyakuPoint = dynamic_cast<const CMltPointGyaku*>(gyaku);
  if (k == 1) {
    Field("Ｃ", Dbl(gyakuPoint != nullptr ? gyakuPoint->c : c, kCodeCohesion));
    Field("ｋｈ", Dbl(m_pCase->GetPrmStab().kh, kCodeKh));
    pages_->Block("ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＰＡＲＡＭ＿Ｑ", 4);
  } else {
    Field("Ｃ", m_pCase->IsResStabGyaku() ? std::string("逆算") : Dbl(c, kCodeCohesion));
    pages_->Block("ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＰＡＲＡＭ", 4);
  }
}

void CStagePrintWord::WordMultiBlockCalcCond(int k) {
  const std::string head = ByCase(k, "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＨＥＡＤ",
                                  "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＨＥＡＤ＿Ｑ");
  const std::string data = ByCase(k, "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＤＡＴＡ",
                                  "ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＤＡＴＡ＿Ｑ");
  pages_->CheckPageReturn(40, 1);
  pages_->Block("ＺＰ＿ＢＬＯＣＫＭＯＤＥＬ＿ＣＡＬＣＣＯＮＤ＿ＴＩＴＬＥ", 1);
  pages_->Block(head, 2);
  WordBlockCondRows(head, 2, data, k == 1);
}

std::optional<CStagePrintWord::HeightLevels> CStagePrintWord::SeismicHeightLevels() const {
  const CDanmenStab* quake = m_pCase->GetDanmenStabData(0, 1);
  if (quake == nullptr || quake->GetGround() == nullptr) return std::nullopt;
  const HeightLevels levels{quake->GetGround()->Top().y, quake->GetCalcCond().bottomElevation};
  if (levels.top == kNoValue || levels.reference == kNoValue) return std::nullopt;
  return levels;
}

void CStagePrintWord::WordBlockBoundaryRows(std::string_view head, std::string_view data) {
  const CBlockList& list = m_pCase->GetBlockList();
  const auto boundaryRow = [&](int number, double x, double h, double top, double bottom) {
    pages_->RowCheck(head, 2);
    Field("Ｎｏ", Int(number));
    Field("Ｘ", Dbl(x, kCodeX));
    Field("Ｈ", Dbl(h, kCodeHeight));
    Field("ＴｏｐＹ", Dbl(top, kCodeY));
    Field("ＢｏｔｔｏｍＹ", Dbl(bottom, kCodeY));
    pages_->Block(data, 1);
  };
  const CBlock* first = list.GetBlockPtr(0);
  if (first == nullptr) return;
  boundaryRow(1, first->GetRightX(), first->GetH(true), first->GetRightTopY(),
              first->GetRightBottomY());
  for (int i = 0; i < list.GetBlockSize(); ++i) {
    const CBlock& block = *list.GetBlockPtr(i);
    boundaryRow(i + 2, block.GetLeftX(), block.GetH(false), block.GetLeftTopY(),
                block.GetLeftBottomY());
  }
}

void CStagePrintWord::WordBlockCondRows(std::string_view head, int headLines, std::string_view data,
                                        bool withKh) {
  const CBlockList& list = m_pCase->GetBlockList();
  const std::optional<HeightLevels> levels = SeismicHeightLevels();
  for (int i = 0; i < list.GetBlockSize(); ++i) {
    pages_->RowCheck(head, headLines);
    const CBlock& block = *list.GetBlockPtr(i);
    Field("Ｎｏ", Int(i + 1));
    Field("ｈｉ", Dbl(block.GetDepthRight(), kCodeHeight));
    Field("ｈｉ＋１", Dbl(block.GetDepthLeft(), kCodeHeight));
    Field("ｂ", Dbl(block.GetWidth(), kCodeValue3));
    Field("ｙｇ", Dbl(block.TotalJuushin(0).y, kCodeY));
    Field("Ａ", Dbl(block.GetArea(-1), kCodeArea));
    Field("Ｗ", Dbl(block.GetWeight(-1), kCodeWeight));
    Field("Ｕ", Dbl(block.GetU(), kCodeU));
    if (withKh) {
      const double factor = levels ? block.GetCoffkh(levels->top, levels->reference) : 1.0;
      Field("ｋｈＨｏｓｅｉ", Dbl(CCoreConfig::GetRound(factor, kCodeKh), kCodeKh));
    }
    pages_->Block(data, 1);
  }
}

void CStagePrintWord::WordMultiCReverse() {
  const CPrmStab& stab = m_pCase->GetPrmStab();
  if (stab.gyakuOn == 0) return;
  Field("Ｆｓ０", Dbl(stab.assumedFs, kCodeFs));
  CreateBitmapWord("DANMEN_CREV", kSectionFigure);
  pages_->Block("ＺＰ＿ＣＲＥＶＥＲＳＥ", 13);
  if (const auto* point =
          dynamic_cast<const CMltPointGyaku*>(m_pCase->GetResStabGyaku().GetSelectRepPt(0))) {
    Field("Ｃ", Dbl(point->c, kCodeCohesion));
    Field("φ", Dbl(point->phi, kCodePhi));
    Field("ｔａｎφ", Dbl(point->tanPhi, kCodeTanPhi));
    Field("Ｃ０", Dbl(point->c0, kCodeCohesion));
    Field("φ０", Dbl(point->phi0, kCodePhi));
    Field("ｔａｎφ０", Dbl(point->tanPhi0, kCodeTanPhi));
    if (point->startBlock >= 0 && point->endBlock >= 0) {
      Field("ｓＢＬＯＣＫ", Int(point->startBlock + 1));
      Field("ｅＢＬＯＣＫ", Int(point->endBlock + 1));
      // A pair beyond the block list gives no list: its fields stay empty.
      if (const std::unique_ptr<CBlockList> run =
              m_pCase->GetBlockList().CreateBlockList(point->startBlock, point->endBlock)) {
        Field("Ｌ", Dbl(run->GetTotalL(), kCodeLength));
        Field("Ａ", Dbl(run->GetTotalArea(), kCodeArea));
      }
    }
  }
  pages_->Block("ＺＰ＿ＣＲＥＶＥＲＳＥ＿ＰＡＲＡＭ", 11);
  pages_->PageReturn();
  CreateBitmapWord("GRAPH_CFAI", kCFaiFigure);
  pages_->Block("ＺＰ＿ＣＲＥＶＥＲＳＥ＿ＣＦＡＩ", 23);
}

std::string CStagePrintWord::ResultsSection(int k) const {
  const bool backAnalysis =
      k == 0 && m_pCase->IsResStabGyaku() && m_pCase->GetPrmStab().gyakuOn != 0;
  return backAnalysis ? "5" : "4";
}

void CStagePrintWord::WordMultiCalc(int k) {
  const CResStab2& results = m_pCase->GetResStab2();
  const bool withoutFs = results.NoPairHasValidFs(k);
  if (results.GetSelectRepPt(k) == nullptr && !withoutFs) return;
  Field("Ｓｅｃｔｉｏｎ", ResultsSection(k));
  pages_->Block("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＴＩＴＬＥ", 1);
  Field("Ｓｅｃｔｉｏｎ", ResultsSection(k));
  pages_->Block(ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＴＩＴＬＥ＿Ｎ",
                       "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＴＩＴＬＥ＿Ｑ"),
                2);
  WordMultiCalcRes(k);
  // Without any safety factor there is no run to draw and nothing to list.
  if (withoutFs) return;
  WordMultiCalcRun(k);
  WordMultiCalcList(k);
}

void CStagePrintWord::WordMultiNoFsCount(int k) {
  const int pairs = m_pCase->GetResStab2().CountWithoutValidFs(k);
  if (pairs == 0) return;
  Field("ＮｏＦｓＰａｉｒｓ", NoSafetyFactorText(PairCountText(pairs)) + "。");
  pages_->Block("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＮＯＦＳ＿ＣＯＵＮＴ", 1);
}

void CStagePrintWord::WordMultiCalcRes(int k) {
  const CResStab2& results = m_pCase->GetResStab2();
  const CMltPoint* point = results.GetSelectRepPt(k);
  if (point == nullptr) {
    // No pair has a safety factor: the report says so instead of a minimum.
    if (!results.NoPairHasValidFs(k)) return;
    Field("Ｆｓ", kNoSafetyFactor);
    pages_->Block("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＭＩＮＦＳ", 1);
    WordMultiNoFsCount(k);
    return;
  }
  const CPrmStab& stab = m_pCase->GetPrmStab();
  // The registered pair is the representative slip surface; it is called the minimum only where
  // its safety factor is the least of the division, which is otherwise given beside it.
  const CMltPoint* least = LeastPair(results, k);
  const bool holdsLeast = HoldsLeast(*point, least, k);
  // A row registered before its pair's Fs was judged may hold one the method cannot give.
  Field("Ｆｓ", point->HasValidFs(k) ? Dbl(Fs(*point, k), kCodeFs) : kNoSafetyFactor);
  Field("ｓＢＬＯＣＫ", BlockNumber(point->startBlock));
  Field("ｅＢＬＯＣＫ", BlockNumber(point->endBlock));
  Field("ＲｅｐＮｏｔｅ", holdsLeast ? "この分割の最小安全率" : "登録された組合せ");
  CreateBitmapWord(ByCase(k, "DANMEN_RESULT_MULTI_N", "DANMEN_RESULT_MULTI_Q"), kSectionFigure);
  pages_->Block(ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＤＡＮＭＥＮ＿Ｎ",
                       "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＤＡＮＭＥＮ＿Ｑ"),
                20);
  if (!holdsLeast && least != nullptr) {
    Field("Ｆｓ", Dbl(Fs(*least, k), kCodeFs));
    Field("ｓＢＬＯＣＫ", BlockNumber(least->startBlock));
    Field("ｅＢＬＯＣＫ", BlockNumber(least->endBlock));
    pages_->Block("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＬＥＡＳＴ", 1);
  }
  WordMultiNoFsCount(k);
  Field("Ｍｏｄｅ", ModeText(k));
  Field("Ｆｓｐ", Dbl(k == 0 ? stab.planFsNormal : stab.planFsQuake, kCodePlanFs));

  const CBlockList& list = m_pCase->GetBlockList();
  const int start = point->startBlock;
  const int end = point->endBlock;
  const CBlock* last = end >= 0 ? list.GetBlockPtr(end) : nullptr;
  if (start >= 0 && end >= 0) {
    Field("ｓＢＬＯＣＫ", Int(start + 1));
    Field("ｅＢＬＯＣＫ", Int(end + 1));
  }
  // The sums need every block of the run; a run naming blocks the list does not hold leaves them
  // empty.
  bool complete = start >= 0 && last != nullptr;
  for (int i = start; complete && i < end; ++i) complete = list.GetBlockPtr(i) != nullptr;
  if (complete) {
    const bool side = list.IsRightUpper();
    double u = 0;
    double length = 0;
    double area = 0;
    for (int i = start; i < end; ++i) {
      const CBlock& block = *list.GetBlockPtr(i);
      u += block.GetU();
      length += block.GetLength();
      area += block.GetArea(-1);
    }
    u += last->GetEndU(side);
    length += last->GetEndLength(side);
    area += last->GetEndArea(side, -1);
    Field("Ｕ", stab.waterOn != 0 ? Dbl(u, kCodeU) : std::string("－"));
    Field("ｌ", Dbl(length, kCodeLength));
    Field("Ａ", Dbl(area, kCodeArea));
  } else if (stab.waterOn == 0) {
    Field("Ｕ", "－");
  }
  pages_->Block(
      ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＶＡＬＵＥ", "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＶＡＬＵＥ＿Ｑ"),
      0);
}

void CStagePrintWord::WordMultiCalcRun(int k) {
  const CMltPoint& point = *m_pCase->GetResStab2().GetSelectRepPt(k);
  const std::vector<const CBlock*> blocks = TypicalBlocks(point);
  // A run has at least two blocks; a point naming blocks the list does not hold has none to show.
  if (blocks.size() < 2) return;
  // The value block before counts none of its lines: it ends its page.
  pages_->PageReturn();
  Field("Ｓｅｃｔｉｏｎ", ResultsSection(k));
  Field("Ｍｏｄｅ", ModeText(k));
  Field("ｓＢＬＯＣＫ", Int(point.startBlock + 1));
  Field("ｅＢＬＯＣＫ", Int(point.endBlock + 1));
  pages_->Block("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＴＩＴＬＥ", 4);
  const std::string head = ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＨＥＡＤ",
                                  "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＨＥＡＤ＿Ｑ");
  const std::string data = ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＤＡＴＡ",
                                  "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＤＡＴＡ＿Ｑ");
  pages_->Block(head, 2);

  // As the march takes them: the list's direction picks the end face and signs the angles, the
  // base's positive downhill in the direction of sliding, the end face's positive uphill.
  const CPrmStab& stab = m_pCase->GetPrmStab();
  const bool rightUpper = m_pCase->GetBlockList().IsRightUpper();
  const CResStab2& gyaku = m_pCase->GetResStabGyaku();
  const std::vector<Strength> strengths =
      stab.gyakuOn != 0 ? RunStrengths(blocks, gyaku.adopted[0], gyaku.adopted[2])
                        : RunStrengths(blocks, kNoValue, kNoValue);
  const std::optional<HeightLevels> levels = SeismicHeightLevels();
  for (std::size_t j = 0; j < blocks.size(); ++j) {
    pages_->RowCheck(head, 2);
    const CBlock& block = *blocks[j];
    const bool end = j + 1 == blocks.size();
    Field("Ｎｏ", Int(point.startBlock + static_cast<int>(j) + 1));
    Field("Ｆａｃｅ", end ? "端面" : "底面");
    if (end) {
      const double a = block.GetEndAngle(rightUpper);
      Field("α", Dbl(Degrees(rightUpper ? -a : a), kCodeAngle));
      Field("ｌ", Dbl(block.GetEndLength(rightUpper), kCodeLength));
      Field("Ｗ", Dbl(block.GetEndWeight(rightUpper, -1), kCodeWeight));
      Field("Ｕ", Dbl(block.GetEndU(rightUpper), kCodeU));
    } else {
      const double alpha = block.GetBottomAngle();
      Field("α", Dbl(Degrees(rightUpper ? alpha : -alpha), kCodeAngle));
      Field("ｌ", Dbl(block.GetLength(), kCodeLength));
      Field("Ｗ", Dbl(block.GetWeight(-1), kCodeWeight));
      Field("Ｕ", Dbl(block.GetU(), kCodeU));
    }
    Field("Ｃ", Dbl(strengths[j].c, kCodeCohesion));
    Field("ｔａｎφ", Dbl(strengths[j].tanPhi, kCodeTanPhi));
    if (k == 1) {
      const double factor = !levels ? 1.0
                            : end   ? block.GetEndCoffkh(rightUpper, levels->top, levels->reference)
                                    : block.GetCoffkh(levels->top, levels->reference);
      Field("ｋｈＨｏｓｅｉ", Dbl(factor, kCodeKh));
    }
    pages_->Block(data, 1);
  }

  const int sumLines = k == 0 ? 5 : 6;
  pages_->CheckPageReturn(WordPages::kLinesPerPage - sumLines, 0);
  if (k == 1) Field("ｋｈ", Dbl(stab.kh, kCodeKh));
  const RunSums sums = PrintedRunSums(*m_pCase, point, k);
  Field("Ｔ", sums.t);
  Field("Ｓ", sums.s);
  Field("Ｆｓ", Dbl(Fs(point, k), kCodeFs));
  Field("ＦｓＲｏｕｎｄｉｎｇ", FsRoundingText(CCoreConfig::GetUnitFilter()));
  pages_->Block(ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＳＵＭ",
                       "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＵＮ＿ＳＵＭ＿Ｑ"),
                sumLines);
}

void CStagePrintWord::WordMultiCalcList(int k) {
  pages_->PageReturn();
  Field("Ｓｅｃｔｉｏｎ", ResultsSection(k));
  CreateBitmapWord(ByCase(k, "GRAPH_MULTI_FS_N", "GRAPH_MULTI_FS_Q"), kSectionFigure);
  pages_->Block(ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＧＲＡＰＨ＿Ｎ",
                       "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＧＲＡＰＨ＿Ｑ"),
                22);
  if (m_pPrnInfo->GetPrnMultiListOutFs() != 0) {
    CResStab2 sorted;
    sorted.Copy(m_pCase->GetResStab2());
    sorted.SortSerial(tagMLTSORT{k == 0 ? 9 : 12, 0});
    const std::string head = ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＨＥＡＤ",
                                    "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＨＥＡＤ＿Ｑ");
    Field("Ｓｅｃｔｉｏｎ", ResultsSection(k));
    pages_->Block(ByCase(k, "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＴＩＴＬＥ",
                         "ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＴＩＴＬＥ＿Ｑ"),
                  0);
    pages_->Block(head, 3);
    const CPrmStab& stab = m_pCase->GetPrmStab();
    const double planned = k == 0 ? stab.planFsNormal : stab.planFsQuake;
    // Only pairs with a safety factor are listed, and only against a planned one.
    bool listed = false;
    for (const CMltPoint* point : sorted.GetSerial()) {
      const double fs = Fs(*point, k);
      if (planned == kNoValue || fs == kNoValue || fs > planned) continue;
      if (pages_->Free() <= 0) {
        pages_->PageReturn();
        pages_->Block(head, 2);
      }
      Field("ｓＢＬＯＣＫ", Int(point->startBlock + 1));
      Field("ｅＢＬＯＣＫ", Int(point->endBlock + 1));
      Field("Ｆｓ", Dbl(fs, kCodeFs));
      pages_->Block("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＤＡＴＡ", 1);
      listed = true;
    }
    if (!listed) pages_->Block("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＦＳ＿ＢＬＯＣＫ＿ＮＯＮＥ", 1);
    pages_->BreakUnlessEmpty();
  }
  pages_->Block("ＺＰ＿ＭＵＬＴＩＣＡＬＣ＿ＲＥＳＵＬＴ＿ＦＳ＿ＬＩＳＴ", 3);
}
