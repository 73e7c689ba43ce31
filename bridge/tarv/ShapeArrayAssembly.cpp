// The polygon construction of CShapeArray: the faces between lines.
//
// Every line is cut into segments; each segment is split where another crosses it or where
// another's end lies on it; the pieces join nodes, points within the tolerance being one node.
// Edges with an end that no other edge reaches are dropped until none is left. Each face is then
// traced by walking along an edge with the face on the left and, at every node, taking the edge
// that turns farthest left; every edge is walked once each way. The outer boundary runs clockwise
// and is left out with every other face whose area is not positive.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bridge/tarv/ShapeArray.h"
#include "plane/InsideRay.h"
#include "plane/PlaneConstants.h"

namespace tarv {

namespace {

constexpr int kOnBoth = 3;             // CrossLL: the crossing lies on both segments
constexpr double kMinFaceArea = 0.01;  // smaller faces of the plain construction are slivers
const std::string kPolygonNameBase = "地層";

using Line = std::vector<CDPoint>;

// The signed area of the closed path through the points, positive counter-clockwise.
double SignedArea(const std::vector<CDPoint>& path) {
  double twice = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const CDPoint& a = path[i];
    const CDPoint& b = path[(i + 1) % path.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// The point of the segment a-b nearest to p.
CDPoint NearestOnSegment(const CDPoint& p, const CDPoint& a, const CDPoint& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return {a.x + t * dx, a.y + t * dy};
}

// How far along the segment a-b the point p lies, 0 at a and 1 at b.
double ParameterOn(const CDPoint& p, const CDPoint& a, const CDPoint& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
}

// A free end of a stratum line (lines 1 to strata - 1) that stops within the tolerance of another
// line is moved onto the nearest point of it.
void StretchEnds(std::vector<Line>& lines, std::size_t strata, double tolerance) {
  for (std::size_t i = 1; i < strata; ++i) {
    for (const bool last : {false, true}) {
      CDPoint& end = last ? lines[i].back() : lines[i].front();
      double nearest = tolerance;
      CDPoint onto = end;
      for (std::size_t j = 0; j < lines.size(); ++j) {
        if (j == i) continue;
        for (std::size_t k = 0; k + 1 < lines[j].size(); ++k) {
          const CDPoint foot = NearestOnSegment(end, lines[j][k], lines[j][k + 1]);
          const double distance = Hypot(end, foot);
          if (distance <= nearest) {
            nearest = distance;
            onto = foot;
          }
        }
      }
      end = CDPoint(onto.x, onto.y);
    }
  }
}

class Arrangement {
 public:
  explicit Arrangement(double tolerance) : tolerance_(std::max(tolerance, kSamePoint)) {}

  // The segments of the line between its consecutive points; segments shorter than the
  // tolerance, and those with an end that is not finite, are left out.
  void AddLine(const Line& line) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const CDPoint& a = line[i];
      const CDPoint& b = line[i + 1];
      const bool finite =
          std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
      if (finite && Hypot(a, b) > tolerance_) segments_.push_back({a, b});
    }
  }

  // The closed faces, counter-clockwise, each area above minArea, their first point repeated.
  std::vector<Line> Faces(double minArea) {
    SplitSegments();
    PruneDeadEnds();
    return TraceFaces(minArea);
  }

 private:
  struct Segment {
    CDPoint a;
    CDPoint b;
  };
  using Edge = std::pair<int, int>;  // node numbers, the smaller first

  bool Near(const CDPoint& p, const CDPoint& q) const { return Hypot(p, q) <= tolerance_; }

  // The cell of the node grid that holds p: nodes within the tolerance of p lie in its cell or in
  // one of the eight around it.
  std::pair<double, double> CellOf(const CDPoint& p) const {
    return {std::floor(p.x / tolerance_), std::floor(p.y / tolerance_)};
  }

  // The node at p: an existing one within the tolerance, else a new one.
  int NodeOf(const CDPoint& p) {
    const auto [cx, cy] = CellOf(p);
    for (const double dx : {-1.0, 0.0, 1.0}) {
      for (const double dy : {-1.0, 0.0, 1.0}) {
        const auto cell = cells_.find({cx + dx, cy + dy});
        if (cell == cells_.end()) continue;
        for (const int node : cell->second) {
          if (Near(nodes_[static_cast<std::size_t>(node)], p)) return node;
        }
      }
    }
    nodes_.emplace_back(p.x, p.y);
    const int node = static_cast<int>(nodes_.size()) - 1;
    cells_[{cx, cy}].push_back(node);
    return node;
  }

  // The points where segment i is cut: its ends, its crossings with the other segments and the
  // other segments' ends that lie on it, ordered along it.
  std::vector<CDPoint> CutsOf(std::size_t i, const std::vector<std::size_t>& others) const {
    const Segment& s = segments_[i];
    std::vector<std::pair<double, CDPoint>> cuts{{0.0, s.a}, {1.0, s.b}};
    for (const std::size_t j : others) {
      const Segment& o = segments_[j];
      CDPoint cross;
      if (CrossLL(tolerance_, &s.a, &s.b, &o.a, &o.b, &cross) == kOnBoth) {
        cuts.emplace_back(ParameterOn(cross, s.a, s.b), CDPoint(cross.x, cross.y));
      }
      for (const CDPoint& end : {o.a, o.b}) {
        if (Near(NearestOnSegment(end, s.a, s.b), end)) {
          cuts.emplace_back(ParameterOn(end, s.a, s.b), end);
        }
      }
    }
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<CDPoint> points;
    for (const auto& cut : cuts) points.push_back(cut.second);
    return points;
  }

  // For each segment, the others whose boxes, widened by the tolerance, overlap its box: the
  // segments are swept by their left ends.
  std::vector<std::vector<std::size_t>> Neighbours() const {
    const auto left = [this](std::size_t i) {
      return std::min(segments_[i].a.x, segments_[i].b.x) - tolerance_;
    };
    const auto right = [this](std::size_t i) {
      return std::max(segments_[i].a.x, segments_[i].b.x) + tolerance_;
    };
    const auto overlapInY = [this](std::size_t i, std::size_t j) {
      const Segment& s = segments_[i];
      const Segment& o = segments_[j];
      return std::min(o.a.y, o.b.y) <= std::max(s.a.y, s.b.y) + 2 * tolerance_ &&
             std::min(s.a.y, s.b.y) <= std::max(o.a.y, o.b.y) + 2 * tolerance_;
    };
    std::vector<std::size_t> byLeft(segments_.size());
    std::iota(byLeft.begin(), byLeft.end(), std::size_t{0});
    std::sort(byLeft.begin(), byLeft.end(),
              [&left](std::size_t l, std::size_t r) { return left(l) < left(r); });
    std::vector<std::vector<std::size_t>> neighbours(segments_.size());
    for (std::size_t k = 0; k < byLeft.size(); ++k) {
      const std::size_t i = byLeft[k];
      for (std::size_t n = k + 1; n < byLeft.size() && left(byLeft[n]) <= right(i); ++n) {
        const std::size_t j = byLeft[n];
        if (!overlapInY(i, j)) continue;
        neighbours[i].push_back(j);
        neighbours[j].push_back(i);
      }
    }
    return neighbours;
  }

  void SplitSegments() {
    const std::vector<std::vector<std::size_t>> neighbours = Neighbours();
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      int previous = -1;
      for (const CDPoint& cut : CutsOf(i, neighbours[i])) {
        const int node = NodeOf(cut);
        if (previous >= 0 && node != previous) edges_.insert(std::minmax(previous, node));
        previous = node;
      }
    }
  }

