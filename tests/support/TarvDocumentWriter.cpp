/*
 * Builds sample documents and their expected byte image for tests. SampleTarvDocument fills a
 * TarvDocument for a given version, and TarvDocumentBytes writes one field by field through
 * RecordBytes in the order the helpers below call. Each part record opens with kRecordVersion,
 * texts are converted from UTF-8 to UTF-16 before being written, and each list length goes out as
 * an int32 before its elements. TarvDocumentBytes starts from TarvDocumentHead's bytes, so the
 * head is always an exact prefix of the whole. Some fields are written only above version
 * thresholds, and SampleTarvDocument fills them under the same conditions, so a document and its
 * bytes must come from the same version.
 */
#include "tests/support/TarvDocumentWriter.h"

#include <string>

#include "platform/Text.h"
#include "tests/support/RecordBytes.h"

namespace {

using tarv::CArcCase;
using tarv::CCalcResArray;
using tarv::CCase;
using tarv::CConditionList;
using tarv::CMoridokouCheckDataSet;
using tarv::CRepeatList;
using tarv::CShapeArray;
using tarv::CSpShape;
using tarv::CSpSlideFace;
using tarv::CSpStratum;
using tarv::CSpStratumLine;
using tarv::CSpTopograph;
using tarv::CSpWaterLevel;
using tarv::CTaisakukou;
using tarv::CTansuiArc;
using tarv::CTisoProperty;
using tarv::CUnitFilter;
using tarv::TarvDocument;

// The version of each part record, separate from the document's own version field.
constexpr std::int32_t kRecordVersion = 1;

void Text(RecordBytes& out, const std::string& utf8) { out.Text(Utf8ToUtf16(utf8)); }

void Count(RecordBytes& out, std::size_t n) { out.Int(static_cast<std::int32_t>(n)); }

// A count, then x and y for each point: two points write the int 2 and four doubles.
void Points(RecordBytes& out, const std::vector<CDPoint>& points) {
  Count(out, points.size());
  for (const CDPoint& p : points) out.Double(p.x).Double(p.y);
}

// The head of every shape record; stratum lines and water levels consist of this alone.
void ShapeRecord(RecordBytes& out, const CSpShape& shape) {
  Text(out, shape.GetName());
  Points(out, shape.Points());
}

// After the outline come the soil's name and colour, then gammaT, gammaSat, cohesion and phi in
// that order.
void Polygon(RecordBytes& out, const CSpStratum& polygon) {
  ShapeRecord(out, polygon);
  const CTisoProperty& soil = polygon.GetProperty();
  Text(out, soil.name);
  out.Int(soil.colour)
      .Double(soil.gammaT)
      .Double(soil.gammaSat)
      .Double(soil.cohesion)
      .Double(soil.phi);
}

// The ground line's own shape comes first, then the count and records of the stratum polygons in
// its poly array, in stored order.
void Terrain(RecordBytes& out, const CSpTopograph& terrain) {
  ShapeRecord(out, terrain);
  Count(out, terrain.GetPolyArray()->Polygons().size());
  for (const CSpStratum& polygon : terrain.GetPolyArray()->Polygons()) Polygon(out, polygon);
}

// One style and one strength type per point follow without a count of their own, since the point
// count already gives it. Both lists need at least as many entries as there are points.
void SlideFace(RecordBytes& out, const CSpSlideFace& face) {
  ShapeRecord(out, face);
  for (std::size_t i = 0; i < face.Points().size(); ++i) {
    out.Int(face.Styles()[i]).Int(face.StrengthTypes()[i]);
  }
}

// Frames any shape list as a count followed by each element through the given writer, so each kind
// keeps its own record layout.
template <class T, class Write>
void Shapes(RecordBytes& out, const std::vector<T>& shapes, Write write) {
  Count(out, shapes.size());
  for (const T& shape : shapes) write(out, shape);
}

void Conditions(RecordBytes& out, const CConditionList& list) {
  out.Int(kRecordVersion);
  Text(out, list.GetSiteName());
  Text(out, list.GetLineName());
  Text(out, list.GetRemarks());
  // The extent goes out as left, right, bottom, top, and is followed by the water fit and the
  // distribution.
  out.Double(list.GetLeft()).Double(list.GetRight()).Double(list.GetBottom()).Double(list.GetTop());
  out.Double(list.GetWaterFit()).Int(list.GetDistribution());
  Shapes(out, list.Topographs(), Terrain);
  Shapes(out, list.StratumLines(), ShapeRecord);
  Shapes(out, list.WaterLevels(), ShapeRecord);
  Shapes(out, list.SlideFaces(), SlideFace);
}

void Repeats(RecordBytes& out, const CRepeatList& list) {
  out.Int(kRecordVersion);
  Count(out, list.ranges.size());
  for (const CRepeatList::Range& r : list.ranges) {
    Text(out, r.name);
    out.Double(r.from).Double(r.to).Double(r.step);
  }
}

void Countermeasures(RecordBytes& out, const CTaisakukou& record) {
  out.Int(kRecordVersion).Int(record.kind);
  Count(out, record.works.size());
  for (const CTaisakukou::Work& w : record.works) {
    Text(out, w.name);
    out.Double(w.x).Double(w.y).Double(w.force);
  }
}

void CheckData(RecordBytes& out, const CMoridokouCheckDataSet& set) {
  out.Int(kRecordVersion);
  Count(out, set.items.size());
  for (const CMoridokouCheckDataSet::Item& item : set.items) {
    Text(out, item.name);
    out.Double(item.value);
  }
}

void Case(RecordBytes& out, const CCase& c) {
  out.Int(kRecordVersion);
  Text(out, c.GetName());
  out.Int(c.GetCalcType()).Double(c.GetKh());
  // Each kind below kShapeKinds gets its own counted list of active shape indices, in kind order.
  for (int kind = 0; kind < tarv::kShapeKinds; ++kind) {
    Count(out, c.ActiveList(kind).size());
    for (const int index : c.ActiveList(kind)) out.Int(index);
  }
}

void ArcCase(RecordBytes& out, const CArcCase& arc) {
  const CArcCase::CentreGrid& g = arc.GetGrid();
  // The grid follows the record version in the order left, bottom, right, top, columns, rows and
  // radius step.
  out.Int(kRecordVersion).Double(g.left).Double(g.bottom).Double(g.right).Double(g.top);
  out.Int(g.columns).Int(g.rows).Double(g.radiusStep);
}

void DrainageArc(RecordBytes& out, const CTansuiArc& arc) {
  out.Int(kRecordVersion);
  Points(out, arc.points);
}

void UnitFilter(RecordBytes& out, const CUnitFilter& filter) {
  out.Int(kRecordVersion);
  Count(out, filter.digits.size());
  for (const CUnitFilter::Digits& d : filter.digits) out.Int(d.code).Int(d.digits);
}

void Results(RecordBytes& out, const CCalcResArray& results) {
  out.Int(kRecordVersion);
  Count(out, results.results.size());
  for (const CCalcResArray::Result& r : results.results) out.Int(r.caseIndex).Double(r.fs);
}

// A stratum polygon from its outline and soil, as the terrain's poly array holds it.
CSpStratum PolygonOf(std::vector<CDPoint> points, CTisoProperty soil) {
  CSpStratum polygon;
  polygon.SetPoints(std::move(points));
  polygon.SetProperty(std::move(soil));
  return polygon;
}

template <class T>
T ShapeOf(const char* name, std::vector<CDPoint> points) {
  T shape(name);
  shape.SetPoints(std::move(points));
  return shape;
}

// Three stacked polygons lie under a flat ground line. The middle one keeps a default-constructed
// soil, so the writer also covers a polygon whose soil was never set.
CConditionList SampleConditions() {
  CConditionList list;
  list.SetTexts("〇〇地区斜面", "測線No.3", "試験用の断面");
  list.SetExtent(0, 60, -5, 25);
  list.SetWaterSettings(0.8, 1);
  CSpTopograph terrain = ShapeOf<CSpTopograph>("地形", {{0, 20}, {60, 20}});
  CShapeArray& polygons = *terrain.GetPolyArray();
  polygons.Add(PolygonOf({{0, 20}, {0, 15}, {60, 15}, {60, 20}, {0, 20}},
                         {"表土", 0x00C0FF, 16, 18, 5, 25}));
  polygons.Add(PolygonOf({{0, 15}, {0, 8}, {60, 8}, {60, 15}, {0, 15}}, {}));
  polygons.Add(
      PolygonOf({{0, 8}, {0, 0}, {60, 0}, {60, 8}, {0, 8}}, {"岩盤", 0x808080, 22, 23, 50, 40}));
  list.Add(std::move(terrain));
  list.Add(ShapeOf<CSpStratumLine>("地層境界", {{0, 15}, {60, 15}}));
  // Both extra stratum lines are closed, their last point repeating the first. The second one
  // touches the boundary y = 15 at x 10 and 30.
  list.Add(ShapeOf<CSpStratumLine>("レンズ", {{20, 3}, {30, 5}, {40, 3}, {30, 1}, {20, 3}}));
  list.Add(ShapeOf<CSpStratumLine>("接する線", {{10, 15}, {20, 16}, {30, 15}, {20, 14}, {10, 15}}));
  list.Add(ShapeOf<CSpWaterLevel>("水位", {{0, 12}, {30, 10}, {60, 9}}));
  CSpSlideFace slide("すべり面");
  // Each point comes with its style and strength type, which SlideFace writes per point. The end
  // points lie on the ground at y = 20.
  slide.Add({5, 20}, 0, 0);
  slide.Add({20, 10}, 1, 2);
  slide.Add({35, 8}, 0, 2);
  slide.Add({50, 12}, 0, 2);
  slide.Add({55, 20}, 0, 0);
  list.Add(std::move(slide));
  return list;
}

CCase SampleCase(const char* name, int calcType, double kh) {
  CCase c;
  c.SetName(name);
  c.SetCalcType(calcType);
  c.SetKh(kh);
  c.SetActiveList(tarv::kTerrain, {0});
  c.SetActiveList(tarv::kStratumLine, {0, 1, 2});
  c.SetActiveList(tarv::kWaterLevel, {0});
  c.SetActiveList(tarv::kSlideFace, {0});
  return c;
}

}  // namespace

