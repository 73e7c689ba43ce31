// Closed polygons from lines: the stratum polygons of a section from its ground and stratum
// lines, faces traced through line pieces, polygons cut by a line and re-cut under a new ground,
// and the upper outline of a set of polygons.
//
// The assembly flags the junctions of the lines, splits the lines into pieces between junctions
// and traces faces by always taking, at the end of the chain, the piece that turns most to the
// left; a face counts when it runs counter-clockwise. A face takes over the point objects of its
// pieces; once it is accepted the pieces keep copies for the face on their other side, so that
// no two faces share a vertex object (shifting or reversing one face must not move another).

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/Constants.h"
#include "core/geometry/BandedInside.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpGround.h"
#include "core/section/SpStratum.h"

namespace {

constexpr double kMinFaceArea = 0.01;   // smaller faces are slivers between nearly equal lines
constexpr double kMinCutArea = 0.001;   // smaller pieces of a cut are dropped
constexpr double kLeavingGap = 1e-5;    // a line farther than this from another has left it
constexpr double kLeavingProbe = 0.9;   // where along a segment it is tested against the other
constexpr double kCutTolerance = 1e-6;  // the crossing tolerance while polygons are cut
constexpr double kTwoPi = 2.0 * std::numbers::pi;
const std::string kStratumNameBase = "地層";

// Moves every shape of `from` to the end of `to`, in order.
void AppendAll(CDPolyArray& to, std::unique_ptr<CDPolyArray> from) {
  while (!from->IsEmpty()) to.Add(from->Release(0));
}

bool IsClosed(const CDPoly& line) { return *line.GetFirstPt() == *line.GetLastPt(); }

// ---- The base level under the ground ----

// The corners of the section: the ground's left and right ends, its lowest point and the base
// level, which never lies above the lowest point.
struct SectionFrame {
  CDPoint left;
  CDPoint right;
  CDPoint bottom;
  double base = 0;
};

SectionFrame FrameOf(const CDPoly& ground, double baseY) {
  const CDPoint bottom = ground.Bottom();
  return {ground.Left(), ground.Right(), bottom, std::min(baseY, bottom.y)};
}

// ---- Stratum lines along the ground ----

// A segment of a stratum line runs along the ground when both its ends are ground vertices next
// to each other (or the same vertex); -1 marks an end that is no ground vertex.
bool RunsAlongGround(int groundIndexA, int groundIndexB) {
  return groundIndexA >= 0 && groundIndexB >= 0 && std::abs(groundIndexA - groundIndexB) <= 1;
}

// The runs of segments of the line that do not run along the ground, as new stratum lines. A run
// ends with the first point of the next segment on the ground, or with the line's last point.
std::vector<std::unique_ptr<CDPoly>> RunsOffGround(const CDPoly& line, const CDPoly& ground) {
  const int n = line.GetSize();
  std::vector<int> groundIndex(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) groundIndex[i] = ground.FindJustPoint(line.GetAt(i));

  std::vector<std::unique_ptr<CDPoly>> runs;
  std::unique_ptr<CDPoly> run;
  for (int i = 0; i + 1 < n; ++i) {
    if (RunsAlongGround(groundIndex[i], groundIndex[i + 1])) {
      if (run) runs.push_back(std::move(run));
      continue;
    }
    if (!run) {
      run = std::make_unique<CSpStratumLine>();
      run->Add(*line.GetAt(i));
    }
    run->Add(*line.GetAt(i + 1));
  }
  if (run) runs.push_back(std::move(run));
  return runs;
}

// ---- Tracing faces ----

// The piece's point at step j of a walk along it, backward when asked.
const CDPoint& Walked(const CDPoly& piece, bool backward, int j) {
  return *piece.GetAt(backward ? piece.GetSize() - 1 - j : j);
}

// ---- Places of walk ends ----

// Points by the cell of a grid twice the same-point distance wide. Two points are the same when
// they lie closer than that distance in each coordinate, so a point that is the same as q lies in
// q's cell or a neighbouring one (the quotient and the floor are monotonic); a point that is not
// finite is the same as none.
constexpr double kCellSize = 2 * kSamePoint;

struct Cell {
  double x;
  double y;
};

struct CellOrder {
  bool operator()(const Cell& a, const Cell& b) const {
    return std::tie(a.x, a.y) < std::tie(b.x, b.y);
  }
};

bool IsFinite(const CDPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Cell CellOf(const CDPoint& p) { return {std::floor(p.x / kCellSize), std::floor(p.y / kCellSize)}; }

// A turn depends on the bits: -0 and 0 give different directions.
bool SameBits(const CDPoint& a, const CDPoint& b) {
  return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
         std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

// Points by the cell of their place, each with a number, so that the numbers of the points that
// are the same point as q are found among the few in q's cell or a neighbouring one.
class NearPoints {
 public:
  void Add(const CDPoint& p, std::size_t number) {
    if (IsFinite(p)) points_.push_back({CellOf(p), number});
  }
  // After the last Add.
  void Sort() {
    std::sort(points_.begin(), points_.end(), [](const Entry& a, const Entry& b) {
      return std::tie(a.cell.x, a.cell.y, a.number) < std::tie(b.cell.x, b.cell.y, b.number);
    });
  }

  // The numbers, ascending and each once, of the points in q's cell or a neighbouring one: among
  // them every point that is the same point as q. Valid until the next call.
  std::span<const std::size_t> Near(const CDPoint& q) {
    near_.clear();
    if (!IsFinite(q)) return near_;
    const Cell at = CellOf(q);
    for (const double dx : {-1.0, 0.0, 1.0}) {
      // The three cells of a column lie next to each other in the order.
      const auto from =
          std::lower_bound(points_.begin(), points_.end(), Cell{at.x + dx, at.y - 1}, ByCell());
      const auto to = std::upper_bound(from, points_.end(), Cell{at.x + dx, at.y + 1}, ByCell());
      for (auto it = from; it != to; ++it) near_.push_back(it->number);
    }
    std::sort(near_.begin(), near_.end());
    near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
    return near_;
  }

 private:
  struct Entry {
    Cell cell;
    std::size_t number;
  };
  // Orders entries and cells by the cell alone.
  struct ByCell {
    static const Cell& Of(const Cell& cell) { return cell; }
    static const Cell& Of(const Entry& entry) { return entry.cell; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return CellOrder()(Of(a), Of(b));
    }
  };

  std::vector<Entry> points_;  // by cell
  std::vector<std::size_t> near_;
};

// The pieces' end points, numbered by their piece.
NearPoints PieceEnds(const std::vector<std::unique_ptr<CDPoly>>& pieces) {
  NearPoints ends;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const CDPoly& piece = *pieces[i];
    if (piece.GetSize() == 0) continue;
    ends.Add(*piece.GetFirstPt(), i);
    ends.Add(*piece.GetLastPt(), i);
  }
  ends.Sort();
  return ends;
}

// The point before the end of a piece walked from a path's end: a piece of two points leaves the
// path's old end before its new one.
CDPoint PointBeforeEnd(const CDPoly& piece, bool backward, const CDPoint& pathEnd) {
  const int n = piece.GetSize();
  return n > 2 ? Walked(piece, backward, n - 2) : pathEnd;
}

// The pieces of an accepted face give their point objects up to it and keep copies of their own,
// with which they may still bound the face on their other side.
void GiveUpPoints(const std::vector<CDPoly*>& chain) {
  for (CDPoly* piece : chain) piece->CopyPoints(piece);
}

// Of the pieces considered in turn that start or end at q (walked from there), the one that turns
// most to the left from the way in, r to q: the smallest counter-clockwise angle from the way out
// back to the way in, the first of equal ones. The current piece is passed over.
class SharpestLeftTurn {
 public:
  SharpestLeftTurn(const CDPoint& q, const CDPoint& r, const CDPoly* current)
      : q_(q), back_(MyAtan(&q, &r)), current_(current) {}

  // The piece and its index in the list.
  void Consider(CDPoly* piece, std::size_t index) {
    const int size = piece->GetSize();
    if (piece == current_ || size < 2) return;
    const CDPoint* b = nullptr;
    int reverse = 0;
    if (*piece->GetFirstPt() == q_) {
      b = piece->GetAt(1);
    } else if (*piece->GetLastPt() == q_) {
      b = piece->GetAt(size - 2);
      reverse = 1;
    } else {
      return;
    }
    double turn = back_ - MyAtan(&q_, b);
    if (turn < 0) turn += kTwoPi;
    if (best_ == nullptr || turn < bestTurn_) {
      best_ = piece;
      bestIndex_ = index;
      bestReverse_ = reverse;
      bestTurn_ = turn;
    }
  }

  CDPoly* Best() const { return best_; }
  std::size_t BestIndex() const { return bestIndex_; }
  int BestReverse() const { return bestReverse_; }

 private:
  const CDPoint& q_;
  double back_;
  const CDPoly* current_;
  CDPoly* best_ = nullptr;
  std::size_t bestIndex_ = 0;
  int bestReverse_ = 0;
  double bestTurn_ = 0;
};

// The walk of ListupJoinShapes from the piece start: next(q, r, reverse) gives the piece that goes
// on from the path's end q, whose point before it is r, and whether it is walked backward; null
// ends the walk without a face. The path is followed by its last two points, all that the search
// for the next piece reads of it.
template <class Next>
std::vector<CDPoly*> WalkFace(CDPoly* start, int reverse, int maxSteps, Next next) {
  if (start == nullptr || start->GetUseCount() > 1 || start->GetSize() == 0) return {};
  std::vector<CDPoly*> chain{start};
  if (IsClosed(*start)) return chain;
  const int size = start->GetSize();
  if (size < 2) return {};
  const bool backward = reverse != 0;
  const CDPoint origin = Walked(*start, backward, 0);
  CDPoint q = Walked(*start, backward, size - 1);
  CDPoint r = Walked(*start, backward, size - 2);
  // A walk through more pieces than there are has run into a loop that misses its start.
  for (int step = 0; step < maxSteps; ++step) {
    int nextReverse = 0;
    CDPoly* piece = next(q, r, nextReverse);
    if (piece == nullptr) return {};
    r = PointBeforeEnd(*piece, nextReverse != 0, q);
    q = Walked(*piece, nextReverse != 0, piece->GetSize() - 1);
    chain.push_back(piece);
    if (q == origin) return chain;
  }
  return {};
}

// ---- Walks along cycles of turns ----

// The term of the edge from a to b in the sum of CDPoly::GetArea.
double AreaTerm(const CDPoint& a, const CDPoint& b) { return (b.y + a.y) * (a.x - b.x); }

// Where a walk from a state on a cycle goes.
struct CycleWalk {
  enum class Kind {
    kUnknown,  // the start lies on no cycle: walk it piece by piece
    kNothing,  // the walk stops at a piece that bounds two faces, or runs too long
    kCloses,   // the walk comes back to its start point
  };
  Kind kind = Kind::kUnknown;
  std::size_t cycle = 0;
  std::size_t start = 0;  // the start's position on the cycle
  std::size_t steps = 0;  // the pieces after the start up to where the walk closes
};

// The cycles of walk states along which walks run. A walk state is a piece, the way it is walked
// and the point before its end, from which the turn there follows. The walk from each state of a
// cycle goes on to the next, so a walk that starts on a cycle takes the cycle's states one after
// the other; where it closes (the first end that is the same point as its start), where it stops
// (the first piece that bounds two faces) and the area of its face, up to what dropping nearly
// equal points and rounding can move, follow from the cycle's tables without a step per piece.
// That matters where many starts walk round one long cycle: on a saw-tooth, every tooth's piece
// walks round the outside of all the teeth after it.
template <class Index>
class WalkCycles {
 public:
  using Pieces = std::vector<std::unique_ptr<CDPoly>>;

  // The states 2 × piece + (backward ? 1 : 0) are the pieces' own: the point before the end is
  // the piece's, as a walk that starts on the piece has it.
  WalkCycles(const Pieces& pieces, Index& index)
      : pieces_(pieces), index_(index), extraStates_(pieces.size()) {
    states_.reserve(2 * pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const CDPoly& piece = *pieces[i];
      for (const bool backward : {false, true}) {
        const int size = piece.GetSize();
        states_.push_back({i, backward, size >= 2 ? Walked(piece, backward, size - 2) : CDPoint()});
      }
    }
  }

  // The walk of WalkFace from an open piece of two points or more that bounds at most one face,
  // walked backward or not, through at most maxSteps pieces after it.
  CycleWalk Walk(std::size_t piece, bool backward, std::size_t maxSteps) {
    const std::size_t first = OwnState(piece, backward);
    if (states_[first].cycle == kNotAsked) Explore(first);
    const State& state = states_[first];
    if (state.cycle == kNoCycle) return {};
    const Cycle& cycle = cycles_[state.cycle];
    const std::optional<std::size_t> steps =
        StepsToClose(cycle, state.position, Walked(*pieces_[piece], backward, 0));
    if (!steps) return {};
    CycleWalk walk{CycleWalk::Kind::kCloses, state.cycle, state.position, *steps};
    if (*steps > maxSteps || StopsBefore(cycle, state.position, *steps)) {
      walk.kind = CycleWalk::Kind::kNothing;
    }
    return walk;
  }

  // The indices of the pieces of a walk that closes, in its order.
  std::vector<std::size_t> Route(const CycleWalk& walk) const {
    const Cycle& cycle = cycles_[walk.cycle];
    std::vector<std::size_t> route;
    route.reserve(walk.steps + 1);
    for (std::size_t k = 0; k <= walk.steps; ++k) {
      route.push_back(states_[cycle.states[(walk.start + k) % cycle.states.size()]].piece);
    }
    return route;
  }

  // Whether the face of a walk that closes is smaller than minArea (or clockwise) by more than
  // its points can move its area. The face joins the pieces' points, leaving out each piece's
  // first point (within the same-point distance of the end before it) and then dropping points
  // that lie that close to the one before them; each piece is walked the way the walk walks it
  // (a piece is walked backward only where its first point is not the end before it). A point
  // moved by d changes the sum of CDPoly::GetArea by at most d times the length between its
  // neighbours (the sum is linear in an inner point), and the last point by at most d times its
  // two coordinates and the edge before it; the sums round apart by far less than the rest.
  bool IsSmallerThan(const CycleWalk& walk, double minArea) const {
    const Cycle& cycle = cycles_[walk.cycle];
    const Stretch& own = cycle.own[walk.start];
    const std::size_t from = walk.start + 1;
    const std::size_t to = walk.start + walk.steps + 1;
    const double sum = own.term + (cycle.terms[to] - cycle.terms[from]);
    const double length = own.length + (cycle.lengths[to] - cycle.lengths[from]);
    const double points = own.points + (cycle.points[to] - cycle.points[from]);
    const double moved = 4 * kSamePoint * (length + points * kSamePoint + cycle.reach + 1);
    return 0.5 * sum + moved + cycle.rounding < minArea;
  }

  // Walks stop before a piece that bounds two faces.
  void Block(std::size_t piece) {
    for (const bool backward : {false, true}) Block(states_[OwnState(piece, backward)]);
    for (const std::size_t id : extraStates_[piece]) Block(states_[id]);
  }

 private:
  static constexpr std::size_t kNotAsked = std::numeric_limits<std::size_t>::max();
  static constexpr std::size_t kNoCycle = kNotAsked - 1;

  struct State {
    std::size_t piece = 0;
    bool backward = false;
    CDPoint from;  // the point before the end
    std::size_t cycle = kNotAsked;
    std::size_t position = 0;
    std::uint32_t visit = 0;  // the last exploration through it
  };
  // A piece walked one way: the sum of the terms of its edges, its length and its points.
  struct Stretch {
    double term = 0;
    double length = 0;
    double points = 0;
  };
  struct Cycle {
    std::vector<std::size_t> states;
    std::vector<CDPoint> ends;
    std::vector<std::pair<Cell, std::size_t>> endCells;  // by cell, then position
    std::vector<Stretch> own;                            // by position
    // Sums before each position of twice the cycle: of the stretch from the end before a state
    // through its piece.
    std::vector<double> terms;
    std::vector<double> lengths;
    std::vector<double> points;
    double reach = 0;             // the largest coordinate, x or y, of its points
    double rounding = 0;          // how far the sums may round apart
    std::set<std::size_t> stops;  // positions of pieces that bound two faces
  };
  using ExtraKey = std::tuple<std::size_t, bool, std::uint64_t, std::uint64_t>;

  static std::size_t OwnState(std::size_t piece, bool backward) {
    return 2 * piece + (backward ? 1 : 0);
  }

  void Block(const State& state) {
    if (state.cycle < cycles_.size()) cycles_[state.cycle].stops.insert(state.position);
  }

  const CDPoly& PieceAt(std::size_t state) const { return *pieces_[states_[state].piece]; }

  // The end of the state's piece.
  CDPoint EndOf(std::size_t state) const {
    const CDPoly& piece = PieceAt(state);
    return Walked(piece, states_[state].backward, piece.GetSize() - 1);
  }

  // The state the walk goes on to; none where no piece goes on.
  std::optional<std::size_t> Successor(std::size_t id) {
    // A copy: a state found below may grow the table.
    const State state = states_[id];
    const CDPoint end = EndOf(id);
    const auto& turn = index_.TurnAt(state.piece, state.backward, end, state.from);
    if (turn.piece == nullptr) return std::nullopt;
    const bool backward = turn.reverse != 0;
    const CDPoint from = PointBeforeEnd(*turn.piece, backward, end);
    const std::size_t own = OwnState(turn.index, backward);
    if (SameBits(from, states_[own].from)) return own;
    // A piece of two points whose first point differs in its bits from the end the walk brings.
    const ExtraKey key{turn.index, backward, std::bit_cast<std::uint64_t>(from.x),
                       std::bit_cast<std::uint64_t>(from.y)};
    const auto [it, added] = extraIds_.try_emplace(key, states_.size());
    if (added) {
      states_.push_back({turn.index, backward, from});
      extraStates_[turn.index].push_back(it->second);
    }
    return it->second;
  }

  // Follows the successors from the state until they come back to one of this exploration (the
  // states from it on form a cycle, those before lie on none), or meet a state asked before, or
  // end (then none of them lies on a cycle).
  void Explore(std::size_t first) {
    ++exploration_;
    std::vector<std::size_t> run{first};
    states_[first].visit = exploration_;
    std::optional<std::size_t> next = Successor(first);
    while (next && states_[*next].cycle == kNotAsked && states_[*next].visit != exploration_) {
      run.push_back(*next);
      states_[*next].visit = exploration_;
      next = Successor(*next);
    }
    std::size_t onCycle = run.size();
    if (next && states_[*next].visit == exploration_) {
      onCycle = static_cast<std::size_t>(std::find(run.begin(), run.end(), *next) - run.begin());
      if (!AddCycle(std::span(run).subspan(onCycle))) onCycle = run.size();
    }
    for (std::size_t k = 0; k < onCycle; ++k) states_[run[k]].cycle = kNoCycle;
  }

  // Takes the states as a cycle unless an end or a sum is not finite.
  bool AddCycle(std::span<const std::size_t> ids) {
    Cycle cycle;
    cycle.states.assign(ids.begin(), ids.end());
    const std::size_t n = ids.size();
    for (std::size_t k = 0; k < n; ++k) {
      cycle.ends.push_back(EndOf(ids[k]));
      if (!IsFinite(cycle.ends.back())) return false;
      cycle.endCells.emplace_back(CellOf(cycle.ends.back()), k);
      cycle.own.push_back(StretchOf(PieceAt(ids[k]), states_[ids[k]].backward, cycle.reach));
    }
    std::sort(cycle.endCells.begin(), cycle.endCells.end(), [](const auto& a, const auto& b) {
      return CellOrder()(a.first, b.first) ||
             (!CellOrder()(b.first, a.first) && a.second < b.second);
    });
    cycle.terms.assign(2 * n + 1, 0);
    cycle.lengths.assign(2 * n + 1, 0);
    cycle.points.assign(2 * n + 1, 0);
    double absolute = 0;
    for (std::size_t k = 0; k < 2 * n; ++k) {
      const std::size_t at = k % n;
      const CDPoint& endBefore = cycle.ends[(at + n - 1) % n];
      const CDPoint& first = Walked(PieceAt(ids[at]), states_[ids[at]].backward, 0);
      const double joint = AreaTerm(endBefore, first);
      cycle.terms[k + 1] = cycle.terms[k] + joint + cycle.own[at].term;
      cycle.lengths[k + 1] = cycle.lengths[k] + Hypot(endBefore, first) + cycle.own[at].length;
      cycle.points[k + 1] = cycle.points[k] + 1 + cycle.own[at].points;
      absolute += std::fabs(joint) + std::fabs(cycle.own[at].term);
    }
    cycle.rounding =
        8 * std::numeric_limits<double>::epsilon() * (cycle.points.back() + 1) * (absolute + 1);
    if (!std::isfinite(cycle.rounding) || !std::isfinite(cycle.lengths.back())) return false;
    for (std::size_t k = 0; k < n; ++k) {
      State& state = states_[ids[k]];
      if (pieces_[state.piece]->GetUseCount() >= 2) cycle.stops.insert(k);
      state.cycle = cycles_.size();
      state.position = k;
    }
    cycles_.push_back(std::move(cycle));
    return true;
  }

  // The piece's stretch walked one way; reach grows to its largest coordinate.
  static Stretch StretchOf(const CDPoly& piece, bool backward, double& reach) {
    Stretch stretch;
    const int size = piece.GetSize();
    stretch.points = size;
    for (int j = 0; j < size; ++j) {
      const CDPoint& p = Walked(piece, backward, j);
      reach = std::max({reach, std::fabs(p.x), std::fabs(p.y)});
      if (j == 0) continue;
      const CDPoint& before = Walked(piece, backward, j - 1);
      stretch.term += AreaTerm(before, p);
      stretch.length += Hypot(before, p);
    }
    return stretch;
  }

  // The pieces after the start up to the first whose end is the same point as the start's
  // origin: in each cell where such an end may lie, the first such end after the start.
  static std::optional<std::size_t> StepsToClose(const Cycle& cycle, std::size_t start,
                                                 const CDPoint& origin) {
    if (!IsFinite(origin)) return std::nullopt;
    const std::size_t n = cycle.states.size();
    const Cell at = CellOf(origin);
    const auto byCell = [](const auto& a, const auto& b) { return CellOrder()(a.first, b.first); };
    const auto closes = [&](const auto& e) { return cycle.ends[e.second] == origin; };
    std::optional<std::size_t> best;
    for (const double dx : {-1.0, 0.0, 1.0}) {
      for (const double dy : {-1.0, 0.0, 1.0}) {
        const std::pair<Cell, std::size_t> key{Cell{at.x + dx, at.y + dy}, 0};
        const auto [from, to] =
            std::equal_range(cycle.endCells.begin(), cycle.endCells.end(), key, byCell);
        const auto after = std::upper_bound(
            from, to, start,
            [](std::size_t position, const auto& e) { return position < e.second; });
        // In the walk's order: the ends after the start, then those up to it.
        auto found = std::find_if(after, to, closes);
        if (found == to) {
          found = std::find_if(from, after, closes);
          if (found == after) continue;
        }
        const std::size_t steps = (found->second + n - start - 1) % n + 1;
        best = std::min(best.value_or(n), steps);
      }
    }
    return best;
  }

  // Whether a piece among the steps after the start bounds two faces.
  static bool StopsBefore(const Cycle& cycle, std::size_t start, std::size_t steps) {
    const std::size_t n = cycle.states.size();
    const std::size_t last = start + steps;
    const auto after = cycle.stops.upper_bound(start);
    if (after != cycle.stops.end() && *after <= std::min(last, n - 1)) return true;
    return last >= n && !cycle.stops.empty() && *cycle.stops.begin() <= last - n;
  }

  const Pieces& pieces_;
  Index& index_;
  std::vector<State> states_;
  std::map<ExtraKey, std::size_t> extraIds_;
  std::vector<std::vector<std::size_t>> extraStates_;  // by piece
  std::uint32_t exploration_ = 0;
  std::vector<Cycle> cycles_;
};

// For each piece of the chain, whether the chain walked it before.
std::vector<bool> WalkedAgain(const std::vector<CDPoly*>& chain) {
  std::vector<std::size_t> order(chain.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Each piece's walks in the chain's order, the first of them first.
  std::stable_sort(order.begin(), order.end(), [&chain](std::size_t a, std::size_t b) {
    return std::less<>()(chain[a], chain[b]);
  });
  std::vector<bool> again(chain.size());
  for (std::size_t k = 1; k < order.size(); ++k) {
    if (chain[order[k]] == chain[order[k - 1]]) again[order[k]] = true;
  }
  return again;
}

// The faces accepted so far, each as its pieces in a fixed order. A closed run of pieces bounds
// one counter-clockwise face only: the same pieces again are the same face, traced anew from
// another of its pieces.
class AcceptedFaces {
 public:
  bool Contains(const std::vector<CDPoly*>& chain) const {
    return std::find(faces_.begin(), faces_.end(), KeyOf(chain)) != faces_.end();
  }
  void Add(const std::vector<CDPoly*>& chain) { faces_.push_back(KeyOf(chain)); }

 private:
  static std::vector<const CDPoly*> KeyOf(const std::vector<CDPoly*>& chain) {
    std::vector<const CDPoly*> key(chain.begin(), chain.end());
    std::sort(key.begin(), key.end(), std::less<>());
    return key;
  }

  std::vector<std::vector<const CDPoly*>> faces_;
};

// ---- Heights of faces against a line ----

// The height at x of the first segment of the line with min x <= x < max x.
std::optional<double> HeightOnSegments(const CDPoly& line, double x) {
  for (int i = 0; i + 1 < line.GetSize(); ++i) {
    const CDPoint& a = *line.GetAt(i);
    const CDPoint& b = *line.GetAt(i + 1);
    if (std::min(a.x, b.x) <= x && x < std::max(a.x, b.x)) {
      return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  }
  return std::nullopt;
}

// Whether the face lies above the cutting line at its inner point; where the line does not
// reach, the outline decides.
bool LiesAbove(CDPoly& face, const CDPoly& line, const CDPoly& outline) {
  const CDPoint inner = face.CalcInnerPoint();
  double height = line.GetY(inner.x);
  if (height == kNoValue) height = outline.GetY(inner.x);
  return height != kNoValue && height < inner.y;
}

void DeleteSmallFaces(CDPolyArray& faces, double minArea) {
  for (int i = faces.GetSize() - 1; i >= 0; --i) {
    if (std::fabs(faces.GetAt(i)->GetArea()) < minArea) faces.RemoveAt(i);
  }
}

// The last polygon of the list that contains p (as CDPolyArray::FindPolygon finds it, without
// moving the selection).
const CDPoly* PolygonContaining(const CDPolyArray& polygons, const CDPoint& p) {
  for (int i = polygons.GetSize() - 1; i >= 0; --i) {
    if (polygons.GetAt(i)->PolyRgn(&p)) return polygons.GetAt(i);
  }
  return nullptr;
}

// Faces without soil properties take those of the new ground's own stratum polygon that holds
// their inner point.
void TakeMissingProps(CDPolyArray& faces, const CDPoly* newGround) {
  if (newGround->WhatKind() != kKindGround) return;
  const CDPolyArray* oldBlocks = static_cast<const CSpGround*>(newGround)->GetPolyArray();
  if (oldBlocks == nullptr) return;
  for (int i = 0; i < faces.GetSize(); ++i) {
    CDPoly* face = faces.GetAt(i);
    if (face->WhatKind() != kKindStratumBlock) continue;
    if (!static_cast<CSpStratumBlock*>(face)->GetPropPtr()->IsEmpty()) continue;
    const CDPoly* old = PolygonContaining(*oldBlocks, face->CalcInnerPoint());
    if (old != nullptr) face->SetProperty(old);
  }
}

// ---- Joining edges into chains ----

// How a line whose ends are first and last joins a chain at the chain's first point (end 0) or
// last point (end 1), target: nothing when neither end lies there, else whether the line runs
// against the chain. Before the chain a line should end at its first point, after it start at its
// last one.
std::optional<bool> JoinsReversed(const CDPoint& first, const CDPoint& last, const CDPoint& target,
                                  int end) {
  const bool firstTouches = first == target;
  if (!firstTouches && last != target) return std::nullopt;
  return firstTouches == (end == 0);
}

// An edge of a polygon, its ends in the polygon's order.
using Edge = std::array<CDPoint, 2>;

bool IsSameEdge(const Edge& a, const Edge& b) {
  return (a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]);
}

// The edges' ends, numbered by their edge.
NearPoints EdgeEnds(std::span<const Edge> edges) {
  NearPoints ends;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (const CDPoint& end : edges[i]) ends.Add(end, i);
  }
  ends.Sort();
  return ends;
}

// The edges of all shapes that no other edge coincides with: an edge that two polygons share
// lies inside. In the edges' order, each edge left goes together with the first later edge left
// that coincides with it.
std::vector<Edge> OutlineEdges(const CDPolyArray& shapes) {
  std::vector<Edge> edges;
  for (int k = 0; k < shapes.GetSize(); ++k) {
    const CDPoly& shape = *shapes.GetAt(k);
    for (int i = 0; i + 1 < shape.GetSize(); ++i) {
      edges.push_back({*shape.GetAt(i), *shape.GetAt(i + 1)});
    }
  }
  NearPoints ends = EdgeEnds(edges);
  std::vector<bool> gone(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (gone[i]) continue;
    // A coinciding edge has an end that is the same point as this edge's first.
    for (const std::size_t k : ends.Near(edges[i][0])) {
      if (k <= i || gone[k] || !IsSameEdge(edges[i], edges[k])) continue;
      gone[i] = true;
      gone[k] = true;
      break;
    }
  }
  std::vector<Edge> outline;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (!gone[i]) outline.push_back(edges[i]);
  }
  return outline;
}

// Puts the first edge that has an end at the chain's first point (end 0) or last point (end 1),
// both its ends in the chain's direction, until none is left; put edges are marked. The chain
// keeps the repeated point of each joint.
void GrowChain(std::vector<CDPoint>& chain, std::span<const Edge> edges, NearPoints& ends,
               std::vector<bool>& put, int end) {
  while (true) {
    const CDPoint target = end == 0 ? chain.front() : chain.back();
    std::optional<bool> joins;
    std::size_t next = edges.size();
    for (const std::size_t k : ends.Near(target)) {
      if (put[k]) continue;
      joins = JoinsReversed(edges[k][0], edges[k][1], target, end);
      if (joins) {
        next = k;
        break;
      }
    }
    if (next == edges.size()) return;
    const bool reversed = *joins;
    const CDPoint& first = edges[next][reversed ? 1 : 0];
    const CDPoint& second = edges[next][reversed ? 0 : 1];
    const auto at = end == 0 ? chain.begin() : chain.end();
    chain.insert(at, {first, second});
    put[next] = true;
  }
}

// Puts the line's points before the chain's first point (end 0) or after its last point (end 1)
// so that the line runs on with the chain; reversed tells that it runs against it.
void Attach(CDPoly& chain, const CDPoly& line, int end, bool reversed) {
  const int n = line.GetSize();
  // In the chain's direction the line's points come in this order.
  std::vector<CDPoint> run;
  for (int j = 0; j < n; ++j) run.push_back(*line.GetAt(reversed ? n - 1 - j : j));
  if (end == 0) {
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
      chain.InsertAt(0, std::make_shared<CDPoint>(*it));
    }
  } else {
    for (const CDPoint& p : run) chain.Add(std::make_shared<CDPoint>(p));
  }
}

