#pragma once
// The boxes of a polyline's segments, for the junction scans that test segments pair by pair: a
// pair whose boxes lie apart can neither touch nor cross, and is not tested (SegmentIndex.cpp
// argues why no such pair is lost).
//
// SegmentIndex holds the segments of one line in groups of consecutive segments, each with a box
// that holds its segments, and a binary tree over the groups in their order along the line whose
// every node holds the box of the groups below it: the groups near a box are found in ascending
// order by passing over every subtree whose box lies apart. Junctions inserted during a scan split
// a group's segments: the index keeps the current index of every group's first segment and takes
// the new pieces into the group's box, so that the scan finds a group's segments where the line
// holds them now; a group split into many pieces is regrouped before the next walk. A short line
// is one group, near everything, which costs nothing to make.

#include <vector>

#include "core/geometry/DPoint.h"

class CDPoly;

// The extent of a segment as the junction scans see it: the box of its ends, or the whole plane
// for a segment whose crossings a box cannot bound.
class SegmentBox {
 public:
  static SegmentBox Of(const CDPoint& a, const CDPoint& b);
  static SegmentBox Everywhere();
  // The box of no point: it overlaps nothing, and including it changes nothing.
  static SegmentBox Nowhere();

  // This box grown on every side by the distance within which segments may touch or cross.
  SegmentBox Reach() const;
  bool Overlaps(const SegmentBox& other) const;
  void Include(const SegmentBox& other);

 private:
  SegmentBox(double left, double right, double bottom, double top)
      : left_(left), right_(right), bottom_(bottom), top_(top) {}

  double left_;
  double right_;
  double bottom_;
  double top_;
};

class SegmentIndex {
 public:
  // Indexes the segments the line holds now. The line must outlive the index, and points may be
  // inserted into it only as Split tells.
  explicit SegmentIndex(const CDPoly& line);

  // Groups again when junctions have split a group into many pieces; the group numbers change.
  void Refresh();
  // The group that holds the segment; the number of groups for a segment past the last.
  int GroupOf(int segment) const;
  // The first group from `group` on whose box overlaps the reach; -1 when there is none.
  int NextNear(int group, const SegmentBox& reach) const;
  // The current index of the group's first segment, and one past its last.
  int FirstSegment(int group) const;
  int EndSegment(int group) const;
  // A point `at` has been inserted into segment `segment` (from-to) of the line: the segments
  // after it move up by one, and its group's box takes in both pieces.
  void Split(int segment, const CDPoint& from, const CDPoint& at, const CDPoint& to);

 private:
  void Build();
  bool IsOneGroup() const { return first_.empty(); }
  int GroupCount() const { return static_cast<int>(first_.size()) - 1; }

  const CDPoly& line_;
  // Each group's first segment now, and then the line's segment count; empty for a short line,
  // which is one group of every segment, near everything.
  std::vector<int> first_;
  // The tree: node 1 the root, node n's children 2n and 2n + 1, group g's box at leaves_ + g.
  std::vector<SegmentBox> tree_;
  int leaves_ = 0;
  bool stale_ = false;  // a group holds too many pieces: to be grouped again
};

// The segments of an indexed line that may touch or cross one segment (of another line or of the
// same one), in ascending order as a scan walks them. Junctions inserted into the indexed line go
// through the index's Split; the segment asked about may be shortened meanwhile (Ask again).
class NearSegments {
 public:
  NearSegments(SegmentIndex& index, const CDPoint& from, const CDPoint& to);

  // The segment asked about is now from-to: the segments still to come are those near it.
  void Ask(const CDPoint& from, const CDPoint& to);
  // The first segment at or after `segment` in a group near the segment asked about; -1 when
  // there is none. Successive calls ask for ascending segments.
  int From(int segment);
  // Whether the segment b1-b2 may touch or cross the segment asked about.
  bool MayMeet(const CDPoint& b1, const CDPoint& b2) const;

 private:
  static constexpr int kNotLooked = -2;
  static constexpr int kNone = -1;  // as NextNear and From answer

  SegmentIndex& index_;
  SegmentBox reach_;
  int group_ = kNotLooked;  // the near group the walk is in
};
