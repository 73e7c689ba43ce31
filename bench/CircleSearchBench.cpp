// The repeat search of a whole case: a 30 x 30 mesh of trial centres over the tests' sample
// section with 20 radii each (18,000 trial circles), the normal and the seismic safety factor of
// every slip surface kept, then the listing and sort of the result set. The counters give the
// trial circles per second and, so that a change of results would show beside a change of
// speed, how many surfaces were kept and the smallest normal Fs. allocs/search gives the heap
// allocations of one whole search; allocs/circle the allocations a trial circle adds, from one
// search of twice the radii against one of these: what a search sets up once, whatever its number
// of circles, is no cost of a circle.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "bench/AllocationCount.h"
#include "core/circle/CalcStab.h"
#include "core/circle/RepMesh.h"
#include "core/circle/ResStab.h"
#include "core/model/Danmen.h"
#include "tests/support/SampleSection.h"

namespace {

constexpr int kCentres = 30;
constexpr int kRadii = 20;

class SampleSearch {
 public:
  explicit SampleSearch(int radii) : radii_(radii) {
    tagCALCCONDITION cond = normal_.GetCalcCond();
    cond.normalOn = 1;
    cond.quakeOn = 1;
    cond.kh = 0.15;
    cond.plannedFs = {1.2, 1.0};
    normal_.SendInfo(sample_.section);
    normal_.SetCalcCond(cond);
    normal_.SetCalcMode(CDanmenStab::kCalcNormal);
    seismic_.SendInfo(sample_.section);
    seismic_.SetCalcCond(cond);
    seismic_.SetCalcMode(CDanmenStab::kCalcQuake);
    // Centres from above the toe to above the crest, radii from shallow to deep slips.
    CArcSetRadius& set = result_.setRadius;
    result_.kind = kArcSetRadius;
    set.mesh.x1 = 6.0;
    set.mesh.dx = 0.5;
    set.mesh.x2 = set.mesh.x1 + (kCentres - 1) * set.mesh.dx;
    set.mesh.y1 = 16.0;
    set.mesh.dy = 0.5;
    set.mesh.y2 = set.mesh.y1 + (kCentres - 1) * set.mesh.dy;
    set.rMin = 8.0;
    set.rStep = 1.0;
    set.rMax = set.rMin + (radii - 1) * set.rStep;
    set.SetFlagByPoly();
  }

  void Run() { CCalcStab({&normal_, &seismic_}, result_).CalcRepeatStart(); }
  const CResStab& Result() const { return result_; }
  double Circles() const { return static_cast<double>(kCentres) * kCentres * radii_; }

 private:
  int radii_;
  SampleSection sample_ = MakeSampleSection();
  CDanmenStab normal_;
  CDanmenStab seismic_;
  CResStab result_;
};

// The heap allocations of a search run again on what an earlier run of it left.
std::size_t AllocationsOfASecondRun(SampleSearch& search) {
  search.Run();
  const std::size_t before = ThreadAllocations().total;
  search.Run();
  return ThreadAllocations().total - before;
}

// The heap allocations a trial circle adds to a search: those of a search of twice the radii less
// those of one of kRadii, over the circles it adds.
double AllocationsPerAddedCircle() {
  SampleSearch search(kRadii);
  SampleSearch longer(2 * kRadii);
  const double added = static_cast<double>(AllocationsOfASecondRun(longer)) -
                       static_cast<double>(AllocationsOfASecondRun(search));
  return added / (longer.Circles() - search.Circles());
}

void RepeatSearch(benchmark::State& state) {
  SampleSearch search(kRadii);
  const std::size_t allocationsBefore = ThreadAllocations().total;
  for (auto _ : state) search.Run();
  const std::size_t allocations = ThreadAllocations().total - allocationsBefore;
  const double iterations = static_cast<double>(state.iterations());
  state.counters["circles/s"] =
      benchmark::Counter(iterations * search.Circles(), benchmark::Counter::kIsRate);
  state.counters["allocs/search"] = static_cast<double>(allocations) / iterations;
  state.counters["allocs/circle"] = AllocationsPerAddedCircle();
  state.counters["kept"] = search.Result().GetSerialCount();
  state.counters["minFs"] = search.Result().GetMinFs(0);
}

BENCHMARK(RepeatSearch)->Unit(benchmark::kSecond);

}  // namespace
