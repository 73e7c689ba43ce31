// CDPolyArray: the soil properties of the stratum polygons it holds.

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/geometry/DPolyArray.h"
#include "core/section/SpStratum.h"

// Each stratum block takes the properties of the polygon of other that holds the block's inner
// point. The result lists which blocks took the same polygon as a larger shape around them.
std::vector<CDPolyArray::InheritedSoil> CDPolyArray::CopyStratumProp(CDPolyArray* other) {
  // Strata recognised for the first time have no earlier polygons to take properties from.
  if (other == nullptr) return {};
  // Indexed like shapes_. An entry stays null for a shape that is not a block or whose inner point
  // no polygon holds.
  std::vector<const CDPoly*> sources(shapes_.size(), nullptr);
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    auto* block = dynamic_cast<CSpStratumBlock*>(shapes_[i].get());
    if (block == nullptr) continue;
    const CDPoint inner = block->CalcInnerPoint();
    sources[i] = other->FindPolygon(&inner);
    if (sources[i] != nullptr) block->SetProperty(sources[i]);
  }
  return SoilsTakenFromAHost(sources);
}

// The host is the smallest other shape with the same source, a strictly larger absolute area, and
// the stratum's inner point inside it. Example: areas 4, 10 and 30 from one source, with both
// larger shapes around the 4: {index of 4, index of 10}.
std::vector<CDPolyArray::InheritedSoil> CDPolyArray::SoilsTakenFromAHost(
    const std::vector<const CDPoly*>& sources) const {
  std::vector<InheritedSoil> inherited;
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    if (sources[i] == nullptr) continue;
    const CDPoly& stratum = *shapes_[i];
    const CDPoint inner = stratum.GetInnerPoint();
    const double area = std::fabs(stratum.GetArea());
    int host = -1;
    double hostArea = 0;
    for (std::size_t h = 0; h < shapes_.size(); ++h) {
      const double around = std::fabs(shapes_[h]->GetArea());
      const bool holds =
          h != i && sources[h] == sources[i] && around > area && shapes_[h]->PolyRgn(&inner);
      // A host of equal area found later does not replace the first.
      if (holds && (host < 0 || around < hostArea)) {
        host = static_cast<int>(h);
        hostArea = around;
      }
    }
    if (host >= 0) inherited.push_back({static_cast<int>(i), host});
  }
  return inherited;
}

// Returns -1 when no block matches either test.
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
  // First choice: among the blocks holding before's inner point, the one nearest in absolute area.
  const int holding =
      nearestInArea([&probe](const CDPoly& block) { return block.PolyRgn(&probe); });
  if (holding >= 0) return holding;
  // Otherwise, among the blocks whose inner point lies in before, again the one nearest in area.
  return nearestInArea([&before](CDPoly& block) {
    const CDPoint inner = block.CalcInnerPoint();
    return before.PolyRgn(&inner);
  });
}

// Only stratum blocks are checked. An array with no blocks passes.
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
    // A single block whose tauP is kNoValue makes the array invalid.
    if (block != nullptr && block->GetPropStructure()->tauP == kNoValue) return false;
  }
  return true;
}
