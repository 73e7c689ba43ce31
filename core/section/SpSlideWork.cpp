// CSpSlideWork: building blocks, record and editing of the working slide surface.

#include "core/section/SpSlideWork.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/ArchiveCount.h"
#include "core/base/Constants.h"
#include "core/geometry/DPolyArray.h"
#include "core/geometry/RecordCheck.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlide.h"
#include "platform/Archive.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kOnBoth = 3;             // CrossLL: the crossing lies on both segments
constexpr double kRayLength = 1000.0;  // the segment that stands for a ray at an angle
constexpr double kOnGround = 0.001;    // an end this close to the ground needs no stretching
// Angles count as equal within this many radians, so a start angle of pi - 1e-7 is taken as pi.
constexpr double kAngleTolerance = 1e-6;

// Used where only the order of two distances matters, so no square root is taken.
double SquaredDistance(const CDPoint& a, const CDPoint& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return dx * dx + dy * dy;
}

// The angle is measured counterclockwise from the positive x axis, as cos and sin give it.
CDPoint PointAtAngle(const CDPoint& p, double angle, double length) {
  return CDPoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle));
}

// The arc split at the angle into the part walked first and the part walked second; forward
// when the surface walks the arc from its start angle to its end angle.
std::pair<std::unique_ptr<CDArc>, std::unique_ptr<CDArc>> SplitArc(const CDArc& arc, double angle,
                                                                   bool forward) {
  auto before = arc.Copy();
  auto after = arc.Copy();
  before->end = angle;
  after->start = angle;
  // A forward walk meets the part on the start-angle side first; a backward walk meets the
  // end-angle side first.
  if (forward) return {std::move(before), std::move(after)};
  return {std::move(after), std::move(before)};
}

// The first crossing of the arc with the segment that lies away from the arc's ends (a crossing
// at an end splits nothing).
std::optional<CDPoint> InnerCrossing(const CDArc& arc, const CDPoint& a, const CDPoint& b) {
  CDPoint first;
  CDPoint second;
  // CrossAL gives the number of crossings and fills first, then second; only as many points as it
  // counts are read.
  const int count = arc.CrossAL(a, b, first, second, 0);
  const auto inner = [&arc](const CDPoint& p) {
    // A crossing closer than kSamePoint to either end point of the arc counts as lying at that
    // end.
    return Hypot(p, arc.GetStart()) >= kSamePoint && Hypot(p, arc.GetEnd()) >= kSamePoint;
  };
  if (count >= 1 && inner(first)) return first;
  // When the first crossing sits at an end, the second one can still lie inside the arc.
  if (count == 2 && inner(second)) return second;
  return std::nullopt;
}

}  // namespace

CSpSlideWork::CSpSlideWork() : CDPoly(kKindSlideWork) {}

// ---- Record ----

void CSpSlideWork::Store(Archive& ar, int /*version*/) const {
  // The record holds the name, then the point count with x, y and a 32-bit flag per point, then
  // the strength count with its words, then the arc count with centre, R, start and end per arc.
  // Load reads it back in this same order.
  ar.WriteString(GetName());
  ar << static_cast<std::int32_t>(GetSize());
  for (const auto& p : Points()) ar << p->x << p->y << static_cast<std::int32_t>(p->flag);
  ar << static_cast<std::int32_t>(strengths_.size());
  for (const unsigned word : strengths_) ar << static_cast<std::uint32_t>(word);
  ar << static_cast<std::int32_t>(arcs_.size());
  for (const auto& arc : arcs_) {
    ar << arc->centre.x << arc->centre.y << arc->R << arc->start << arc->end;
  }
}

namespace {

// What the surface's operations rely on: every flag names an arc or is -1, the last vertex
// starts no piece, no two vertices share an arc (removing one would take the other's arc along),
// and every coordinate and arc is sound.
void RequireSoundSurface(const CDPoly::PointList& points,
                         const std::vector<std::unique_ptr<CDArc>>& arcs) {
  constexpr std::string_view kRecord = "working slide surface record";
  record_check::RequirePoints(kRecord, points);
  // Marks each arc once a vertex has claimed it. For example, flags 0, -1, 0 are refused at vertex
  // 2.
  std::vector<bool> named(arcs.size(), false);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int flag = points[i]->flag;
    if (flag == -1) continue;
    const std::string vertex = "vertex " + std::to_string(i);
    if (flag < 0 || static_cast<std::size_t>(flag) >= arcs.size()) {
      record_check::Refuse(kRecord, vertex + " names no arc");
    }
    // A flag on the last vertex would start an arc piece that has no end vertex to run to.
    if (i + 1 == points.size()) {
      record_check::Refuse(kRecord, "the last vertex names an arc but starts no piece");
    }
    if (named[static_cast<std::size_t>(flag)]) {
      record_check::Refuse(kRecord, vertex + " names an arc of an earlier vertex");
    }
    named[static_cast<std::size_t>(flag)] = true;
  }
  // Each arc is checked with its index, so a refusal can name the arc.
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    record_check::RequireArc(kRecord, static_cast<int>(i), *arcs[i]);
  }
}

}  // namespace

