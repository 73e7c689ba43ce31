// The exports of Z_PtarvIn9 that need no dialog: the module's life, documents read by name, the
// shape queries, the stratum polygons of the selected case's terrain, the case data and the
// node-and-link view. The two that run a dialog are in bridge/Z_PtarvInDialogs.cpp.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>  // strnlen
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/Z_PtarvIn.h"
#include "bridge/module/BridgeText.h"
#include "bridge/module/ModuleState.h"
#include "plane/InsideRay.h"
#include "platform/Archive.h"
#include "platform/UiRegistry.h"

namespace {

// Kind 6 does not name a list of the selected case: ShapeList, Shape and AddShape test for it
// first and answer with the terrain's stratum polygons.
constexpr int kPolygonKind = 6;
// The rounded-edge construction has no arguments: points within the import's same-point
// distance join, and no message is shown.
constexpr double kRoundEdgeTolerance = 0.001;
// The warning TakeTerrainPolygons shows when a construction yields no polygon and the caller asked
// for the message.
constexpr const char* kNoPolygonText = "CADデータからの地形取り込みができません";

// The shapes of a kind in the selected case: its active list for kinds 0 to 3, its terrain's
// polygons for kind 6. Nothing for another kind, without a case, or for kind 6 without a terrain,
// which holds no polygon list, as the polygon queries answer.
std::optional<std::vector<const tarv::CSpShape*>> ShapeList(int kind) {
  const ModuleState& m = Module();
  const tarv::CCase* selected = SelectedCase();
  if (selected == nullptr || !m.conditions) return std::nullopt;
  std::vector<const tarv::CSpShape*> shapes;
  if (kind == kPolygonKind) {
    const tarv::CSpShape* terrain = ActiveTerrain();
    if (terrain == nullptr) return std::nullopt;
    // The list holds pointers into the terrain's polygon array. It is rebuilt on every call, so
    // counts and lookups see the array as it is at that moment.
    for (const tarv::CSpStratum& polygon : terrain->GetPolyArray()->Polygons()) {
      shapes.push_back(&polygon);
    }
    return shapes;
  }
  if (kind < 0 || kind >= tarv::kShapeKinds) return std::nullopt;
  // GetShapeActiveList fills shapes with the case's active shapes of this kind, resolved through
  // the condition list.
  selected->GetShapeActiveList(kind, *m.conditions, shapes);
  return shapes;
}

// Builds the whole list on each call and picks entry n. It is null for an unknown kind, without a
// case, or for n outside 0 to size-1: with three shapes, n = 3 gives null.
const tarv::CSpShape* Shape(int kind, int n) {
  const std::optional<std::vector<const tarv::CSpShape*>> list = ShapeList(kind);
  if (!list || n < 0 || n >= static_cast<int>(list->size())) return nullptr;
  return (*list)[static_cast<std::size_t>(n)];
}

// Narrows a container size to the int that the C exports return.
int Count(std::size_t n) { return static_cast<int>(n); }

// Copies the points, and the styles and strength types where arrays are given, into the caller's
// arrays; with x or y null the count alone.
int CopyShape(const tarv::CSpShape& shape, double* x, double* y, int* styles, int* strengthTypes) {
  const std::vector<CDPoint>& points = shape.Points();
  // A null x or y makes the call a size query. Otherwise x and y, and any styles or strengthTypes
  // given, must hold at least that many entries.
  if (x == nullptr || y == nullptr) return Count(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    x[i] = points[i].x;
    y[i] = points[i].y;
    // GetStyle and GetStrengthType take the point's index as an int.
    const int at = static_cast<int>(i);
    if (styles != nullptr) styles[i] = shape.GetStyle(at);
    if (strengthTypes != nullptr) strengthTypes[i] = shape.GetStrengthType(at);
  }
  return Count(points.size());
}

// Copies every value when out is given and returns the count either way, so a null out asks for
// the size first.
template <class Values, class Out>
int CopyValues(const Values& values, Out* out) {
  if (out != nullptr) std::copy(values.begin(), values.end(), out);
  return Count(values.size());
}

// Pairs x[i] with y[i]. Callers check the arrays with ArePoints first; count 0 gives no points.
std::vector<CDPoint> PointsOf(int count, const double* x, const double* y) {
  std::vector<CDPoint> points;
  for (int i = 0; i < count; ++i) points.emplace_back(x[i], y[i]);
  return points;
}

// Needs at least least points, and both arrays unless count is 0. With least 3, count 2 fails.
// With least 0, count 0 and null arrays pass.
bool ArePoints(int count, const double* x, const double* y, int least) {
  return count >= least && (count == 0 || (x != nullptr && y != nullptr));
}

// A polygon of the given points closed back to its first.
tarv::CSpStratum PolygonOf(int count, const double* x, const double* y) {
  std::vector<CDPoint> points = PointsOf(count, x, y);
  // back() needs a point, which the callers' minimum of three guarantees. The triangle
  // (0,0),(1,0),(0,1) becomes four points ending at (0,0). A ring already ending at its start gets
  // nothing added.
  if (!(points.back() == points.front())) points.push_back(points.front());
  tarv::CSpStratum polygon;
  polygon.SetPoints(std::move(points));
  return polygon;
}

// strnlen is bounded by the field size, so a name that fills the field without a terminator is
// still read only up to the field's end.
tarv::CTisoProperty PropertyOf(const ZPtarvInTisoProperty& given) {
  tarv::CTisoProperty property;
  property.name.assign(given.name, strnlen(given.name, sizeof given.name));
  property.colour = given.colour;
  property.gammaT = given.gammaT;
  property.gammaSat = given.gammaSat;
  property.cohesion = given.cohesion;
  property.phi = given.phi;
  return property;
}

// The default name of a shape added to a case. Every kind other than terrain and stratum line gets
// the water-level name. AddCaseShape calls it only for the three kinds AddShape accepts.
const char* ShapeName(int kind) {
  switch (kind) {
    case tarv::kTerrain:
      return "地形";
    case tarv::kStratumLine:
      return "地層境界";
    default:
      return "水位";
  }
}

// A terrain, stratum line or water level added to the selected case.
template <class ShapeClass>
int AddCaseShape(int kind, std::vector<CDPoint> points) {
  // Creates and selects a first case when the list is empty. It is -1 without a condition list, or
  // when cases exist but none is selected.
  tarv::CCase* selected = SelectedOrNewCase();
  if (selected == nullptr) return -1;
  ShapeClass shape(ShapeName(kind));
  shape.SetPoints(std::move(points));
  // The condition list stores the shape, and the index it returns becomes active in the case.
  selected->AddActive(kind, Module().conditions->Add(std::move(shape)));
  ShapesChanged();
  // The new shape's position is taken as the last one in the kind's active list. That is the n a
  // later Shape(kind, n) or GetShapeName call uses. ShapeList cannot be empty here, since a case,
  // a condition list and a valid kind are present.
  return Count(ShapeList(kind)->size()) - 1;
}

// The polygons become the terrain's: their count, or -1 (after the message when asked for it)
// when there are none.
int TakeTerrainPolygons(tarv::CSpShape& terrain, tarv::CShapeArray polygons, bool showMessage) {
  if (polygons.IsEmpty()) {
    if (showMessage) Ui().MessageBox(kNoPolygonText, kBoxCaption, MsgButtons::Ok, MsgIcon::Warning);
    return -1;
  }
  // The new polygons take their soil from the polygons given beforehand through AddPrePolygon.
  polygons.CopyStratumProp(*Module().shapes);
  *terrain.GetPolyArray() = std::move(polygons);
  ShapesChanged();
  // The count of the polygons taken, which is what the CreatePolygon exports return.
  return terrain.GetPolyArray()->GetSize();
}

// The terrain and the active stratum lines of the selected case, for the polygon construction.
std::vector<const tarv::CSpShape*> SectionLines(const tarv::CSpShape& terrain) {
  // SelectedCase is not checked: callers reach this only with an active terrain, which needs a
  // selected case.
  std::vector<const tarv::CSpShape*> strata;
  SelectedCase()->GetShapeActiveList(tarv::kStratumLine, *Module().conditions, strata);
  // The terrain comes first, followed by the stratum lines in their active order.
  std::vector<const tarv::CSpShape*> lines{&terrain};
  lines.insert(lines.end(), strata.begin(), strata.end());
  return lines;
}

// Polygon i of the selected case's terrain; null without it.
const tarv::CSpStratum* TerrainPolygon(int i) {
  const tarv::CSpShape* terrain = ActiveTerrain();
  // Bounds i by the polygon array's size, so negative or too-large indices give null.
  if (terrain == nullptr || i < 0 || i >= terrain->GetPolyArray()->GetSize()) return nullptr;
  return &terrain->GetPolyArray()->GetAt(i);
}

// The node-and-link view, built when the work buffers do not hold it; null without a selected
// case, condition list or terrain.
const NodeView* View() {
  ModuleState& m = Module();
  const tarv::CSpShape* terrain = ActiveTerrain();
  if (terrain == nullptr) return nullptr;
  // Built once and reused until ShapesChanged clears the cache. A case without a water level
  // passes null, which BuildNodeView accepts.
  if (!m.nodeView) {
    m.nodeView =
        BuildNodeView(*terrain, SelectedCase()->GetActiveShape(tarv::kWaterLevel, *m.conditions));
  }
  return &*m.nodeView;
}

// Entry i of a list of the view; null outside it.
template <class T>
const T* Entry(const std::vector<T>& list, int i) {
  // Checks both ends of the range, so every view query answers indices outside a list with null
  // instead of reading past it.
  return i >= 0 && i < Count(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

// -1 when polygon i is outside the list, otherwise the number of its links.
int LinkCount(const std::vector<std::vector<int>>& lists, int i) {
  const std::vector<int>* links = Entry(lists, i);
  return links != nullptr ? Count(links->size()) : -1;
}

// -1 outside either list. It is also -1 when the stored number is -1, for a point that is no node.
int Link(const std::vector<std::vector<int>>& lists, int i, int j) {
  const std::vector<int>* links = Entry(lists, i);
  const int* node = links != nullptr ? Entry(*links, j) : nullptr;
  return node != nullptr ? *node : -1;
}

}  // namespace

extern "C" {

// Most exports fail without the lists this creates, so it must run before them. Calling it again
// discards the whole state except the default extension.
void Z_PtarvIn_Init() { InitModule(); }

void Z_PtarvIn_SetDefaultExt(const char* extension) {
  // A null extension is stored as an empty string.
  Module().defaultExtension = extension != nullptr ? extension : "";
}

int Z_PtarvIn_GetShapeCount(int kind) {
  const std::optional<std::vector<const tarv::CSpShape*>> list = ShapeList(kind);
  // -1 means there is no such list, as opposed to 0 for an empty one.
  return list ? Count(list->size()) : -1;
}

int Z_PtarvIn_GetCoordinats(int kind, int n, double* x, double* y, int* styles) {
  const tarv::CSpShape* shape = Shape(kind, n);
  if (shape == nullptr) return -1;
  // Styles are written only for slip surfaces, and strength types never through this export.
  return CopyShape(*shape, x, y, kind == tarv::kSlideFace ? styles : nullptr, nullptr);
}

void Z_PtarvIn_Exit() { FreeAll(); }

int Z_PtarvIn_Test(char* buffer, int size) {
  // Always answers 1 with the fixed test text.
  CopyText("Z_PtarvIn.dll Test", buffer, size);
  return 1;
}

int Z_PtarvIn_Load(const char* path) {
  // Without Z_PtarvIn_Init there is no list to load into, so the file is not opened.
  if (path == nullptr || !Module().conditions) return 0;
  try {
    // FromFile can throw for an unreadable path. The catch below turns that into 0, as
    // LoadDocument does for a damaged document.
    Archive ar = Archive::FromFile(path);
    return LoadDocument(ar) ? 1 : 0;
  } catch (const ArchiveException&) {
    return 0;
  }
}

int Z_PtarvIn_GetShapeName(int kind, int n, char* buffer, int size) {
  const tarv::CSpShape* shape = Shape(kind, n);
  if (shape == nullptr) return -1;
  CopyText(shape->GetName(), buffer, size);
  // Returns the name's full length in bytes, whatever part of it the buffer took.
  return Count(shape->GetName().size());
}

int Z_PtarvIn_GetSlideCoordinats(int kind, int n, double* x, double* y, int* styles,
                                 int* strengthTypes) {
  const tarv::CSpShape* shape = Shape(kind, n);
  // Unlike GetCoordinats, styles and strength types are copied for any kind.
  return shape != nullptr ? CopyShape(*shape, x, y, styles, strengthTypes) : -1;
}

int Z_PtarvIn_AddShape(int kind, int count, const double* x, const double* y) {
  // A stratum polygon needs at least three points. It is added to the terrain's array and named by
  // the stratum prefix and the count plus one: with two polygons present, the new one gets number
  // 3.
  if (kind == kPolygonKind) {
    tarv::CSpShape* terrain = ActiveTerrain();
    if (terrain == nullptr || !ArePoints(count, x, y, 3)) return -1;
    tarv::CSpStratum polygon = PolygonOf(count, x, y);
    tarv::CShapeArray& polygons = *terrain->GetPolyArray();
    polygon.SetName("地層" + std::to_string(polygons.GetSize() + 1));
    // The view is rebuilt lazily, so clearing it before the polygon is added still leaves the next
    // query to see the new polygon.
    ShapesChanged();
    return polygons.Add(std::move(polygon));
  }
  // Terrain, stratum lines and water levels accept any count, even 0.
  if (!ArePoints(count, x, y, 0)) return -1;
  switch (kind) {
    case tarv::kTerrain:
      return AddCaseShape<tarv::CSpTopograph>(kind, PointsOf(count, x, y));
    case tarv::kStratumLine:
      return AddCaseShape<tarv::CSpStratumLine>(kind, PointsOf(count, x, y));
    case tarv::kWaterLevel:
      return AddCaseShape<tarv::CSpWaterLevel>(kind, PointsOf(count, x, y));
    default:
      return -1;
  }
}

int Z_PtarvIn_AddPrePolygon(int count, const double* x, const double* y,
                            const ZPtarvInTisoProperty* property) {
  ModuleState& m = Module();
  // Pre-polygons go into the module's own shape array, not the terrain. TakeTerrainPolygons copies
  // their soil onto polygons it builds later.
  if (!m.shapes || property == nullptr || !ArePoints(count, x, y, 3)) return -1;
  tarv::CSpStratum polygon = PolygonOf(count, x, y);
  polygon.SetProperty(PropertyOf(*property));
  return m.shapes->Add(std::move(polygon));
}

int Z_PtarvIn_SetSlideShape(int count, const double* x, const double* y, const int* styles) {
  if (!ArePoints(count, x, y, 0)) return -1;
  tarv::CSpSlideFace surface("すべり面");
  for (int i = 0; i < count; ++i)
    surface.Add(CDPoint(x[i], y[i]), styles != nullptr ? styles[i] : 0, 0);
  // Only the module's surface and its drawing change. Unlike an imported surface, nothing is added
  // to the condition list or a case.
  SetSlideSurface(std::move(surface));
  return count;
}

int Z_PtarvIn_CreatePolygon(double tolerance, int showMessage) {
  tarv::CSpShape* terrain = ActiveTerrain();
  // !(tolerance >= 0) rejects both negative values and NaN, and isfinite rejects infinity.
  if (terrain == nullptr || !(tolerance >= 0) || !std::isfinite(tolerance)) return -1;
  return TakeTerrainPolygons(
      *terrain, tarv::CShapeArray::CreatePolygon(SectionLines(*terrain), tolerance, ModelBottom()),
      showMessage != 0);
}

// The same construction with the fixed rounded-edge tolerance and no message.
int Z_PtarvIn_CreatePolygon_RoundEdge() {
  tarv::CSpShape* terrain = ActiveTerrain();
  if (terrain == nullptr) return -1;
  return TakeTerrainPolygons(
      *terrain,
      tarv::CShapeArray::CreatePolygon_RoundEdge(SectionLines(*terrain), kRoundEdgeTolerance),
      false);
}

int Z_PtarvIn_GetPolyInner(int polygon, ZPtarvInPoint* inner, int* inside) {
  const tarv::CSpStratum* shape = TerrainPolygon(polygon);
  if (shape == nullptr) return -1;
  const CDPoint p = shape->CalcInnerPoint();
  // The computed point counts only when it is valid and lies inside the polygon.
  const bool found = p.IsValid() && PolygonContains(shape->Points(), p);
  // Without such a point, kNoValue fills both coordinates and inside is 0, but the call still
  // answers 1 for an existing polygon.
  if (inner != nullptr)
    *inner = found ? ZPtarvInPoint{p.x, p.y} : ZPtarvInPoint{kNoValue, kNoValue};
  if (inside != nullptr) *inside = found ? 1 : 0;
  return 1;
}

int Z_PtarvIn_FindPolygon(double x, double y) {
  const tarv::CSpShape* terrain = ActiveTerrain();
  // -1 without a terrain, otherwise FindPolygon's answer, which is negative when no polygon holds
  // the point.
  return terrain != nullptr ? terrain->GetPolyArray()->FindPolygon(CDPoint(x, y)) : -1;
}

int Z_PtarvIn_GetCrossPointsByPolygon(double x1, double y1, double x2, double y2, double* x,
                                      double* y) {
  const tarv::CSpShape* terrain = ActiveTerrain();
  if (terrain == nullptr) return -1;
  const std::vector<CDPoint> crossings =
      terrain->GetPolyArray()->GetCrossPoints(CDPoint(x1, y1), CDPoint(x2, y2));
  // With either array null, only the count is returned. Otherwise both must hold every crossing,
  // so callers ask for the count first.
  if (x != nullptr && y != nullptr) {
    for (std::size_t i = 0; i < crossings.size(); ++i) {
      x[i] = crossings[i].x;
      y[i] = crossings[i].y;
    }
  }
  return Count(crossings.size());
}

int Z_PtarvIn_GetTisoProperty(ZPtarvInTisoProperty* property, int polygon) {
  const tarv::CSpStratum* shape = TerrainPolygon(polygon);
  if (shape == nullptr || property == nullptr) return -1;
  const tarv::CTisoProperty& soil = shape->GetProperty();
  // CopyText is bounded by the name field's size.
  CopyText(soil.name, property->name, sizeof property->name);
  property->colour = soil.colour;
  property->gammaT = soil.gammaT;
  property->gammaSat = soil.gammaSat;
  property->cohesion = soil.cohesion;
  property->phi = soil.phi;
  return 1;
}

int Z_PtarvIn_GetSlidePointsCount() {
  const ModuleState& m = Module();
  // 0 when no slip surface has been set.
  return m.slide ? Count(m.slideDrawing.points.size()) : 0;
}

int Z_PtarvIn_GetSlidePoint(int i, double* x, double* y, int* onArc, ZPtarvInArc* arc) {
  const ModuleState& m = Module();
  // Unlike most exports, a missing surface or an index outside the drawing answers 0.
  const SlideDrawing::Point* point = m.slide ? Entry(m.slideDrawing.points, i) : nullptr;
  if (point == nullptr) return 0;
  if (x != nullptr) *x = point->at.x;
  if (y != nullptr) *y = point->at.y;
  if (onArc != nullptr) *onArc = point->arc >= 0 ? 1 : 0;
  // An arc point gives its arc's three defining points: the arc's start, middle and end on the
  // surface.
  if (point->arc >= 0 && arc != nullptr) {
    const SlideDrawing::Arc& source = m.slideDrawing.arcs[static_cast<std::size_t>(point->arc)];
    for (std::size_t k = 0; k < 3; ++k) {
      arc->x[k] = source.through[k].x;
      arc->y[k] = source.through[k].y;
    }
  }
  return 1;
}

int Z_PtarvIn_GetCasePac(ZPtarvInCasePac* pac) {
  const ModuleState& m = Module();
  const tarv::CCase* selected = SelectedCase();
  if (selected == nullptr || pac == nullptr) return -1;
  const tarv::CConditionList& list = *m.conditions;
  CopyText(selected->GetName(), pac->caseName, sizeof pac->caseName);
  CopyText(list.GetSiteName(), pac->siteName, sizeof pac->siteName);
  CopyText(list.GetLineName(), pac->lineName, sizeof pac->lineName);
  // The extent is written as left, right, bottom, top.
  pac->extent[0] = list.GetLeft();
  pac->extent[1] = list.GetRight();
  pac->extent[2] = list.GetBottom();
  pac->extent[3] = list.GetTop();
  pac->siUnit = m.siUnit;
  pac->regDistOn = m.enRegDist;
  pac->regDist = m.regDist;
  pac->nu0 = m.caseCommon.GetNU0();
  pac->waterFit = list.GetWaterFit();
  pac->distribution = list.GetDistribution();
  pac->ganmaW = m.caseCommon.GetGanmaW();
  // 1 when the selected case is a repeat case.
  pac->repeat = selected->IsRepeatCaseSetting() ? 1 : 0;
  return 1;
}

int Z_PtarvIn_GetMainName(char* buffer, int size) {
  const ModuleState& m = Module();
  if (!m.conditions) return -1;
  CopyText(m.conditions->GetSiteName(), buffer, size);
  // -1 without a condition list, otherwise the site name's full length.
  return Count(m.conditions->GetSiteName().size());
}

// 0 without a condition list.
double Z_PtarvIn_GetModelBottom() { return ModelBottom(); }

int Z_PtarvIn_GetPolygonNodes(double* x, double* y) {
  const NodeView* view = View();
  if (view == nullptr) return -1;
  // x and y must hold GetNodeCount entries. With either null, only the count is returned.
  if (x != nullptr && y != nullptr) {
    for (std::size_t i = 0; i < view->nodes.size(); ++i) {
      x[i] = view->nodes[i].x;
      y[i] = view->nodes[i].y;
    }
  }
  return Count(view->nodes.size());
}

int Z_PtarvIn_GetPolygonCount() {
  const NodeView* view = View();
  return view != nullptr ? Count(view->polygonLinks.size()) : -1;
}

int Z_PtarvIn_GetPolygonLink(int i, int* links) {
  const NodeView* view = View();
  const std::vector<int>* list = view != nullptr ? Entry(view->polygonLinks, i) : nullptr;
  // links must hold GetLinkCount_Poly(i) entries. A null links answers the count alone.
  return list != nullptr ? CopyValues(*list, links) : -1;
}

int Z_PtarvIn_GetBlankCount() {
  const NodeView* view = View();
  return view != nullptr ? Count(view->blankLinks.size()) : -1;
}

int Z_PtarvIn_GetPolygonLink_Blank(int i, int* links) {
  const NodeView* view = View();
  // Blank polygons are those without soil. They are kept in their own list and numbered from 0
  // there.
  const std::vector<int>* list = view != nullptr ? Entry(view->blankLinks, i) : nullptr;
  return list != nullptr ? CopyValues(*list, links) : -1;
}

int Z_PtarvIn_GetPolygonLink_Waterline(int* links) {
  const NodeView* view = View();
  // One node number per water-line point, -1 for points that are no node.
  return view != nullptr ? CopyValues(view->waterLinks, links) : -1;
}

int Z_PtarvIn_GetNodeCount() {
  const NodeView* view = View();
  return view != nullptr ? Count(view->nodes.size()) : -1;
}

int Z_PtarvIn_GetNode(int i, double* x, double* y) {
  const NodeView* view = View();
  const CDPoint* node = view != nullptr ? Entry(view->nodes, i) : nullptr;
  if (node == nullptr) return -1;
  if (x != nullptr) *x = node->x;
  if (y != nullptr) *y = node->y;
  return 1;
}

int Z_PtarvIn_GetLinkCount_Poly(int i) {
  const NodeView* view = View();
  return view != nullptr ? LinkCount(view->polygonLinks, i) : -1;
}

int Z_PtarvIn_GetLink_Poly(int i, int j) {
  const NodeView* view = View();
  return view != nullptr ? Link(view->polygonLinks, i, j) : -1;
}

int Z_PtarvIn_GetLinkCount_Blank(int i) {
  const NodeView* view = View();
  return view != nullptr ? LinkCount(view->blankLinks, i) : -1;
}

int Z_PtarvIn_GetLink_Blank(int i, int j) {
  const NodeView* view = View();
  return view != nullptr ? Link(view->blankLinks, i, j) : -1;
}

int Z_PtarvIn_GetLinkCount_Waterline() {
  const NodeView* view = View();
  return view != nullptr ? Count(view->waterLinks.size()) : -1;
}

int Z_PtarvIn_GetLink_Waterline(int i, ZPtarvInPoint* point, int* node) {
  const NodeView* view = View();
  const CDPoint* at = view != nullptr ? Entry(view->waterPoints, i) : nullptr;
  if (at == nullptr) return -1;
  if (point != nullptr) *point = {at->x, at->y};
  // waterLinks is built from waterPoints, so an index valid in one is valid in the other.
  if (node != nullptr) *node = view->waterLinks[static_cast<std::size_t>(i)];
  return 1;
}

int Z_PtarvIn_GetTikeiLink(int* links) {
  const NodeView* view = View();
  // One node number per terrain point, in the terrain's order.
  return view != nullptr ? CopyValues(view->terrainLinks, links) : -1;
}

}  // extern "C"
