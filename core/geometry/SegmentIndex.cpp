#include "core/geometry/SegmentIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/geometry/DPoly.h"
#include "core/geometry/RecordCheck.h"

// Why a pair of segments whose boxes lie apart may go untested without changing any result.
//
// For such a pair the scan would call FlagTouchingEnds and CrossLL, and act only on touching ends
// (CDPoint==: closer than kSamePoint = 1e-4, so within 1e-4 in each coordinate) or on CrossLL's
// code 3, a crossing on both segments. Take two plain segments (finite coordinates within
// ±kStoredCoordinateLimit, the most a stored shape holds; vertical as CrossLL finds it, the ends'
// x within kVerticalRun, or no steeper than kSteepestSlope) whose boxes lie more than kReach =
// 1e-3 apart in x or in y:
// - every end of one differs from every end of the other by more than 1e-3 in that coordinate,
//   so no ends touch, and CrossLL finds no shared end;
// - code 3 needs the crossing on each segment: within tol (1e-6 at most) of an end, or strictly
//   between the ends along the segment's longer extent, where it then lies within the segment's
//   box exactly. Across that extent it lies off the segment's line only by rounding: CrossLL puts
//   it on one of the lines (or at a vertical segment's x) at an x where both lines meet, and its
//   distance from either line is a few tens of rounding units of the coordinates times the
//   slopes, below 60 · 2^-53 · 1e5 · 1e4 < 1e-5 for plain segments (asserted below). The slope
//   limit keeps out the near-vertical segments that CrossLL does not take for vertical: their
//   slopes, and with them the rounding, have no bound. So the crossing would lie within 1e-5 of
//   both boxes, and the boxes within 2e-5 of each other.
// A segment that is not plain has the whole plane for its box: it is tested against everything.
// A group's box holds the boxes of its segments, the pieces inserted since included, and a node
// of the tree holds the boxes below it: a subtree passed over holds no segment near the reach.

namespace {

using record_check::kStoredCoordinateLimit;

constexpr double kReach = 1e-3;
constexpr double kSteepestSlope = 1e4;
constexpr double kVerticalRun = 1e-9;  // CrossLL's test of a vertical segment
static_assert(60 * 0x1p-53 * kStoredCoordinateLimit * kSteepestSlope < 1e-5,
              "a crossing of plain segments lies within 1e-5 of both their boxes");

// Lines with fewer segments are one group: indexing them would cost more than it saves.
constexpr int kGroupedFrom = 32;
constexpr int kGroupSegments = 8;
// A group that junctions have split into more segments than this is grouped again before the
// next walk: a long group would be walked segment by segment.
constexpr int kMostGroupSegments = 4 * kGroupSegments;

bool IsPlain(const CDPoint& a, const CDPoint& b) {
  const auto inRange = [](double v) { return std::fabs(v) <= kStoredCoordinateLimit; };
  if (!(inRange(a.x) && inRange(a.y) && inRange(b.x) && inRange(b.y))) return false;
  const double run = std::fabs(b.x - a.x);
  return run < kVerticalRun || std::fabs(b.y - a.y) <= kSteepestSlope * run;
}

}  // namespace

// ---- SegmentBox ----