// The document version comes first, then a fixed marker text, then the four leading part records.
std::vector<std::uint8_t> TarvDocumentHead(const TarvDocument& doc) {
  RecordBytes out;
  out.Int(doc.version);
  Text(out, "TARV_DOC");
  Conditions(out, doc.conditions);
  Repeats(out, doc.repeats);
  Countermeasures(out, doc.countermeasures);
  CheckData(out, doc.checkData);
  return out.Get();
}

// Each case writes its case record, its arc case and, from version 200, its drainage arc. arcCases
// and drainageArcs are indexed by case, so they must be at least as long as cases.
std::vector<std::uint8_t> TarvDocumentBytes(const TarvDocument& doc) {
  RecordBytes out;
  out.Raw(TarvDocumentHead(doc));
  Count(out, doc.cases.size());
  for (std::size_t i = 0; i < doc.cases.size(); ++i) {
    Case(out, doc.cases[i]);
    ArcCase(out, doc.arcCases[i]);
    if (doc.version > 199) DrainageArc(out, doc.drainageArcs[i]);
  }
  out.Double(doc.ganmaW).Int(doc.nu0);
  // Above 299 the anchors must be set. Their conditions are written without a count, after the
  // head value.
  if (doc.version > 299) {
    out.Int(doc.anchors->head);
    for (const double condition : doc.anchors->conditions) out.Double(condition);
  }
  // From version 390 the gravity pair is written, so gravity must be set from then on.
  if (doc.version >= 390) out.Double(doc.gravity->galUnit).Int(doc.gravity->kyMinusTo0);
  UnitFilter(out, doc.unitFilter);
  out.Double(doc.regDist).Int(doc.enRegDist).Int(doc.unused[0]).Int(doc.unused[1]);
  out.Int(doc.siUnit).Int(doc.stretch.stretch).Double(doc.stretch.length);
  Results(out, doc.results);
  return out.Get();
}

