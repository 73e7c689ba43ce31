/*
 * Takes the entities of four CAD layers, already read as CadImportRows, and builds the slope model
 * from them: arcs become three points, each layer's pieces are turned, sorted and joined into one
 * line, points are mapped by a scale with an optional shift of the lower left, and the lines are
 * added to the module state. ImportRows runs the steps in this order: it empties the state, adds
 * the terrain, stratum and water lines as shapes, makes sure a case exists, adds the slip surface
 * and sets the bottom level.
 */
#include "bridge/module/CadImportRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bridge/Z_PtarvIn.h"
#include "bridge/module/ModuleState.h"

namespace {

// Seed of every min/max scan; an empty point list keeps it, so its range comes out inverted.
constexpr double kFar = 9e32;
constexpr double kJoinDistance = 0.001;  // points this close in x and y are one

}  // namespace

// Each call rescans all points; an entity without points reports 9e32 as its minimum.
double CadImportEntity::XMin() const { return CoordinateRange(points, &CadPoint::x).first; }
double CadImportEntity::XMax() const { return CoordinateRange(points, &CadPoint::x).second; }
double CadImportEntity::YMin() const { return CoordinateRange(points, &CadPoint::y).first; }
double CadImportEntity::YMax() const { return CoordinateRange(points, &CadPoint::y).second; }

CadImportEntity ImportEntityOf(const DxfEntity& record) {
  CadImportEntity entity;
  entity.kind = record.kind;
  if (record.kind != DxfEntity::kArc) {
    entity.points = record.points;
    return entity;
  }
  const double a1 = record.start;
  double a2 = record.end;
  // An end below the start is moved a turn on, so the middle lies on the counterclockwise sweep:
  // start 350° and end 10° become 350° to 370°, middle 360°. Equal angles give three equal points.
  if (a2 < a1) a2 += 2 * std::numbers::pi;
  for (const double a : {a1, (a1 + a2) / 2, a2}) {
    entity.points.push_back({record.centre.x + record.radius * std::cos(a),
                             record.centre.y + record.radius * std::sin(a)});
  }
  return entity;
}

std::pair<double, double> CoordinateRange(const std::vector<CadPoint>& points,
                                          double CadPoint::*axis) {
  std::pair<double, double> range{kFar, -kFar};
  for (const CadPoint& p : points) {
    range.first = std::min(range.first, p.*axis);
    range.second = std::max(range.second, p.*axis);
  }
  return range;
}

JoinedLine JoinPieces(std::vector<CadImportEntity> pieces) {
  for (CadImportEntity& piece : pieces) {
    // Only the ends are compared: a piece is reversed when its last point lies left of its first.
    if (piece.points.size() >= 2 && piece.points.back().x < piece.points.front().x) {
      std::reverse(piece.points.begin(), piece.points.end());
    }
  }
  // Empty pieces sort last, since their minimum is 9e32, and add no points.
  std::stable_sort(
      pieces.begin(), pieces.end(),
      [](const CadImportEntity& a, const CadImportEntity& b) { return a.XMin() < b.XMin(); });
  JoinedLine line;
  for (const CadImportEntity& piece : pieces) {
    for (std::size_t i = 0; i < piece.points.size(); ++i) {
      const CadPoint& p = piece.points[i];
      const int style = piece.kind == DxfEntity::kArc && i == 0 ? 1 : 0;
      // Only the last point kept is compared, so a duplicate counts only where it follows
      // directly.
      const bool same = !line.points.empty() &&
                        std::abs(p.x - line.points.back().x) < kJoinDistance &&
                        std::abs(p.y - line.points.back().y) < kJoinDistance;
      if (same) {
        // A skipped arc start passes its style 1 to the point it merged into, so the arc's start
        // is not lost.
        if (style == 1) line.styles.back() = 1;
        continue;
      }
      if (i == 0 && !line.points.empty()) line.gaps.push_back({line.points.back(), p});
      line.points.push_back(p);
      line.styles.push_back(style);
    }
  }
  return line;
}

