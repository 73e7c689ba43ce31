#include "core/section/FaceTracing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <utility>

#include "core/base/Utility.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpStratum.h"

namespace face_tracing {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool IsClosed(const CDPoly& piece) { return *piece.GetFirstPt() == *piece.GetLastPt(); }

// The piece's point at step j of a walk along it, backward when asked.
const CDPoint& Walked(const CDPoly& piece, bool backward, int j) {
  return *piece.GetAt(backward ? piece.GetSize() - 1 - j : j);
}

const CDPoint& WalkedEnd(const CDPoly& piece, bool backward) {
  return Walked(piece, backward, piece.GetSize() - 1);
}

// The point before the end of a piece walked from a path's end: a piece of two points leaves the
// path's old end before its new one.
CDPoint PointBeforeEnd(const CDPoly& piece, bool backward, const CDPoint& pathEnd) {
  const int n = piece.GetSize();
  return n > 2 ? Walked(piece, backward, n - 2) : pathEnd;
}

// A turn depends on the bits: -0 and 0 give different directions.
bool SameBits(const CDPoint& a, const CDPoint& b) {
  return ::SameBits(a.x, b.x) && ::SameBits(a.y, b.y);
}

// Of the pieces considered in turn that start or end at q (walked from there), the one that turns
// most to the left from the way in, r to q: the smallest counter-clockwise angle from the way out
// back to the way in, the first of equal ones. The current piece is passed over.
class SharpestLeftTurn {
 public:
  SharpestLeftTurn(const CDPoint& q, const CDPoint& r, const CDPoly* current)
      : q_(q), back_(MyAtan(&q, &r)), current_(current) {}

  void Consider(const CDPoly& piece, std::size_t index) {
    const int size = piece.GetSize();
    if (&piece == current_ || size < 2) return;
    const CDPoint* b = nullptr;
    bool backward = false;
    if (*piece.GetFirstPt() == q_) {
      b = piece.GetAt(1);
    } else if (*piece.GetLastPt() == q_) {
      b = piece.GetAt(size - 2);
      backward = true;
    } else {
      return;
    }
    double turn = back_ - MyAtan(&q_, b);
    if (turn < 0) turn += kTwoPi;
    if (best_.piece == nullptr || turn < bestTurn_) {
      best_ = {&piece, index, backward};
      bestTurn_ = turn;
    }
  }

  const TurnIndex::Turn& Best() const { return best_; }

 private:
  const CDPoint& q_;
  double back_;
  const CDPoly* current_;
  TurnIndex::Turn best_;
  double bestTurn_ = 0;
};

// The term of the edge from a to b in the sum of CDPoly::GetArea.
double AreaTerm(const CDPoint& a, const CDPoint& b) { return (b.y + a.y) * (a.x - b.x); }

// The stretch of the edges from `before` through the piece's points after its first, walked
// backward or not, as a face joins them.
Stretch StretchAfter(const CDPoint& before, const CDPoly& piece, bool backward) {
  Stretch stretch;
  const CDPoint* last = &before;
  for (int j = 1; j < piece.GetSize(); ++j) {
    const CDPoint& p = Walked(piece, backward, j);
    const double term = AreaTerm(*last, p);
    stretch.term += term;
    stretch.absolute += std::fabs(term);
    ++stretch.edges;
    // CDPoly::DelSamePoint drops the later of two such points.
    if (Hypot(*last, p) < kSamePoint) ++stretch.dropped;
    last = &p;
  }
  return stretch;
}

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

// The route of the rule's walk from the piece, one piece after the other; empty where the walk
// gives no face.
std::vector<std::size_t> WalkPieceByPiece(const Pieces& pieces, TurnIndex& turns, std::size_t start,
                                          bool backward) {
  const CDPoly& first = *pieces[start];
  if (first.GetUseCount() > 1 || first.GetSize() == 0) return {};
  if (IsClosed(first)) return {start};
  const CDPoint origin = Walked(first, backward, 0);
  CDPoint q = WalkedEnd(first, backward);
  CDPoint r = Walked(first, backward, first.GetSize() - 2);
  std::vector<std::size_t> route{start};
  TurnIndex::Turn at{&first, start, backward};
  // A walk through more pieces than there are has run into a loop that misses its start.
  for (std::size_t step = 0; step < pieces.size(); ++step) {
    at = turns.TurnAt(at.index, at.backward, q, r);
    if (at.piece == nullptr || at.piece->GetUseCount() >= 2) return {};
    r = PointBeforeEnd(*at.piece, at.backward, q);
    q = WalkedEnd(*at.piece, at.backward);
    route.push_back(at.index);
    if (q == origin) return route;
  }
  return {};
}

// The rule's walks from every piece, each start's face counted as it comes.
class FaceTracer {
 public:
  FaceTracer(const Pieces& pieces, double minArea)
      : pieces_(pieces), minArea_(minArea), turns_(pieces), cycles_(pieces, turns_) {}

