#pragma once
// CCase: one case of a slope-stability document. It names the shapes it uses by their index in
// the condition list's list of each kind (its active lists) and says how it is calculated.
// CArcCase: the circle search settings that go with a case.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/tarv/ConditionList.h"
#include "bridge/tarv/SpShape.h"

class Archive;

namespace tarv {

class CCase {
 public:
  // How a case is calculated: along given slip surfaces, or by the repeated circle search.
  enum CalcType : int { kSpecifiedSurfaces = 0, kRepeatedCircles = 1 };

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int GetCalcType() const { return calcType_; }
  bool IsRepeatCaseSetting() const { return calcType_ == kRepeatedCircles; }
  void SetCalcType(int type) { calcType_ = type; }
  // The design seismic coefficient of the case.
  double GetKh() const { return kh_; }
  void SetKh(double kh) { kh_ = kh; }

  // The first index of the active list of a kind (the index of the case's terrain for kind 0);
  // -1 when the list is empty or the kind is none of the four.
  int GetActive(int kind) const;
  // The shape the first index of that list names; null for none.
  const CSpShape* GetActiveShape(int kind, const CConditionList& list) const;
  CSpShape* GetActiveShape(int kind, CConditionList& list) const;
  // The shapes of the active list of a kind, in its order, into the temporary array; indices
  // that name no shape of the condition list are passed over.
  void GetShapeActiveList(int kind, const CConditionList& list,
                          std::vector<const CSpShape*>& shapes) const;
  // The active list of a kind (kTerrain .. kSlideFace).
  const std::vector<int>& ActiveList(int kind) const {
    return active_.at(static_cast<std::size_t>(kind));
  }
  // Appends an index to the active list of a kind, or replaces the whole list.
  void AddActive(int kind, int index);
  void SetActiveList(int kind, std::vector<int> indices);

  // The record: its version, the name, the calculation type (int32), the seismic coefficient
  // (double), then the active lists of the four kinds, each a count and the int32 indices.
  void Load(Archive& ar);

  bool operator==(const CCase&) const = default;

 private:
  std::string name_;
  std::int32_t calcType_ = kSpecifiedSurfaces;
  double kh_ = 0;
  std::array<std::vector<int>, kShapeKinds> active_;
};

class CArcCase {
 public:
  // The grid of circle centres (its lower left and upper right corners and the divisions of
  // each side) and the step of the radii.
  struct CentreGrid {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    double radiusStep = 0;
    bool operator==(const CentreGrid&) const = default;
  };

  const CentreGrid& GetGrid() const { return grid_; }
  void SetGrid(const CentreGrid& grid) { grid_ = grid; }

  // The record: its version, then the grid's four doubles, two int32 and the radius step.
  void Load(Archive& ar);

  bool operator==(const CArcCase&) const = default;

 private:
  CentreGrid grid_;
};

}  // namespace tarv
