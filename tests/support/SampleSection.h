#pragma once
// A realistic cross-section for tests: a 30 m wide slope rising from y = 0 at the toe (left) to
// y = 15 at the crest (right), two stratum boundary lines roughly parallel to it, the strata
// recognised down to a base level with soil properties on every stratum, a water level a few
// metres below the ground, a circular slide line from the upper slope to the toe, an empty load
// list, an inactive crack and a section view wired to all of them. Deterministic: every call
// builds the same section.

#include <memory>
#include <span>
#include <vector>

#include "core/geometry/DPolyArray.h"
#include "core/model/Danmen.h"
#include "core/section/SpCrack.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlide.h"
#include "core/section/SpWater.h"
#include "platform/DevTypes.h"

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

// The soil of one stratum and a point that lies inside it.
struct SampleSoil {
  CDPoint inside;
  const char* name;
  Color colour;
  double gammaT;
  double gammaSat;
  double phi;
  double c;
};

// A section of the ground line and the stratum lines with its strata recognised down to
// kBaseLevel as the program recognises them (a closed line makes a polygon inside the one around
// it, which still covers it), every polygon that holds a soil's point taking that soil, and the
// water line (none when empty). No slip line, no loads, an inactive crack.
SampleSection MakeRecognisedSection(const std::vector<CDPoint>& ground,
                                    const std::vector<std::vector<CDPoint>>& lines,
                                    std::span<const SampleSoil> soils,
                                    const std::vector<CDPoint>& water);

// The sample section under a ground of the given number of vertices (at least two), evenly spaced
// from x = 0 to 30 on the sample ground and lowered and lifted by `tooth` in turn, starting
// lowered: a saw-tooth edge on the top soil, or with a tooth of 0 a smooth ground of as many
// points. The top soil's soil holds its polygon as on the sample section.
SampleSection MakeSawToothSection(int vertices, double tooth);

// Replaces the polygon's first edge by a saw-tooth of the given number of vertices (at least two)
// from its first point to its second: the points between, evenly spaced along the edge, lifted
// across it (to its left) and lowered by `tooth` in turn, starting lifted.
void SawToothFirstEdge(CDPoly& polygon, int vertices, double tooth);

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

// The sample section mirrored about x = 15: the crest at the left, the toe at the right; the
// ground, the stratum lines, the water and the soils' points at 30 - x. No slip line.
SampleSection MakeMirroredSampleSection();

// A 25° face 15 m high between a flat toe (y = 0, x 0 to 10) and a flat crest (y = 15, to x 62)
// under 2 m of top soil, over a slide mass of colluvium 2 m thick (kShallowMassUnderTopSoil),
// over the base; water 1 m below the ground. The lines run the section's whole width, so the
// slide mass ends at the section's edges, its head at x 62; every cut is 4 m high to the ground.
SampleSection MakeShallowMassUnderTopSoilSection();
inline const CDPoint kShallowMassUnderTopSoil(55.0, 12.0);

// A slope rising from y = 10 at x = 0 to 46 at x = 72 (1 : 2) between flats, a top soil 2 m thick
// over the colluvium (the slide mass, kLensAndWedgeMass) down to a slip line 5 m below the ground,
// the rock below, and water 3 m below the ground. Inside the colluvium two closed stratum lines:
// a lens from x 28 to 34 and a wedge at the crest from x 64 to 67. The program's recognition
// lists the colluvium first, ahead of the top soil above it and of both closed strata inside it,
// which it still covers.
SampleSection MakeLensAndWedgeSection();
inline const CDPoint kLensAndWedgeMass(30.0, 21.0);
inline const CDPoint kLensAndWedgeLens(31.0, 22.0);

// The same slope and slip line with a top soil that thins to the ground at x 19.9992 and 40.0009
// (1.5 m thick at x 30) over the colluvium (kThinningTopSoilMass), water 3 m below the ground.
// Soils: top soil 17 / 18, colluvium 18 / 19 (moist / saturated).
SampleSection MakeThinningTopSoilSection();
inline const CDPoint kThinningTopSoilMass(30.0, 21.0);
inline constexpr double kThinningTopSoilLeft = 19.9992;
inline constexpr double kThinningTopSoilRight = 40.0009;

// A slide mass in a bowl (kBowlMass): the ground rises 1 in 10 from x 0, the slip line leaves it at
// x 10, runs down to y 2 at x 30 and back up to the ground at x 50. A lens lies just above the
// bowl's bottom from x 26 to 34, and a thin top soil starts at x 31 over it and runs on beyond the
// crest. Cut at 10, 20, 40 and 50 the lens lies under the base chord of block 20-40, where the
// top soil ends; a cut where the top soil ends brings the base down to the lens.
SampleSection MakeBowlSection();
inline const CDPoint kBowlMass(20.0, 8.0);

// Turns the seismic case of a stability run on: both sections' conditions get the horizontal
// coefficient kh, and `quake` becomes the seismic calculation of the sample's section.
void TurnSeismicOn(CDanmenStab& normal, CDanmenStab& quake, const SampleSection& sample, double kh);
