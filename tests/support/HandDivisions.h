#pragma once
// Divisions of hand-made sections into blocks, each a slide mass with the cuts that show a rule
// of the division: the sample's top soil and its weathered rock, a slip inside the rock, a
// tapered top soil, a lens and a wedge inside blocks and cut where they end, a top soil ending a
// fraction of a millimetre from the cuts, a lens at the bottom of a bowl. The tests of documents
// opened again, and of what a case shows after an edit, run on them.

#include <functional>
#include <vector>

#include "core/geometry/DPoint.h"

class CCase;

struct HandDivision {
  const char* name;
  std::function<void(CCase&)> fill;  // the case's section, soils and conditions, no division
  CDPoint mass;                      // a point of the slide mass's stratum polygon
  std::vector<double> xs;            // the cuts
  std::vector<double> bolts;         // the x of the rock bolts the reopened-document test places
};

std::vector<HandDivision> HandDivisions();
