/*
 * Builds non-default soil and bar tables for the tests of the tables and their files. Both carry
 * the comment "編集済み" and two rows that differ from the defaults.
 */
#pragma once
// Edited reference tables, shared by the tests of the tables and of their files.

#include "core/base/Utility.h"
#include "core/model/RefGeology.h"
#include "core/model/RefReinf.h"
#include "core/model/ReinfStdBar.h"

inline CRefGeology EditedSoils() {
  CRefGeology table;
  table.comment = "編集済み";
  table.rows = {{"砂A", 20, 35, 0, 20, kNoValue, kNoValue}, {"粘土", 16.5, 12.25, 30, 17, 10, 5}};
  return table;
}

// Arguments go to the fields in the order given, so callers pass w, d, as, drillD and then the two
// stresses.
inline CReinfStdBar Bar(const char* name, const char* kei, const char* remark, double w, double d,
                        double as, double drillD, double sigmaSaN, double sigmaSaQ) {
  CReinfStdBar bar;
  bar.name = name;
  bar.kei = kei;
  bar.remark = remark;
  bar.w = w;
  bar.d = d;
  bar.as = as;
  bar.drillD = drillD;
  bar.sigmaSaN = sigmaSaN;
  bar.sigmaSaQ = sigmaSaQ;
  return bar;
}

inline CRefReinf EditedBars() {
  CRefReinf table;
  table.comment = "編集済み";
  // The second bar leaves both stresses with no value, so table comparisons and records also cover
  // empty values.
  table.rows = {Bar("異形棒鋼", "D19", "SD345", 2.25, 19.1, 2.865, 45, 200, 300),
                Bar("ネジ節棒鋼", "D25", "", 3.98, 25.4, 5.067, 55, kNoValue, kNoValue)};
  return table;
}
