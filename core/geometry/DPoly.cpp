// CDPoly: construction, the point list, the shape record and the simple queries.

#include "core/geometry/DPoly.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "core/base/ArchiveCount.h"
#include "core/base/Constants.h"
#include "core/base/InputRange.h"
#include "core/geometry/RecordCheck.h"
#include "platform/Archive.h"
#include "platform/NumberText.h"

namespace {

// Keeps the rule that the list never holds a null point; every adder calls it before the list
// changes, so a throw leaves the list as it was.
void RequirePoint(const std::shared_ptr<CDPoint>& p) {
  if (!p) throw std::out_of_range("CDPoly: a null point cannot be added");
}

// A point object of its own with the values of p, so a change to it reaches no shape that holds p.
std::shared_ptr<CDPoint> CopyOf(const CDPoint& p) { return std::make_shared<CDPoint>(p); }

// Copies of the n values valueAt(0..n-1), living in one block that each of them shares: one
// allocation for a shape's points.
template <class ValueAt>
CDPoly::PointList PointsInOneBlock(std::size_t n, ValueAt valueAt) {
  CDPoly::PointList copies;
  copies.reserve(n);
  if (n > 0) {
    // Each copy is an aliasing pointer: it owns the whole block but points at one element, so the
    // block lives until the last copy goes. Once the local block pointer is gone, each copy's
    // use_count is n; with 3 points each reads 3.
    const std::shared_ptr<CDPoint[]> block = std::make_shared<CDPoint[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
      block[i] = valueAt(i);
      copies.emplace_back(block, &block[i]);
    }
  }
  return copies;
}

}  // namespace

// ---- Point list ----

int CDPoly::Add(const CDPoint& p) { return Add(p.x, p.y); }

int CDPoly::Add(double x, double y) { return Add(std::make_shared<CDPoint>(x, y)); }

int CDPoly::Add(std::shared_ptr<CDPoint> p) {
  RequirePoint(p);
  points_.push_back(std::move(p));
  // The index of the point just appended: the third point added returns 2.
  return GetSize() - 1;
}

// A reference, not a copy: the vertex lookups of the geometry queries are hot, and a copy of the
// shared pointer would touch its reference count twice per lookup.
const std::shared_ptr<CDPoint>& CDPoly::CheckedPoint(int index) const {
  // Index checking sits here so that GetAt and GetShared throw alike, and hand out the same stored
  // object.
  if (index < 0 || index >= GetSize()) throw std::out_of_range("CDPoly: point index out of range");
  return points_[static_cast<std::size_t>(index)];
}

CDPoint* CDPoly::GetAt(int index) const { return CheckedPoint(index).get(); }

std::shared_ptr<CDPoint> CDPoly::GetShared(int index) const { return CheckedPoint(index); }

// The index is checked before the null check. Replacing drops only this list's hold on the old
// point; another holder keeps it.
void CDPoly::SetAt(int index, std::shared_ptr<CDPoint> p) {
  if (index < 0 || index >= GetSize()) throw std::out_of_range("CDPoly: point index out of range");
  RequirePoint(p);
  points_[static_cast<std::size_t>(index)] = std::move(p);
}

void CDPoly::InsertAt(int index, std::shared_ptr<CDPoint> p) {
  // An index equal to the size is allowed and appends.
  if (index < 0 || index > GetSize()) throw std::out_of_range("CDPoly: insert index out of range");
  RequirePoint(p);
  points_.insert(points_.begin() + index, std::move(p));
}

void CDPoly::RemoveAt(int index) {
  if (index < 0) throw std::out_of_range("CDPoly: point index out of range");
  // An index at or past the end is ignored rather than refused, unlike SetAt.
  if (index >= GetSize()) return;
  points_.erase(points_.begin() + index);
}

void CDPoly::DeleteAll() { points_.clear(); }