  // Counts the face of the walk from the piece, walked backward or not, when it is one.
  bool CountFace(std::size_t start, bool backward);
  std::vector<std::unique_ptr<CSpStratumBlock>> TakeFaces() { return std::move(faces_); }

 private:
  // The route of the rule's walk from the piece; none where the walk gives no face, or a face that
  // its cycle's tables show would not count.
  std::vector<std::size_t> RouteFrom(std::size_t start, bool backward);
  // The pieces of the route bound one face more.
  void Use(const std::vector<std::size_t>& route);

  const Pieces& pieces_;
  double minArea_;
  TurnIndex turns_;
  WalkCycles cycles_;
  AcceptedFaces accepted_;
  std::vector<std::unique_ptr<CSpStratumBlock>> faces_;
};

bool FaceTracer::CountFace(std::size_t start, bool backward) {
  const std::vector<std::size_t> route = RouteFrom(start, backward);
  if (route.empty()) return false;
  std::vector<CDPoly*> chain;
  for (const std::size_t k : route) chain.push_back(pieces_[k].get());
  auto face = CDPolyArray::MakeJoinFromList(chain, backward ? 1 : 0);
  const double area = face->GetArea();
  // A clockwise face is the outside of the faces it surrounds.
  if (!(area > 0 && area >= minArea_) || accepted_.Contains(chain)) return false;
  Use(route);
  // The pieces give their point objects up to the face and keep copies of their own, with which
  // they may still bound the face on their other side.
  for (CDPoly* piece : chain) piece->CopyPoints(piece);
  accepted_.Add(chain);
  faces_.push_back(std::move(face));
  return true;
}

std::vector<std::size_t> FaceTracer::RouteFrom(std::size_t start, bool backward) {
  const CDPoly& piece = *pieces_[start];
  CycleWalk walk;
  if (piece.GetSize() >= 2 && piece.GetUseCount() <= 1 && !IsClosed(piece)) {
    walk = cycles_.Walk(start, backward, pieces_.size());
  }
  switch (walk.kind) {
    case CycleWalk::Kind::kNothing:
      return {};
    case CycleWalk::Kind::kCloses:
      if (cycles_.IsSmallerThan(walk, minArea_)) return {};
      return cycles_.Route(walk);
    case CycleWalk::Kind::kUnknown:
      break;
  }
  return WalkPieceByPiece(pieces_, turns_, start, backward);
}

void FaceTracer::Use(const std::vector<std::size_t>& route) {
  for (const std::size_t k : route) {
    CDPoly& piece = *pieces_[k];
    piece.SetUseCount(piece.GetUseCount() + 1);
    if (piece.GetUseCount() >= 2) cycles_.Block(k);
  }
}

}  // namespace

NearPoints PieceEnds(const Pieces& pieces) {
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

std::vector<std::unique_ptr<CSpStratumBlock>> TraceFaces(const Pieces& pieces, double minArea) {
  FaceTracer tracer(pieces, minArea);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (const bool backward : {false, true}) {
      if (tracer.CountFace(i, backward)) break;
    }
  }
  return tracer.TakeFaces();
}

// ---- TurnIndex ----

TurnIndex::TurnIndex(const Pieces& pieces)
    : pieces_(pieces), ends_(PieceEnds(pieces)), turns_(2 * pieces.size()) {}

const TurnIndex::Turn& TurnIndex::TurnAt(std::size_t at, bool backward, const CDPoint& q,
                                         const CDPoint& r) {
  KnownTurn& known = turns_[2 * at + (backward ? 1 : 0)];
  if (known.found && SameBits(known.from, r)) return known.turn;
  SharpestLeftTurn sharpest(q, r, pieces_[at].get());
  for (const std::size_t i : ends_.Near(q)) sharpest.Consider(*pieces_[i], i);
  known = {true, r, sharpest.Best()};
  return known.turn;
}

// ---- Stretch ----

Stretch& Stretch::operator+=(const Stretch& other) {
  term += other.term;
  absolute += other.absolute;
  edges += other.edges;
  dropped += other.dropped;
  return *this;
}

// ---- WalkCycle ----