// Attaches matching lines at one end of the chain until none is left there.
void Grow(CDPoly& chain, CDPolyArray& lines, int end) {
  bool reversed = false;
  int index = -1;
  while (const CDPoly* line = lines.FindNext(&chain, end, reversed, index)) {
    Attach(chain, *line, end, reversed);
    lines.RemoveAt(index);
  }
}

}  // namespace

// The turn a walk takes at each end of a piece, found among the pieces with an end near it. A
// walk that comes to an end of a piece the same way as one before (the same point before it, bit
// for bit) takes the turn found then: the pieces keep their points' places while faces are
// traced, and which piece turns most to the left does not depend on how many faces the pieces
// bound.
class CDPolyArray::JoinIndex {
 public:
  struct Turn {
    CDPoly* piece = nullptr;  // null: no piece goes on
    std::size_t index = 0;
    int reverse = 0;
  };

  explicit JoinIndex(const ShapeList& pieces)
      : pieces_(pieces), ends_(PieceEnds(pieces)), turns_(2 * pieces.size()) {}

  // The piece that turns most to the left at the end q of piece `at` walked backward or not,
  // coming from r (SearchNextShape without the test of the faces it bounds).
  const Turn& TurnAt(std::size_t at, bool backward, const CDPoint& q, const CDPoint& r) {
    KnownTurn& known = turns_[2 * at + (backward ? 1 : 0)];
    if (known.found && SameBits(known.from, r)) return known.turn;
    SharpestLeftTurn sharpest(q, r, pieces_[at].get());
    for (const std::size_t i : ends_.Near(q)) sharpest.Consider(pieces_[i].get(), i);
    known = {true, r, {sharpest.Best(), sharpest.BestIndex(), sharpest.BestReverse()}};
    return known.turn;
  }

