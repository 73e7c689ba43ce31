#pragma once
// CShapeArray: a list of stratum polygons, as a terrain keeps them under it and as the module
// keeps the polygons given beforehand to lend their soil; and the polygon construction that makes
// such a list from the terrain and the stratum lines.
//
// The construction (ShapeArrayAssembly.cpp) cuts the lines at their crossings and junctions into
// edges between nodes, drops the edges that dead-end, and traces the faces of what is left by
// always turning as far left as possible; a face counts when it runs counter-clockwise.

#include <optional>
#include <vector>

#include "bridge/tarv/SpShape.h"
#include "plane/DPoint.h"

class Archive;

namespace tarv {

class CShapeArray {
 public:
  int GetSize() const { return static_cast<int>(polygons_.size()); }
  bool IsEmpty() const { return polygons_.empty(); }
  const CSpStratum& GetAt(int i) const { return polygons_.at(static_cast<std::size_t>(i)); }
  CSpStratum& GetAt(int i) { return polygons_.at(static_cast<std::size_t>(i)); }
  const std::vector<CSpStratum>& Polygons() const { return polygons_; }
  // Appends the polygon; returns its index.
  int Add(CSpStratum polygon);

  // The last polygon that contains p; -1 when none does.
  int FindPolygon(const CDPoint& p) const;
  // Every polygon of this array takes the soil of the last polygon of other that contains its
  // inner point; a polygon whose inner point lies in none of other's keeps its own.
  void CopyStratumProp(const CShapeArray& other);
  // Where the segment p1-p2 crosses the polygons' edges, ordered by the distance from p1;
  // crossings within the same-point distance of one before them are one crossing (two
  // neighbouring polygons share their edges).
  std::vector<CDPoint> GetCrossPoints(const CDPoint& p1, const CDPoint& p2) const;

  // The polygons between the terrain (lines[0]) and the stratum lines (the others), closed at
  // the bottom by the level that is the lower of bottom and the lowest point of the lines: named
  // "地層1", "地層2", ... from the top down, an enclosing polygon before those inside it, each
  // without soil. Line ends and junctions within the tolerance (at least the same-point
  // distance) of another line or point join it. Empty when the terrain has fewer than two points
  // or no face results.
  static CShapeArray CreatePolygon(const std::vector<const CSpShape*>& lines, double tolerance,
                                   double bottom);
  // The faces that the lines enclose among themselves, without a bottom: a terrain without a
  // stratum line gives one polygon, its points closed back to the first.
  static CShapeArray CreatePolygon_RoundEdge(const std::vector<const CSpShape*>& lines,
                                             double tolerance);

  // The polygon list: a count, then each polygon's record.
  void Load(Archive& ar);

  bool operator==(const CShapeArray&) const = default;

 private:
  std::vector<CSpStratum> polygons_;
};

}  // namespace tarv
