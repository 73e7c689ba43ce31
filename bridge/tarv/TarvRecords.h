#pragma once
// The smaller records of a slope-stability document: the repeat list, the countermeasure record,
// the check data of the fill works, a drainage arc, the unit filter and the calculation results.
// The bridge keeps the repeat list, the countermeasure record and the unit filter; the others are
// read past (the document reader drops them).

#include <cstdint>
#include <string>
#include <vector>

#include "plane/DPoint.h"

class Archive;

namespace tarv {

// The ranges of the repeated calculations.
class CRepeatList {
 public:
  struct Range {
    std::string name;
    double from = 0;
    double to = 0;
    double step = 0;
    bool operator==(const Range&) const = default;
  };
  std::vector<Range> ranges;

  // The record: its version, a count, then each range's name and three doubles.
  void Load(Archive& ar);
  bool operator==(const CRepeatList&) const = default;
};

// The countermeasure works of the document.
class CTaisakukou {
 public:
  struct Work {
    std::string name;
    double x = 0;
    double y = 0;
    double force = 0;  // kN/m
    bool operator==(const Work&) const = default;
  };
  std::int32_t kind = 0;
  std::vector<Work> works;

  // The record: its version, the kind (int32), a count, then each work's name and three doubles.
  void Load(Archive& ar);
  bool operator==(const CTaisakukou&) const = default;
};

// The check data of the fill works.
class CMoridokouCheckDataSet {
 public:
  struct Item {
    std::string name;
    double value = 0;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> items;

  // The record: its version, a count, then each item's name and value.
  void Load(Archive& ar);
  bool operator==(const CMoridokouCheckDataSet&) const = default;
};

// The drainage arc of a case.
class CTansuiArc {
 public:
  std::vector<CDPoint> points;

  // The record: its version, a count, then x and y of each point.
  void Load(Archive& ar);
  bool operator==(const CTansuiArc&) const = default;
};

// The decimals of the quantities, by quantity code.
class CUnitFilter {
 public:
  struct Digits {
    std::int32_t code = 0;
    std::int32_t digits = 0;
    bool operator==(const Digits&) const = default;
  };
  std::vector<Digits> digits;

  // The record: its version, a count, then each code and its decimals (int32 each).
  void Load(Archive& ar);
  bool operator==(const CUnitFilter&) const = default;
};

// The safety factors of the cases' last calculation.
class CCalcResArray {
 public:
  struct Result {
    std::int32_t caseIndex = 0;
    double fs = 0;
    bool operator==(const Result&) const = default;
  };
  std::vector<Result> results;

  // The record: its version, a count, then each case index (int32) and safety factor.
  void Load(Archive& ar);
  bool operator==(const CCalcResArray&) const = default;
};

}  // namespace tarv