 private:
  struct KnownTurn {
    bool found = false;
    CDPoint from;  // the point before the end
    Turn turn;
  };

  const ShapeList& pieces_;
  NearPoints ends_;
  std::vector<KnownTurn> turns_;  // by piece, forward end first
};

// ---- Stratum polygons of a section ----

std::unique_ptr<CDPolyArray> CDPolyArray::CreatePolygon(double baseY) const {
  if (IsEmpty() || GetAt(0)->GetSize() < 2) return nullptr;
  auto lines = Copy();
  std::unique_ptr<CDPolyArray> faces;
  if (!IsIncludingStratumLine()) {
    faces = lines->RoundAtBaseline(baseY);
  } else {
    lines->EraseSameSection();
    lines->AddBaseLine(baseY);
    lines->StretchStartPoint();
    lines->InsCrossPoint();
    auto pieces = lines->MakeKukan();
    pieces->InitFlag(1);
    faces = pieces->JointShapes(kMinFaceArea);
  }
  if (faces->IsEmpty()) return nullptr;
  faces->SortPosition();
  for (int i = 0; i < faces->GetSize(); ++i) {
    faces->GetAt(i)->SetName(kStratumNameBase + std::to_string(i + 1));
  }
  return faces;
}

std::unique_ptr<CDPolyArray> CDPolyArray::CreatePolygon_RoundEdge() const {
  if (IsEmpty() || GetAt(0)->GetSize() < 2) return nullptr;
  if (!IsIncludingStratumLine()) {
    auto block = std::make_unique<CSpStratumBlock>();
    block->CopyPoints(GetAt(0));
    auto result = std::make_unique<CDPolyArray>();
    result->Add(std::move(block));
    return result;
  }
  auto lines = Copy();
  lines->EraseSameSection();
  lines->InsCrossPoint();
  auto pieces = lines->MakeKukan();
  // Without a base line every piece may bound a face on either side.
  pieces->InitFlag(0);
  auto faces = pieces->JointShapes(0);
  if (faces->IsEmpty()) return nullptr;
  return faces;
}