void CSpSlideWork::Load(Archive& ar, int /*version*/) {
  std::string name = ar.ReadString();
  // ReadCount gets the byte size of one item: two doubles and a 32-bit flag per point.
  const std::int32_t n =
      ReadCount(ar, 2 * sizeof(double) + sizeof(std::int32_t), "working slide surface point count");
  // Points, strengths and arcs are read into locals. This surface is cleared and filled only after
  // RequireSoundSurface has seen all of them.
  PointList points;
  for (std::int32_t i = 0; i < n; ++i) {
    auto p = std::make_shared<CDPoint>();
    std::int32_t flag = 0;
    ar >> p->x >> p->y >> flag;
    p->flag = flag;
    points.push_back(std::move(p));
  }
  const std::int32_t m =
      ReadCount(ar, sizeof(std::uint32_t), "working slide surface strength count");
  // The strength count is read on its own and need not match the point count. Entry throws for any
  // index past the end of the list.
  std::vector<unsigned> strengths;
  for (std::int32_t i = 0; i < m; ++i) {
    std::uint32_t word = 0;
    ar >> word;
    strengths.push_back(word);
  }
  const std::int32_t a = ReadCount(ar, 5 * sizeof(double), "working slide surface arc count");
  std::vector<std::unique_ptr<CDArc>> arcs;
  for (std::int32_t i = 0; i < a; ++i) {
    auto arc = std::make_unique<CDArc>();
    ar >> arc->centre.x >> arc->centre.y >> arc->R >> arc->start >> arc->end;
    arcs.push_back(std::move(arc));
  }
  RequireSoundSurface(points, arcs);
  Init();
  SetName(name);
  for (auto& p : points) Add(std::move(p));
  strengths_ = std::move(strengths);
  arcs_ = std::move(arcs);
}

// ---- Construction and copying ----

std::unique_ptr<CDPoly> CSpSlideWork::Copy() const {
  auto copy = std::make_unique<CSpSlideWork>();
  copy->CopySlideWork(this);
  return copy;
}

void CSpSlideWork::CopySlideWork(const CSpSlideWork* other) {
  // Without this check, Init would empty the source before anything was copied from it.
  if (other == this) return;
  Init();
  SetName(other->GetName());
  CopyPoints(other);
  // Arcs are copied one by one, so two surfaces never share an arc object.
  arcs_.reserve(other->arcs_.size());
  for (const auto& arc : other->arcs_) arcs_.push_back(arc->Copy());
  strengths_ = other->strengths_;
}

void CSpSlideWork::AssignSlideWork(const CSpSlideWork& other) {
  if (&other == this) return;
  SetName(other.GetName());
  AssignPoints(other);
  const std::size_t arcs = other.arcs_.size();
  // Existing arc objects are reused. The list is cut to the other's length, overwritten in place
  // and then extended by copies, so no allocation happens when the lengths match.
  if (arcs_.size() > arcs) arcs_.resize(arcs);
  for (std::size_t k = 0; k < arcs; ++k) {
    if (k == arcs_.size()) {
      arcs_.push_back(other.arcs_[k]->Copy());
    } else {
      *arcs_[k] = *other.arcs_[k];
    }
  }
  strengths_ = other.strengths_;
}

void CSpSlideWork::AssignContent(const std::string& name, std::span<const CDPoint> vertices,
                                 std::span<const CDArc> arcs, std::span<const unsigned> strengths) {
  Init();
  SetName(name);
  // Vertex flags are taken as given, so each one must name an index into arcs or be -1.
  for (const CDPoint& vertex : vertices) Add(std::make_shared<CDPoint>(vertex));
  arcs_.reserve(arcs.size());
  for (const CDArc& arc : arcs) arcs_.push_back(arc.Copy());
  strengths_.assign(strengths.begin(), strengths.end());
}

// Unlike Clear, Init drops points and arcs outright. It neither fills the spare pools nor resets
// the name or crackIndex_.
void CSpSlideWork::Init() {
  arcs_.clear();
  strengths_.clear();
  DeleteAll();
}

// Arcs move into spareArcs_, which AddNewPoint(const CDArc&) draws from. Points are handed to
// sparePoints_, which NewVertex draws from. A surface that is cleared and filled again, as
// InsCrossPointInto does with out, can therefore reuse its objects.
void CSpSlideWork::Clear() {
  SetName({});
  crackIndex_ = -1;
  ReleasePoints(sparePoints_);
  for (auto& arc : arcs_) spareArcs_.push_back(std::move(arc));
  arcs_.clear();
  strengths_.clear();
}

// Each list gets one slot per vertex: a vertex holds one strength entry and names at most one arc.
void CSpSlideWork::Reserve(std::size_t vertices) {
  ReservePoints(vertices);
  sparePoints_.reserve(vertices);
  strengths_.reserve(vertices);
  arcs_.reserve(vertices);
  spareArcs_.reserve(vertices);
}

void CSpSlideWork::Reverse() {
  CDPoly::Reverse();
  const int n = GetSize();
  // Each arc starts again at the vertex where its piece begins.
  for (int k = 0; k + 1 < n; ++k) GetAt(k)->flag = GetAt(k + 1)->flag;
  if (n > 0) GetLastPt()->flag = -1;
  // The pieces' entries follow their pieces; the entry of the last vertex, which starts no
  // piece, stays where it is, so that reversing twice gives the surface back.
  const std::size_t pieces =
      std::min(strengths_.size(), static_cast<std::size_t>(std::max(n - 1, 0)));
  std::reverse(strengths_.begin(), strengths_.begin() + static_cast<std::ptrdiff_t>(pieces));
}

// ---- Building blocks ----