WalkCycle::WalkCycle(std::vector<std::size_t> states, std::vector<CDPoint> ends,
                     std::vector<Stretch> own, std::vector<Stretch> joined)
    : states_(std::move(states)), ends_(std::move(ends)), own_(std::move(own)) {
  const std::size_t n = states_.size();
  for (std::size_t k = 0; k < n; ++k) endCells_.emplace_back(PointCell::Of(ends_[k]), k);
  std::sort(endCells_.begin(), endCells_.end(), [](const auto& a, const auto& b) {
    return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
  });
  joined_.assign(2 * n + 1, Stretch());
  for (std::size_t k = 0; k < 2 * n; ++k) {
    joined_[k + 1] = joined_[k];
    joined_[k + 1] += joined[k % n];
  }
  // Both sums add the same terms, in other orders and groups; a walk starts with its own piece.
  Stretch all = joined_.back();
  for (const Stretch& stretch : own_) all += stretch;
  rounding_ = 8 * std::numeric_limits<double>::epsilon() * static_cast<double>(all.edges + 1) *
              (all.absolute + 1);
}

bool WalkCycle::IsFinite() const {
  // A coordinate that is not a finite number makes a term and the rounding none.
  return std::isfinite(rounding_) && std::all_of(ends_.begin(), ends_.end(), PointCell::Has);
}

