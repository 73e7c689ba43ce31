/*
 * Implements the section shapes' point lists and how they load from the archive. Each subclass's
 * Load calls the shape record's Load first and then reads its own tail, so the file order follows
 * the call order. The slip surface keeps styles and strength types in vectors parallel to its
 * points. A stratum's inner point is found from the bounds that ExtentOf gives.
 */
#include "bridge/tarv/SpShape.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "bridge/tarv/RecordIo.h"
#include "plane/InnerPoint.h"
#include "platform/Archive.h"

namespace tarv {

namespace {

// An index that is negative or past the end gives 0, the same as the base class's default for
// shapes without per-point values.
int ValueAt(const std::vector<int>& values, int i) {
  return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

void CSpShape::SetPoints(std::vector<CDPoint> points) {
  points_ = std::move(points);
  for (CDPoint& p : points_) p.flag = 0;
}

// A single point is not closed, even though it is its own first and last point.
bool CSpShape::IsClosed() const { return points_.size() >= 2 && points_.front() == points_.back(); }

void CSpShape::Load(Archive& ar) {
  std::string name = ar.ReadString();
  // The name is committed only after ReadPoints returns, so a throw leaves both members unchanged.
  points_ = ReadPoints(ar);
  name_ = std::move(name);
}

StretchStatus CSpSlideFace::SerializeStrechStatus(Archive& ar) {
  StretchStatus status;
  ReadValues(ar, status.stretch, status.length);
  return status;
}

int CSpSlideFace::GetStyle(int i) const { return ValueAt(styles_, i); }

int CSpSlideFace::GetStrengthType(int i) const { return ValueAt(strengthTypes_, i); }

void CSpSlideFace::Add(const CDPoint& p, int style, int strengthType) {
  CSpShape::Add(p.x, p.y);
  styles_.push_back(style);
  strengthTypes_.push_back(strengthType);
}

void CSpSlideFace::Load(Archive& ar) {
  CSpShape::Load(ar);
  const std::size_t n = Points().size();
  ar.RequireItems(n, 2 * sizeof(std::int32_t));
  styles_.assign(n, 0);
  strengthTypes_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    std::int32_t style = 0;
    std::int32_t strength = 0;
    ar >> style >> strength;
    styles_[i] = style;
    strengthTypes_[i] = strength;
  }
}

void CTisoProperty::Load(Archive& ar) {
  name = ar.ReadString();
  ReadValues(ar, colour, gammaT, gammaSat, cohesion, phi);
}

CDPoint CSpStratum::CalcInnerPoint() const {
  const std::vector<CDPoint>& points = Points();
  const Extent extent = ExtentOf(points);
  return InnerPointOf(
      points.size(), [&points](std::size_t i) -> const CDPoint& { return points[i]; }, extent.left,
      extent.right, extent.top, extent.bottom);
}

void CSpStratum::Load(Archive& ar) {
  CSpShape::Load(ar);
  property_.Load(ar);
}

// An empty list returns Extent's initial values unchanged.
Extent ExtentOf(const std::vector<CDPoint>& points) {
  Extent extent;
  for (const CDPoint& p : points) {
    extent.left = std::min(extent.left, p.x);
    extent.right = std::max(extent.right, p.x);
    extent.bottom = std::min(extent.bottom, p.y);
    extent.top = std::max(extent.top, p.y);
  }
  return extent;
}

}  // namespace tarv