bool CDPolyArray::IsIncludingStratumLine() const {
  return GetSize() >= 2 && GetAt(1)->GetSize() > 1;
}

std::unique_ptr<CDPolyArray> CDPolyArray::RoundAtBaseline(double baseY) const {
  if (IsEmpty() || GetAt(0)->GetSize() < 2) return nullptr;
  const CDPoly& ground = *GetAt(0);
  const SectionFrame frame = FrameOf(ground, baseY);
  auto block = std::make_unique<CSpStratumBlock>();
  block->CopyPoints(&ground);
  if (ground.GetLastPt()->x > ground.GetFirstPt()->x) {
    block->Add(frame.right.x, frame.base);
    block->Add(frame.left.x, frame.base);
    block->Add(frame.left.x, frame.left.y);
  } else {
    block->Add(frame.left.x, frame.base);
    block->Add(frame.right.x, frame.base);
    block->Add(frame.right.x, frame.right.y);
  }
  auto result = std::make_unique<CDPolyArray>();
  result->Add(std::move(block));
  return result;
}

void CDPolyArray::EraseSameSection() {
  if (IsEmpty()) return;
  const CDPoly& ground = *shapes_.front();
  ShapeList rebuilt;
  for (std::size_t i = 1; i < shapes_.size(); ++i) {
    for (auto& run : RunsOffGround(*shapes_[i], ground)) rebuilt.push_back(std::move(run));
  }
  while (GetSize() > 1) RemoveAt(GetSize() - 1);
  for (auto& line : rebuilt) shapes_.push_back(std::move(line));
  for (const auto& shape : shapes_) shape->SetUseCount(0);
}