std::optional<std::size_t> WalkCycle::StepsToClose(std::size_t start, const CDPoint& origin) const {
  if (!PointCell::Has(origin)) return std::nullopt;
  const std::size_t n = Size();
  const PointCell at = PointCell::Of(origin);
  const auto byCell = [](const auto& a, const auto& b) { return a.first < b.first; };
  const auto closes = [&](const auto& e) { return ends_[e.second] == origin; };
  std::optional<std::size_t> best;
  for (const double dx : {-1.0, 0.0, 1.0}) {
    for (const double dy : {-1.0, 0.0, 1.0}) {
      const std::pair<PointCell, std::size_t> key{at.Beside(dx, dy), 0};
      const auto [from, to] = std::equal_range(endCells_.begin(), endCells_.end(), key, byCell);
      const auto after = std::upper_bound(
          from, to, start, [](std::size_t position, const auto& e) { return position < e.second; });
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

bool WalkCycle::StopsBefore(std::size_t start, std::size_t steps) const {
  const std::size_t n = Size();
  const std::size_t last = start + steps;
  const auto after = stops_.upper_bound(start);
  if (after != stops_.end() && *after <= std::min(last, n - 1)) return true;
  return last >= n && !stops_.empty() && *stops_.begin() <= last - n;
}

bool WalkCycle::IsSmallerThan(std::size_t start, std::size_t steps, double minArea) const {
  const Stretch& first = own_[start];
  const Stretch& from = joined_[start + 1];
  const Stretch& to = joined_[start + steps + 1];
  // A face that drops points is built: it may grow by them, and dropping a point marks the one
  // before it, which the pieces share (CDPoly::DelSamePoint).
  if (first.dropped + (to.dropped - from.dropped) > 0) return false;
  const double sum = first.term + (to.term - from.term);
  return 0.5 * sum + rounding_ < minArea;
}

// ---- WalkCycles ----

WalkCycles::WalkCycles(const Pieces& pieces, TurnIndex& turns)
    : pieces_(pieces), turns_(turns), extraStates_(pieces.size()) {
  // The states 2 × piece + (backward ? 1 : 0) are the pieces' own: the point before the end is
  // the piece's, as a walk that starts on the piece has it.
  states_.reserve(2 * pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const CDPoly& piece = *pieces[i];
    for (const bool backward : {false, true}) {
      const int size = piece.GetSize();
      states_.push_back({i, backward, size >= 2 ? Walked(piece, backward, size - 2) : CDPoint()});
    }
  }
}

CycleWalk WalkCycles::Walk(std::size_t piece, bool backward, std::size_t maxSteps) {
  const std::size_t first = OwnState(piece, backward);
  if (states_[first].cycle == kNotAsked) Explore(first);
  const State& state = states_[first];
  if (state.cycle == kNoCycle) return {};
  const WalkCycle& cycle = cycles_[state.cycle];
  const std::optional<std::size_t> steps =
      cycle.StepsToClose(state.position, Walked(*pieces_[piece], backward, 0));
  if (!steps) return {};
  CycleWalk walk{CycleWalk::Kind::kCloses, state.cycle, state.position, *steps};
  if (*steps > maxSteps || cycle.StopsBefore(state.position, *steps)) {
    walk.kind = CycleWalk::Kind::kNothing;
  }
  return walk;
}

std::vector<std::size_t> WalkCycles::Route(const CycleWalk& walk) const {
  const WalkCycle& cycle = cycles_[walk.cycle];
  std::vector<std::size_t> route;
  route.reserve(walk.steps + 1);
  for (std::size_t k = 0; k <= walk.steps; ++k) {
    route.push_back(states_[cycle.StateAt(walk.start + k)].piece);
  }
  return route;
}

bool WalkCycles::IsSmallerThan(const CycleWalk& walk, double minArea) const {
  return cycles_[walk.cycle].IsSmallerThan(walk.start, walk.steps, minArea);
}

void WalkCycles::Block(std::size_t piece) {
  for (const bool backward : {false, true}) StopAt(states_[OwnState(piece, backward)]);
  for (const std::size_t id : extraStates_[piece]) StopAt(states_[id]);
}

void WalkCycles::StopAt(const State& state) {
  if (state.cycle < cycles_.size()) cycles_[state.cycle].Stop(state.position);
}

CDPoint WalkCycles::EndOf(std::size_t state) const {
  return WalkedEnd(PieceOf(state), states_[state].backward);
}

std::optional<std::size_t> WalkCycles::Successor(std::size_t id) {
  // A copy: a state found below may grow the table.
  const State state = states_[id];
  const CDPoint end = EndOf(id);
  const TurnIndex::Turn turn = turns_.TurnAt(state.piece, state.backward, end, state.from);
  if (turn.piece == nullptr) return std::nullopt;
  return StateOf(turn.index, turn.backward, PointBeforeEnd(*turn.piece, turn.backward, end));
}

std::size_t WalkCycles::StateOf(std::size_t piece, bool backward, const CDPoint& from) {
  const std::size_t own = OwnState(piece, backward);
  if (SameBits(from, states_[own].from)) return own;
  // A piece of two points whose first point differs in its bits from the end the walk brings.
  const ExtraKey key{piece, backward, std::bit_cast<std::uint64_t>(from.x),
                     std::bit_cast<std::uint64_t>(from.y)};
  const auto [it, added] = extraIds_.try_emplace(key, states_.size());
  if (added) {
    states_.push_back({piece, backward, from});
    extraStates_[piece].push_back(it->second);
  }
  return it->second;
}

// Follows the successors from the state until they come back to one of this exploration (the
// states from it on form a cycle, those before lie on none), or meet a state asked before, or
// end (then none of them lies on a cycle).
void WalkCycles::Explore(std::size_t first) {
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

bool WalkCycles::AddCycle(std::span<const std::size_t> ids) {
  const std::size_t n = ids.size();
  std::vector<CDPoint> ends;
  for (const std::size_t id : ids) ends.push_back(EndOf(id));
  std::vector<Stretch> own;
  std::vector<Stretch> joined;
  for (std::size_t k = 0; k < n; ++k) {
    const CDPoly& piece = PieceOf(ids[k]);
    const bool backward = states_[ids[k]].backward;
    own.push_back(StretchAfter(Walked(piece, backward, 0), piece, backward));
    joined.push_back(StretchAfter(ends[(k + n - 1) % n], piece, backward));
  }
  if (!std::all_of(ends.begin(), ends.end(), PointCell::Has)) return false;
  WalkCycle cycle({ids.begin(), ids.end()}, std::move(ends), std::move(own), std::move(joined));
  if (!cycle.IsFinite()) return false;
  for (std::size_t k = 0; k < n; ++k) {
    State& state = states_[ids[k]];
    if (pieces_[state.piece]->GetUseCount() >= 2) cycle.Stop(k);
    state.cycle = cycles_.size();
    state.position = k;
  }
  cycles_.push_back(std::move(cycle));
  return true;
}

// ---- AcceptedFaces ----

bool AcceptedFaces::Contains(const std::vector<CDPoly*>& chain) const {
  return faces_.contains(KeyOf(chain));
}

void AcceptedFaces::Add(const std::vector<CDPoly*>& chain) { faces_.insert(KeyOf(chain)); }

std::vector<const CDPoly*> AcceptedFaces::KeyOf(const std::vector<CDPoly*>& chain) {
  std::vector<const CDPoly*> key(chain.begin(), chain.end());
  std::sort(key.begin(), key.end(), std::less<>());
  return key;
}

}  // namespace face_tracing

// ---- The face of a chain ----

std::unique_ptr<CSpStratumBlock> CDPolyArray::MakeJoinFromList(const std::vector<CDPoly*>& chain,
                                                               int reverse) {
  auto block = std::make_unique<CSpStratumBlock>();
  const std::vector<bool> again = face_tracing::WalkedAgain(chain);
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