void CDPoly::ReleasePoints(PointList& spares) {
  for (auto& p : points_) {
    // A use_count of 1 means only this list holds the point, so reusing it cannot move another
    // shape's vertex. The moved-from null entries and the shared points go in the clear below.
    if (p.use_count() == 1) spares.push_back(std::move(p));
  }
  points_.clear();
}

CDPoint* CDPoly::GetFirstPt() const { return points_.empty() ? nullptr : points_.front().get(); }

CDPoint* CDPoly::GetLastPt() const { return points_.empty() ? nullptr : points_.back().get(); }

void CDPoly::InitPointFlag(int flag) {
  // The point objects are changed in place, so shapes sharing them see the new flag too.
  for (const auto& p : points_) p->flag = flag;
}

void CDPoly::CopyPoints(const CDPoly* other) {
  // The new list is built in full before it is assigned, so copying a shape into itself also
  // works.
  const PointList& from = other->points_;
  points_ = PointsInOneBlock(from.size(), [&from](std::size_t i) { return *from[i]; });
}

void CDPoly::CopyPoints(std::span<const CDPoint> values) {
  points_ = PointsInOneBlock(values.size(), [values](std::size_t i) { return values[i]; });
}

void CDPoly::AssignPoints(const CDPoly& other) {
  if (&other == this) return;
  const std::size_t n = other.points_.size();
  // A longer list is cut to the other's length first; a shorter one grows by the push_back below.
  if (points_.size() > n) points_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const CDPoint& value = *other.points_[i];
    if (i == points_.size()) {
      // An object held alone is overwritten in place; a shared one, including each copy of a
      // one-block list with more than one point, is replaced by a new object.
      points_.push_back(CopyOf(value));
    } else if (points_[i].use_count() == 1) {
      *points_[i] = value;
    } else {
      points_[i] = CopyOf(value);
    }
  }
}

std::unique_ptr<CDPoly> CDPoly::RevCopy() const {
  auto copy = std::make_unique<CDPoly>();
  // Add on a plain polyline, one allocation per point; the flags come along, the name does not.
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) copy->Add(CopyOf(**it));
  return copy;
}

std::unique_ptr<CDPoly> CDPoly::PlainCopy() const {
  auto copy = std::make_unique<CDPoly>();
  copy->name_ = name_;
  copy->CopyPoints(this);
  // The copy itself is a plain polyline, whatever this shape's kind.
  if (WhatKind() == kKindSlideWork) copy->InitPointFlag(0);
  return copy;
}

// ---- Record ----

void CDPoly::Store(Archive& ar, int /*version*/) const {
  ar.WriteString(name_);
  // Record order: name, 32-bit point count, then x and y of each point; flags are not written, so
  // Load sets them to 0.
  ar << static_cast<std::int32_t>(points_.size());
  for (const auto& p : points_) ar << p->x << p->y;
}

void CDPoly::Load(Archive& ar, int /*version*/) {
  std::string name = ar.ReadString();
  // ReadCount is given the bytes each point takes in the record.
  const std::int32_t count = ReadCount(ar, 2 * sizeof(double), "polyline point count");
  PointList read;
  read.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    auto p = std::make_shared<CDPoint>();
    ar >> p->x >> p->y;
    p->flag = 0;
    read.push_back(std::move(p));
  }
  try {
    // The read points are checked before the shape changes; a refusal carries the line's name and
    // leaves name and points untouched.
    record_check::RequirePoints("polyline record", read);
  } catch (record_check::ValueRefusal& refused) {
    refused.SetLineName(name);
    throw;
  }
  name_ = std::move(name);
  // The read points are appended after any points the shape already holds.
  points_.insert(points_.end(), std::make_move_iterator(read.begin()),
                 std::make_move_iterator(read.end()));
}

// ---- Virtual operations ----

