/*
 * Runs the jobs of design steps 2 to 4 under a progress window and redraws the section once after
 * each. The multi-plane job always files what its process step gave, even after a cancel. The two
 * marches file and redraw only when the run finished.
 */
#include "stage/MarchRunner.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/deformation/CalcShear.h"
#include "core/deformation/CalcSlide.h"
#include "core/stability/CalcStabMlt.h"
#include "core/stability/MltPoint.h"
#include "platform/ProgressFeedback.h"
#include "stage/CalcRunner.h"
#include "stage/controls/StageDialog.h"

namespace {

// Process, then, unless cancelled, Post and one redraw.
template <MarchJob Job>
bool RunMarch(Job& job) {
  MarchResult<Job> march;
  RunWithProgress([&job, &march](ProgressFeedback& feedback) { march = job.Process(feedback); });
  // An empty optional means the run was cancelled: nothing is posted, the view is not redrawn, and
  // the caller gets false.
  if (!march) return false;
  job.Post(*std::move(march));
  RedrawSection();
  return true;
}

}  // namespace

void RunStabJob(CCalcStabMlt job) {
  job.Prepare();
  std::unique_ptr<CMltBlocks> points;
  RunWithProgress([&job, &points](ProgressFeedback& feedback) { points = job.Process(feedback); });
  job.Post(std::move(points));
  RedrawSection();
}

bool RunSlideJob(CCalcSlide job) { return RunMarch(job); }

bool RunShearJob(CCalcShear job) { return RunMarch(job); }
