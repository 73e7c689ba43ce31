#include "bridge/module/NodeLinks.h"

#include <algorithm>
#include <cstddef>

namespace {

// The number of the node that equals p exactly; -1 when none does.
int NodeNumber(const std::vector<CDPoint>& nodes, const CDPoint& p) {
  const auto found = std::find_if(nodes.begin(), nodes.end(), [&p](const CDPoint& node) {
    return node.x == p.x && node.y == p.y;
  });
  return found == nodes.end() ? -1 : static_cast<int>(found - nodes.begin());
}

// A polygon's points from the last to the first, without the first repeated at the end.
std::vector<CDPoint> ReversedRing(const tarv::CSpStratum& polygon) {
  std::vector<CDPoint> points(polygon.Points().rbegin(), polygon.Points().rend());
  if (polygon.IsClosed()) points.pop_back();
  return points;
}

std::vector<int> LinksOf(const std::vector<CDPoint>& nodes, const std::vector<CDPoint>& points) {
  std::vector<int> links;
  for (const CDPoint& p : points) links.push_back(NodeNumber(nodes, p));
  return links;
}

}  // namespace

NodeView BuildNodeView(const tarv::CSpShape& terrain, const tarv::CSpShape* water) {
  NodeView view;
  const tarv::CShapeArray& polygons = *terrain.GetPolyArray();
  for (const tarv::CSpStratum& polygon : polygons.Polygons()) {
    for (const CDPoint& p : ReversedRing(polygon)) {
      if (static_cast<int>(view.nodes.size()) == NodeView::kMaxNodes) break;
      if (NodeNumber(view.nodes, p) < 0) view.nodes.emplace_back(p.x, p.y);
    }
  }
  for (const tarv::CSpStratum& polygon : polygons.Polygons()) {
    std::vector<std::vector<int>>& list =
        polygon.GetProperty().IsEmpty() ? view.blankLinks : view.polygonLinks;
    if (static_cast<int>(list.size()) < NodeView::kMaxPolygons) {
      list.push_back(LinksOf(view.nodes, ReversedRing(polygon)));
    }
  }
  if (water != nullptr) {
    view.waterPoints = water->Points();
    view.waterLinks = LinksOf(view.nodes, view.waterPoints);
  }
  view.terrainLinks = LinksOf(view.nodes, terrain.Points());
  return view;
}
