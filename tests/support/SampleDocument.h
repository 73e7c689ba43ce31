#pragma once
// A realistic document for tests, benchmarks, fuzz seeds and the example shipped in resources/:
// design cases on the sample section (SampleSection.h) with their section, site data, stability
// conditions, block division, step-2 results with a registered row for the normal and the
// seismic case, rock bolts with their conditions, slide and shear conditions, the slide and
// shear results and the rope-net check on the shear result. Deterministic: every call builds the
// same cases.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/geometry/DPoint.h"
#include "core/model/ReinfStdBar.h"
#include "core/stability/Block.h"

class Archive;
class CCase;
class CResStab2;
class CManageCore;
class CPrmReinf;
class CSpGround;
struct SampleSection;

// Fills the case; the variant (0, 1, 2, ...) changes the names, the planned safety factors, the
// seismic coefficient and the number of blocks, so that the cases of a document differ.
void FillSampleCase(CCase& target, int variant);

// The standard bar of the sample cases and of the rock-bolt tests: a D22 threaded bar, SD345.
CReinfStdBar SampleD22Bar();
// The rock bolt of the sample cases (D22, SD345) with its bond and pull-out values.
void FillSampleBoltSpecifications(CPrmReinf& reinf);

// The sample case's site data and conditions on the section (its ground, stratum lines with
// their stratum polygons and soils, and water): no division, no bolts, no results.
void FillSectionInput(CCase& target, const SampleSection& section);

// The sample case's site data and conditions on the section whose slip surface runs in the
// weathered rock under the top soil (MakeSlipUnderTopSoilSection), with its stratum polygons and
// their soils: no division, no bolts, no results. The slide mass is the polygon holding
// kSlipUnderTopSoilMass.
void FillSlipUnderTopSoilInput(CCase& target);
inline const CDPoint kSlipUnderTopSoilMass(15.0, 4.5);

// The sample case's site data and conditions on the tapered top soil's slope
// (MakeTaperedTopSoilSection) with its stratum polygons and their soils: no division, no bolts, no
// results. The slide mass is the polygon holding kTaperedTopSoilMass.
void FillTaperedTopSoilInput(CCase& target);

// The sample case's site data and conditions on the slope whose shallow slide mass lies under
// its top soil (MakeShallowMassUnderTopSoilSection) with its stratum polygons and their soils: no
// division, no bolts, no results. The slide mass is the polygon holding kShallowMassUnderTopSoil.
void FillShallowMassUnderTopSoilInput(CCase& target);

// The sample case's site data and conditions on the section (the sample section or one made from
// it, whose top soil holds the sample's points) with its top soil divided into the given number
// of equal blocks from x = 0 to 30 and the division confirmed: no bolts, no results.
void FillDividedInput(CCase& target, const SampleSection& section, int blocks);

// The index of the ground's stratum polygon that holds the point; -1 when none does.
int StratumHolding(const CSpGround& ground, CDPoint inside);

// Divides the case's slide mass, the stratum polygon holding the point, at the positions and
// confirms the division, as the block dialog's OK does; throws std::logic_error when no stratum
// holds the point or the positions give fewer than two blocks.
void Divide(CCase& c, CDPoint mass, const std::vector<double>& xs);

// Every filed value of the step-2 points: the pair and S, T and Fs of both cases.
std::uint64_t Step2Digest(const CResStab2& results);

// Registers the run with the lowest Fs of each load case that has one as that case's row; true
// when both load cases have one.
bool RegisterLowest(CResStab2& results);

// Ten cases of which slots 0, 4 and 7 are filled (variants 0, 1 and 2); the active case is 4.
void FillSampleDocument(CManageCore& core);

// The body of the sample document at the version with one record of its first case, the one
// `own` stores of the case, replaced by the given bytes, as a damaged file may hold it.
std::vector<std::uint8_t> SampleDocumentWithRecord(
    const std::function<void(const CCase&, Archive&)>& own,
    const std::vector<std::uint8_t>& replacement, int version);
// The same with the given block list record (of that version) in place of its own division.
std::vector<std::uint8_t> SampleDocumentWithDivision(const std::vector<std::uint8_t>& division,
                                                     int version);

// The first case's block list record at the version with only its first `kept` blocks, as a
// damaged or hand-edited file may hold it: the cuts and the outline stay, so that the blocks no
// longer agree with them.
std::vector<std::uint8_t> SampleDivisionKeepingBlocks(int kept, int version);

// What a block record keeps of a division, for a test to edit as a damaged or hand-edited file,
// or one divided by other rules, may hold it.
struct BlockRecordValues {
  double left = 0;
  double right = 0;
  std::vector<tagDEVY> entries;  // top to bottom, the base last; the links are not stored
  tagDEVY water;
  double remain = 0;
  double c = 0;
  double phi = 0;
  int strengthType = 0;
  int secondCode = 0;
};
// The block with its record's values edited: the block's record with the values changed, read
// back through CBlock::Load, so that the block is what a file holding that record opens with.
CBlock EditedBlock(const CBlock& block, const std::function<void(BlockRecordValues&)>& edit,
                   int version);
// The first case's block list record at the version with every block's record edited.
std::vector<std::uint8_t> SampleDivisionWithEditedBlocks(
    const std::function<void(BlockRecordValues&)>& edit, int version);

// Loads the body of a document file into the core, past its envelope (magic, version, version
// text), as the program opens it.
void LoadDocumentBody(CManageCore& core, const std::filesystem::path& file);
// The slots FillSampleDocument fills.
inline constexpr int kSampleDocumentSlots[] = {0, 4, 7};
