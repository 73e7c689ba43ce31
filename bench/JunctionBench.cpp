// Junction insertion (CDPoly::InsCrossPoint): long saw-tooth lines against each other and
// against a straight line, a line folded across itself, and the small call of a segment against
// a polygon that the calculations make again and again.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/geometry/DPoly.h"

namespace {

// n vertices from x = 0 to 30, alternately tooth below and above the height y.
std::unique_ptr<CDPoly> SawTooth(int n, double y, double tooth) {
  auto line = std::make_unique<CDPoly>();
  for (int i = 0; i < n; ++i) line->Add(30.0 * i / (n - 1), i % 2 == 0 ? y - tooth : y + tooth);
  return line;
}

// Scans fresh copies of the two lines (the line against itself when other is null) each round.
void Scan(benchmark::State& state, const CDPoly& line, const CDPoly* other) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::unique_ptr<CDPoly> scanned = line.Copy();
    const std::unique_ptr<CDPoly> against = other != nullptr ? other->Copy() : nullptr;
    state.ResumeTiming();
    scanned->InsCrossPoint(against.get(), true);
    benchmark::DoNotOptimize(scanned->GetSize());
  }
}

void BM_JunctionsOfTwoSawTooths(benchmark::State& state) {
  const int vertices = static_cast<int>(state.range(0));
  Scan(state, *SawTooth(vertices, 0, 0.3), SawTooth(vertices / 3, 0.1, 0.4).get());
}
BENCHMARK(BM_JunctionsOfTwoSawTooths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_JunctionsOfASawToothAndAStraightLine(benchmark::State& state) {
  auto straight = std::make_unique<CDPoly>();
  straight->Add(-1, 0.05);
  straight->Add(31, -0.05);
  Scan(state, *straight, SawTooth(static_cast<int>(state.range(0)), 0, 0.3).get());
}
BENCHMARK(BM_JunctionsOfASawToothAndAStraightLine)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A saw-tooth to the right and another back to the left between its teeth.
void BM_JunctionsOfAFoldedLine(benchmark::State& state) {
  const int teeth = static_cast<int>(state.range(0));
  auto line = std::make_unique<CDPoly>();
  for (int i = 0; i <= teeth; ++i) line->Add(i, i % 2 == 0 ? -1 : 1);
  for (int j = 0; j < teeth; ++j) line->Add(teeth - j - 0.5, j % 2 == 0 ? 0.8 : -0.8);
  Scan(state, *line, nullptr);
}
BENCHMARK(BM_JunctionsOfAFoldedLine)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// A segment across a polygon of twelve vertices, one-sided, as a cut along a slide line makes it.
void BM_JunctionsOfASegmentAndAPolygon(benchmark::State& state) {
  CDPoly polygon;
  for (int i = 0; i < 12; ++i) polygon.Add(i % 6, i < 6 ? -1 - 0.1 * i : 1 + 0.1 * i);
  polygon.Add(*polygon.GetAt(0));
  for (auto _ : state) {
    CDPoly segment;
    segment.Add(-1, 0.3);
    segment.Add(7, -0.2);
    segment.InsCrossPoint(&polygon, false);
    benchmark::DoNotOptimize(segment.GetSize());
  }
}
BENCHMARK(BM_JunctionsOfASegmentAndAPolygon);

}  // namespace
