/*
 * The document's shapes are held in four vectors, one per kind, and every lookup goes through
 * ShapeAt, which maps a kind to its vector and range-checks the index. Add appends a shape and
 * returns the index that cases store. Load reads the texts, the extent, the water settings and
 * then the four shape lists in a fixed order that the record must follow.
 * CreateStratumlinesFromStratumpoly turns a terrain's polygons into stratum lines: SharedEdges
 * keeps the edges used by exactly two polygons, and JoinPieces chains those edges into polylines.
 */
#include "bridge/tarv/ConditionList.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "bridge/tarv/RecordIo.h"
#include "platform/Archive.h"

namespace tarv {

namespace {

// A list of shapes of one class: a count, then each shape's record.
template <class Shape>
std::vector<Shape> LoadShapes(Archive& ar, const char* what) {
  // A shape is charged at least one byte, so a count larger than the bytes left throws before the
  // vector grows.
  const std::size_t n = ReadCount(ar, kMaxShapes, 1, what);
  std::vector<Shape> shapes;
  // Each shape loads in place. The caller assigns the finished vector to its member only after
  // every shape has been read.
  for (std::size_t i = 0; i < n; ++i) shapes.emplace_back().Load(ar);
  return shapes;
}

template <class Shape>
int Append(std::vector<Shape>& list, Shape shape) {
  list.push_back(std::move(shape));
  // The new element's index, which is the size after the push minus one.
  return static_cast<int>(list.size()) - 1;
}

template <class List>
auto At(List& list, int index) -> decltype(&list[0]) {
  // A negative index or one at or past the end gives null. The pointer keeps the constness of the
  // list it was taken from.
  return index >= 0 && index < static_cast<int>(list.size())
             ? &list[static_cast<std::size_t>(index)]
             : nullptr;
}

// A point as a key of exact equality.
using PointKey = std::pair<double, double>;
PointKey KeyOf(const CDPoint& p) { return {p.x, p.y}; }
// Points with a NaN coordinate are kept out of the map, because NaN compares false both ways and
// would break the map's ordering.
bool IsKey(const CDPoint& p) { return !std::isnan(p.x) && !std::isnan(p.y); }

struct Piece {
  CDPoint a;
  CDPoint b;
};

// The edges that two polygons share, once each, in the order they are first met.
std::vector<Piece> SharedEdges(const CShapeArray& polygons) {
  std::map<std::pair<PointKey, PointKey>, int> uses;
  std::vector<Piece> edges;
  for (const CSpStratum& polygon : polygons.Polygons()) {
    const std::vector<CDPoint>& points = polygon.Points();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      if (!IsKey(points[i]) || !IsKey(points[i + 1])) continue;
      // The smaller end comes first, so A-B and B-A share one key.
      const std::pair<PointKey, PointKey> key = std::minmax(KeyOf(points[i]), KeyOf(points[i + 1]));
      // A zero-length edge links a point to itself and is skipped.
      if (key.first == key.second) continue;
      // The edge is recorded only on its first use, so the output keeps the order in which edges
      // are first met.
      if (++uses[key] == 1) edges.push_back({points[i], points[i + 1]});
    }
  }
  // Only edges met exactly twice survive. For two squares side by side, the common edge counts 2
  // and the six outer edges count 1 each.
  std::erase_if(edges,
                [&uses](const Piece& e) { return uses[std::minmax(KeyOf(e.a), KeyOf(e.b))] != 2; });
  return edges;
}

// The pieces joined into lines: a line goes on through a point that exactly two pieces reach.
std::vector<CSpStratumLine> JoinPieces(const std::vector<Piece>& pieces) {
  // Each piece is entered once under each of its ends.
  std::multimap<PointKey, std::size_t> at;  // the pieces reaching a point
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    at.emplace(KeyOf(pieces[i].a), i);
    at.emplace(KeyOf(pieces[i].b), i);
  }
  std::vector<bool> used(pieces.size(), false);
  // The other piece through p, when exactly two reach it and that one is not used yet.
  const auto onwardFrom = [&](const CDPoint& p, std::size_t from) -> std::optional<std::size_t> {
    const auto [first, last] = at.equal_range(KeyOf(p));
    // A point reached by one piece (a line end), or by three or more (a junction), stops the line
    // there.
    if (std::distance(first, last) != 2) return std::nullopt;
    for (auto it = first; it != last; ++it) {
      // Excluding `from` and used pieces means a closed ring stops when it gets back to its start.
      if (it->second != from && !used[it->second]) return it->second;
    }
    return std::nullopt;
  };
  // Walks on from the end p of piece `from`, appending the points met.
  const auto walk = [&](CDPoint p, std::size_t from, std::vector<CDPoint>& points) {
    while (const std::optional<std::size_t> next = onwardFrom(p, from)) {
      used[*next] = true;
      const Piece& piece = pieces[*next];
      // The walk moves to the end of the next piece that is not the shared point.
      p = KeyOf(piece.a) == KeyOf(p) ? piece.b : piece.a;
      points.push_back(p);
      from = *next;
    }
  };
  std::vector<CSpStratumLine> lines;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    std::vector<CDPoint> backward;
    // The walk goes backward from a, is reversed, and then runs a, b and forward from b. For
    // pieces A-B, B-C, C-D started at B-C, this gives A, B, C, D. For a ring A-B, B-C, C-A started
    // at A-B, it gives B, C, A, B, closed with its first point repeated.
    walk(pieces[i].a, i, backward);
    std::vector<CDPoint> points(backward.rbegin(), backward.rend());
    points.push_back(pieces[i].a);
    points.push_back(pieces[i].b);
    walk(pieces[i].b, i, points);
    CSpStratumLine line("地層線");
    line.SetPoints(std::move(points));
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

void CConditionList::SetTexts(std::string site, std::string line, std::string remarks) {
  siteName_ = std::move(site);
  lineName_ = std::move(line);
  remarks_ = std::move(remarks);
}

void CConditionList::SetExtent(double left, double right, double bottom, double top) {
  left_ = left;
  right_ = right;
  bottom_ = bottom;
  top_ = top;
}

void CConditionList::SetWaterSettings(double fit, int distribution) {
  waterFit_ = fit;
  distribution_ = distribution;
}

int CConditionList::GetCount(int kind) const {
  switch (kind) {
    case kTerrain:
      return static_cast<int>(topographs_.size());
    case kStratumLine:
      return static_cast<int>(stratumLines_.size());
    case kWaterLevel:
      return static_cast<int>(waterLevels_.size());
    case kSlideFace:
      return static_cast<int>(slideFaces_.size());
    default:
      return 0;
  }
}

template <class Self>
auto CConditionList::ShapeAt(Self& self, int kind, int index) -> decltype(self.GetShape(0, 0)) {
  switch (kind) {
    case kTerrain:
      return At(self.topographs_, index);
    case kStratumLine:
      return At(self.stratumLines_, index);
    case kWaterLevel:
      return At(self.waterLevels_, index);
    case kSlideFace:
      return At(self.slideFaces_, index);
    default:
      return nullptr;
  }
}

CSpShape* CConditionList::GetShape(int kind, int index) { return ShapeAt(*this, kind, index); }

const CSpShape* CConditionList::GetShape(int kind, int index) const {
  return ShapeAt(*this, kind, index);
}

int CConditionList::Add(CSpTopograph shape) { return Append(topographs_, std::move(shape)); }
int CConditionList::Add(CSpStratumLine shape) { return Append(stratumLines_, std::move(shape)); }
int CConditionList::Add(CSpWaterLevel shape) { return Append(waterLevels_, std::move(shape)); }
int CConditionList::Add(CSpSlideFace shape) { return Append(slideFaces_, std::move(shape)); }

std::vector<CSpStratumLine> CConditionList::CreateStratumlinesFromStratumpoly(int terrain) const {
  const CSpShape* shape = GetShape(kTerrain, terrain);
  // A terrain index outside the list gives no lines.
  if (shape == nullptr) return {};
  return JoinPieces(SharedEdges(*shape->GetPolyArray()));
}

void CConditionList::Load(Archive& ar) {
  ReadRecordVersion(ar, "condition list");
  siteName_ = ar.ReadString();
  lineName_ = ar.ReadString();
  remarks_ = ar.ReadString();
  // The flag is read through an int32 temporary because ReadValue takes only double or int32.
  std::int32_t distribution = 0;
  ReadValues(ar, left_, right_, bottom_, top_, waterFit_, distribution);
  distribution_ = distribution;
  // The four lists must be read in this order to match the record.
  topographs_ = LoadShapes<CSpTopograph>(ar, "terrains");
  stratumLines_ = LoadShapes<CSpStratumLine>(ar, "stratum lines");
  waterLevels_ = LoadShapes<CSpWaterLevel>(ar, "water levels");
  slideFaces_ = LoadShapes<CSpSlideFace>(ar, "slip surfaces");
}

}  // namespace tarv