std::shared_ptr<CDPoint> CSpSlideWork::NewVertex(const CDPoint& point, int flag) {
  if (sparePoints_.empty()) return std::make_shared<CDPoint>(point.x, point.y, flag);
  std::shared_ptr<CDPoint> vertex = std::move(sparePoints_.back());
  sparePoints_.pop_back();
  *vertex = CDPoint(point.x, point.y, flag);
  return vertex;
}

CDPoint* CSpSlideWork::AppendVertex(std::shared_ptr<CDPoint> vertex, int type) {
  CDPoint* const appended = vertex.get();
  // Add returns the index of the new vertex, which is also the index of its strength entry.
  const auto index = static_cast<std::size_t>(Add(std::move(vertex)));
  // Usually one entry is missing: appended, it spares resize's fill.
  while (strengths_.size() <= index) strengths_.push_back(0u);
  SetStrengthType(static_cast<int>(index), type);
  return appended;
}

CDPoint* CSpSlideWork::AddNewPoint(const CDPoint& point, std::unique_ptr<CDArc> arc, int type) {
  if (!arc) return AppendVertex(NewVertex(point, -1), type);
  // Taken before the push, the current arc count is the index the new arc will have.
  auto vertex = NewVertex(point, static_cast<int>(arcs_.size()));
  arcs_.push_back(std::move(arc));
  return AppendVertex(std::move(vertex), type);
}

CDPoint* CSpSlideWork::AddNewPoint(const CDPoint& point, const CDArc& arc, int type) {
  // A spare arc object is reused by assignment, so no allocation takes place.
  if (spareArcs_.empty()) return AddNewPoint(point, arc.Copy(), type);
  std::unique_ptr<CDArc> copy = std::move(spareArcs_.back());
  spareArcs_.pop_back();
  *copy = arc;
  return AddNewPoint(point, std::move(copy), type);
}

void CSpSlideWork::InsertNewPoint(const CDPoint& point, int type) {
  // The new first vertex starts a straight piece. Arc indices do not move, so the other vertices'
  // flags stay valid.
  InsertAt(0, NewVertex(point, -1));
  // The entry goes in at the front so that entries stay aligned with their vertices.
  strengths_.insert(strengths_.begin(), slide_strength::WithType(0u, type));
}

unsigned& CSpSlideWork::Entry(int i) {
  // The strength list can be shorter than the point list, for example after loading a record, so
  // the bound comes from the strength list itself.
  if (i < 0 || i >= GetStrengthSize()) throw std::out_of_range("CSpSlideWork: strength index");
  return strengths_[static_cast<std::size_t>(i)];
}

unsigned CSpSlideWork::Entry(int i) const {
  if (i < 0 || i >= GetStrengthSize()) throw std::out_of_range("CSpSlideWork: strength index");
  return strengths_[static_cast<std::size_t>(i)];
}

void CSpSlideWork::SetStrengthIndex(int i, int index) {
  unsigned& word = Entry(i);
  word = slide_strength::WithIndex(word, index);
}

void CSpSlideWork::SetStrengthType(int i, int type) {
  unsigned& word = Entry(i);
  word = slide_strength::WithType(word, type);
}

int CSpSlideWork::GetStrengthIndex(int i) const { return slide_strength::Index(Entry(i)); }

int CSpSlideWork::GetStrengthType(int i) const { return slide_strength::Type(Entry(i)); }

int CSpSlideWork::LastStrengthType() const { return StrengthTypeOrZero(GetStrengthSize() - 1); }

void CSpSlideWork::SetStrengthSize(int n) {
  if (n < 0) throw std::out_of_range("CSpSlideWork: negative strength size");
  // New entries are filled with 0.
  strengths_.resize(static_cast<std::size_t>(n), 0u);
}

const CDArc* CSpSlideWork::GetArcAt(int index) const {
  if (index < 0 || index >= GetArcCount()) throw std::out_of_range("CSpSlideWork: arc index");
  return arcs_[static_cast<std::size_t>(index)].get();
}

bool CSpSlideWork::RunsForward(int i) const {
  const CDArc* arc = GetArcFromPointIndex(i);
  // A straight piece counts as running forward.
  if (arc == nullptr) return true;
  // Forward means the vertex lies nearer to the arc's start point than to its end point.
  return RunsForward(*GetAt(i), ArcEnds{arc->GetStart(), arc->GetEnd()});
}

bool CSpSlideWork::RunsForward(const CDPoint& vertex, const ArcEnds& ends) {
  // The vertex lies at one of the ends, the other mostly far off: where the squared distances
  // differ by far more than their rounding (a relative 1e-9), they order the distances as hypot
  // does. The squares of distances below about 1e-150 lose their precision in the subnormal
  // range: the larger square must be a normal number well clear of it.
  constexpr double kClearRatio = 1 - 1e-9;
  constexpr double kNormalSquare = 1e-280;
  const double toStart = SquaredDistance(vertex, ends.start);
  const double toEnd = SquaredDistance(vertex, ends.end);
  if (std::isfinite(toStart) && std::isfinite(toEnd) && std::max(toStart, toEnd) >= kNormalSquare) {
    // For example, a vertex at the start has toStart near 0 and toEnd of 100, which gives true.
    if (toStart < toEnd * kClearRatio) return true;
    if (toEnd < toStart * kClearRatio) return false;
  }
  // The fallback compares exact distances; a tie counts as forward.
  return Hypot(vertex, ends.start) <= Hypot(vertex, ends.end);
}

// Searches in vertex order. GetLastArc uses storage order instead, and the two can differ:
// AddArcContinuation appends the arc of a new first vertex at the back of arcs_.
const CDArc* CSpSlideWork::GetFirstArc() const {
  for (int i = 0; i < GetSize(); ++i) {
    if (const CDArc* arc = GetArcFromPointIndex(i)) return arc;
  }
  return nullptr;
}

