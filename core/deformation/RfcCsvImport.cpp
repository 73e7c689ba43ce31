/*
 * Copies into the case's records only what the CSV plan holds, and leaves every absent part as it
 * was. Ranges and conditions are taken one by one. The standard bar is taken whole, but the
 * record's own remark is kept. A bolt list rebuilds the arrangement and switches the slide to the
 * derived delta c, with S2 and S3 from the list.
 */
#include "core/deformation/RfcCsvImport.h"

#include <memory>
#include <string>
#include <utility>

#include "core/deformation/ReinfArrange.h"
#include "core/deformation/Reinforce.h"
#include "core/model/PrmReinf.h"
#include "core/model/PrmSlide.h"

void ApplyRfcCsvPlan(const CRfcCsvPlan& plan, bool rightUpper, CPrmReinf& reinf, CPrmSlide& slide,
                     CReinfArrange& arrange) {
  // Plan range k writes record range k; an absent plan range leaves that record range untouched.
  for (std::size_t k = 0; k < plan.ranges.size(); ++k) {
    if (!plan.ranges[k]) continue;
    CReinfRange& range = reinf.ranges[k];
    range.start.x = plan.ranges[k]->start.x;
    range.start.y = plan.ranges[k]->start.y;
    range.end.x = plan.ranges[k]->end.x;
    range.end.y = plan.ranges[k]->end.y;
    // The upper end first, as every load and copy of the ranges puts it.
    range.Normalize();
  }
  if (plan.stdBar) {
    // The remark is moved out before the assignment overwrites it, and put back afterwards.
    std::string remark = std::move(reinf.stdBar.remark);
    reinf.stdBar = *plan.stdBar;
    reinf.stdBar.remark = std::move(remark);
  }
  // Each pair links a plan value to its record field, and only the values the plan holds are
  // written.
  const std::pair<const std::optional<double>*, double*> conditions[] = {
      {&plan.tauC, &reinf.tauC}, {&plan.tauCQ, &reinf.tauCQ}, {&plan.fsa, &reinf.fsa},
      {&plan.fsaQ, &reinf.fsaQ}, {&plan.tauP1, &reinf.tauP1}, {&plan.tauP2, &reinf.tauP2}};
  for (const auto& [value, target] : conditions) {
    if (*value) *target = **value;
  }
  if (plan.boltList) {
    const int side = rightUpper ? CReinforce::kSidePlusX : CReinforce::kSideMinusX;
    // The bolts are replaced, not merged, and Normalize runs once after every bolt has been added.
    arrange.RemoveAll();
    for (const CRfcCsvBolt& bolt : plan.boltList->bolts) {
      auto bar = std::make_unique<CReinforce>();
      // Standard bar 0 is the case's chosen bar, the one the file's bar section describes.
      bar->SetParam(side, 0, bolt.head, bolt.pitch, bolt.alpha, bolt.length, bolt.extraLength);
      arrange.Add(std::move(bar));
    }
    arrange.Normalize(side);
    slide.deltaCMode = CPrmSlide::kDeltaCDerived;
    slide.s2 = plan.boltList->holdingForce;
    slide.s3 = plan.boltList->tighteningForce;
  }
}
