// Loading a slope-stability document into the module, and making one of its cases the selected
// case with its stratum lines rebuilt from its terrain's polygons.

#include <cstddef>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "bridge/module/ModuleState.h"
#include "plane/InsideRay.h"
#include "plane/PlaneConstants.h"
#include "platform/Archive.h"

namespace {

// The document's parts go into the module; the selection stays as it is.
void Take(tarv::TarvDocument doc) {
  ModuleState& m = Module();
  PtarvSetDocVer(doc.version);
  m.conditions = std::move(doc.conditions);
  m.repeats = std::move(doc.repeats);
  m.countermeasures = std::move(doc.countermeasures);
  m.cases = std::move(doc.cases);
  m.arcCases = std::move(doc.arcCases);
  doc.SetCaseSettings(m.caseCommon);
  m.unitFilter = std::move(doc.unitFilter);
  m.regDist = doc.regDist;
  m.enRegDist = doc.enRegDist;
  m.siUnit = doc.siUnit;
  m.stretch = doc.stretch;
  ShapesChanged();
}

// Whether p lies on one of the lines, or inside one that is closed.
bool LiesInside(const CDPoint& p, const std::vector<tarv::CSpStratumLine>& lines) {
  for (const tarv::CSpStratumLine& line : lines) {
    const std::vector<CDPoint>& points = line.Points();
    if (line.IsClosed() && PolygonContains(points, p)) return true;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      if (SquaredSegmentDistance(p, points[i], points[i + 1]) < kSamePoint * kSamePoint) {
        return true;
      }
    }
  }
  return false;
}

// A closed stratum line the rebuilt lines do not reproduce: its start lies in the terrain's
// polygons and neither its start nor any of its inner points lies inside the rebuilt lines.
bool IsLostLens(const tarv::CSpStratumLine& line, const tarv::CShapeArray& polygons,
                const std::vector<tarv::CSpStratumLine>& rebuilt) {
  const std::vector<CDPoint>& points = line.Points();
  if (!line.IsClosed() || polygons.FindPolygon(points.front()) < 0) return false;
  if (LiesInside(points.front(), rebuilt)) return false;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    if (LiesInside(points[i], rebuilt)) return false;
  }
  return true;
}

}  // namespace

void PtarvSetDocVer(int version) { Module().docVersion = version; }

bool LoadDocument(Archive& ar) {
  if (!Module().conditions) return false;
  std::optional<tarv::TarvDocument> doc;
  try {
    doc = tarv::ReadTarvDocument(ar);
  } catch (const ArchiveException&) {
    return false;
  }
  if (!doc) return false;
  Take(std::move(*doc));
  return true;
}

bool SelectCaseWithStrata(int index) {
  ModuleState& m = Module();
  if (!m.conditions || index < 0 || index >= static_cast<int>(m.cases.size())) return false;
  m.selected = index;
  ShapesChanged();
  tarv::CCase& selected = m.cases[static_cast<std::size_t>(index)];
  tarv::CConditionList& list = *m.conditions;
  const tarv::CSpShape* terrain = selected.GetActiveShape(tarv::kTerrain, list);
  // A terrain without polygons has nothing to rebuild the lines from: they stay as they are.
  if (terrain == nullptr || terrain->GetPolyArray()->IsEmpty()) return true;
  const std::vector<tarv::CSpStratumLine> rebuilt =
      list.CreateStratumlinesFromStratumpoly(selected.GetActive(tarv::kTerrain));
  std::vector<tarv::CSpStratumLine> lines = rebuilt;
  for (const tarv::CSpStratumLine& line : list.StratumLines()) {
    if (!IsLostLens(line, *terrain->GetPolyArray(), rebuilt)) continue;
    tarv::CSpStratumLine kept = line;
    kept.SetName("地層線");
    lines.push_back(std::move(kept));
  }
  std::vector<int> all(lines.size());
  std::iota(all.begin(), all.end(), 0);
  list.SetStratumLines(std::move(lines));
  selected.SetActiveList(tarv::kStratumLine, std::move(all));
  return true;
}