const CDArc* CSpSlideWork::GetLastArc() const {
  return arcs_.empty() ? nullptr : arcs_.back().get();
}

void CSpSlideWork::GetOR(double& x, double& y, double& r) const {
  const CDArc* arc = GetFirstArc();
  x = arc != nullptr ? arc->centre.x : kNoValue;
  y = arc != nullptr ? arc->centre.y : kNoValue;
  // Without any arc, all three outputs are kNoValue.
  r = arc != nullptr ? arc->R : kNoValue;
}

void CSpSlideWork::RemoveVertex(int i) {
  std::shared_ptr<CDPoint> vertex = GetShared(i);
  const int flag = vertex->flag;
  RemoveAt(i);
  // The point object is reused only when no other owner holds it; otherwise the next NewVertex
  // would change a point that someone else still sees.
  if (vertex.use_count() == 1) sparePoints_.push_back(std::move(vertex));
  // The entry is erased only when it exists, since the strength list can be shorter than the point
  // list.
  if (i < GetStrengthSize()) strengths_.erase(strengths_.begin() + i);
  if (flag < 0) return;
  // Removing the vertex takes its arc along, which RequireSoundSurface allows because no two
  // vertices share an arc.
  const auto arc = arcs_.begin() + flag;
  spareArcs_.push_back(std::move(*arc));
  arcs_.erase(arc);
  // Later arcs moved down one place, so higher flags drop by one. For example, flags 0, 1, 2
  // become 0, 1 once the vertex with flag 1 is removed.
  for (const auto& p : Points()) {
    if (p->flag > flag) --p->flag;
  }
}

// ---- Inserting crossings ----

void CSpSlideWork::StrataTable::Take(const CDPolyArray& strata) {
  edges_.clear();
  // Each shape has one edge fewer than points: sized at once, with room to spare.
  edges_.reserve(strata.PointCount());
  for (int k = 0; k < strata.GetSize(); ++k) {
    const CDPoly::PointList& points = strata.GetAt(k)->Points();
    for (std::size_t i = 1; i < points.size(); ++i) edges_.emplace_back(*points[i - 1], *points[i]);
  }
  outlines_.Take(strata);
  // Resetting the centre makes the next NarrowTo compute the reaches again for the new edges.
  centre_.reset();
  reaches_.reserve(edges_.size());
  near_.reserve(edges_.size());
  // CutEdges hands out every edge until NarrowTo has run.
  narrowed_ = false;
}

void CSpSlideWork::StrataTable::NarrowTo(const CDPoint& centre, double r) {
  // Reaches depend only on the centre and are kept while it stays the same; the radius filter
  // below runs on every call.
  if (!centre_ || centre_->x != centre.x || centre_->y != centre.y) {
    centre_ = centre;
    reaches_.clear();
    for (const CDArc::Edge& edge : edges_) {
      const double nearest = std::sqrt(SquaredSegmentDistance(centre, edge.a, edge.b));
      // The root of the larger squared distance lies within a few units in the last place of
      // hypot's, far inside the margin below: the same edges are kept without the calls.
      const double farthest =
          std::sqrt(std::max(SquaredDistance(centre, edge.a), SquaredDistance(centre, edge.b)));
      // The circle fitted lies within a relative 1e-15 of the coordinates of this one, the
      // distances within the rounding of a few operations on them: the margin covers both by
      // far, and it lies far beyond the tolerance of the cuts (1e-12) and the margins by which
      // the cut itself passes over an edge.
      const double scale = std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(edge.a.x) +
                           std::fabs(edge.a.y) + std::fabs(edge.b.x) + std::fabs(edge.b.y);
      const double margin = 1e-6 + 1e-9 * scale;
      reaches_.push_back({nearest - margin, farthest + margin});
    }
  }
  near_.clear();
  // The radius's share of the margin.
  const double margin = 1e-9 * r;
  for (std::size_t k = 0; k < edges_.size(); ++k) {
    const Reach& reach = reaches_[k];
    // On a segment, the distance from the centre takes every value between nearest and farthest.
    // So the circle can cross the edge only when r lies in that range. For example, with reaches
    // of 8 to 12, r = 10 keeps the edge and r = 20 drops it.
    if (reach.low > r + margin || reach.high < r - margin) continue;
    near_.push_back(edges_[k]);
  }
  narrowed_ = true;
}

std::span<const CDArc::Edge> CSpSlideWork::StrataTable::CutEdges() const {
  return narrowed_ ? std::span<const CDArc::Edge>(near_) : std::span<const CDArc::Edge>(edges_);
}

std::unique_ptr<CSpSlideWork> CSpSlideWork::InsCrossPoint(CDPolyArray* polygons, bool all,
                                                          const StrataTable* table) const {
  // Each call gets fresh storage; InsCrossPointInto lets a caller reuse out, cuts and ends across
  // calls.
  auto result = std::make_unique<CSpSlideWork>();
  CDArc::CutStorage cuts;
  std::vector<ArcEnds> ends;
  InsCrossPointInto(*result, polygons, all, table, cuts, ends);
  return result;
}

