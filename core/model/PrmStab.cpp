// CPrmStab: the stability conditions, their record and the derived seismic coefficient.

#include "core/model/PrmStab.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/CoreConfig.h"
#include "core/base/InputRange.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/RecordCheck.h"
#include "core/geometry/ViewInfo.h"
#include "core/section/SpCrack.h"
#include "platform/Archive.h"
#include "platform/Canvas.h"

namespace {

// Fields added to the record in later document versions.
constexpr int kWaterVersion = 3;     // the water switch, computed Kh and back-analysis fields
constexpr int kDistanceVersion = 9;  // R and L, stored instead of rebuilt

constexpr int kSeismicCoefficientCode = 211;

const Color kCrackLineColor = Color::Rgb(160, 96, 0);
const Color kSlideColor = Color::Rgb(255, 0, 0);

int ReadInt(Archive& ar) {
  std::int32_t v = 0;
  ar >> v;
  return v;
}

constexpr std::string_view kRecord = "stability condition record";
// The record and its fields as the dialogs name them to the user.
const record_check::Place kPlace{"安定計算条件"};
constexpr std::string_view kMagnitudeField = "気象庁マグニチュード MJ";
constexpr std::string_view kDistanceField = "断層までの最短距離 D";
constexpr std::string_view kComputedKhField = "設計水平震度の計算値";

// The refusal of an input whose derived seismic values overflow.
[[noreturn]] void RefuseDerivation(std::string_view field, std::string_view what, double input) {
  record_check::ValueRefusal refused(
      std::string(kRecord) + ": the " + std::string(what) + " " + ShortestText(input) +
          " gives a derived seismic value that is not a number",
      " " + ShortestText(input) + " からは、設計水平震度の参考値を計算できません");
  refused.NameField(std::string(field));
  throw refused;
}

// An older record's derived seismic values are made again from its magnitude and distance, after
// their check, and rounded by the document's rules: inputs beyond any earthquake's overflow there
// (a magnitude of 2,000 gives a = 10^388), and so does the rounding to a number of decimals that
// the rounding settings never offer, and the record would hold a value that no save takes back
// and that its user never typed. The refusal names what overflowed: the distance when R does (L
// then does too), the magnitude when a does, else the decimals the computed kh was rounded to;
// Mw, a linear function of the magnitude, is finite with it.
void RequireDerivedValues(const CPrmStab& read) {
  if (!std::isfinite(read.r)) RefuseDerivation(kDistanceField, "distance", read.distance);
  if (!std::isfinite(read.a)) RefuseDerivation(kMagnitudeField, "magnitude", read.magnitude);
  if (!std::isfinite(read.khCalc)) {
    const int decimals = CCoreConfig::GetUnitFilter().Digit(kSeismicCoefficientCode);
    record_check::ValueRefusal refused(std::string(kRecord) + ": the computed kh rounded to " +
                                           std::to_string(decimals) + " decimals is not a number",
                                       "は、数値の丸め設定の小数点以下有効桁数 " +
                                           std::to_string(decimals) + " では計算できません");
    refused.NameField(std::string(kComputedKhField));
    throw refused;
  }
}

}  // namespace

void CPrmStab::Copy(const CPrmStab& other) {
  const tagCALCCONDITION keepCond = cond;
  const bool keepEdit = editMode_;
  *this = other;
  cond = keepCond;
  editMode_ = keepEdit;
}

bool CPrmStab::IsSameUseCale(const CPrmStab& o) const {
  return leadMode == o.leadMode && normalOn == o.normalOn && quakeOn == o.quakeOn &&
         planFsNormal == o.planFsNormal && planFsQuake == o.planFsQuake && kh == o.kh &&
         slideMode == o.slideMode && waterOn == o.waterOn && gammaW == o.gammaW &&
         setting1 == o.setting1 && setting2 == o.setting2 && setting3 == o.setting3 &&
         nu0 == o.nu0 && magnitude == o.magnitude && distance == o.distance && mw == o.mw &&
         r == o.r && l == o.l && a == o.a && khCalc == o.khCalc &&
         bottomElevation == o.bottomElevation && gyakuOn == o.gyakuOn &&
         gyakuSetting1 == o.gyakuSetting1 && assumedFs == o.assumedFs &&
         gyakuSetting2 == o.gyakuSetting2;
}

void CPrmStab::Store(Archive& ar, int version) const {
  const bool current = version >= kWaterVersion;
  ar << static_cast<std::int32_t>(leadMode) << static_cast<std::int32_t>(normalOn)
     << static_cast<std::int32_t>(quakeOn);
  ar << planFsNormal << planFsQuake << kh;
  ar << static_cast<std::int32_t>(slideMode);
  if (current) ar << static_cast<std::int32_t>(waterOn);
  ar << gammaW << static_cast<std::int32_t>(setting1) << setting2
     << static_cast<std::int32_t>(setting3) << static_cast<std::int32_t>(nu0);
  ar << magnitude << distance << mw;
  if (version >= kDistanceVersion) ar << r << l;
  ar << a;
  if (current) {
    ar << khCalc;
  } else {
    ar << std::int32_t{0};
  }
  ar << bottomElevation;
  if (current) {
    ar << static_cast<std::int32_t>(gyakuOn) << static_cast<std::int32_t>(gyakuSetting1)
       << assumedFs << static_cast<std::int32_t>(gyakuSetting2);
  }
}

