#include "bridge/module/NodeLinks.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace {

// The nodes, and their numbers by their coordinates: a point names the node it equals exactly. A
// point with a coordinate that is not a number equals nothing and is no node.
class NodeList {
 public:
  bool IsFull() const { return static_cast<int>(nodes_.size()) == NodeView::kMaxNodes; }
  const std::vector<CDPoint>& Nodes() const { return nodes_; }

  int NumberOf(const CDPoint& p) const {
    if (std::isnan(p.x) || std::isnan(p.y)) return -1;
    const auto found = numbers_.find({p.x, p.y});
    return found != numbers_.end() ? found->second : -1;
  }

  void Add(const CDPoint& p) {
    if (std::isnan(p.x) || std::isnan(p.y) || IsFull()) return;
    if (numbers_.emplace(std::pair{p.x, p.y}, static_cast<int>(nodes_.size())).second) {
      nodes_.emplace_back(p.x, p.y);
    }
  }

 private:
  std::vector<CDPoint> nodes_;
  std::map<std::pair<double, double>, int> numbers_;
};

// A polygon's points from the last to the first, without the first repeated at the end.
std::vector<CDPoint> ReversedRing(const tarv::CSpStratum& polygon) {
  std::vector<CDPoint> points(polygon.Points().rbegin(), polygon.Points().rend());
  if (polygon.IsClosed()) points.pop_back();
  return points;
}

std::vector<int> LinksOf(const NodeList& nodes, const std::vector<CDPoint>& points) {
  std::vector<int> links;
  for (const CDPoint& p : points) links.push_back(nodes.NumberOf(p));
  return links;
}

}  // namespace

NodeView BuildNodeView(const tarv::CSpShape& terrain, const tarv::CSpShape* water) {
  const tarv::CShapeArray& polygons = *terrain.GetPolyArray();
  NodeList nodes;
  for (const tarv::CSpStratum& polygon : polygons.Polygons()) {
    for (const CDPoint& p : ReversedRing(polygon)) {
      if (nodes.IsFull()) break;
      nodes.Add(p);
    }
  }
  NodeView view;
  for (const tarv::CSpStratum& polygon : polygons.Polygons()) {
    std::vector<std::vector<int>>& list =
        polygon.GetProperty().IsEmpty() ? view.blankLinks : view.polygonLinks;
    if (static_cast<int>(list.size()) < NodeView::kMaxPolygons) {
      list.push_back(LinksOf(nodes, ReversedRing(polygon)));
    }
  }
  if (water != nullptr) {
    view.waterPoints = water->Points();
    view.waterLinks = LinksOf(nodes, view.waterPoints);
  }
  view.terrainLinks = LinksOf(nodes, terrain.Points());
  view.nodes = nodes.Nodes();
  return view;
}
