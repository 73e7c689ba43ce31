// Opening documents whose division is large: a slide mass whose top is a saw-tooth of many
// vertices (the divided section re-cuts every tooth), a smooth ground of as many vertices, a
// slide-mass polygon stored with a saw-tooth edge, and a division of thousands of cuts, whose
// stale-outline check builds the division again. An open loads the document body and asks for
// the stale-division notice, as the program does.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/case/CaseArray.h"
#include "core/case/ManageCore.h"
#include "platform/Archive.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"

namespace {

constexpr int kDocumentVersion = 10;
constexpr int kSampleBlocks = 6;

// The load sets the reference data up from the settings folder; keep it away from the user's.
void UseTemporaryDataFolder() {
  static const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("brixo-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  setenv("BRIXO_HOME", home.c_str(), 1);
}

// A document of the given cases on the section, the top soil of each divided into equal blocks.
std::vector<std::uint8_t> DividedDocument(const SampleSection& section, int blocks,
                                          int caseCount = 1) {
  CManageCore core;
  CCaseArray& cases = core.GetCaseArray();
  cases.CreateCase();
  for (int i = 0; i < caseCount; ++i) FillDividedInput(*cases.GetCase(i), section, blocks);
  cases.SetActiveID(0);
  Archive ar;
  core.StoreCore(ar, kDocumentVersion);
  return ar.Bytes();
}

void OpenDocument(benchmark::State& state, const std::vector<std::uint8_t>& stored) {
  CManageCore core;
  for (auto _ : state) {
    Archive ar(stored);
    core.LoadCore(ar, kDocumentVersion);
    benchmark::DoNotOptimize(core.StaleDivisionNotice());
  }
  state.counters["bytes"] = static_cast<double>(stored.size());
}

// The top soil's edge a saw-tooth of ±0.3 m with range(0) vertices.
void BM_OpenSawToothDocument(benchmark::State& state) {
  UseTemporaryDataFolder();
  const int vertices = static_cast<int>(state.range(0));
  OpenDocument(state, DividedDocument(MakeSawToothSection(vertices, 0.3), kSampleBlocks));
}
BENCHMARK(BM_OpenSawToothDocument)->Arg(500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Three cases, each with the saw-tooth of range(0) vertices.
void BM_OpenThreeSawToothCases(benchmark::State& state) {
  UseTemporaryDataFolder();
  const int vertices = static_cast<int>(state.range(0));
  OpenDocument(state, DividedDocument(MakeSawToothSection(vertices, 0.3), kSampleBlocks, 3));
}
BENCHMARK(BM_OpenThreeSawToothCases)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The sample document whose divided cases each store their slide mass with a saw-tooth of ±0.3 m
// and the given vertices along its polygon's first edge. A document keeps the stratum polygons
// with the ground and names the slide mass by its index among them, and its reader takes the
// polygons as stored, so a file written elsewhere (a CAD import's) may hold any such edge. The
// divisions whose cuts meet a tooth off the crest no longer agree with the polygon (those into 6
// and 8 blocks), and the document opens with the stale-outline notice.
std::vector<std::uint8_t> SlideMassSawToothDocument(int vertices) {
  CManageCore core;
  FillSampleDocument(core);
  for (const int slot : kSampleDocumentSlots) {
    CCase& c = *core.GetCaseArray().GetCase(slot);
    CDPolyArray& polygons = *c.GetGround().GetPolyArray();
    SawToothFirstEdge(*polygons.GetAt(c.GetBlockList().GetStratumIndex()), vertices, 0.3);
  }
  Archive ar;
  core.StoreCore(ar, kDocumentVersion);
  return ar.Bytes();
}

// The three cases of the sample, each slide mass with a saw-tooth edge of range(0) vertices.
void BM_OpenSlideMassSawTooth(benchmark::State& state) {
  UseTemporaryDataFolder();
  OpenDocument(state, SlideMassSawToothDocument(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenSlideMassSawTooth)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A smooth ground of range(0) vertices.
void BM_OpenSmoothDocument(benchmark::State& state) {
  UseTemporaryDataFolder();
  const int vertices = static_cast<int>(state.range(0));
  OpenDocument(state, DividedDocument(MakeSawToothSection(vertices, 0.0), kSampleBlocks));
}
BENCHMARK(BM_OpenSmoothDocument)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The stale-outline check of a division of range(0) cuts: the division made again from its cuts.
void BM_StaleCheck(benchmark::State& state) {
  UseTemporaryDataFolder();
  const int cuts = static_cast<int>(state.range(0));
  const SampleSection section = MakeSampleSection();
  CCase target;
  FillDividedInput(target, section, cuts - 1);
  for (auto _ : state) benchmark::DoNotOptimize(target.HasStaleDivision());
  state.counters["blocks"] = target.GetBlockList().GetBlockSize();
}
BENCHMARK(BM_StaleCheck)->Arg(300)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