void CDPolyArray::AddBaseLine(double baseY) {
  if (IsEmpty()) return;
  const SectionFrame frame = FrameOf(*shapes_.front(), baseY);
  // An end of the ground that lies on the base level under its lowest point is the base line's
  // own corner there.
  const CDPoint underBottom(frame.bottom.x, frame.base);
  auto base = std::make_unique<CDPoly>();
  if (frame.left != underBottom) base->Add(frame.left);
  base->Add(frame.left.x, frame.base);
  base->Add(frame.right.x, frame.base);
  if (frame.right != underBottom) base->Add(frame.right);
  Add(std::move(base));
}

void CDPolyArray::StretchStartPoint() {
  for (const auto& shape : shapes_) shape->StretchStartPoint(this);
}

void CDPolyArray::InsCrossPoint() {
  // Each shape against itself too: that closes near-closed shapes and inserts self-crossings.
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    for (std::size_t j = i; j < shapes_.size(); ++j) {
      shapes_[i]->InsCrossPoint(shapes_[j].get(), true);
    }
  }
  for (const auto& shape : shapes_) {
    shape->DelSamePoint(kSamePoint);
    shape->TrimStartpoint();
  }
}

std::unique_ptr<CDPolyArray> CDPolyArray::MakeKukan() {
  auto pieces = std::make_unique<CDPolyArray>();
  for (const auto& shape : shapes_) {
    shape->DelSamePoint(kSamePoint);
    AppendAll(*pieces, shape->MakeKukan());
  }
  pieces->DeleteBlindShape();
  return pieces;
}

