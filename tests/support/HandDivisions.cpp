/*
 * Lists hand divisions as tests consume them. Each entry pairs a fill function with the slide
 * mass's point, its cuts and the bolt positions.
 */
#include "tests/support/HandDivisions.h"

#include "core/case/Case.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"

namespace {

// make runs each time the fill function runs, so every case gets a fresh section.
std::function<void(CCase&)> Input(SampleSection (*make)()) {
  return [make](CCase& c) { FillSectionInput(c, make()); };
}

}  // namespace

std::vector<HandDivision> HandDivisions() {
  const auto sample = [](CCase& c) { FillSampleCase(c, 0); };
  // The three bolt positions shared by the lens, wedge and thinning top soil entries.
  const std::vector<double> slopeBolts = {30, 36, 42};
  // Each entry's fields follow HandDivision's order: name, fill, mass point, cuts, bolts. 19.999
  // and 40.001 sit just off 20 and 40.
  return {
      {"the sample's top soil",
       sample,
       CDPoint(27, 14),
       {0, 5, 10, 15, 20, 25, 30},
       {13.2, 15.6, 18}},
      {"the weathered rock under the sample's top soil",
       sample,
       CDPoint(27, 11.5),
       {0, 6, 12, 18, 24, 30},
       {13.2, 15.6, 18}},
      {"a slip inside the weathered rock",
       FillSlipUnderTopSoilInput,
       kSlipUnderTopSoilMass,
       {0, 9.6, 14.4, 19.2, 30},
       {13.2, 15.6, 18}},
      {"the colluvium under the tapered top soil",
       FillTaperedTopSoilInput,
       kTaperedTopSoilMass,
       {6, 10, 13, 20, 27, 34, 41, 48, 52, 56},
       {25, 30, 35}},
      {"a lens and a wedge inside blocks",
       Input(MakeLensAndWedgeSection),
       kLensAndWedgeMass,
       {0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72},
       slopeBolts},
      {"a lens and a wedge cut where they end and are thickest",
       Input(MakeLensAndWedgeSection),
       kLensAndWedgeMass,
       {0, 8, 16, 24, 28, 31, 34, 40, 48, 56, 64, 67, 72},
       slopeBolts},
      {"a top soil ending a fraction of a millimetre from the cuts",
       Input(MakeThinningTopSoilSection),
       kThinningTopSoilMass,
       {0, 12, 19.999, 24, 36, 40.001, 48, 60, 72},
       slopeBolts},
      {"a lens at the bottom of a bowl",
       Input(MakeBowlSection),
       kBowlMass,
       {10, 20, 26, 31, 34, 40, 50},
       {25, 30, 35}},
  };
}
