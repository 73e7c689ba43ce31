#pragma once
// The face tracing of the polygon assembly (CDPolyArray::JointShapes): the faces that pieces of
// lines bound.
//
// The rule: from every piece in the list's order that bounds at most one face, walked forward and
// then backward, a walk takes at the end of each piece the piece that turns most to the left from
// the way in (of the others with an end that is the same point as the walk's end, the first of
// equal turns; none when that one bounds two faces already) until its end is the same point as
// its start, through at most as many pieces as there are; a closed piece is a walk alone. Its
// face joins the pieces' points (CDPolyArray::MakeJoinFromList) and counts when it runs
// counter-clockwise with at least the least area and is no face counted before; its pieces then
// bound one face more, give their point objects up to it, and the start's other way is not
// walked. Asking every piece at every step of every walk grows with the cube of the pieces: the
// parts below trace the same faces, bit for bit, with the same use counts and point flags, and
// ask only what may matter. The tests hold them to the rule as written
// (tests/support/FaceTracingOracle.h).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "core/geometry/DPoly.h"
#include "core/section/NearPoints.h"

class CSpStratumBlock;

namespace face_tracing {

using Pieces = std::vector<std::unique_ptr<CDPoly>>;

// The pieces' end points, numbered by their piece.
NearPoints PieceEnds(const Pieces& pieces);

// The faces of the pieces, traced by the rule above with at least minArea (and above 0). The
// pieces' use counts grow by the faces they bound, and each counted face takes over its pieces'
// point objects (the pieces keep copies).
std::vector<std::unique_ptr<CSpStratumBlock>> TraceFaces(const Pieces& pieces, double minArea);

// The turn a walk takes at each end of a piece, found among the pieces with an end near it, as
// the rule finds it among all, but for the test of the faces the piece bounds. A walk that comes
// to an end of a piece the same way as one before (the same point before it, bit for bit) takes
// the turn found then: the pieces keep their points' places while faces are traced, and which
// piece turns most to the left does not depend on how many faces the pieces bound.
class TurnIndex {
 public:
  struct Turn {
    const CDPoly* piece = nullptr;  // null: no piece goes on
    std::size_t index = 0;
    bool backward = false;
  };

  // The pieces must outlive the index and keep their points' places.
  explicit TurnIndex(const Pieces& pieces);

  // At the end q of the piece `at`, walked backward or not, coming from r.
  const Turn& TurnAt(std::size_t at, bool backward, const CDPoint& q, const CDPoint& r);

 private:
  struct KnownTurn {
    bool found = false;
    CDPoint from;  // the point before the end
    Turn turn;
  };

  const Pieces& pieces_;
  NearPoints ends_;
  std::vector<KnownTurn> turns_;  // by piece, forward end first
};

// Where a walk whose start lies on a cycle of walk states goes (WalkCycles::Walk).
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

// A piece walked one way as a stretch of a face: the sum of the area terms of its edges (as
// CDPoly::GetArea adds them), the sum of their sizes, and how many of them join points closer
// than the same-point distance, which the face drops (CDPoly::DelSamePoint).
struct Stretch {
  double term = 0;
  double absolute = 0;
  std::size_t edges = 0;
  std::size_t dropped = 0;

  Stretch& operator+=(const Stretch& other);
};

// One cycle of walk states and its tables. A walk state is a piece, the way it is walked and the
// point before its end, from which the turn there follows; the walk from each state of the cycle
// goes on to the next, so a walk that starts on the cycle takes its states one after the other.
class WalkCycle {
 public:
  // The states of the cycle in their order; `ends` the end of each, `own` each piece walked
  // alone from its first point, `joined` each piece as the face joins it after the end before:
  // from that end on, its first point left out.
  WalkCycle(std::vector<std::size_t> states, std::vector<CDPoint> ends, std::vector<Stretch> own,
            std::vector<Stretch> joined);

  std::size_t Size() const { return states_.size(); }
  // The state at the position, counted on past the end of the cycle.
  std::size_t StateAt(std::size_t position) const { return states_[position % Size()]; }
  // Whether the tables hold finite numbers: ends and sums.
  bool IsFinite() const;

