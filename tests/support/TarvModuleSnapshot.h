#pragma once
// What a document load may change in the bridge's module state, taken as a value: a load that is
// refused must leave it equal.

#include <optional>
#include <vector>

#include "bridge/module/ModuleState.h"

struct TarvModuleSnapshot {
  std::optional<tarv::CConditionList> conditions;
  std::optional<tarv::CRepeatList> repeats;
  std::optional<tarv::CTaisakukou> countermeasures;
  std::vector<tarv::CCase> cases;
  std::vector<tarv::CArcCase> arcCases;
  int selected = -1;
  int docVersion = 0;
  tarv::CCaseCommon caseCommon;
  tarv::CUnitFilter unitFilter;
  double regDist = 0;
  int enRegDist = 0;
  int siUnit = 0;
  tarv::StretchStatus stretch;

  static TarvModuleSnapshot Of(const ModuleState& m) {
    return {m.conditions, m.repeats,    m.countermeasures, m.cases,      m.arcCases,
            m.selected,   m.docVersion, m.caseCommon,      m.unitFilter, m.regDist,
            m.enRegDist,  m.siUnit,     m.stretch};
  }
  bool operator==(const TarvModuleSnapshot&) const = default;
};