void CDPolyArray::DeleteBlindShape() {
  // One pass: a piece deleted here no longer holds up the pieces after it.
  NearPoints ends = PieceEnds(shapes_);
  std::vector<bool> deleted(shapes_.size());
  const auto touchesAnother = [&](const CDPoint& end, std::size_t piece) {
    for (const std::size_t k : ends.Near(end)) {
      if (k == piece || deleted[k]) continue;
      const CDPoly& other = *shapes_[k];
      if (*other.GetFirstPt() == end || *other.GetLastPt() == end) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    const CDPoly& piece = *shapes_[i];
    deleted[i] =
        piece.GetSize() == 0 || (!IsClosed(piece) && !(touchesAnother(*piece.GetFirstPt(), i) &&
                                                       touchesAnother(*piece.GetLastPt(), i)));
  }
  for (std::size_t i = shapes_.size(); i-- > 0;) {
    if (deleted[i]) RemoveAt(static_cast<int>(i));
  }
}

void CDPolyArray::InitFlag(int f) {
  for (const auto& shape : shapes_) shape->SetUseCount(0);
  if (f != 0 && !IsEmpty()) {
    // The outer pieces (on the ground and on the base line) bound only the face inside.
    shapes_.front()->SetUseCount(1);
    shapes_.back()->SetUseCount(1);
  }
}

// ---- Tracing faces ----

std::unique_ptr<CDPolyArray> CDPolyArray::JointShapes(double minArea) {
  auto faces = std::make_unique<CDPolyArray>();
  AcceptedFaces accepted;
  JoinIndex index(shapes_);
  WalkCycles cycles(shapes_, index);
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    for (int reverse = 0; reverse <= 1; ++reverse) {
      const CDPoly& start = *shapes_[i];
      CycleWalk walk;
      if (start.GetSize() >= 2 && start.GetUseCount() <= 1 && !IsClosed(start)) {
        walk = cycles.Walk(i, reverse != 0, shapes_.size());
      }
      if (walk.kind == CycleWalk::Kind::kNothing) continue;
      if (walk.kind == CycleWalk::Kind::kCloses && cycles.IsSmallerThan(walk, minArea)) continue;
      const std::vector<std::size_t> route =
          walk.kind == CycleWalk::Kind::kCloses ? cycles.Route(walk) : WalkRoute(index, i, reverse);
      if (route.empty()) continue;
      std::vector<CDPoly*> chain;
      for (const std::size_t k : route) chain.push_back(shapes_[k].get());
      auto face = MakeJoinFromList(chain, reverse);
      const double area = face->GetArea();
      // A clockwise face is the outside of the faces it surrounds.
      if (!(area > 0 && area >= minArea) || accepted.Contains(chain)) continue;
      for (const std::size_t k : route) {
        CDPoly& piece = *shapes_[k];
        piece.SetUseCount(piece.GetUseCount() + 1);
        if (piece.GetUseCount() >= 2) cycles.Block(k);
      }
      GiveUpPoints(chain);
      accepted.Add(chain);
      faces->Add(std::move(face));
      break;
    }
  }
  return faces;
}