SegmentBox SegmentBox::Of(const CDPoint& a, const CDPoint& b) {
  if (!IsPlain(a, b)) return Everywhere();
  return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

SegmentBox SegmentBox::Everywhere() {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  return {-kInf, kInf, -kInf, kInf};
}

SegmentBox SegmentBox::Nowhere() {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  return {kInf, -kInf, kInf, -kInf};
}

SegmentBox SegmentBox::Reach() const {
  return {left_ - kReach, right_ + kReach, bottom_ - kReach, top_ + kReach};
}

bool SegmentBox::Overlaps(const SegmentBox& other) const {
  return left_ <= other.right_ && other.left_ <= right_ && bottom_ <= other.top_ &&
         other.bottom_ <= top_;
}

void SegmentBox::Include(const SegmentBox& other) {
  left_ = std::min(left_, other.left_);
  right_ = std::max(right_, other.right_);
  bottom_ = std::min(bottom_, other.bottom_);
  top_ = std::max(top_, other.top_);
}

// ---- SegmentIndex ----

SegmentIndex::SegmentIndex(const CDPoly& line) : line_(line) { Build(); }

void SegmentIndex::Build() {
  first_.clear();
  tree_.clear();
  leaves_ = 0;
  stale_ = false;
  const int segments = line_.GetSize() - 1;
  if (segments < kGroupedFrom) return;
  const int groups = (segments + kGroupSegments - 1) / kGroupSegments;
  leaves_ = static_cast<int>(std::bit_ceil(static_cast<unsigned>(groups)));
  tree_.assign(2 * static_cast<std::size_t>(leaves_), SegmentBox::Nowhere());
  first_.reserve(groups + 1);
  const CDPoly::PointList& points = line_.Points();
  for (int g = 0; g < groups; ++g) {
    const int first = g * kGroupSegments;
    const int end = std::min(first + kGroupSegments, segments);
    first_.push_back(first);
    SegmentBox& box = tree_[leaves_ + g];
    for (int s = first; s < end; ++s) box.Include(SegmentBox::Of(*points[s], *points[s + 1]));
  }
  first_.push_back(segments);
  for (int node = leaves_ - 1; node >= 1; --node) {
    tree_[node] = tree_[2 * node];
    tree_[node].Include(tree_[2 * node + 1]);
  }
}

void SegmentIndex::Refresh() {
  if (stale_) Build();
}

int SegmentIndex::GroupOf(int segment) const {
  if (IsOneGroup()) return segment < line_.GetSize() - 1 ? 0 : 1;
  return static_cast<int>(std::upper_bound(first_.begin(), first_.end(), segment) -
                          first_.begin()) -
         1;
}

int SegmentIndex::NextNear(int group, const SegmentBox& reach) const {
  if (IsOneGroup()) return group == 0 ? 0 : -1;
  if (group >= GroupCount()) return -1;
  // Depth first from the group's leaf, left before right, passing over every subtree whose box
  // does not overlap the reach. The leaves past the last group, which hold no box, are never
  // reached: only the whole plane overlaps them, and it overlaps every group before them.
  int node = leaves_ + group;
  while (true) {
    if (tree_[node].Overlaps(reach)) {
      if (node >= leaves_) return node - leaves_;
      node = 2 * node;
      continue;
    }
    while (node % 2 == 1) node /= 2;  // up from right children; past the root to 0
    if (node == 0) return -1;
    ++node;
  }
}

int SegmentIndex::FirstSegment(int group) const { return IsOneGroup() ? 0 : first_[group]; }

int SegmentIndex::EndSegment(int group) const {
  return IsOneGroup() ? line_.GetSize() - 1 : first_[group + 1];
}

void SegmentIndex::Split(int segment, const CDPoint& from, const CDPoint& at, const CDPoint& to) {
  if (IsOneGroup()) {
    stale_ = line_.GetSize() - 1 >= kGroupedFrom;
    return;
  }
  const int g = GroupOf(segment);
  for (auto later = first_.begin() + g + 1; later != first_.end(); ++later) ++*later;
  stale_ = stale_ || first_[g + 1] - first_[g] > kMostGroupSegments;
  SegmentBox pieces = SegmentBox::Of(from, at);
  pieces.Include(SegmentBox::Of(at, to));
  for (int node = leaves_ + g; node >= 1; node /= 2) tree_[node].Include(pieces);
}

// ---- NearSegments ----

NearSegments::NearSegments(SegmentIndex& index, const CDPoint& from, const CDPoint& to)
    : index_(index), reach_(SegmentBox::Of(from, to).Reach()) {
  index_.Refresh();
}

void NearSegments::Ask(const CDPoint& from, const CDPoint& to) {
  index_.Refresh();
  reach_ = SegmentBox::Of(from, to).Reach();
  group_ = kNotLooked;
}

int NearSegments::From(int segment) {
  const bool walkedPast = group_ >= 0 && index_.EndSegment(group_) <= segment;
  if (group_ == kNotLooked || walkedPast) group_ = index_.NextNear(index_.GroupOf(segment), reach_);
  return group_ == kNone ? kNone : std::max(segment, index_.FirstSegment(group_));
}

bool NearSegments::MayMeet(const CDPoint& b1, const CDPoint& b2) const {
  return SegmentBox::Of(b1, b2).Overlaps(reach_);
}