void CSpSlideWork::InsCrossPointInto(CSpSlideWork& out, CDPolyArray* polygons, bool all,
                                     const StrataTable* table, CDArc::CutStorage& cuts,
                                     std::vector<ArcEnds>& ends) const {
  out.Clear();
  out.SetName(GetName());
  // ends receives one ArcEnds per arc added to out, in the same order as out's arcs.
  // MergeCoincidentVertices keeps the two lists aligned.
  ends.clear();
  const int n = GetSize();
  if (n == 0) return;
  const auto addArc = [&out, &ends](const CDPoint& vertex, const CDArc& arc, const ArcEnds& at,
                                    int type) {
    out.AddNewPoint(vertex, arc, type);
    ends.push_back(at);
  };
  for (int b = 0; b + 1 < n; ++b) {
    const int type = StrengthTypeOrZero(b);
    const CDPoint& start = *GetAt(b);
    const CDArc* arc = GetArcFromPointIndex(b);
    // Only pieces of type 2 or 3 are cut, unless all is set; all other pieces are copied
    // unchanged.
    const bool cut = all || type == 2 || type == 3;
    if (arc != nullptr && cut) {
      const std::span<CDArc> arcs =
          table != nullptr ? arc->CutArc(table->CutEdges(), cuts) : arc->CutArc(*polygons, cuts);
      if (arcs.empty()) {
        // An arc too short for CutArc to keep a piece of stays whole.
        addArc(start, *arc, cuts.ArcEnds(), type);
      } else {
        const std::span<ArcEnds> pieceEnds = cuts.PieceEnds();
        const bool forward = RunsForward(start, cuts.ArcEnds());
        // The pieces and their ends are reversed together when the surface walks the arc backward,
        // so that out keeps the surface's order.
        if (!forward) {
          std::reverse(arcs.begin(), arcs.end());
          std::reverse(pieceEnds.begin(), pieceEnds.end());
        }
        addArc(start, arcs.front(), pieceEnds.front(), type);
        for (std::size_t k = 1; k < arcs.size(); ++k) {
          const ArcEnds& at = pieceEnds[k];
          // Each later piece starts at the end that the walk meets first: its start when the walk
          // is forward, its end when it is backward.
          addArc(forward ? at.start : at.end, arcs[k], at, type);
        }
      }
    } else if (arc != nullptr) {
      addArc(start, *arc, ArcEnds{arc->GetStart(), arc->GetEnd()}, type);
    } else {
      CDPoly segment;
      segment.Add(start);
      segment.Add(*GetAt(b + 1));
      if (cut) {
        for (int k = 0; k < polygons->GetSize(); ++k) {
          segment.InsCrossPoint(polygons->GetAt(k), false);
        }
        // Crossings are put in order with start as the reference, and points closer than
        // kSamePoint are dropped.
        segment.Sort(start);
        segment.DelSamePoint(kSamePoint);
      }
      // The piece's end is held back: it starts the next piece.
      out.AddNewPoint(start, nullptr, type);
      for (int k = 1; k + 1 < segment.GetSize(); ++k) {
        out.AddNewPoint(*segment.GetAt(k), nullptr, type);
      }
    }
  }
  // The last vertex starts no piece and takes the type of the last strength entry.
  out.AddNewPoint(*GetAt(n - 1), nullptr, LastStrengthType());
  out.MergeCoincidentVertices(ends);
}

void CSpSlideWork::MergeCoincidentVertices(std::vector<ArcEnds>& ends) {
  // i does not advance after a removal, so a run of three or more close points collapses to one.
  for (int i = 0; i + 1 < GetSize();) {
    if (IsCloser(*GetAt(i), *GetAt(i + 1), kSamePoint)) {
      const int arc = ArcIndexAt(i);
      RemoveVertex(i);
      // The removed vertex's arc goes from ends as well, keeping ends[k] paired with arc k.
      if (arc >= 0) ends.erase(ends.begin() + arc);
    } else {
      ++i;
    }
  }
}

// ---- Stretching the ends ----

void CSpSlideWork::Strech(const CSpGround* ground, int a, int b, double c, double d, int e, int f) {
  CDPolyArray* strata = ground != nullptr ? ground->GetPolyArray() : nullptr;
  if (strata == nullptr || GetSize() < 2) return;
  // A value of kTakeStored in any argument means that the stored stretch setting is used instead.
  const CSpSlide::StretchParam stretch = CSpSlide::GetStretchParam();
  const auto stored = [](double value, double setting) {
    return value == kTakeStored ? setting : value;
  };
  const EndStretch tail{a == kTakeStored ? stretch.typeTail : a,
                        stored(c, DegToRad(stretch.angleTail)),
                        e == kTakeStored ? stretch.strengthTail : e};
  const EndStretch head{b == kTakeStored ? stretch.typeHead : b,
                        stored(d, DegToRad(stretch.angleHead)),
                        f == kTakeStored ? stretch.strengthHead : f};
  // The tail is the lower end: the first vertex of a surface that rises to the right.
  const bool rising = IsRightUpper();
  StretchEnd(*ground, *strata, rising ? tail : head, true);
  StretchEnd(*ground, *strata, rising ? head : tail, false);
}