tarv::CSpSlideFace SlideSurfaceOf(std::vector<CadImportEntity> entities) {
  const JoinedLine joined = JoinPieces(std::move(entities));
  tarv::CSpSlideFace surface("すべり面");
  for (std::size_t i = 0; i < joined.points.size(); ++i) {
    // Points and styles are filled together in JoinPieces, so index i is valid in both.
    surface.Add(CDPoint(joined.points[i].x, joined.points[i].y), joined.styles[i], 0);
  }
  return surface;
}

long TakenEntityCount(int row, long count) {
  return row == kCadStrataRow ? std::min<long>(count, kZPtarvInMaxStratumLines) : count;
}

CadExtents ExtentsOfRows(const CadImportRows& rows) {
  CadExtents extents;
  for (const std::vector<CadImportEntity>& row : rows) {
    for (const CadImportEntity& entity : row) {
      // Entities with fewer than two points do not widen the extents; with none left Found is
      // false.
      if (entity.points.size() < 2) continue;
      extents.xMin = std::min(extents.xMin, entity.XMin());
      extents.xMax = std::max(extents.xMax, entity.XMax());
      extents.yMin = std::min(extents.yMin, entity.YMin());
      extents.yMax = std::max(extents.yMax, entity.YMax());
    }
  }
  return extents;
}

CadPoint CadMapping::operator()(const CadPoint& p) const {
  if (!fitMinimum) return {p.x * scale, p.y * scale};
  // With a fitted minimum, low lands on offset: low (100, 200), scale 2 and offset (0, 10) map
  // (105, 200) to (10, 10).
  return {(p.x - low.x) * scale + offset.x, (p.y - low.y) * scale + offset.y};
}

double AutoBottomLevel(const CadExtents& extents, const CadMapping& mapping) {
  // yMin 10 and yMax 30 put the point at −0; its mapped y is then cut toward zero, so −3.7 becomes
  // −3.
  const double below = extents.yMin - 0.5 * (extents.yMax - extents.yMin);
  return std::trunc(mapping({0, below}).y);
}

std::vector<CadImportEntity> MappedPieces(std::vector<CadImportEntity> pieces,
                                          const CadMapping& mapping) {
  for (CadImportEntity& piece : pieces) {
    for (CadPoint& p : piece.points) p = mapping(p);
  }
  return pieces;
}

std::vector<std::vector<CadPoint>> RowLines(int row, std::vector<CadImportEntity> pieces) {
  // Any row other than the stratum row is joined into a single line, gaps bridged.
  if (row != kCadStrataRow) return {JoinPieces(std::move(pieces)).points};
  std::vector<std::vector<CadPoint>> lines;
  for (CadImportEntity& piece : pieces) lines.push_back(std::move(piece.points));
  return lines;
}

namespace {

void AddShape(int kind, const std::vector<CadPoint>& points) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const CadPoint& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  // The shape is handed over as two parallel arrays of x and y.
  Z_PtarvIn_AddShape(kind, static_cast<int>(xs.size()), xs.data(), ys.data());
}

}  // namespace

void ImportRows(const CadImportRows& rows, const CadMapping& mapping, double bottom) {
  // Emptying the state first means a second import replaces the first instead of adding to it.
  Z_PtarvIn_Init();
  for (const int row : {kCadTerrainRow, kCadStrataRow, kCadWaterRow}) {
    for (const std::vector<CadPoint>& points :
         RowLines(row, MappedPieces(rows[static_cast<std::size_t>(row)], mapping))) {
      // A row without any points adds no shape.
      if (!points.empty()) AddShape(row, points);
    }
  }
  // The slip surface is joined as drawn and mapped afterwards.
  tarv::CSpSlideFace surface = SlideSurfaceOf(rows[kCadSlideRow]);
  // A case is selected or created even when the slip surface is empty.
  SelectedOrNewCase();
  if (surface.GetSize() > 0) {
    std::vector<CDPoint> mapped;
    for (const CDPoint& p : surface.Points()) {
      const CadPoint at = mapping({p.x, p.y});
      mapped.emplace_back(at.x, at.y);
    }
    surface.SetPoints(std::move(mapped));
    AddImportedSlideSurface(std::move(surface));
  }
  // The bottom is set last, after all shapes and the surface are in.
  SetModelBottom(bottom);
}