  // Drops the edges with an end that no other edge reaches, and then those that this leaves
  // dead-ending, until none is left.
  void PruneDeadEnds() {
    std::vector<std::set<int>> around(nodes_.size());
    for (const Edge& e : edges_) {
      around[static_cast<std::size_t>(e.first)].insert(e.second);
      around[static_cast<std::size_t>(e.second)].insert(e.first);
    }
    std::vector<int> ends;
    for (std::size_t v = 0; v < around.size(); ++v) {
      if (around[v].size() == 1) ends.push_back(static_cast<int>(v));
    }
    while (!ends.empty()) {
      const int v = ends.back();
      ends.pop_back();
      std::set<int>& mine = around[static_cast<std::size_t>(v)];
      if (mine.size() != 1) continue;
      const int w = *mine.begin();
      mine.clear();
      edges_.erase(std::minmax(v, w));
      std::set<int>& theirs = around[static_cast<std::size_t>(w)];
      theirs.erase(v);
      if (theirs.size() == 1) ends.push_back(w);
    }
  }

  double Direction(int from, int to) const {
    const CDPoint& a = nodes_[static_cast<std::size_t>(from)];
    const CDPoint& b = nodes_[static_cast<std::size_t>(to)];
    return std::atan2(b.y - a.y, b.x - a.x);
  }

