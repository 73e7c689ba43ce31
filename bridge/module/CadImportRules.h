#pragma once
// The CAD import's rules, apart from its dialog: how a drawing's entities become the import's
// entities, how the pieces of a layer join into one line, how the coordinates are mapped, and how
// the chosen rows become shapes of the module state. No Qt: the import dialog
// (bridge/CadImportDlg.h) reads the rows from the CAD control and hands them here, as the DXF
// fuzz target does, and as a reader of another CAD format would.

#include <array>
#include <utility>
#include <vector>

#include "bridge/tarv/SpShape.h"
#include "platform/cad/CadDrawing.h"
#include "platform/cad/DxfReader.h"

// The rows of the import, one CAD layer each. A row's number is the kind of the module shapes it
// becomes (Z_PtarvIn_AddShape), the slip surface's row aside, which becomes the slip surface.
enum CadImportRow : int { kCadTerrainRow, kCadStrataRow, kCadWaterRow, kCadSlideRow };
inline constexpr int kCadImportRows = 4;

// An entity as the import takes it: a polyline's points, or an arc's start, middle and end.
struct CadImportEntity {
  int kind = DxfEntity::kPolyline;
  std::vector<CadPoint> points;

  // The extents run over all points, x as y: a polyline may reach past its ends.
  double XMin() const;
  double XMax() const;
  double YMin() const;
  double YMax() const;
};

// An entity of the drawing in the import's terms: an arc becomes its start, middle and end.
CadImportEntity ImportEntityOf(const DxfEntity& record);

// The smallest and the largest value of one coordinate over the points; (9e32, -9e32) for none.
std::pair<double, double> CoordinateRange(const std::vector<CadPoint>& points,
                                          double CadPoint::*axis);

// One line joined from the pieces of a layer, and where the pieces do not meet.
struct JoinedLine {
  // The end of the line so far and the start of the next piece, further apart than 0.001.
  struct Gap {
    CadPoint from;
    CadPoint to;
  };
  std::vector<CadPoint> points;
  std::vector<int> styles;  // 1 where an arc begins, else 0
  std::vector<Gap> gaps;
};

// Joins the pieces into one line: each drawn right to left is turned round, they are ordered by
// their x minimum (equal minima keep their order) and joined; a point within 0.001 of the one
// before in x and y is left out (its arc style goes to that point); the first point of an arc
// has style 1, every other point 0. A piece whose first point is not so left out leaves a gap,
// which the line bridges straight.
JoinedLine JoinPieces(std::vector<CadImportEntity> pieces);
// The slip surface that the slip-surface layer's entities make: their joined line.
tarv::CSpSlideFace SlideSurfaceOf(std::vector<CadImportEntity> entities);

// How many of the `count` entities of its layer a row takes: the stratum row at most
// kZPtarvInMaxStratumLines, every other row all.
long TakenEntityCount(int row, long count);

// The entities each row takes, in the order of their layer.
using CadImportRows = std::array<std::vector<CadImportEntity>, kCadImportRows>;

// The extents of the drawing the rows hold.
struct CadExtents {
  double xMin = 9e32;
  double yMin = 9e32;
  double xMax = -9e32;
  double yMax = -9e32;
  bool Found() const { return xMin <= xMax; }
};
// The extents over every entity of the rows that has two points or more.
CadExtents ExtentsOfRows(const CadImportRows& rows);

// Where a point of the drawing lands: scaled, and, when the minimum is fitted, moved first so
// that the extents' lower left lands on the offset.
struct CadMapping {
  double scale = 1.0;
  bool fitMinimum = false;
  CadPoint offset{0, 0};
  CadPoint low{0, 0};  // the extents' lower left

  CadPoint operator()(const CadPoint& p) const;
};

// The bottom level the import proposes for extents that were found: the whole-number part of the
// mapped height half the drawing's height below its lowest point.
double AutoBottomLevel(const CadExtents& extents, const CadMapping& mapping);

// The pieces with every point mapped.
std::vector<CadImportEntity> MappedPieces(std::vector<CadImportEntity> pieces,
                                          const CadMapping& mapping);
// The lines a row gives: the terrain and the water row the one line their pieces join into, the
// stratum row each of its entities.
std::vector<std::vector<CadPoint>> RowLines(int row, std::vector<CadImportEntity> pieces);

// The import's OK: the module state emptied (Z_PtarvIn_Init); the lines of the terrain, stratum
// and water rows, mapped, added as shapes of their kinds; the slip surface joined as drawn, its
// points then mapped, added and made active in the selected case (a new one when there is none);
// the model bottom set to `bottom`.
void ImportRows(const CadImportRows& rows, const CadMapping& mapping, double bottom);
