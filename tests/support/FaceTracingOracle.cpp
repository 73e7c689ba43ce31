/*
 * Traces faces by brute force. JointShapes tries each piece as a start, first forward and then
 * backward. ListupJoinShapes grows a path of every walked point one piece at a time. At each step
 * SearchNextShape scans all pieces for the smallest turn at the path's end. The state they share
 * is each piece's use count: a counted face raises it, and a piece at two can no longer start or
 * continue a walk.
 */
#include "tests/support/FaceTracingOracle.h"

#include <cmath>
#include <numbers>
#include <set>

#include "core/section/SpStratum.h"

namespace face_tracing_oracle {
namespace {

// Appends the piece's points walked backward or not, its first one left out when asked.
void Walk(CDPoly& path, const CDPoly& piece, bool backward, bool leaveOutFirst) {
  const int n = piece.GetSize();
  // Backward reads index n - 1 - j, so a 4-point piece walked backward with its first point left
  // out adds points 2, 1, 0. Leaving out the first point keeps the shared joint from being added
  // twice.
  for (int j = leaveOutFirst ? 1 : 0; j < n; ++j) path.Add(*piece.GetAt(backward ? n - 1 - j : j));
}

}  // namespace

CDPoly* SearchNextShape(CDPolyArray& pieces, const CDPoly* current, const CDPoint& q,
                        const CDPoint& r, bool& backward) {
  const double in = MyAtan(&q, &r);
  CDPoly* best = nullptr;
  double bestTurn = 0;
  for (int i = 0; i < pieces.GetSize(); ++i) {
    CDPoly* piece = pieces.GetAt(i);
    const int n = piece->GetSize();
    if (piece == current || n < 2) continue;
    const bool fromFirst = *piece->GetFirstPt() == q;
    if (!fromFirst && *piece->GetLastPt() != q) continue;
    // b is the piece's point next to the shared end: point 1 from its first end, or n - 2 from its
    // last. The turn is therefore measured along the piece's end segment.
    const CDPoint& b = *piece->GetAt(fromFirst ? 1 : n - 2);
    double turn = in - MyAtan(&q, &b);
    // A negative difference gets a full turn added, so all turns compare on one range starting at
    // 0.
    if (turn < 0) turn += 2 * std::numbers::pi;
    // Strict less-than keeps the first of equal turns.
    if (best == nullptr || turn < bestTurn) {
      best = piece;
      bestTurn = turn;
      backward = !fromFirst;
    }
  }
  // Only the winner's use count is checked. A piece already bounding two faces still wins the
  // choice, and the walk then ends with null.
  return best != nullptr && best->GetUseCount() < 2 ? best : nullptr;
}

std::vector<CDPoly*> ListupJoinShapes(CDPolyArray& pieces, CDPoly* start, bool backward) {
  if (start->GetUseCount() > 1 || start->GetSize() == 0) return {};
  std::vector<CDPoly*> chain{start};
  // A one-point piece also returns here, so the path below always has two points for
  // SearchNextShape to read.
  if (*start->GetFirstPt() == *start->GetLastPt()) return chain;
  CDPoly path;
  Walk(path, *start, backward, false);
  const CDPoint origin = *path.GetFirstPt();
  const CDPoly* current = start;
  // The walk takes at most one step per piece, so a walk that circles without reaching origin ends
  // empty.
  for (int step = 0; step < pieces.GetSize(); ++step) {
    const int n = path.GetSize();
    bool nextBackward = false;
    CDPoly* next =
        SearchNextShape(pieces, current, *path.GetAt(n - 1), *path.GetAt(n - 2), nextBackward);
    if (next == nullptr) return {};
    Walk(path, *next, nextBackward, true);
    chain.push_back(next);
    if (*path.GetLastPt() == origin) return chain;
    current = next;
  }
  return {};
}

std::unique_ptr<CDPolyArray> JointShapes(CDPolyArray& pieces, double minArea) {
  auto faces = std::make_unique<CDPolyArray>();
  std::set<std::multiset<const CDPoly*>> counted;
  for (int i = 0; i < pieces.GetSize(); ++i) {
    for (const bool backward : {false, true}) {
      const std::vector<CDPoly*> chain = ListupJoinShapes(pieces, pieces.GetAt(i), backward);
      if (chain.empty()) continue;
      auto face = CDPolyArray::MakeJoinFromList(chain, backward ? 1 : 0);
      const double area = face->GetArea();
      const std::multiset<const CDPoly*> key(chain.begin(), chain.end());
      // The key ignores order and start, so one face found from another piece counts once. The
      // negated test also drops a NaN area.
      if (!(area > 0 && area >= minArea) || counted.contains(key)) continue;
      for (CDPoly* piece : chain) piece->SetUseCount(piece->GetUseCount() + 1);
      for (CDPoly* piece : chain) piece->CopyPoints(piece);
      counted.insert(key);
      faces->Add(std::move(face));
      // Once a start's face counts, its other direction is not walked.
      break;
    }
  }
  return faces;
}

}  // namespace face_tracing_oracle