void CSpSlideWork::StretchEnd(const CSpGround& ground, CDPolyArray& strata,
                              const EndStretch& setting, bool atStart) {
  if (setting.mode < 0) return;
  const CDPoint end = atStart ? *GetFirstPt() : *GetLastPt();
  double dist = kAreaNotSet;
  int segment = -1;
  ground.GetOnlineNear(&end, dist, segment);
  // An end that already lies within 0.001 of the ground is left as it is.
  if (dist < kOnGround) return;

  // The piece that touches this end: the first piece, or the one that starts at the second-to-last
  // vertex.
  const int piece = atStart ? 0 : GetSize() - 2;
  int mode = setting.mode;
  // An arc walked clockwise has no continuation towards the horizontal: it goes on straight.
  if (mode == 0 && (GetArcFromPointIndex(piece) == nullptr || !RunsForward(piece))) mode = 1;
  double direction = 0;
  switch (mode) {
    case 0: {
      const std::optional<double> up = ContinueArcEnd(strata, atStart);
      if (!up) return;
      direction = *up;
      break;
    }
    case 1:
      direction = atStart ? GetStartAngle() : GetEndAngle();
      break;
    case 2:
      // At the start the angle is mirrored, so 30 degrees gives 150 degrees there, pointing up and
      // to the left.
      direction = atStart ? kPi - setting.angle : setting.angle;
      break;
    case 3:
      // The setting's angle turns the direction of the end piece away from the inside of the
      // surface.
      direction = atStart ? GetStartAngle() - setting.angle : GetEndAngle() + setting.angle;
      break;
    default:
      return;
  }
  const CDPoint from = atStart ? *GetFirstPt() : *GetLastPt();
  const CDPoint to = PointAtAngle(from, direction, kRayLength);
  CDPoint out;
  // A point is added only when FirstInOutPoint returns 2; otherwise the end stays as it is.
  if (strata.FirstInOutPoint(&from, &to, &out) != 2) return;
  const int adjacent = StrengthTypeOrZero(atStart ? 0 : GetSize() - 2);
  // A strength of -1 takes the type of the piece at this end.
  const int type = setting.strength == -1 ? adjacent : setting.strength;
  if (atStart) {
    InsertNewPoint(out, type);
  } else {
    // The old last vertex now starts the new straight piece, so its entry gets the type.
    SetStrengthType(GetSize() - 1, type);
    AddNewPoint(out, nullptr, type);
  }
}

std::optional<double> CSpSlideWork::ContinueArcEnd(CDPolyArray& strata, bool atStart) {
  const CDPoint end = atStart ? *GetFirstPt() : *GetLastPt();
  // An end inside the strata is first extended along its circle, which can change the arc of the
  // end piece.
  if (strata.IsPolyInside(&end)) AddArcContinuation(strata, atStart);
  constexpr double kUp = kPi / 2;
  if (atStart) {
    CDArc& arc = *EditArc(0);
    const double start = NormalizeAngle(arc.start);
    // Only a start angle below pi, or within the tolerance of pi, is moved onto pi, the leftmost
    // point where the circle's tangent is vertical. Any other angle gives no direction.
    if (!(start < kPi || std::fabs(start - kPi) < kAngleTolerance)) return std::nullopt;
    arc.start = kPi;
    const CDPoint moved = arc.GetStart();
    GetFirstPt()->x = moved.x;
    // The first vertex moves with the arc so that it stays on the arc's start.
    GetFirstPt()->y = moved.y;
    return kUp;
  }
  CDArc& arc = *EditArc(GetSize() - 2);
  const double angle = NormalizeAngle(arc.end);
  // The end angle is accepted below pi or within the tolerance of 0 or 2 pi, and is then moved
  // onto 0, the rightmost point.
  if (!(angle < kPi || std::fabs(angle - kTwoPi) < kAngleTolerance || angle < kAngleTolerance)) {
    return std::nullopt;
  }
  arc.end = 0;
  const CDPoint moved = arc.GetEnd();
  *GetLastPt() = CDPoint(moved.x, moved.y, -1);
  return kUp;
}

void CSpSlideWork::AddArcContinuation(CDPolyArray& strata, bool atStart) {
  const int piece = atStart ? 0 : GetSize() - 2;
  const CDArc& arc = *GetArcFromPointIndex(piece);
  const int type = StrengthTypeOrZero(piece);
  if (atStart) {
    // Backwards from the start towards the leftmost point of the circle.
    const double start = NormalizeAngle(arc.start);
    // A start at or above the circle's leftmost point has nothing left to extend towards it.
    if (start <= kPi) return;
    // The stretch of the circle from its leftmost point up to the current start, searched for a
    // crossing with the strata.
    const CDArc reach(arc.centre, arc.R, kPi, start);
    CDPoint out;
    if (!strata.GetCrossPoint(&reach, &out, false)) return;
    auto added = std::make_unique<CDArc>(arc.centre, arc.R,
                                         NormalizeAngle(MyAtan(&arc.centre, &out)), start);
    if (!IsUsableContinuation(*added)) return;
    const CDPoint at = added->GetStart();
    // The inserted vertex becomes the first vertex, and its flag names the arc that is appended
    // next.
    InsertNewPoint(at, type);
    GetFirstPt()->flag = static_cast<int>(arcs_.size());
    arcs_.push_back(std::move(added));
    return;
  }
  // Onwards from the end towards the rightmost point of the circle.
  const double end = NormalizeAngle(arc.end);
  // Only an end in the lower half of the circle, strictly between pi and 2 pi, is extended.
  if (end <= kPi || end >= kTwoPi) return;
  const CDArc reach(arc.centre, arc.R, end, kTwoPi);
  CDPoint out;
  if (!strata.GetCrossPoint(&reach, &out, true)) return;
  auto added =
      std::make_unique<CDArc>(arc.centre, arc.R, end, NormalizeAngle(MyAtan(&arc.centre, &out)));
  if (!IsUsableContinuation(*added)) return;
  const CDPoint at = added->GetEnd();
  const int oldLast = GetSize() - 1;
  // The old last vertex now starts the added arc; a new straight last vertex closes it.
  GetAt(oldLast)->flag = static_cast<int>(arcs_.size());
  arcs_.push_back(std::move(added));
  SetStrengthType(oldLast, type);
  AddNewPoint(at, nullptr, type);
}