  std::vector<Line> TraceFaces(double minArea) const {
    // Each node's neighbours, counter-clockwise by direction.
    std::vector<std::vector<int>> around(nodes_.size());
    for (const Edge& e : edges_) {
      around[static_cast<std::size_t>(e.first)].push_back(e.second);
      around[static_cast<std::size_t>(e.second)].push_back(e.first);
    }
    for (std::size_t v = 0; v < around.size(); ++v) {
      std::sort(around[v].begin(), around[v].end(), [&](int l, int r) {
        return Direction(static_cast<int>(v), l) < Direction(static_cast<int>(v), r);
      });
    }
    // Arriving at v from u, the farthest left turn leaves by the neighbour just clockwise of u.
    const auto next = [&around](int u, int v) {
      const std::vector<int>& ring = around[static_cast<std::size_t>(v)];
      const auto at = std::find(ring.begin(), ring.end(), u);
      return at == ring.begin() ? ring.back() : *std::prev(at);
    };
    std::set<Edge> walked;  // directed: (from, to)
    std::vector<Line> faces;
    for (const Edge& e : edges_) {
      for (const Edge& start : {e, Edge{e.second, e.first}}) {
        if (walked.count(start) != 0) continue;
        Line face;
        Edge step = start;
        do {
          walked.insert(step);
          face.push_back(nodes_[static_cast<std::size_t>(step.first)]);
          step = {step.second, next(step.first, step.second)};
        } while (step != start);
        const double area = SignedArea(face);
        if (area > 0 && area >= minArea) {
          face.push_back(face.front());
          faces.push_back(std::move(face));
        }
      }
    }
    return faces;
  }

  double tolerance_;
  std::vector<Segment> segments_;
  std::vector<CDPoint> nodes_;
  std::map<std::pair<double, double>, std::vector<int>> cells_;  // node numbers by grid cell
  std::set<Edge> edges_;
};

std::vector<Line> UsableLines(const std::vector<const CSpShape*>& shapes) {
  std::vector<Line> lines;
  for (const CSpShape* shape : shapes) {
    if (shape != nullptr && shape->GetSize() >= 2) lines.push_back(shape->Points());
  }
  return lines;
}

// The terrain's left end down to the base level, along it and up to the terrain's right end.
Line BaseLine(const Line& terrain, double base) {
  const auto [left, right] = std::minmax_element(
      terrain.begin(), terrain.end(), [](const CDPoint& l, const CDPoint& r) { return l.x < r.x; });
  return {*left, CDPoint(left->x, base), CDPoint(right->x, base), *right};
}

// The polygons of the faces, ordered from the top down by their inner points, an enclosing
// polygon before the polygons inside it, and named in that order.
CShapeArray PolygonsOf(const std::vector<Line>& faces) {
  std::vector<CSpStratum> polygons;
  std::vector<CDPoint> inner;
  for (const Line& face : faces) {
    CSpStratum polygon;
    polygon.SetPoints(face);
    inner.push_back(polygon.CalcInnerPoint());
    polygons.push_back(std::move(polygon));
  }
  std::vector<std::size_t> order(polygons.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&inner](std::size_t l, std::size_t r) { return inner[l].y > inner[r].y; });
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      const CSpStratum& a = polygons[order[i]];
      const CSpStratum& b = polygons[order[j]];
      const bool nested = PolygonContains(a.Points(), inner[order[j]]) ||
                          PolygonContains(b.Points(), inner[order[i]]);
      if (nested && std::fabs(SignedArea(a.Points())) < std::fabs(SignedArea(b.Points()))) {
        std::swap(order[i], order[j]);
      }
    }
  }
  CShapeArray result;
  for (const std::size_t i : order) {
    CSpStratum& polygon = polygons[i];
    polygon.SetName(kPolygonNameBase + std::to_string(result.GetSize() + 1));
    result.Add(std::move(polygon));
  }
  return result;
}

}  // namespace

CShapeArray CShapeArray::CreatePolygon(const std::vector<const CSpShape*>& shapes, double tolerance,
                                       double bottom) {
  if (shapes.empty() || shapes.front() == nullptr || shapes.front()->GetSize() < 2) return {};
  std::vector<Line> lines = UsableLines(shapes);
  double base = bottom;
  for (const Line& line : lines) {
    for (const CDPoint& p : line) base = std::min(base, p.y);
  }
  const std::size_t strata = lines.size();
  lines.push_back(BaseLine(lines.front(), base));
  StretchEnds(lines, strata, tolerance);
  Arrangement arrangement(tolerance);
  for (const Line& line : lines) arrangement.AddLine(line);
  return PolygonsOf(arrangement.Faces(kMinFaceArea));
}

CShapeArray CShapeArray::CreatePolygon_RoundEdge(const std::vector<const CSpShape*>& shapes,
                                                 double tolerance) {
  if (shapes.empty() || shapes.front() == nullptr || shapes.front()->GetSize() < 2) return {};
  std::vector<Line> lines = UsableLines(shapes);
  if (lines.size() == 1) {
    Line outline = lines.front();
    if (!(outline.back() == outline.front())) outline.push_back(outline.front());
    return PolygonsOf({outline});
  }
  StretchEnds(lines, lines.size(), tolerance);
  Arrangement arrangement(tolerance);
  for (const Line& line : lines) arrangement.AddLine(line);
  return PolygonsOf(arrangement.Faces(0));
}

}  // namespace tarv
