#pragma once
// Runs the jobs of design steps 2 to 4 with a progress window (see CalcRunner.h): the case builds
// the job on the GUI thread, its process step runs on a worker thread, the job files its result in
// the case on the GUI thread and the view redraws once.

#include <concepts>
#include <optional>
#include <utility>

class CCalcShear;
class CCalcSlide;
class CCalcStabMlt;
class ProgressFeedback;

// The multi-plane job of design step 2. A cancelled job still files the whole rows it finished.
void RunStabJob(CCalcStabMlt job);

// What a march's process step gives: the march, or none when the run was cancelled.
template <class Job>
using MarchResult = decltype(std::declval<Job&>().Process(std::declval<ProgressFeedback&>()));

// The shape the marches of design steps 3 and 4 (CCalcSlide, CCalcShear) share: Process (worker
// thread) gives the march as an optional, none when cancelled, and Post (GUI thread) files it in
// the case. Neither needs a prepare step.
template <class Job>
concept MarchJob = requires(Job& job, MarchResult<Job> result) {
  requires std::same_as<MarchResult<Job>, std::optional<typename MarchResult<Job>::value_type>>;
  job.Post(*std::move(result));
};

// The marches of design steps 3 and 4. A cancelled march files nothing and leaves the case as it
// was; each returns whether the rows were filed.

bool RunSlideJob(CCalcSlide job);
bool RunShearJob(CCalcShear job);