bool CSpSlideWork::IsUsableContinuation(const CDArc& arc) {
  if (arc.GetLength() <= kAngleTolerance) return false;
  // Arcs whose two ends both lie in the upper half of the circle are refused.
  return !(NormalizeAngle(arc.start) < kPi && NormalizeAngle(arc.end) < kPi);
}

// ---- Closing overhanging arcs ----

namespace {

// Where the vertical up from the foot first leaves the strata, through any stratum boundaries
// on the way; none when it does not start inside them.
std::optional<CDPoint> StrataAbove(CDPolyArray& strata, const CDPoint& foot) {
  const CDPoint top(foot.x, foot.y + kRayLength);
  CDPoint out = top;
  if (strata.FirstInOutPoint(&foot, &top, &out) != 2) return std::nullopt;
  // An exit within kSamePoint of the foot or of the ray's top is refused, for example when the ray
  // never left the strata.
  if (top.y - out.y < kSamePoint || out.y - foot.y < kSamePoint) return std::nullopt;
  return out;
}

}  // namespace

void CSpSlideWork::DisposeOverArc(CDPolyArray* strata) {
  if (strata == nullptr || GetSize() < 2) return;
  if (const CDArc* first = GetArcFromPointIndex(0);
      first != nullptr && std::fabs(NormalizeAngle(first->start) - kPi) < kAngleTolerance) {
    if (const auto top = StrataAbove(*strata, first->GetStart())) {
      InsertNewPoint(*top, StrengthTypeOrZero(0));
    }
  }
  // This is computed after the possible insertion, so it still names the last piece.
  const CDArc* last = GetArcFromPointIndex(GetSize() - 2);
  if (last == nullptr) return;
  const double end = NormalizeAngle(last->end);
  // A last arc that ends at angle 0 gets a vertical straight piece up to the strata's top.
  if (end < kAngleTolerance || std::fabs(end - kTwoPi) < kAngleTolerance) {
    if (const auto top = StrataAbove(*strata, last->GetEnd())) {
      AddNewPoint(*top, nullptr, LastStrengthType());
    }
  }
}

// ---- Cutting at x ----

int CSpSlideWork::CutAtX(double x, CDPolyArray* array) const {
  const int n = GetSize();
  if (n == 0) return -1;
  auto left = std::make_unique<CSpSlideWork>();
  left->SetName(GetName());
  std::unique_ptr<CSpSlideWork> right;
  CSpSlideWork* target = left.get();
  // A vertical segment from -1e4 to 1e4 stands for the line x = const; crossings beyond it are not
  // found.
  const CDPoint bottom(x, -1e4);
  const CDPoint top(x, 1e4);
  for (int i = 0; i + 1 < n; ++i) {
    const CDPoint& vertex = *GetAt(i);
    const int type = StrengthTypeOrZero(i);
    const CDArc* arc = GetArcFromPointIndex(i);
    // Once the cut is made, every later vertex goes into the right part unchanged.
    if (right) {
      target->AddNewPoint(vertex, arc != nullptr ? arc->Copy() : nullptr, type);
      continue;
    }
    const auto startRight = [&](const CDPoint& at, std::unique_ptr<CDArc> rest) {
      right = std::make_unique<CSpSlideWork>();
      right->SetName(GetName());
      // The left part ends at the cut point with type 0, since its last vertex starts no piece.
      left->AddNewPoint(at, nullptr, 0);
      right->AddNewPoint(at, std::move(rest), type);
      target = right.get();
    };
    // A vertex that lies exactly on x, other than the first, starts the right part with its own
    // piece.
    if (vertex.x == x && i > 0) {
      startRight(vertex, arc != nullptr ? arc->Copy() : nullptr);
      continue;
    }
    if (arc != nullptr) {
      // Only an inner crossing splits an arc; a crossing at an end leaves the arc whole in the
      // left part.
      if (const auto cross = InnerCrossing(*arc, bottom, top)) {
        auto [before, after] =
            SplitArc(*arc, NormalizeAngle(MyAtan(&arc->centre, &*cross)), RunsForward(i));
        left->AddNewPoint(vertex, std::move(before), type);
        startRight(*cross, std::move(after));
        continue;
      }
      left->AddNewPoint(vertex, arc->Copy(), type);
      continue;
    }
    CDPoint cross;
    left->AddNewPoint(vertex, nullptr, type);
    // A straight piece is split only where the crossing lies on both segments.
    if (CrossLL(0, &bottom, &top, &vertex, GetAt(i + 1), &cross) == kOnBoth) {
      startRight(cross, nullptr);
    }
  }
  target->AddNewPoint(*GetAt(n - 1), nullptr, 0);
  array->Add(std::move(left));
  if (right) array->Add(std::move(right));
  // The count includes any entries that were already in array before the call.
  return array->GetSize();
}

// ---- Joining a tension crack ----

