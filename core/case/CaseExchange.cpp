// CCase: exchange of the section with the common terrain data.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "core/base/AppIdentity.h"
#include "core/base/Constants.h"
#include "core/base/InputRange.h"
#include "core/case/Case.h"
#include "core/format/ZCmnStructure.h"
#include "core/geometry/RecordCheck.h"
#include "core/model/PrmGrid.h"
#include "core/section/SpSlide.h"
#include "core/section/SpStratum.h"
#include "core/stability/Block.h"
#include "core/stability/MltPoint.h"
#include "platform/NumberText.h"
#include "platform/UiRegistry.h"

namespace {

// The name other programs know the file's writer by.
constexpr char kAppName[] = "RUrevavirazo";
// Lines and the water line take at most this many points from a file; stratum polygons take all.
constexpr int kMaxLinePoints = 1000;
// Step that ShapePoint rounds imported coordinates to, half up: x = 12.34567 becomes 12.346.
constexpr double kCoordinatePitch = 0.001;
// Fixed colours written with the exported slide line and water line; neither is taken from the
// case.
constexpr std::uint32_t kSlideColor = 0x0000FF;
constexpr std::uint32_t kWaterColor = 0xFF0000;

// The process's current directory, handed to ReadXML and WriteXML. The error_code overload keeps a
// failed lookup from throwing; it yields an empty string instead.
std::string WorkingFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

// ---- Import

// The point a shape adds: its vertex with the coordinates rounded half up to 0.001; none when the
// vertex is not in the file's list.
std::optional<CDPoint> ShapePoint(const CZCmnStructure& data, const CZCmnShape& shape) {
  // Shapes refer to vertices by number; the coordinates live in the structure's vertex list.
  const CZCmnVertex* vertex = data.GetAtVertex(shape.GetVertexNum());
  if (vertex == nullptr) return std::nullopt;
  return CDPoint(RoundOff(vertex->GetX(), kCoordinatePitch),
                 RoundOff(vertex->GetY(), kCoordinatePitch));
}

// Appends the points of the feature's first `limit` shapes.
void AppendPoints(const CZCmnStructure& data, const CZCmnFeature& feature, int limit,
                  CDPoly& target) {
  // Clamps to the feature's own size, so a feature with 1500 shapes and a limit of 1000 gives its
  // first 1000 shapes. Shapes whose vertex is missing are skipped, so target can gain fewer points
  // than count. Passing GetSizeShape as the limit takes every shape.
  const int count = std::min(feature.GetSizeShape(), limit);
  for (int s = 0; s < count; ++s) {
    if (const std::optional<CDPoint> p = ShapePoint(data, *feature.GetAtShape(s))) {
      target.Add(p->x, p->y);
    }
  }
}

// The feature kinds whose points ImportTerrain stores. The test must cover the same kinds as the
// branches there, or FarPointRefusal would check points that are never used or pass ones that are.
bool TakesPoints(const CZCmnFeature& feature) {
  return feature.IsGround() || feature.IsStratumLine() || feature.IsStratumPolygon() ||
         feature.IsWater();
}

// The message for the first coordinate of the kinds of feature the case takes that lies beyond the
// entry range: no input may give the case such a point. None when every point fits.
std::optional<std::string> FarPointRefusal(const CZCmnStructure& data) {
  // Checks every shape, including those beyond kMaxLinePoints that the import drops. ImportTerrain
  // runs this before Init, so a refused file leaves the case untouched.
  for (int f = 0; f < data.GetSizeFeature(); ++f) {
    const CZCmnFeature& feature = *data.GetAtFeature(f);
    if (!TakesPoints(feature)) continue;
    for (int s = 0; s < feature.GetSizeShape(); ++s) {
      const CZCmnShape& shape = *feature.GetAtShape(s);
      const std::optional<CDPoint> p = ShapePoint(data, shape);
      if (!p) continue;
      // x is tested before y, so the message names the first coordinate of the first failing
      // vertex.
      for (const double v : {p->x, p->y}) {
        if (IsEntryCoordinate(v)) continue;
        return "ファイルの読み込みに失敗しました。\n\n頂点 " + FormatInt(shape.GetVertexNum()) +
               " の" + CoordinateBeyondEntryRange(v);
      }
    }
  }
  return std::nullopt;
}

// The drawing area and grid the file's site gives a case; nothing, after a message, when a value
// could not come from a sound case (drawing such a grid would never end).
std::optional<CPrmGrid> SiteGrid(const CZCmnJobSite& site) {
  // The area, the pitches and the auto-grid values all come from the file; only IsSound decides
  // whether they are kept.
  CPrmGrid grid;
  site.GetSiteArea(grid.x1, grid.x2, grid.y1, grid.y2);
  site.GetSiteGrid(grid.xLinePitch, grid.yLinePitch, grid.xLabelPitch, grid.yLabelPitch);
  site.GetSiteAutoGrid(grid.autoArea, grid.depthBelow);
  if (grid.IsSound()) return grid;
  Ui().MessageBox(
      "地形データのグリッドの設定が正しくないため、読み込めません。\n"
      "グリッド間隔には描画範囲の設定が必要で、範囲と間隔は" +
          record_check::StoredCoordinateRangeText() + "以内の数値です。",
      GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
  return std::nullopt;
}

// Builds one stratum block from a polygon feature. Its name, paint colour, unit weights, c and phi
// go into the block's properties. The geology, line colour, both friction values and the flag are
// read into locals and not stored. Every shape is taken, with no kMaxLinePoints limit.
void AppendStratumBlock(const CZCmnStructure& data, const CZCmnFeature& feature,
                        CDPolyArray& blocks) {
  auto block = std::make_unique<CSpStratumBlock>();
  std::string name, geology;
  std::uint32_t lineColor = 0, paintColor = 0;
  feature.GetStratumPolygon(name, geology, lineColor, paintColor);
  double frictionN = 0, frictionTaup = 0;
  bool taupOnly = false;
  CStratumProp& prop = *block->GetPropPtr();
  prop.SetName(name);
  prop.SetColor(Color{paintColor});
  tagSATURATE& soil = prop.GetSaturate();
  feature.GetStratumProp(soil.gammaT, soil.gammaSat, soil.c, soil.phi, frictionN, frictionTaup,
                         taupOnly);
  AppendPoints(data, feature, feature.GetSizeShape(), *block);
  // Runs after all points are appended, because the inner point depends on the whole outline.
  block->CalcInnerPoint();
  blocks.Add(std::move(block));
}

// ---- Export

// The surface points of a selected run: where its first and its last block meet the ground on
// the outer side. Nothing when no run is selected or its blocks are gone.
struct RunEnds {
  // Block indices taken from the representative point; SelectedRun returns a run only after
  // filling both.
  int first = -1;
  int last = -1;
  std::array<CDPoint, 2> surface;
};

// resultCase is 0 for the normal case and 1 for the seismic case, as ExportTerrain passes them.
// The surface ends depend on the slope's direction. When rightUpper is set, they are the first
// block's right top and the last block's left top. Otherwise they are the first block's left top
// and the last block's right top.
std::optional<RunEnds> SelectedRun(const CResStab2& results, const CBlockList& blocks,
                                   int resultCase, bool rightUpper) {
  const CMltPoint* point = results.GetSelectRepPt(resultCase);
  if (point == nullptr) return std::nullopt;
  const CBlock* first = blocks.GetBlockPtr(point->startBlock);
  const CBlock* last = blocks.GetBlockPtr(point->endBlock);
  if (first == nullptr || last == nullptr) return std::nullopt;
  RunEnds run{point->startBlock, point->endBlock, {}};
  run.surface = rightUpper ? std::array{CDPoint(first->GetRightX(), first->GetRightTopY()),
                                        CDPoint(last->GetLeftX(), last->GetLeftTopY())}
                           : std::array{CDPoint(first->GetLeftX(), first->GetLeftTopY()),
                                        CDPoint(last->GetRightX(), last->GetRightTopY())};
  return run;
}

// A ground point counts as a run end when it lies within kSamePoint of either surface end. With no
// run, no point matches.
bool IsSurfacePoint(const std::optional<RunEnds>& run, const CDPoint& p) {
  if (!run) return false;
  for (const CDPoint& end : run->surface) {
    if (std::hypot(p.x - end.x, p.y - end.y) < kSamePoint) return true;
  }
  return false;
}

// One shape per point, rounded to the file's three decimals.
void AddShapes(const CDPoly& line, CZCmnFeature& feature) {
  // Points are written in polygon order, one shape each, with no text or type.
  for (int i = 0; i < line.GetSize(); ++i) {
    CZCmnShape shape;
    shape.SetVertexXY(line.GetAt(i)->x, line.GetAt(i)->y);
    feature.AddNewShape(shape);
  }
}

// Labels each ground point with the runs that end there. A point that ends only the normal run
// gets the normal label. A point that ends both runs gets the normal label, then ", ", then the
// seismic label. A point that ends neither gets empty text.
void AddGround(const CSpGround& ground, const std::optional<RunEnds>& normal,
               const std::optional<RunEnds>& quake, CZCmnStructure& data) {
  CZCmnFeature feature;
  feature.SetGround(ground.GetName(), 0);
  for (int i = 0; i < ground.GetSize(); ++i) {
    const CDPoint& p = *ground.GetAt(i);
    std::string text = IsSurfacePoint(normal, p) ? "常時" : "";
    if (IsSurfacePoint(quake, p)) text += (text.empty() ? "" : ", ") + std::string("地震時");
    CZCmnShape shape;
    shape.SetVertexXY(p.x, p.y);
    shape.SetText(text);
    feature.AddNewShape(shape);
  }
  data.AddNewFeature(feature);
}

// Writes the stratum lines from the given list first, then one polygon per stratum block in
// ground's poly array. Polygons are written with empty geology, line colour 0, both friction
// values as kNoValue and the flag false.
void AddStrata(const CSpGround& ground, const CDPolyArray& strata, CZCmnStructure& data) {
  for (int i = 0; i < strata.GetSize(); ++i) {
    CZCmnFeature feature;
    feature.SetStratumLine(strata.GetAt(i)->GetName(), 0);
    AddShapes(*strata.GetAt(i), feature);
    data.AddNewFeature(feature);
  }
  const CDPolyArray* blocks = ground.GetPolyArray();
  // A ground without a poly array contributes only the lines.
  if (blocks == nullptr) return;
  for (int i = 0; i < blocks->GetSize(); ++i) {
    // Entries of the array that are not stratum blocks are skipped.
    const auto* block = dynamic_cast<const CSpStratumBlock*>(blocks->GetAt(i));
    if (block == nullptr) continue;
    const CStratumProp& prop = *block->GetPropPtr();
    const tagSATURATE& soil = prop.GetSaturate();
    CZCmnFeature feature;
    feature.SetStratumPolygon(prop.GetName(), "", 0, prop.GetColor().ref);
    feature.SetStratumProp(soil.gammaT, soil.gammaSat, soil.c, soil.phi, kNoValue, kNoValue, false);
    AddShapes(*block, feature);
    data.AddNewFeature(feature);
  }
}

// Each point's style from the slide is written as that shape's type.
void AddSlide(const CSpSlide& slide, CZCmnStructure& data) {
  CZCmnFeature feature;
  feature.SetSlide(slide.GetName(), kSlideColor);
  for (int i = 0; i < slide.GetSize(); ++i) {
    CZCmnShape shape;
    shape.SetVertexXY(slide.GetAt(i)->x, slide.GetAt(i)->y);
    shape.SetType(slide.GetStyle(i), 0);
    feature.AddNewShape(shape);
  }
  data.AddNewFeature(feature);
}

}  // namespace

void CCase::ImportXml() {
  // A case in use has results that the import would clear, so the user is asked first. Cancel
  // leaves everything as it was.
  if (inUse_ != 0) {
    const std::string question =
        "編集中のケース「" + jobsite_.names[1] + "」の計算結果が消去されます。\nよろしいですか？";
    if (Ui().MessageBox(question, GetAppTitle(), MsgButtons::OkCancel, MsgIcon::Question) !=
        MsgResult::Ok) {
      return;
    }
  }
  CZCmnStructure data;
  // A failed read returns without a message from this function.
  if (!data.ReadXML(WorkingFolder())) return;
  Ui().BeginWaitCursor();
  const bool imported = ImportTerrain(data);
  Ui().EndWaitCursor();
  // The frame is asked to redraw only when the case actually changed.
  if (imported) Ui().SendToFrame(FrameMsg::WM_APP_REDRAW, 0, 0);
}

// Every refusal (a far point, an unsound grid) comes before Init. The case is therefore cleared
// and refilled only when the whole file is acceptable.
bool CCase::ImportTerrain(const CZCmnStructure& data) {
  if (const std::optional<std::string> refusal = FarPointRefusal(data)) {
    Ui().MessageBox(*refusal, GetAppTitle(), MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  CZCmnJobSite site;
  data.GetSite(site);
  const std::optional<CPrmGrid> grid = SiteGrid(site);
  if (!grid) return false;
  Init();
  jobsite_.names[0] = site.GetSiteName();
  // Uses the line name when the file has no case name.
  jobsite_.names[1] = site.GetCaseName().empty() ? site.GetLineName() : site.GetCaseName();
  jobsite_.names[2] = site.GetSiteNote();
  grid_ = *grid;

  bool groundTaken = false;
  bool waterTaken = false;
  int strataTaken = 0;
  CDPolyArray* blocks = nullptr;
  for (int f = 0; f < data.GetSizeFeature(); ++f) {
    const CZCmnFeature& feature = *data.GetAtFeature(f);
    if (feature.IsGround()) {
      // Only the first ground feature is read; later ones are ignored.
      if (!groundTaken) AppendPoints(data, feature, kMaxLinePoints, ground_);
      groundTaken = true;
    } else if (feature.IsStratumLine()) {
      // Reuses the lines strata_ holds after Init in file order. A new line is appended only when
      // the file has more stratum lines than that.
      if (strataTaken >= strata_.GetSize()) {
        auto line = std::make_unique<CSpStratumLine>();
        line->SetName("地層線");
        strata_.Add(std::move(line));
      }
      CDPoly& line = *strata_.GetAt(strataTaken++);
      line.SetName(feature.GetName());
      AppendPoints(data, feature, kMaxLinePoints, line);
    } else if (feature.IsStratumPolygon() && feature.GetSizeShape() > 0) {
      // The ground's poly array is created on the first polygon with shapes, and later blocks go
      // into that same array.
      if (blocks == nullptr) {
        ground_.SetPolyArray(std::make_unique<CDPolyArray>());
        blocks = ground_.GetPolyArray();
      }
      AppendStratumBlock(data, feature, *blocks);
    } else if (feature.IsWater() && !waterTaken) {
      std::string name;
      std::uint32_t color = 0;
      feature.GetWater(name, color, prmStab_.gammaW);
      AppendPoints(data, feature, kMaxLinePoints, water_);
      waterTaken = true;
    }
  }

  CZCmnCondition cond;
  data.GetCond(cond);
  prmStab_.quakeOn = cond.GetQuake();
  prmStab_.planFsNormal = cond.GetFsp();
  prmStab_.planFsQuake = cond.GetFspQ();
  prmStab_.kh = cond.GetKh();
  // Marks the case as in use, so that a later import asks before clearing it.
  inUse_ = 1;
  modified_ = true;
  return true;
}

void CCase::ExportXml(int which) const {
  CZCmnStructure data;
  ExportTerrain(which, data);
  data.WriteXML(WorkingFolder());
}

// which selects the slide line to write: 0 for the normal run, 1 for the seismic run; any other
// value writes none. The ground labels always cover both runs.
void CCase::ExportTerrain(int which, CZCmnStructure& data) const {
  data.SetApp(kAppName, GetAppVersion(2) + GetAppSubTitle(), "");
  CZCmnJobSite site;
  site.SetSiteName(jobsite_.names[0]);
  site.SetCaseName(jobsite_.names[1]);
  site.SetSiteNote(jobsite_.names[2]);
  for (int i = 0; i < CPrmJobsite::kCommentCount; ++i) {
    site.SetComment(i, jobsite_.comments[static_cast<std::size_t>(i)]);
  }
  site.SetSiteArea(grid_.x1, grid_.x2, grid_.y1, grid_.y2);
  site.SetSiteGrid(grid_.xLinePitch, grid_.yLinePitch, grid_.xLabelPitch, grid_.yLabelPitch);
  site.SetSiteAutoGrid(grid_.autoArea, grid_.depthBelow);
  data.SetSite(site);

  const bool rightUpper = IsRightUpper();
  const std::optional<RunEnds> normal = SelectedRun(resStab2_, blockList_, 0, rightUpper);
  const std::optional<RunEnds> quake = SelectedRun(resStab2_, blockList_, 1, rightUpper);
  // In block mode the divided ground and divided strata are exported instead of the entered ones.
  const bool divided = IsStratumBlockMode() != 0;
  const CSpGround& ground = divided ? groundDiv_ : ground_;
  AddGround(ground, normal, quake, data);
  AddStrata(ground, divided ? strataDiv_ : strata_, data);
  const std::optional<RunEnds>& run = which == 0 ? normal : which == 1 ? quake : std::nullopt;
  if (run) {
    const std::unique_ptr<CSpSlide> slide =
        blockList_.CreateSlideLine(run->first, run->last, resStab2_.IsSlideTopArc(which));
    if (slide) AddSlide(*slide, data);
  }
  // The water feature is always written, even when water_ has no points.
  CZCmnFeature water;
  water.SetWater(water_.GetName(), kWaterColor, prmStab_.gammaW);
  AddShapes(water_, water);
  data.AddNewFeature(water);
  // Comes after the last feature has been added, water included.
  data.MakeVertex();

  CZCmnCondition cond;
  cond.SetQuake(prmStab_.quakeOn);
  cond.SetFsp(prmStab_.planFsNormal);
  cond.SetFspQ(prmStab_.planFsQuake);
  cond.SetKh(prmStab_.kh);
  cond.SetQXMethod(1);
  data.SetCond(cond);
}
