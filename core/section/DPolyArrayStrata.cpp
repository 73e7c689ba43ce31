// CDPolyArray: the soil properties of the stratum polygons it holds.

#include <cmath>

#include "core/geometry/DPolyArray.h"
#include "core/section/SpStratum.h"

void CDPolyArray::CopyStratumProp(CDPolyArray* other) {
  // Strata recognised for the first time have no earlier polygons to take properties from.
  if (other == nullptr) return;
  for (const auto& shape : shapes_) {
    auto* block = dynamic_cast<CSpStratumBlock*>(shape.get());
    if (block == nullptr) continue;
    const CDPoint inner = block->CalcInnerPoint();
    const CDPoly* source = other->FindPolygon(&inner);
    if (source != nullptr) block->SetProperty(source);
  }
}

int CDPolyArray::FindSuccessor(const CDPoly& before) {
  const CDPoint probe = before.Copy()->CalcInnerPoint();
  const double area = std::fabs(before.GetArea());
  const auto nearestInArea = [this, area](const auto& takes) {
    int found = -1;
    double gap = 0;
    for (int i = 0; i < GetSize(); ++i) {
      auto* block = dynamic_cast<CSpStratumBlock*>(shapes_[static_cast<std::size_t>(i)].get());
      if (block == nullptr || !takes(*block)) continue;
      const double distance = std::fabs(std::fabs(block->GetArea()) - area);
      if (found < 0 || distance < gap) {
        found = i;
        gap = distance;
      }
    }
    return found;
  };
  const int holding =
      nearestInArea([&probe](const CDPoly& block) { return block.PolyRgn(&probe); });
  if (holding >= 0) return holding;
  return nearestInArea([&before](CDPoly& block) {
    const CDPoint inner = block.CalcInnerPoint();
    return before.PolyRgn(&inner);
  });
}

bool CDPolyArray::IsValidStratumFs() const {
  for (const auto& shape : shapes_) {
    const auto* block = dynamic_cast<const CSpStratumBlock*>(shape.get());
    if (block == nullptr) continue;
    if (!block->GetPropStructure()->HasSoilConstants()) return false;
  }
  return true;
}

bool CDPolyArray::IsValidTaup() const {
  for (const auto& shape : shapes_) {
    const auto* block = dynamic_cast<const CSpStratumBlock*>(shape.get());
    if (block != nullptr && block->GetPropStructure()->tauP == kNoValue) return false;
  }
  return true;
}