void CDPoly::ChangeValid() {
  for (const auto& p : points_) {
    // The vertex objects change in place, so every shape sharing them gets the new coordinates.
    p->x = RoundInRange(p->x, -kCoordinateLimit, kCoordinateLimit, kRoundCodeX);
    p->y = RoundInRange(p->y, -kCoordinateLimit, kCoordinateLimit, kRoundCodeY);
  }
}

void CDPoly::SetProperty(const CDPoly* other) {
  if (other != nullptr) name_ = other->name_;
}

CDPoint CDPoly::Left() const {
  CDPoint result(kAreaNotSet, kNoValue);
  for (const auto& p : points_) {
    // Of points with equal smallest x, the highest is kept. An empty shape returns the starting
    // values.
    if (p->x < result.x || (p->x == result.x && p->y > result.y)) result = CDPoint(p->x, p->y);
  }
  return result;
}

CDPoint CDPoly::Right() const {
  CDPoint result(kNoValue, kNoValue);
  for (const auto& p : points_) {
    // Of points with equal largest x, the highest is kept.
    if (p->x > result.x || (p->x == result.x && p->y > result.y)) result = CDPoint(p->x, p->y);
  }
  return result;
}

CDPoint CDPoly::Bottom() const {
  CDPoint result(kNoValue, kAreaNotSet);
  for (const auto& p : points_) {
    // The strict comparison keeps the first of several equally low points; Top below does the same
    // for the highest.
    if (p->y < result.y) result = CDPoint(p->x, p->y);
  }
  return result;
}

CDPoint CDPoly::Top() const {
  CDPoint result(kNoValue, kNoValue);
  for (const auto& p : points_) {
    if (p->y > result.y) result = CDPoint(p->x, p->y);
  }
  return result;
}

void CDPoly::DelSpacePoint() {
  // Only the list entries go; other holders of those points keep them.
  std::erase_if(points_, [](const auto& p) { return p->x == kNoValue || p->y == kNoValue; });
}

bool CDPoly::IsRightUpper() const {
  const int n = GetSize();
  if (n < 2) return true;
  // Skip a vertical run at either end: the ends that count are where the line leaves it.
  int s = 0;
  while (s + 1 <= n - 2 && points_[s + 1]->x == points_[s]->x) ++s;
  int r = n - 1;
  while (r - 1 >= 2 && points_[r - 1]->x == points_[r]->x) --r;
  const CDPoint& start = *points_[s];
  const CDPoint& end = *points_[r];
  // Example: (0,0),(0,5),(3,6),(3,1) skips to s=1 and r=2, comparing (0,5) with (3,6): true. Ends
  // with equal x give false.
  return (start.x < end.x && start.y < end.y) || (start.x > end.x && end.y < start.y);
}

std::unique_ptr<CDPoly> CDPoly::Copy() const {
  auto copy = CreateNewElement(WhatKind());
  // A subclass whose kind the factory does not know overrides Copy; never hand out null.
  if (!copy) copy = std::make_unique<CDPoly>();
  copy->name_ = name_;
  copy->CopyPoints(this);
  return copy;
}

void CDPoly::LeftToRight() {
  // Ends with equal x are reversed too, matching IsLeftToRight, which needs the last x strictly
  // greater.
  if (GetSize() >= 2 && points_.back()->x <= points_.front()->x) Reverse();
}

void CDPoly::Reverse() {
  // The contents move, the point objects stay where they are.
  const std::size_t n = points_.size();
  // A vertex shared with another shape therefore takes its mirror's values there as well.
  for (std::size_t i = 0; i < n / 2; ++i) std::swap(*points_[i], *points_[n - 1 - i]);
}

bool CDPoly::CompareCoord(const CDPoly* other) const {
  if (other == nullptr || other->GetSize() != GetSize()) return false;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // Exact comparison; IsSame below uses the point's own inequality.
    if (points_[i]->x != other->points_[i]->x || points_[i]->y != other->points_[i]->y) {
      return false;
    }
  }
  return true;
}