  // The pieces after the start up to the first whose end is the same point as origin: in each
  // cell where such an end may lie, the first such end after the start; none when no end is.
  std::optional<std::size_t> StepsToClose(std::size_t start, const CDPoint& origin) const;
  // Walks stop before the piece at the position: it bounds two faces.
  void Stop(std::size_t position) { stops_.insert(position); }
  // Whether a piece among the steps after the start bounds two faces.
  bool StopsBefore(std::size_t start, std::size_t steps) const;
  // Whether the face of the walk from start through steps pieces drops no point and is smaller
  // than minArea, or clockwise, by more than its sums' rounding can move its area: then the face
  // the rule builds is refused as well. A face that drops a point may grow by it, and dropping
  // it marks the point before, which the pieces share: such a face is built.
  bool IsSmallerThan(std::size_t start, std::size_t steps, double minArea) const;

 private:
  std::vector<std::size_t> states_;
  std::vector<CDPoint> ends_;
  std::vector<std::pair<PointCell, std::size_t>> endCells_;  // by cell, then position
  std::vector<Stretch> own_;                                 // by position
  // Before each position of twice the cycle, the sum of the joined stretches before it.
  std::vector<Stretch> joined_;
  double rounding_ = 0;          // how far the sums of a walk and of its face may round apart
  std::set<std::size_t> stops_;  // positions of pieces that bound two faces
};

// The cycles of walk states along which walks run, found as walks ask for them. Where a walk
// closes, where it stops and the area of its face, up to rounding, follow from its cycle's tables
// without a step per piece. That matters where
// many starts walk round one long cycle: on a saw-tooth every tooth's piece walks round the
// outside of all the teeth after it.
class WalkCycles {
 public:
  // The pieces and the index must outlive the cycles, and the pieces keep their points' places.
  WalkCycles(const Pieces& pieces, TurnIndex& turns);

  // The walk of the rule from an open piece of two points or more that bounds at most one face,
  // walked backward or not, through at most maxSteps pieces after it.
  CycleWalk Walk(std::size_t piece, bool backward, std::size_t maxSteps);
  // The indices of the pieces of a walk that closes, in its order.
  std::vector<std::size_t> Route(const CycleWalk& walk) const;
  // WalkCycle::IsSmallerThan of a walk that closes.
  bool IsSmallerThan(const CycleWalk& walk, double minArea) const;
  // The piece bounds two faces now: walks stop before it.
  void Block(std::size_t piece);

 private:
  static constexpr std::size_t kNotAsked = static_cast<std::size_t>(-1);
  static constexpr std::size_t kNoCycle = kNotAsked - 1;

  struct State {
    std::size_t piece = 0;
    bool backward = false;
    CDPoint from;  // the point before the end
    std::size_t cycle = kNotAsked;
    std::size_t position = 0;
    std::uint32_t visit = 0;  // the last exploration through it
  };
  // A state whose point before its end differs from its piece's own, by its bits.
  using ExtraKey = std::tuple<std::size_t, bool, std::uint64_t, std::uint64_t>;

  static std::size_t OwnState(std::size_t piece, bool backward) {
    return 2 * piece + (backward ? 1 : 0);
  }
  const CDPoly& PieceOf(std::size_t state) const { return *pieces_[states_[state].piece]; }
  CDPoint EndOf(std::size_t state) const;
  // The state the walk goes on to; none where no piece goes on.
  std::optional<std::size_t> Successor(std::size_t id);
  std::size_t StateOf(std::size_t piece, bool backward, const CDPoint& from);
  // Follows the successors from the state and marks the states it passes as on a cycle or not.
  void Explore(std::size_t first);
  // Takes the states as a cycle unless its tables hold what is not a finite number.
  bool AddCycle(std::span<const std::size_t> ids);
  void StopAt(const State& state);

  const Pieces& pieces_;
  TurnIndex& turns_;
  std::vector<State> states_;
  std::map<ExtraKey, std::size_t> extraIds_;
  std::vector<std::vector<std::size_t>> extraStates_;  // by piece
  std::uint32_t exploration_ = 0;
  std::vector<WalkCycle> cycles_;
};

// The faces counted so far, each as its pieces in a fixed order. A closed run of pieces bounds
// one counter-clockwise face only: the same pieces again are the same face, traced anew from
// another of its pieces.
class AcceptedFaces {
 public:
  bool Contains(const std::vector<CDPoly*>& chain) const;
  void Add(const std::vector<CDPoly*>& chain);

 private:
  static std::vector<const CDPoly*> KeyOf(const std::vector<CDPoly*>& chain);

  std::set<std::vector<const CDPoly*>> faces_;
};

}  // namespace face_tracing