// Cases cycle through the three samples, so with cases = 4 the fourth repeats the first. The
// grid's fifth value, 8 + i, makes each arc case differ from the others in the bytes.
TarvDocument SampleTarvDocument(std::int32_t version, int cases) {
  TarvDocument doc;
  doc.version = version;
  doc.conditions = SampleConditions();
  doc.repeats.ranges = {{"円弧半径", 5, 40, 0.5}, {"中心X", 0, 60, 2}};
  doc.countermeasures.kind = 1;
  doc.countermeasures.works = {{"アンカー1", 30, 12, 250}};
  doc.checkData.items = {{"盛土高", 4.5}};
  const CCase samples[] = {SampleCase("基本ケース", CCase::kSpecifiedSurfaces, 0),
                           SampleCase("常時", CCase::kRepeatedCircles, 0),
                           SampleCase("地震時", CCase::kSpecifiedSurfaces, 0.15)};
  for (int i = 0; i < cases; ++i) {
    doc.cases.push_back(samples[i % 3]);
    CArcCase arc;
    arc.SetGrid({10, 25, 50, 45, 8 + i, 4, 0.5});
    doc.arcCases.push_back(arc);
    // The drainage arc is added only where TarvDocumentBytes writes one, above version 199.
    if (version > 199) doc.drainageArcs.push_back(CTansuiArc{{{5, 5}, {15, 4}, {25, 4.5}}});
  }
  doc.ganmaW = 9.81;
  doc.nu0 = 3;
  // Six conditions go with a head of 6, and the writer puts them out in this order.
  if (version > 299) doc.anchors = tarv::DocumentAnchors{6, {1.5, 2.5, 3.5, 4.5, 5.5, 6.5}};
  if (version >= 390) doc.gravity = tarv::DocumentGravity{980.665, 1};
  doc.unitFilter.digits = {{341, 3}, {351, 2}};
  doc.regDist = 1.5;
  doc.enRegDist = 1;
  doc.unused = {7, 8};
  doc.siUnit = 1;
  doc.stretch = {1, 2.5};
  doc.results.results = {{1, 1.234}, {2, 0.987}};
  return doc;
}
