/*
 * Each case keeps, per shape kind, a list of indices into the condition list's list of that kind,
 * and resolves them only through CConditionList::GetShape. An index that names no shape therefore
 * gives null or is skipped rather than failing. A kind outside 0 .. kShapeKinds - 1 is ignored by
 * the setters and gives -1 or an empty result from the getters. Load reads the fields in the
 * record's fixed order.
 */
#include "bridge/tarv/Case.h"

#include <cstddef>
#include <utility>

#include "bridge/tarv/RecordIo.h"
#include "platform/Archive.h"

namespace tarv {

namespace {

bool IsKind(int kind) { return kind >= 0 && kind < kShapeKinds; }

}  // namespace

int CCase::GetActive(int kind) const {
  if (!IsKind(kind)) return -1;
  const std::vector<int>& list = active_[static_cast<std::size_t>(kind)];
  // Only the front of the list counts as the active shape; later indices matter only to
  // GetShapeActiveList.
  return list.empty() ? -1 : list.front();
}

const CSpShape* CCase::GetActiveShape(int kind, const CConditionList& list) const {
  // When GetActive gives -1, GetShape's range check turns it into null.
  return list.GetShape(kind, GetActive(kind));
}

CSpShape* CCase::GetActiveShape(int kind, CConditionList& list) const {
  return list.GetShape(kind, GetActive(kind));
}

void CCase::GetShapeActiveList(int kind, const CConditionList& list,
                               std::vector<const CSpShape*>& shapes) const {
  shapes.clear();
  if (!IsKind(kind)) return;
  // Indices are taken in stored order, and duplicates give the same shape twice.
  for (const int index : active_[static_cast<std::size_t>(kind)]) {
    if (const CSpShape* shape = list.GetShape(kind, index)) shapes.push_back(shape);
  }
}

void CCase::AddActive(int kind, int index) {
  if (IsKind(kind)) active_[static_cast<std::size_t>(kind)].push_back(index);
}

void CCase::SetActiveList(int kind, std::vector<int> indices) {
  if (IsKind(kind)) active_[static_cast<std::size_t>(kind)] = std::move(indices);
}

void CCase::Load(Archive& ar) {
  ReadRecordVersion(ar, "case");
  name_ = ar.ReadString();
  ReadValues(ar, calcType_, kh_);
  // The lists are read in kind order, each count bounded by kMaxShapes, so a bad count throws
  // before any list is allocated.
  for (std::vector<int>& list : active_) list = ReadIndices(ar, kMaxShapes, "active shapes");
}

void CArcCase::Load(Archive& ar) {
  ReadRecordVersion(ar, "arc case");
  ReadValues(ar, grid_.left, grid_.bottom, grid_.right, grid_.top, grid_.columns, grid_.rows,
             grid_.radiusStep);
}

}  // namespace tarv
