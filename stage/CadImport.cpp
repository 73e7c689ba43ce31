// The CAD import's stage half: the shapes the bridge's import dialog left in its module state
// become the active case's section (CManageStage::ImportCad).

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/Z_PtarvIn.h"
#include "core/base/AppIdentity.h"
#include "core/base/InputRange.h"
#include "core/base/Utility.h"
#include "core/case/Case.h"
#include "core/geometry/DPoly.h"
#include "core/section/SpStratum.h"
#include "platform/NumberText.h"
#include "platform/UiRegistry.h"
#include "platform/qt/ModalRunner.h"
#include "stage/StageManage.h"
#include "stage/controls/StageDialog.h"

namespace {

// What the CAD import hands the case: the points of the ground, the stratum lines and the water
// line, as the bridge gave them.
struct CadSection {
  std::vector<CDPoint> ground;
  std::vector<std::vector<CDPoint>> strata;
  std::vector<CDPoint> water;
};

constexpr int kCadTerrainKind = 0;
constexpr int kCadStratumKind = 1;
constexpr int kCadWaterKind = 2;

// The points of one bridge shape. The bridge tells the count first, so a shape of any length
// arrives whole.
std::vector<CDPoint> CadShapePoints(int kind, int n) {
  const int count = Z_PtarvIn_GetCoordinats(kind, n, nullptr, nullptr, nullptr);
  if (count <= 0) return {};
  std::vector<double> xs(static_cast<std::size_t>(count));
  std::vector<double> ys(static_cast<std::size_t>(count));
  Z_PtarvIn_GetCoordinats(kind, n, xs.data(), ys.data(), nullptr);
  std::vector<CDPoint> points;
  points.reserve(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) points.emplace_back(xs[i], ys[i]);
  return points;
}

// The import dialog joins the pieces of the terrain and the water layer into one line each.
std::vector<CDPoint> FirstCadShape(int kind) {
  return Z_PtarvIn_GetShapeCount(kind) >= 1 ? CadShapePoints(kind, 0) : std::vector<CDPoint>{};
}

CadSection ReadCadSection() {
  CadSection section;
  section.ground = FirstCadShape(kCadTerrainKind);
  section.water = FirstCadShape(kCadWaterKind);
  const int strata = std::min(Z_PtarvIn_GetShapeCount(kCadStratumKind), kZPtarvInMaxStratumLines);
  for (int i = 0; i < strata; ++i) section.strata.push_back(CadShapePoints(kCadStratumKind, i));
  return section;
}

// Surveyed drawings often lie far from the origin; the section takes only coordinates within the
// entry range, and a document holding others could not be opened again. The first coordinate
// beyond it; none when every one fits.
std::optional<double> CoordinateBeyondSection(const CadSection& section) {
  std::vector<const std::vector<CDPoint>*> lines{&section.ground, &section.water};
  for (const std::vector<CDPoint>& stratum : section.strata) lines.push_back(&stratum);
  for (const std::vector<CDPoint>* line : lines) {
    for (const CDPoint& p : *line) {
      for (const double v : {p.x, p.y}) {
        if (!IsEntryCoordinate(v)) return v;
      }
    }
  }
  return std::nullopt;
}

// The points as the section holds them: each coordinate rounded as a click in the view is.
std::vector<CDPoint> RoundedPoints(const std::vector<CDPoint>& points) {
  std::vector<CDPoint> rounded;
  rounded.reserve(points.size());
  for (const CDPoint& p : points) {
    rounded.emplace_back(RoundClickCoordinate(p.x), RoundClickCoordinate(p.y));
  }
  return rounded;
}

// The stratum lines named "No.1", "No.2", ... in the order the drawing gave them; a point without
// a value is left out.
std::unique_ptr<CDPolyArray> StratumLines(const CadSection& section) {
  auto lines = std::make_unique<CDPolyArray>();
  for (std::size_t i = 0; i < section.strata.size(); ++i) {
    auto line = std::make_unique<CSpStratumLine>();
    line->SetName("No." + FormatInt(static_cast<int>(i) + 1));
    for (const CDPoint& p : RoundedPoints(section.strata[i])) {
      if (p.IsValid()) line->Add(p);
    }
    lines->Add(std::move(line));
  }
  return lines;
}

// The question before a new section takes the place of what the case holds: what goes, in the
// order it was built, and what stays. None when the case holds nothing the section replaces.
std::optional<std::string> SectionReplacementQuestion(const CCase& target,
                                                      const std::string& caseName) {
  const CCase::SectionDependents held = target.HeldSectionDependents();
  if (!held.Any()) return std::nullopt;
  std::string lost;
  const auto add = [&lost](bool holds, const char* what) {
    if (holds) lost += std::string("\n・") + what;
  };
  add(held.lines, "地形線・地層線・水位線");
  add(held.strata, "地層認識の結果 (各地層の土質)");
  add(held.blocks, "ブロック分割");
  add(held.slideSurface, "すべり面");
  add(held.arrangement, "対策工の配置範囲とロックボルト");
  add(held.results, "すべての計算結果");
  return "編集中のケース「" + caseName +
         "」の断面をCADデータで置き換えます。\n次のデータは消去されます。" + lost +
         "\n\n現場名・ケース名・備考と各ステップの計算条件・対策工諸元はそのまま残ります。\n"
         "よろしいですか？";
}

}  // namespace

void CManageStage::ImportCad() {
  Z_PtarvIn_Init();
  Z_PtarvIn_SetDefaultExt("dxf");
  Z_PtarvIn_SetModalRunner(&RunModal);
  if (Z_PtarvIn_OpenCadFile("", 1, 1, 1, 0, 1, 1, 0, 1) == 0) {
    Z_PtarvIn_Exit();
    return;
  }
  CCase& active = *GetActiveCase();
  const CadSection section = ReadCadSection();
  Z_PtarvIn_Exit();
  if (const std::optional<double> far = CoordinateBeyondSection(section)) {
    Ui().MessageBox("CADデータの" + CoordinateBeyondEntryRange(*far) +
                        "\n「地形座標の最小値を指定」で座標をずらして読み込んでください。",
                    GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  if (const std::optional<std::string> question =
          SectionReplacementQuestion(active, active.GetPrmJobsite().names[1])) {
    if (Ui().MessageBox(*question, GetAppTitle(), MsgButtons::OkCancel, MsgIcon::Question) !=
        MsgResult::Ok) {
      return;
    }
  }
  active.ReplaceSection(RoundedPoints(section.ground), *StratumLines(section),
                        RoundedPoints(section.water));
  active.MarkEdited();
  active.SetGridAutoRange();
  RedrawSection();
}