std::vector<std::size_t> CDPolyArray::WalkRoute(JoinIndex& index, std::size_t start,
                                                int reverse) const {
  // The piece the walk has come to, and whether it walks it backward.
  std::size_t at = start;
  bool backward = reverse != 0;
  std::vector<std::size_t> route{start};
  const auto next = [&](const CDPoint& q, const CDPoint& r, int& nextReverse) -> CDPoly* {
    const JoinIndex::Turn& turn = index.TurnAt(at, backward, q, r);
    if (turn.piece == nullptr || turn.piece->GetUseCount() >= 2) return nullptr;
    at = turn.index;
    backward = turn.reverse != 0;
    nextReverse = turn.reverse;
    route.push_back(at);
    return turn.piece;
  };
  if (WalkFace(shapes_[start].get(), reverse, GetSize(), next).empty()) return {};
  return route;
}

std::vector<CDPoly*> CDPolyArray::ListupJoinShapes(CDPoly* start, int reverse) {
  const CDPoly* current = start;
  return WalkFace(start, reverse, GetSize(),
                  [&](const CDPoint& q, const CDPoint& r, int& nextReverse) {
                    CDPoly* next = SearchNextShape(current, q, r, nextReverse);
                    current = next;
                    return next;
                  });
}

CDPoly* CDPolyArray::SearchNextShape(const CDPoly* current, const CDPoly* chain, int& reverse) {
  const int n = chain->GetSize();
  if (n < 2) return nullptr;
  return SearchNextShape(current, *chain->GetAt(n - 1), *chain->GetAt(n - 2), reverse);
}

CDPoly* CDPolyArray::SearchNextShape(const CDPoly* current, const CDPoint& q, const CDPoint& r,
                                     int& reverse) {
  SharpestLeftTurn turn(q, r, current);
  for (std::size_t i = 0; i < shapes_.size(); ++i) turn.Consider(shapes_[i].get(), i);
  CDPoly* best = turn.Best();
  if (best == nullptr || best->GetUseCount() >= 2) return nullptr;
  reverse = turn.BestReverse();
  return best;
}

std::unique_ptr<CSpStratumBlock> CDPolyArray::MakeJoinFromList(const std::vector<CDPoly*>& chain,
                                                               int reverse) {
  auto block = std::make_unique<CSpStratumBlock>();
  const std::vector<bool> again = WalkedAgain(chain);
  for (std::size_t k = 0; k < chain.size(); ++k) {
    const CDPoly& piece = *chain[k];
    const int n = piece.GetSize();
    if (n == 0) continue;
    const bool first = block->GetSize() == 0;
    const bool backward = first ? reverse != 0 : *piece.GetFirstPt() != *block->GetLastPt();
    // A piece walked twice (there and back) gives its objects only once.
    for (int j = first ? 0 : 1; j < n; ++j) {
      std::shared_ptr<CDPoint> p = piece.GetShared(backward ? n - 1 - j : j);
      block->Add(again[k] ? std::make_shared<CDPoint>(*p) : std::move(p));
    }
  }
  block->DelSamePoint(kSamePoint);
  return block;
}

void CDPolyArray::SortPosition() {
  for (const auto& shape : shapes_) shape->CalcInnerPoint();
  const std::size_t n = shapes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (shapes_[j]->GetInnerPoint().y > shapes_[i]->GetInnerPoint().y) {
        std::swap(shapes_[i], shapes_[j]);
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const CDPoint innerI = shapes_[i]->GetInnerPoint();
      const CDPoint innerJ = shapes_[j]->GetInnerPoint();
      const bool nested = shapes_[i]->PolyRgn(&innerJ) || shapes_[j]->PolyRgn(&innerI);
      if (nested && std::fabs(shapes_[i]->GetArea()) < std::fabs(shapes_[j]->GetArea())) {
        std::swap(shapes_[i], shapes_[j]);
      }
    }
  }
}

void CDPolyArray::ComparePoints(CDPoly* a, CDPoly* b) {
  if (a == nullptr || b == nullptr || a == b) return;
  for (const auto& p : a->Points()) {
    const int k = b->FindJustPoint(p.get());
    if (k < 0) continue;
    p->flag = 1;
    b->GetAt(k)->flag = 1;
  }
}

void CDPolyArray::DelUnderOrUpperPolygon(const CDPoly* line, int mode) {
  if (line == nullptr || (mode != 0 && mode != 1)) return;
  for (int i = GetSize() - 1; i >= 0; --i) {
    const CDPoint inner = GetAt(i)->CalcInnerPoint();
    const std::optional<double> height = HeightOnSegments(*line, inner.x);
    if (!height) continue;
    if ((mode == 1 && inner.y < *height) || (mode == 0 && inner.y > *height)) RemoveAt(i);
  }
}

// ---- Cutting polygons ----

std::unique_ptr<CDPolyArray> CDPolyArray::AddPolyWithLine(const CDPoly* outline,
                                                          const CDPoly* line) {
  const ScopedSmallLimit exactCrossings(0);
  if (outline == nullptr || line == nullptr) return std::make_unique<CDPolyArray>();
  CDPolyArray lines;
  CDPoly* outlineCopy = lines.GetAt(lines.Add(outline->PlainCopy()));
  CDPoly* lineCopy = lines.GetAt(lines.Add(line->PlainCopy()));
  ComparePoints(outlineCopy, lineCopy);
  outlineCopy->StretchStartPoint(&lines);
  lineCopy->StretchStartPoint(&lines);
  lines.InsCrossPoint();
  auto pieces = lines.MakeKukan();
  pieces->InitFlag(1);
  auto faces = pieces->JointShapes(kMinFaceArea);
  faces->DelUnderOrUpperPolygon(outline, 1);
  return faces;
}

std::unique_ptr<CDPolyArray> CDPolyArray::CutPolyWithLine(const CDPoly* outline, const CDPoly* line,
                                                          int keepAbove) const {
  const ScopedSmallLimit tolerance(kCutTolerance);
  if (outline == nullptr || line == nullptr || outline->GetSize() < 2 || line->GetSize() < 2) {
    return Copy();
  }
  auto blocks = Copy();
  const std::unique_ptr<CDPoly> cut = line->PlainCopy();
  for (const auto& block : blocks->shapes_) ComparePoints(block.get(), cut.get());
  cut->StretchStartPoint(blocks.get());
  cut->DelSamePoint(kSamePoint);

  auto faces = std::make_unique<CDPolyArray>();
  for (const auto& block : blocks->shapes_) {
    block->DelSamePoint(kSamePoint);
    AppendAll(*faces, block->CutPolyWithLine(cut.get()));
  }
  const bool deleteAbove = keepAbove == 0;
  for (int i = faces->GetSize() - 1; i >= 0; --i) {
    if (LiesAbove(*faces->GetAt(i), *cut, *outline) == deleteAbove) faces->RemoveAt(i);
  }
  DeleteSmallFaces(*faces, kMinCutArea);
  return faces;
}