bool CSpSlideWork::MixCrackline(const CDPoint& p, const CDPoint& q, int type) {
  // Reset first, so a refused crack leaves no index behind.
  crackIndex_ = -1;
  LeftToRight();
  const bool rising = IsRightUpper();
  // On a rising surface q must not lie right of p; on a falling one it must not lie left of it.
  // Otherwise false is returned and the surface is unchanged.
  if (rising ? q.x > p.x : q.x < p.x) return false;

  const CDPoint reach = StretchPrimitive(&p, &q, 0.001);
  int crossed = -1;
  CDPoint cross;
  // Scans from the left and stops at the first piece the crack meets.
  for (int i = 0; i + 1 < GetSize() && crossed < 0; ++i) {
    if (const CDArc* arc = GetArcFromPointIndex(i)) {
      CDPoint second;
      if (arc->CrossAL(p, reach, cross, second, 0) >= 1) crossed = i;
    } else if (CrossLL(1e-6, &p, &reach, GetAt(i), GetAt(i + 1), &cross) == kOnBoth) {
      crossed = i;
    }
  }
  if (crossed < 0) return false;

  CSpSlideWork joined;
  joined.SetName(GetName());
  const CDArc* arc = GetArcFromPointIndex(crossed);
  const int crossedType = StrengthTypeOrZero(crossed);
  const auto copyVertex = [&](int i) {
    const CDArc* a = GetArcFromPointIndex(i);
    joined.AddNewPoint(*GetAt(i), a != nullptr ? a->Copy() : nullptr, StrengthTypeOrZero(i));
  };
  std::unique_ptr<CDArc> before;
  std::unique_ptr<CDArc> after;
  if (arc != nullptr) {
    std::tie(before, after) =
        SplitArc(*arc, NormalizeAngle(MyAtan(&arc->centre, &cross)), RunsForward(crossed));
  }
  // A rising surface keeps the part left of the crossing and ends with the crack up to p. A
  // falling one starts at p and keeps the part right of the crossing.
  if (rising) {
    for (int i = 0; i < crossed; ++i) copyVertex(i);
    // When the crossed piece is straight, before is null and the piece stays straight.
    joined.AddNewPoint(*GetAt(crossed), std::move(before), crossedType);
    joined.AddNewPoint(cross, nullptr, type);
    joined.AddNewPoint(p, nullptr, type);
  } else {
    joined.AddNewPoint(p, nullptr, type);
    joined.AddNewPoint(cross, std::move(after), crossedType);
    for (int i = crossed + 1; i < GetSize(); ++i) copyVertex(i);
  }
  // The joined surface replaces this one, arcs included.
  CopySlideWork(&joined);
  // The crack's outer vertex is p, the last vertex on a rising surface and the first on a falling
  // one.
  crackIndex_ = rising ? GetSize() - 1 : 0;
  return true;
}

// ---- Back to an entered line ----

template <class MidStrength>
void CSpSlideWork::SlipLineVertices(int type, std::vector<SlipLineVertex>& vertices,
                                    MidStrength midStrength) const {
  // A straight vertex gives one entry of style 0. An arc vertex gives one of style 1 and then the
  // arc's midpoint with style 0.
  vertices.clear();
  const auto typeAtVertex = [this, type](const CDPoint& p) {
    if (type != -1) return type;
    return StrengthTypeOrZero(FindJustPoint(&p));
  };
  // The type as the line's strength word keeps it.
  const auto add = [&vertices](const CDPoint& p, int style, int typeOfVertex) {
    // The type is passed through a strength word, so it keeps only what the word can hold.
    const int kept = slide_strength::Type(slide_strength::WithType(0u, typeOfVertex));
    vertices.push_back({p, style, kept});
  };
  for (int i = 0; i < GetSize(); ++i) {
    const CDPoint vertex(GetAt(i)->x, GetAt(i)->y);
    const CDArc* arc = GetArcFromPointIndex(i);
    if (arc == nullptr) {
      add(vertex, 0, typeAtVertex(vertex));
      continue;
    }
    add(vertex, 1, typeAtVertex(vertex));
    const CDPoint mid = arc->GetMid(0.5);
    // With type -1, the midpoint's type is sampled halfway in x between the arc's midpoint and the
    // next vertex.
    const int midType = type == -1 ? midStrength((mid.x + GetAt(i + 1)->x) / 2) : type;
    add(CDPoint(mid.x, mid.y), 0, midType);
  }
}

void CSpSlideWork::GetSlipLineVertices(int type, std::vector<SlipLineVertex>& vertices) const {
  SlipLineVertices(type, vertices, [this](double x) {
    const Vertical at = GetVertical(x);
    // Looks up the vertical at x on this surface and takes the strength of that position.
    return GetStrengthOfPosition(at, x, at.y, nullptr);
  });
}

void CSpSlideWork::GetSlipLineVertices(std::vector<SlipLineVertex>& vertices,
                                       const VerticalTable& verticals) const {
  SlipLineVertices(-1, vertices, [&verticals](double x) {
    const Vertical at = verticals.At(x);
    // Without a line to ask, as with none: a line of no vertices has no three-point type.
    return verticals.StrengthOfPosition(at, x, at.y, {});
  });
}

std::unique_ptr<CSpSlide> CSpSlideWork::TransSpSlide(int type) const {
  auto line = std::make_unique<CSpSlide>();
  std::vector<SlipLineVertex> vertices;
  GetSlipLineVertices(type, vertices);
  for (const SlipLineVertex& v : vertices) line->AddNewPoint(v.point, v.style, v.type);
  // The line's centre and radius come from the first arc in vertex order; a line without arcs gets
  // none.
  if (const CDArc* first = GetFirstArc()) line->SetOR(first->centre.x, first->centre.y, first->R);
  return line;
}
