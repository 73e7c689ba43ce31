#pragma once
// The node-and-link view of a terrain's stratum polygons and of the water line, as the module's
// work buffers keep it: the distinct points of the polygons (equal exactly), each polygon taken
// from its last point to its first, at most kMaxNodes of them; for each polygon, and for each
// blank polygon (one without soil), the numbers of its points in that node list; and the numbers
// of the water line's and the terrain's points. A point that is no node, or one past the node
// list's bound, has the number -1.

#include <vector>

#include "bridge/tarv/ShapeArray.h"
#include "bridge/tarv/SpShape.h"
#include "plane/DPoint.h"

struct NodeView {
  // The bounds of the work buffers: nodes, and polygons and blank polygons held (those past them
  // are not in the view).
  static constexpr int kMaxNodes = 500;
  static constexpr int kMaxPolygons = 50;

  std::vector<CDPoint> nodes;
  std::vector<std::vector<int>> polygonLinks;
  std::vector<std::vector<int>> blankLinks;
  std::vector<CDPoint> waterPoints;
  std::vector<int> waterLinks;
  std::vector<int> terrainLinks;
};

// The view of the terrain's polygons; the water line may be null.
NodeView BuildNodeView(const tarv::CSpShape& terrain, const tarv::CSpShape* water);
