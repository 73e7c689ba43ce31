#pragma once
// The reinforcement CSV import's last step: the plan of a valid file (core/format/RfcCsv.h) taken
// into the case's reinforcement records.

#include "core/format/RfcCsv.h"

class CPrmReinf;
class CPrmSlide;
class CReinfArrange;

// Sets what the plan holds: the ranges' points (the upper end first), the standard bar (its remark
// stays), the conditions; with a rock-bolt list, the arrangement's bolts are replaced by the
// list's, on the side of the slope (rising to the right: into +x) with standard bar 0, ordered and
// numbered, and the slide conditions take the derived delta c with S2 and S3 from the list.
void ApplyRfcCsvPlan(const CRfcCsvPlan& plan, bool rightUpper, CPrmReinf& reinf, CPrmSlide& slide,
                     CReinfArrange& arrange);