void CPrmStab::Load(Archive& ar, int version) {
  const bool current = version >= kWaterVersion;
  CPrmStab read;
  read.leadMode = ReadInt(ar);
  read.normalOn = ReadInt(ar);
  read.quakeOn = ReadInt(ar);
  ar >> read.planFsNormal >> read.planFsQuake >> read.kh;
  read.slideMode = ReadInt(ar);
  if (current) read.waterOn = ReadInt(ar);
  ar >> read.gammaW;
  read.setting1 = ReadInt(ar);
  ar >> read.setting2;
  read.setting3 = ReadInt(ar);
  read.nu0 = ReadInt(ar);
  ar >> read.magnitude >> read.distance >> read.mw;
  if (version >= kDistanceVersion) ar >> read.r >> read.l;
  ar >> read.a;
  if (current) {
    ar >> read.khCalc;
  } else {
    ReadInt(ar);  // a value of older documents that nothing uses
  }
  ar >> read.bottomElevation;
  if (current) {
    read.gyakuOn = ReadInt(ar);
    read.gyakuSetting1 = ReadInt(ar);
    ar >> read.assumedFs;
    read.gyakuSetting2 = ReadInt(ar);
  }
  record_check::ReadPlaced(kPlace, [&] {
    record_check::RequireFinite(
        kRecord, {{"planned Fs of the normal case", read.planFsNormal, "計画安全率 (常時) Fsp"},
                  {"planned Fs of the seismic case", read.planFsQuake, "計画安全率 (地震時)"},
                  {"kh", read.kh, "設計水平震度 kh"},
                  {"unit weight of water", read.gammaW, "水の単位体積重量 γw"},
                  {"setting 2", read.setting2},
                  {"magnitude", read.magnitude, kMagnitudeField},
                  {"distance", read.distance, kDistanceField},
                  {"Mw", read.mw},
                  {"r", read.r},
                  {"l", read.l},
                  {"a", read.a},
                  {"computed kh", read.khCalc, kComputedKhField},
                  {"reference elevation", read.bottomElevation, "下端標高"},
                  {"assumed Fs", read.assumedFs, "仮定安全率"}});
    if (version < kDistanceVersion) {
      read.CalcKh();
      RequireDerivedValues(read);
    }
  });
  read.cond = cond;
  read.editMode_ = editMode_;
  *this = read;
}

bool CPrmStab::IsValid() const {
  if (leadMode != 0) return true;
  return (normalOn == 0 || planFsNormal != kNoValue) && (quakeOn == 0 || kh != kNoValue);
}

std::string CPrmStab::GetSikiName() const {
  return cond.formula != 0 ? "修正Fellenius法" : "Fellenius法";
}

void CPrmStab::SetCond() {
  cond.specified = slideMode;
  cond.kh = kh;
  cond.gammaW = gammaW;
  cond.water = waterOn;
  cond.extra1 = setting1;
  cond.extra2 = setting2;
  cond.extra3 = setting3;
  cond.nu0 = nu0;
  cond.plannedFs = {planFsNormal, planFsQuake};
  cond.normalOn = IsNormal() ? 1 : 0;
  cond.quakeOn = IsQuake() ? 1 : 0;
  cond.bottomElevation = bottomElevation;
}

void CPrmStab::CalcKh() {
  mw = r = l = a = khCalc = kNoValue;
  if (distance == kNoValue || magnitude == kNoValue) return;
  mw = 0.78 * magnitude + 1.08;
  r = std::sqrt(distance * distance + 7.3 * 7.3);
  l = 0.249 * mw - 1.02 - std::log10(r) - 0.00255 * r;
  a = std::pow(10.0, l);
  khCalc = CCoreConfig::GetRound(0.65 * a, kSeismicCoefficientCode);
}

bool CPrmStab::IsCalcKh() const {
  if (magnitude == kNoValue || distance == kNoValue || mw == kNoValue || a == kNoValue ||
      khCalc == kNoValue) {
    return false;
  }
  return std::fabs(khCalc - kh) < 1e-5;
}

void CPrmStab::DrawEditInfo(CViewInfo* view, const CSpCrack* crack, const CDPoly* shape,
                            const CDPoly* slide) const {
  Canvas& canvas = *view->dc;
  const ScopedCanvasState restore(canvas);
  if (crack != nullptr && shape != nullptr && crack->GetActive() != 0 && crack->GetDepth() > 0) {
    CDPoly lowered;
    lowered.CopyPoints(shape);
    lowered.ShiftShape(0.0, -crack->GetDepth());
    canvas.SelectPen(Pen{PenStyle::Dash, 1, kCrackLineColor});
    lowered.DrawSimpleShape(view);
  }
  if (slideMode == 1 && slide != nullptr) {
    canvas.SelectPen(Pen{PenStyle::Solid, 1, kSlideColor});
    slide->Draw(view, 0, -1, -1);
  }
}
