#pragma once
// The manual's tutorial (chapter 「例題をはじめから作る」 of docs/manual/manual.md) as data: the
// numbers a reader types, read from the tables of the manual itself, and the case they give when
// they are put through the program's core. The tutorial test compares the safety factors the
// manual prints with the ones this case calculates; the screenshot program shows the case's
// dialogs, so the text, its figures and the program cannot drift apart.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry/DPoint.h"
#include "tests/support/UniformSlope.h"

class CCase;

struct TutorialSoil {
  std::string name;
  SlopeSoil soil;
};

// One minimum safety factor as the manual prints it: the pair and its Fs.
struct TutorialMinimum {
  int startBlock = 0;  // 1-based, as the table shows them
  int endBlock = 0;
  double fs = 0;
};

struct TutorialInput {
  std::vector<CDPoint> ground;
  std::vector<CDPoint> boundary;  // the one stratum boundary
  std::vector<CDPoint> water;
  std::vector<TutorialSoil> soils;  // in the order of the soil dialog's rows (地層1, 地層2, ...)
  int massStratum = 0;              // 1-based 地層n of the slide mass
  std::vector<double> divisionX;
  double planFsNormal = 0;
  double planFsQuake = 0;
  double kh = 0;
  double gammaW = 0;
  // The one range of rock bolts: upper and lower end on the ground, rows from the upper end.
  CDPoint boltUpper;
  CDPoint boltLower;
  int boltRows = 0;
  double boltOffset = 0;  // from the upper end along the slope, m
  double boltPitch = 0;   // along the slope, m
  double boltAlpha = 0;   // degrees below the horizontal
  double boltLength = 0;
  double boltExtra = 0;
  double boltSpacing = 0;  // horizontal, across the section
  double deltaC = 0;       // step 3, entered
  double slideH = 0;
  double shearH = 0;
  double shearTheta = 0;
  int ropes = 0;            // horizontal ropes per block of the rope net
  double ropeCapacity = 0;  // TRNa, kN
  TutorialMinimum normal;   // the results the manual prints
  TutorialMinimum quake;
};

// The tutorial's tables of the manual; nullopt (with the reason in `error`) when a table or a
// row is missing or a cell is not a number.
std::optional<TutorialInput> ReadTutorial(const std::filesystem::path& manual, std::string& error);

// Fills the case as the reader does: site, ground, boundary, water, strata and soils, the
// conditions, the division, the stability calculation with the minimum pairs registered, the
// bolt range laid out, the specifications of the example's bolt, and the conditions of steps 3
// and 4 with their calculations.
void FillTutorialCase(CCase& target, const TutorialInput& input);
