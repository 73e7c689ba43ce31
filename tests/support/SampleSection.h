#pragma once
// A realistic cross-section for tests: a 30 m wide slope rising from y = 0 at the toe (left) to
// y = 15 at the crest (right), two stratum boundary lines roughly parallel to it, the strata
// recognised down to a base level with soil properties on every stratum, a water level a few
// metres below the ground, a circular slide line from the upper slope to the toe, an empty load
// list, an inactive crack and a section view wired to all of them. Deterministic: every call
// builds the same section.

#include <memory>

#include "core/geometry/DPolyArray.h"
#include "core/model/Danmen.h"
#include "core/section/SpCrack.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlide.h"
#include "core/section/SpWater.h"

struct SampleSection {
  // The level that closes the lowest stratum.
  static constexpr double kBaseLevel = -10.0;

  // The shapes live on the heap so that the view's pointers stay valid when the section moves.
  std::unique_ptr<CSpGround> ground;    // with its recognised stratum blocks
  std::unique_ptr<CDPolyArray> strata;  // the two stratum boundary lines, upper first
  std::unique_ptr<CSpWater> water;
  std::unique_ptr<CSpSlide> slide;
  std::unique_ptr<CDPolyArray> loads;  // empty; tests add the loads they need
  std::unique_ptr<CSpCrack> crack;
  CDanmen section;  // observes the shapes above
};

SampleSection MakeSampleSection();

// The sample section under a ground of the given number of vertices (at least two), evenly spaced
// from x = 0 to 30 on the sample ground and lowered and lifted by `tooth` in turn, starting
// lowered: a saw-tooth edge on the top soil, or with a tooth of 0 a smooth ground of as many
// points. The top soil's soil holds its polygon as on the sample section.
SampleSection MakeSawToothSection(int vertices, double tooth);

// The sample section with a slip surface entered as a third stratum line inside the weathered
// rock: from the ground at the toe (x = 0) it runs 4 m below the ground from x = 7.2 to x = 21.6,
// parallel to the slope, and rises to the ground at the crest (x = 26). It crosses the top soil's
// base at both ends, so the weathered rock above it is a slide mass under the top soil. Every
// stratum polygon has its soil.
SampleSection MakeSlipUnderTopSoilSection();

// A slope from a flat toe (y = 5, x 0 to 12) up to a flat crest (y = 27 from x 50) under a top
// soil 1.5 m thick from x 12 to 50 that tapers to the ground at x 10 and 52, and a slip line 3.5 m
// below the ground from (6, 5) to (56, 27); the colluvium between them is the slide mass
// (kTaperedTopSoilMass). A division cut only at the slide mass's ends and every 7 m between
// leaves the ends of the top soil inside its end blocks. No water.
SampleSection MakeTaperedTopSoilSection();
inline const CDPoint kTaperedTopSoilMass(30.0, 17.0);

// Turns the seismic case of a stability run on: both sections' conditions get the horizontal
// coefficient kh, and `quake` becomes the seismic calculation of the sample's section.
void TurnSeismicOn(CDanmenStab& normal, CDanmenStab& quake, const SampleSection& sample, double kh);