bool CDPoly::IsSame(const CDPoly* other) const {
  if (other == nullptr || other->GetSize() != GetSize()) return false;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (*points_[i] != *other->points_[i]) return false;
  }
  return true;
}

// ---- Simple queries ----

void CDPoly::RangeX(double& xmin, double& xmax) const {
  double ymax = 0;
  double ymin = 0;
  // The y range is worked out and discarded.
  RangeRect(xmin, xmax, ymax, ymin);
}

void CDPoly::RangeY(double& ymax, double& ymin) const {
  double xmin = 0;
  double xmax = 0;
  RangeRect(xmin, xmax, ymax, ymin);
}

bool CDPoly::RangeRect(double& xmin, double& xmax, double& ymax, double& ymin) const {
  // Each axis is tracked on its own: a point with one no-value coordinate still counts on the
  // other axis. Example: (1,none),(4,2) gives x 1 to 4, y 2 to 2, and true.
  xmin = xmax = ymax = ymin = kNoValue;
  bool anyX = false;
  bool anyY = false;
  for (const auto& p : points_) {
    if (p->x != kNoValue) {
      xmin = anyX ? std::min(xmin, p->x) : p->x;
      xmax = anyX ? std::max(xmax, p->x) : p->x;
      anyX = true;
    }
    if (p->y != kNoValue) {
      ymin = anyY ? std::min(ymin, p->y) : p->y;
      ymax = anyY ? std::max(ymax, p->y) : p->y;
      anyY = true;
    }
  }
  return anyX && anyY;
}

bool CDPoly::IsLeftToRight() const {
  return GetSize() < 2 || points_.back()->x > points_.front()->x;
}

double CDPoly::GetArea() const {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const CDPoint& a = *points_[i];
    const CDPoint& b = *points_[i + 1];
    // Trapezoid sum. The unit square (0,0),(1,0),(1,1),(0,1),(0,0) gives terms 0,0,0,2, so sum 2
    // and area 1.
    sum += (b.y + a.y) * (a.x - b.x);
  }
  return 0.5 * sum;
}

double CDPoly::GetLength() const {
  double length = 0;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i)
    length += Hypot(*points_[i], *points_[i + 1]);
  return length;
}

double CDPoly::GetAverageY() const {
  double sum = 0;
  // Points with no-value y are summed too.
  for (const auto& p : points_) sum += p->y;
  if (points_.empty() || sum == 0) return 0;
  return sum / static_cast<double>(points_.size());
}

int CDPoly::FindJustPoint(const CDPoint* p) const {
  for (int i = 0; i < GetSize(); ++i) {
    // p is dereferenced, so it must not be null; the first match in list order wins.
    if (*points_[i] == *p) return i;
  }
  return -1;
}

int CDPoly::FindJustPointStr(const CDPoint* p) const {
  // The text of p is made once; each point's text is made on every comparison.
  const std::string x = FormatFixed(p->x, 3);
  const std::string y = FormatFixed(p->y, 3);
  for (int i = 0; i < GetSize(); ++i) {
    if (FormatFixed(points_[i]->x, 3) == x && FormatFixed(points_[i]->y, 3) == y) return i;
  }
  return -1;
}

int CDPoly::MoveAtSamePoint(const CDPoint& from, const CDPoint& to) {
  int moved = 0;
  for (const auto& p : points_) {
    if (*p == from) {
      *p = to;
      ++moved;
    }
  }
  return moved;
}

void CDPoly::ShiftShape(double dx, double dy) {
  for (const auto& p : points_) {
    // In place: a vertex shared with another shape moves there too.
    p->x += dx;
    p->y += dy;
  }
}

void CDPoly::RotateShape(double cx, double cy, double angle) {
  const CDPoint centre(cx, cy);
  // Each vertex object is rotated in place about the centre by plane's Rotate.
  for (const auto& p : points_) Rotate(*p, angle, centre);
}