std::unique_ptr<CDPolyArray> CDPolyArray::CreatePlanPolygon(const CDPoly* newGround) {
  for (const auto& shape : shapes_) shape->DelSamePoint(kSamePoint);
  if (newGround == nullptr) return Copy();
  const std::unique_ptr<CSpGround> topo = CreateTopoFromStratum();
  const std::unique_ptr<CDPolyArray> leaving = newGround->CreateDeffSection(topo.get());
  if (leaving->IsEmpty()) return Copy();

  // Only the first change of the ground line is followed: the faces it adds above the old
  // outline, and the old polygons cut off where it runs lower.
  const CDPoly* change = leaving->GetAt(0);
  auto faces = AddPolyWithLine(topo.get(), change);
  AppendAll(*faces, CutPolyWithLine(topo.get(), change, 0));
  TakeMissingProps(*faces, newGround);
  for (int i = 0; i < faces->GetSize(); ++i) faces->GetAt(i)->CalcInnerPoint();
  return faces;
}

// ---- The upper outline ----

std::unique_ptr<CSpGround> CDPolyArray::CreateTopoFromStratum() const {
  // The outline's edges as plain values: a search starts here, and an object per edge would
  // cost it hundreds of allocations.
  const std::vector<Edge> edges = OutlineEdges(*this);
  if (edges.empty()) return nullptr;
  NearPoints ends = EdgeEnds(edges);
  // The chain through the first edge, grown at its start and then at its end.
  std::vector<bool> put(edges.size());
  put.front() = true;
  std::vector<CDPoint> points(edges.front().begin(), edges.front().end());
  points.reserve(2 * edges.size());
  GrowChain(points, edges, ends, put, 0);
  GrowChain(points, edges, ends, put, 1);
  CDPoly chain;
  chain.CopyPoints(points);
  chain.DelSamePoint(kSamePoint);
  return chain.PolyToTopograph();
}

std::unique_ptr<CDPolyArray> CDPolyArray::JointEasy() const {
  auto lines = Copy();
  auto chains = std::make_unique<CDPolyArray>();
  while (!lines->IsEmpty()) {
    std::unique_ptr<CDPoly> chain = lines->Release(0);
    if (chain->GetSize() == 0) continue;
    Grow(*chain, *lines, 0);
    Grow(*chain, *lines, 1);
    chains->Add(std::move(chain));
  }
  for (const auto& chain : chains->shapes_) chain->DelSamePoint(kSamePoint);
  return chains;
}

const CDPoly* CDPolyArray::FindNext(const CDPoly* chain, int end, bool& reversed,
                                    int& index) const {
  const CDPoint* target = end == 0 ? chain->GetFirstPt() : chain->GetLastPt();
  if (target == nullptr) return nullptr;
  for (int i = 0; i < GetSize(); ++i) {
    const CDPoly* line = GetAt(i);
    if (line->GetSize() == 0) continue;
    const std::optional<bool> joins =
        JoinsReversed(*line->GetFirstPt(), *line->GetLastPt(), *target, end);
    if (!joins) continue;
    reversed = *joins;
    index = i;
    return line;
  }
  return nullptr;
}

// ---- Members of the polyline ----

std::unique_ptr<CDPolyArray> CDPoly::CutPolyWithLine(const CDPoly* line) const {
  // The polygon's pieces bound only the faces inside it; the line's pieces bound one on either
  // side.
  std::unique_ptr<CDPoly> polygon = Copy();
  polygon->SetUseCount(1);
  std::unique_ptr<CDPoly> cut = line != nullptr ? line->PlainCopy() : std::make_unique<CDPoly>();
  cut->SetUseCount(0);
  polygon->InsCrossPoint(cut.get(), true);

  // The polygon's inside test prepared once: a long cut may leave thousands of pieces to test.
  const BandedInside inside(*polygon);
  CDPolyArray parts;
  parts.Add(std::move(polygon));
  auto linePieces = cut->MakeKukan();
  while (!linePieces->IsEmpty()) {
    std::unique_ptr<CDPoly> piece = linePieces->Release(0);
    if (piece->GetSize() < 2) continue;
    const CDPoint middle = (*piece->GetAt(0) + *piece->GetAt(1)) / 2;
    if (inside.Contains(middle)) parts.Add(std::move(piece));
  }
  auto faces = parts.MakeKukan()->JointShapes(kMinFaceArea);
  if (faces->IsEmpty()) faces->Add(Copy());
  for (int i = 0; i < faces->GetSize(); ++i) faces->GetAt(i)->SetProperty(this);
  return faces;
}

std::unique_ptr<CSpGround> CDPoly::PolyToTopograph() {
  const int n = GetSize();
  if (n < 2) return nullptr;
  // Clockwise, the walk from the leftmost to the rightmost vertex runs over the top.
  if (GetArea() > 0) Reverse();
  const CDPoint left = Left();
  const CDPoint right = Right();
  const int from = FindJustPoint(&left);
  int to = FindJustPoint(&right);
  // Coordinates that are not numbers leave no vertex leftmost or rightmost.
  if (from < 0 || to < 0) return nullptr;
  // The last vertex of a closed polygon repeats the first: the walk goes on after the first, and
  // reaching the last is reaching the first.
  const bool closed = IsClosed(*this);
  if (closed && to == 0) to = n - 1;
  const int wrapTo = closed ? 1 : 0;

  std::vector<CDPoint> top;
  top.reserve(static_cast<std::size_t>(n));
  for (int i = from, step = 0; step < n; ++step) {
    top.push_back(*points_[static_cast<std::size_t>(i)]);
    if (i == to) break;
    i = i + 1 < n ? i + 1 : wrapTo;
  }
  auto ground = std::make_unique<CSpGround>();
  ground->CopyPoints(top);
  LeftToRight();
  return ground;
}

std::unique_ptr<CDPolyArray> CDPoly::CreateDeffSection(const CDPoly* other) const {
  auto pieces = std::make_unique<CDPolyArray>();
  if (other == nullptr || GetSize() < 2) return pieces;
  std::unique_ptr<CDPoly> open;  // the piece being collected
  CDPoint openEnd;               // where it ends so far
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const CDPoint& a = *points_[i];
    const CDPoint& b = *points_[i + 1];
    const CDPoint probe(a.x + (b.x - a.x) * kLeavingProbe, a.y + (b.y - a.y) * kLeavingProbe);
    double dist = kAreaNotSet;
    int segment = -1;
    other->GetOnlineNear(&probe, dist, segment);
    if (dist > kLeavingGap) {
      if (!open) open = std::make_unique<CDPoly>();
      open->Add(std::make_shared<CDPoint>(a));
      openEnd = b;
    } else if (open) {
      open->Add(std::make_shared<CDPoint>(openEnd));
      pieces->Add(std::move(open));
    }
  }
  if (open) {
    open->Add(std::make_shared<CDPoint>(openEnd));
    pieces->Add(std::move(open));
  }
  return pieces;
}
