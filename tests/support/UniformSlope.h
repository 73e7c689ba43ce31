#pragma once
// Slopes whose slide mass is one stratum of uniform vertical thickness H: a flat toe, a straight
// face and a flat crest, a second stratum below the mass, and optionally a water line parallel to
// the ground. Every block of such a slope is H high wherever it is cut, so a division into blocks
// b wide has the one ratio b / H that the multi-plane results depend on; the end-face tests and
// the measuring tool of tests/tools take them. Deterministic: every build gives the same section.

#include <memory>
#include <string>
#include <vector>

#include "core/geometry/DPolyArray.h"
#include "core/model/Danmen.h"
#include "core/section/SpCrack.h"
#include "core/section/SpGround.h"
#include "core/section/SpWater.h"

class CBlockList;
class CSpStratumBlock;

struct SlopeSoil {
  double gammaT;
  double gammaSat;
  double phi;  // degrees
  double c;
};

// Names the stratum and gives it the soil.
void SetStratumSoil(CSpStratumBlock& stratum, const std::string& name, const SlopeSoil& soil);

struct UniformSlopeShape {
  const char* name;
  double angle;       // of the face, degrees
  double height;      // of the face, m
  double thickness;   // H: the slide mass, measured vertically, m
  double waterDepth;  // of the water line below the ground, m; kNoValue: dry
  SlopeSoil mass;     // the slide mass
  SlopeSoil base;     // the stratum below it
  double kh;          // seismic coefficient, with the height factor from the toe's elevation 0
};

// 35 degrees and 27 m high, a 5 m slide mass (phi 35, c 20) with water 2 m below the ground.
UniformSlopeShape SteepWetSlope();
// 15 degrees and 10 m high, a 4 m weak layer (phi 20, c 3) with water 1.5 m below the ground.
UniformSlopeShape GentleWeakLayerSlope();
// 25 degrees and 15 m high, a 2 m slide mass (phi 30, c 5) with water 1 m below the ground, kh
// 0.2: a shallow mass, whose b = 2H blocks are narrow in metres.
UniformSlopeShape ShallowMassSlope();

class UniformSlope {
 public:
  explicit UniformSlope(const UniformSlopeShape& shape);
  // The sections observe the shapes, so a slope stays where it was built.
  UniformSlope(const UniformSlope&) = delete;
  UniformSlope& operator=(const UniformSlope&) = delete;

  const UniformSlopeShape& Shape() const { return shape_; }
  // Where the face meets the flat toe.
  double ToeX() const { return toeX_; }
  // The normal and the seismic stability sections, both cases switched on.
  CDanmenStab& Normal() { return normal_; }
  CDanmenStab& Quake() { return quake_; }
  // Divides the slide mass from 2H before the toe to at least 2H beyond the crest, a whole
  // number of 4H, into equal blocks widthOverH * H wide (as near as a whole number of blocks
  // allows; exactly for 2, 1, 0.8, 0.5, 0.4, 0.25 and 1/8). The list is linked to the normal
  // section. Returns the number of blocks.
  int Divide(CBlockList& list, double widthOverH) const;
  // Divides the slide mass at the given x positions, in any order, as Divide does.
  int DivideAt(CBlockList& list, const std::vector<double>& xs) const;

 private:
  UniformSlopeShape shape_;
  double toeX_ = 0;
  double from_ = 0;  // the division's ends
  double to_ = 0;
  std::unique_ptr<CSpGround> ground_;
  std::unique_ptr<CDPolyArray> strata_;
  std::unique_ptr<CSpWater> water_;
  CDPolyArray loads_;  // none
  CSpCrack crack_;     // inactive
  CDanmen section_;
  int massIndex_ = -1;
  CDanmenStab normal_;
  CDanmenStab quake_;
};
