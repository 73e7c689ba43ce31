// Measures how the smallest safety factor of a multi-plane division moves as its blocks narrow,
// under the end-face rule of the step-2 job and under the judgement at the closing Fs alone that
// it replaced, on the uniform slopes of tests/support. For each slope and load case, at b / H = 2,
// 1, 0.8, 0.5, 0.4, 0.25 and 1/8: the least Fs filed as a value (3 decimals, as filed) with its
// ratio to the b = 2H one, and how many cases today's rule excludes that the closing alone kept;
// for divisions of b >= H it lists those cases. The pairs are chained as the job chains them,
// and the column of today's rule is checked against the job's own minimum. Markdown tables.
//   usage: brixo_end_face_table [--scan | --end-block | --automatic]
// --scan adds, per slope, the worst ratio over the narrower divisions for other limits of m_e and
// other Fs at which to judge it, and for a rule on the end block's shape.
// --end-block measures instead how a run's Fs depends on its end block's width alone: the least
// run of the b = 2H division with its end block made f H wide (f = 0.8, 1, 1.5, 2, 3) below the
// same head-side cut c, and beside it the job's minimum of uniform divisions of those widths.
// --automatic measures the automatic division of a slide mass under a top stratum
// (MakeShallowMassUnderTopSoilSection): the step-2 job's minimum of uniform 2H blocks and of the
// division the block dialog's 自動分割 makes from the head at 10° and 30°, with 下端標高 empty and
// at the toe: each division taken into a design case as the dialog's OK takes it and run by the
// case's own step-2 job.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/base/CoreConfig.h"
#include "core/base/CoreSettings.h"
#include "core/case/Case.h"
#include "core/model/PrmStab.h"
#include "core/stability/Block.h"
#include "core/stability/BlockList.h"
#include "core/stability/CalcDriverMlt.h"
#include "core/stability/CalcStabMlt.h"
#include "core/stability/ResStab2.h"
#include "tests/support/SampleDocument.h"
#include "tests/support/SampleSection.h"
#include "tests/support/UniformSlope.h"

namespace {

constexpr double kRatios[] = {2, 1, 0.8, 0.5, 0.4, 0.25, 0.125};
constexpr int kCodeFs = 163;

// One load case of one pair as the driver gave it.
struct PairCase {
  int start;
  int end;
  double fs;                         // rounded as filed, before the end face is judged
  std::optional<EndFaceState> face;  // where it closed; none when it did not converge
  bool endBlockAsWideAsHigh;
};

// Whether a closed case is taken as a value.
using Rule = std::function<bool(const PairCase&)>;

// The rules take converged cases only.
bool ClosingOnly(const PairCase& p) {
  return p.face->ne > p.face->ue && p.face->Me() >= EndFaceState::kMinMe;
}
bool Today(const PairCase& p) { return p.face->IsValid(); }
// m_e at least `limit` at the closing and at min(Fs, judgedAt).
Rule MeAtLeast(double limit, double judgedAt) {
  return [=](const PairCase& p) {
    const EndFaceState& f = *p.face;
    return f.ne > f.ue && f.Me() >= limit && f.MeAt(std::min(f.fs, judgedAt)) >= limit;
  };
}
bool TodayOnWideEndBlock(const PairCase& p) { return Today(p) && p.endBlockAsWideAsHigh; }

// The case with the least Fs the rule takes; null when it takes none.
const PairCase* Lowest(const std::vector<PairCase>& pairs, const Rule& rule) {
  const PairCase* found = nullptr;
  for (const PairCase& p : pairs) {
    if (p.face && rule(p) && (found == nullptr || p.fs < found->fs)) found = &p;
  }
  return found;
}

double Minimum(const std::vector<PairCase>& pairs, const Rule& rule) {
  const PairCase* lowest = Lowest(pairs, rule);
  return lowest != nullptr ? lowest->fs : kNoValue;
}

bool Gone(const PairCase& p) { return p.face && ClosingOnly(p) && !Today(p); }

int Excluded(const std::vector<PairCase>& pairs) {
  return static_cast<int>(std::count_if(pairs.begin(), pairs.end(), Gone));
}

// The Fs with its ratio to `wide`; the ratio only when `wide` is a value.
std::string Shown(double fs, double wide) {
  if (fs == kNoValue) return "算出不可";
  char text[40];
  if (wide == kNoValue) {
    std::snprintf(text, sizeof text, "%.3f", fs);
  } else {
    std::snprintf(text, sizeof text, "%.3f (%.2f)", fs, fs / wide);
  }
  return text;
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Both load cases of every pair of the division, chained as the job chains them, and the job's
// own minimum of each.
struct Division {
  int blocks = 0;
  std::vector<PairCase> cases[2];
  double jobMinimum[2] = {kNoValue, kNoValue};
};

Division Measure(UniformSlope& slope, CBlockList& list) {
  Division d;
  d.blocks = list.GetBlockSize();
  CCalcDriverMlt driver;
  driver.SetRightUpper(true);
  driver.SetDanmenStab(&slope.Normal());
  driver.SetCalcNormal(true);
  driver.SetCalcQuake(true);
  const auto next = [](double fs) { return fs == kNoValue ? CCalcStabMlt::kStartFs : fs; };
  double row[2] = {CCalcStabMlt::kStartFs, CCalcStabMlt::kStartFs};
  for (int i = 0; i + 1 < d.blocks; ++i) {
    double fs[2] = {row[0], row[1]};
    for (int j = i + 1; j < d.blocks; ++j) {
      const MltFsResult r =
          driver.KeisanFs(fs[0], fs[1], list.CreateBlockList(i, j).get(), kNoValue, kNoValue);
      const CBlock& end = *list.GetBlockPtr(j);
      const bool wide =
          end.GetRightX() - end.GetLeftX() + 1e-9 >= std::max(end.GetH(true), end.GetH(false));
      d.cases[0].push_back({i, j, CCoreConfig::GetRound(r.fsN, kCodeFs), r.ends.normal, wide});
      d.cases[1].push_back({i, j, CCoreConfig::GetRound(r.fsQ, kCodeFs), r.ends.quake, wide});
      fs[0] = next(r.fsN);
      fs[1] = next(r.fsQ);
      if (j == i + 1) std::copy(std::begin(fs), std::end(fs), std::begin(row));
    }
  }
  // The job, for its own minimum.
  CPrmStab prm;
  CResStab2 result;
  CCalcStabMlt({.normal = &slope.Normal(),
                .seismic = &slope.Quake(),
                .prm = &prm,
                .result = &result,
                .blocks = &list})
      .CalcStart();
  for (int k = 0; k < 2; ++k) {
    d.jobMinimum[k] = result.GetMinFs(k);
    if (d.jobMinimum[k] != Minimum(d.cases[k], Today)) {
      std::printf("!! the job's minimum %.3f differs from the chained one\n", d.jobMinimum[k]);
    }
  }
  return d;
}

Division Measure(UniformSlope& slope, double ratio) {
  CBlockList list;
  slope.Divide(list, ratio);
  return Measure(slope, list);
}

const char* const kCaseNames[] = {"常時", "地震時"};

// Where the case with today's least Fs closed.
void PrintLowest(double ratio, const Division& d) {
  for (int k = 0; k < 2; ++k) {
    const PairCase* p = Lowest(d.cases[k], Today);
    if (p == nullptr) continue;
    std::printf(
        "- b/H %.3g: %s %d-%d, Fs %.3f, a+θprev %.1f°, m_e %.3f at the closing, %.3f at 1\n", ratio,
        kCaseNames[k], p->start + 1, p->end + 1, p->fs,
        Degrees(std::atan2(p->face->sinAPlusPrev, p->face->cosAPlusPrev)), p->face->Me(),
        p->face->MeAt(1.0));
  }
}

// The cases today's rule excludes that the closing alone kept; true when there is one.
bool PrintGone(double ratio, const Division& d) {
  bool any = false;
  for (int k = 0; k < 2; ++k) {
    for (const PairCase& p : d.cases[k]) {
      if (!Gone(p)) continue;
      std::printf(
          "- b/H %.3g: %s %d-%d, Fs %.3f, a+θprev %.1f°, m_e %.3f at the closing, %.3f at 1\n",
          ratio, kCaseNames[k], p.start + 1, p.end + 1, p.fs,
          Degrees(std::atan2(p.face->sinAPlusPrev, p.face->cosAPlusPrev)), p.face->Me(),
          p.face->MeAt(1.0));
      any = true;
    }
  }
  return any;
}

// The worst ratio to the b = 2H minimum over the narrower divisions; 0 when all give none.
double WorstRatio(const std::vector<Division>& divisions, int k, const Rule& rule) {
  const double wide = Minimum(divisions.front().cases[k], rule);
  double worst = 0;
  for (std::size_t r = 1; r < divisions.size(); ++r) {
    const double v = Minimum(divisions[r].cases[k], rule);
    if (v != kNoValue && wide != kNoValue) worst = std::max(worst, v / wide);
  }
  return worst;
}

void PrintScan(const std::vector<Division>& divisions) {
  std::printf("\n| rule | worst ratio 常時 | worst ratio 地震時 |\n|---|---|---|\n");
  const auto row = [&](const std::string& name, const Rule& rule) {
    std::printf("| %s | %.2f | %.2f |\n", name.c_str(), WorstRatio(divisions, 0, rule),
                WorstRatio(divisions, 1, rule));
  };
  for (const double judgedAt : {1.0, 0.8, 0.6}) {
    for (const double limit : {0.2, 0.3, 0.4, 0.45, 0.5}) {
      char name[64];
      std::snprintf(name, sizeof name, "m_e >= %.2f at the closing and at min(Fs, %.1f)", limit,
                    judgedAt);
      row(name, MeAtLeast(limit, judgedAt));
    }
  }
  row("today's rule, and the end block at least as wide as high", TodayOnWideEndBlock);
  std::printf("\n(worst: the largest ratio to the b = 2H minimum over b/H < 2; 0: no value)\n");
}

void Run(const UniformSlopeShape& shape, bool scan) {
  UniformSlope slope(shape);
  std::printf("\n### %s, kh %.2f\n\n", shape.name, shape.kh);
  std::printf("| b/H | b (m) | blocks | case | closing only | today's rule | excluded |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  std::vector<Division> divisions;
  for (const double ratio : kRatios) {
    divisions.push_back(Measure(slope, ratio));
    const Division& d = divisions.back();
    for (int k = 0; k < 2; ++k) {
      const double wide[2] = {Minimum(divisions.front().cases[k], ClosingOnly),
                              Minimum(divisions.front().cases[k], Today)};
      std::printf("| %.3g | %.3g | %d | %s | %s | %s | %d |\n", ratio, ratio * shape.thickness,
                  d.blocks, kCaseNames[k], Shown(Minimum(d.cases[k], ClosingOnly), wide[0]).c_str(),
                  Shown(Minimum(d.cases[k], Today), wide[1]).c_str(), Excluded(d.cases[k]));
    }
  }
  std::printf("\nThe least Fs of today's rule:\n\n");
  for (std::size_t r = 0; r < divisions.size(); ++r) PrintLowest(kRatios[r], divisions[r]);
  std::printf("\nExcluded where b >= H:\n\n");
  bool any = false;
  for (std::size_t r = 0; r < divisions.size() && kRatios[r] >= 1; ++r) {
    any = PrintGone(kRatios[r], divisions[r]) || any;
  }
  if (!any) std::printf("none\n");
  if (scan) PrintScan(divisions);
}

// ---- --end-block ----

// The widths in H of the end blocks and of the uniform divisions; the ratios are to kWideRatio's.
constexpr double kEndBlockRatios[] = {0.8, 1, 1.5, 2, 3};
constexpr double kWideRatio = 2;

// The Fs today's rule takes of a case; no value when it takes none.
double ValueOf(const PairCase& p) { return p.face && Today(p) ? p.fs : kNoValue; }

// One load case of a division whose end block is f H wide.
struct EndBlockRow {
  double ratio = 0;  // f
  double left = 0;   // the end block's cuts
  double right = 0;
  double run = kNoValue;          // the run from the start block of the b = 2H one
  double exit = kNoValue;         // its a + θprev at the closing, degrees
  std::optional<PairCase> least;  // the least of the runs ending on the end block
};

// The cuts of `wide` from the crest down to the head-side cut of its block `end`, and one more
// `width` below it: the blocks of a run ending there as they were, with an end block `width` wide.
std::vector<double> WithEndBlock(const CBlockList& wide, int end, double width) {
  std::vector<double> xs;
  for (int k = 0; k <= end; ++k) xs.push_back(wide.GetBlockPtr(k)->GetRightX());
  xs.push_back(xs.back() - width);
  return xs;
}

EndBlockRow MeasureEndBlock(UniformSlope& slope, const CBlockList& wide, const PairCase& run, int k,
                            double ratio) {
  EndBlockRow row;
  row.ratio = ratio;
  CBlockList list;
  const int blocks =
      slope.DivideAt(list, WithEndBlock(wide, run.end, ratio * slope.Shape().thickness));
  if (blocks != run.end + 1) {
    std::printf("!! %d blocks where %d were laid out\n", blocks, run.end + 1);
    return row;
  }
  const Division d = Measure(slope, list);
  row.left = list.GetBlockPtr(run.end)->GetLeftX();
  row.right = list.GetBlockPtr(run.end)->GetRightX();
  const auto onEndBlock = [&](const PairCase& p) { return p.end == run.end; };
  for (const PairCase& p : d.cases[k]) {
    if (!onEndBlock(p) || p.start != run.start) continue;
    row.run = ValueOf(p);
    if (p.face) row.exit = Degrees(std::atan2(p.face->sinAPlusPrev, p.face->cosAPlusPrev));
  }
  const PairCase* least =
      Lowest(d.cases[k], [&](const PairCase& p) { return onEndBlock(p) && Today(p); });
  if (least != nullptr) row.least = *least;
  return row;
}

std::size_t WideIndex() {
  return std::find(std::begin(kEndBlockRatios), std::end(kEndBlockRatios), kWideRatio) -
         std::begin(kEndBlockRatios);
}

// Where the rows' run is lowest, and how far above that f = 0.8 and f = 1 lie.
void PrintLowestRun(const char* caseName, const std::vector<EndBlockRow>& rows) {
  const auto lowest = std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.run != kNoValue && (b.run == kNoValue || a.run < b.run);
  });
  if (lowest == rows.end() || lowest->run == kNoValue) return;
  std::printf("- %s: the run is lowest at f = %.3g (%.3f)", caseName, lowest->ratio, lowest->run);
  for (const EndBlockRow& row : rows) {
    if (row.ratio > 1 || row.run == kNoValue) continue;
    std::printf("; f = %.3g is %+.1f %% above it", row.ratio, 100 * (row.run / lowest->run - 1));
  }
  std::printf("\n");
}

std::string Angle(double degrees) {
  if (degrees == kNoValue) return "–";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f°", degrees);
  return text;
}

std::string RunName(const PairCase& p) {
  return std::to_string(p.start + 1) + "–" + std::to_string(p.end + 1);
}

// The least run of the b = 2H division, with its end block f H wide below the same cut c.
void PrintEndBlocks(UniformSlope& slope) {
  CBlockList wideList;
  slope.Divide(wideList, kWideRatio);
  const Division d = Measure(slope, wideList);
  std::printf("\nThe same run with its end block at f H (c: the end block's head-side cut):\n\n");
  std::vector<EndBlockRow> rows[2];
  for (int k = 0; k < 2; ++k) {
    const PairCase* run = Lowest(d.cases[k], Today);
    if (run == nullptr) {
      std::printf("- %s: the b = 2H division gives no value\n", kCaseNames[k]);
      continue;
    }
    const CBlock& end = *wideList.GetBlockPtr(run->end);
    std::printf(
        "- %s: run %s, the least of the b = 2H division (Fs %.3f), end block x %.4g–%.4g; "
        "c = x %.4g, the toe at x %.4g\n",
        kCaseNames[k], RunName(*run).c_str(), run->fs, end.GetLeftX(), end.GetRightX(),
        end.GetRightX(), slope.ToeX());
    for (const double ratio : kEndBlockRatios) {
      rows[k].push_back(MeasureEndBlock(slope, wideList, *run, k, ratio));
    }
  }
  std::printf(
      "\n| f | case | end block x (m) | the run | a + θprev | least over start blocks | its run "
      "|\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  const std::size_t wide = WideIndex();
  for (std::size_t r = 0; r < std::size(kEndBlockRatios); ++r) {
    for (int k = 0; k < 2; ++k) {
      if (rows[k].empty()) continue;
      const EndBlockRow& row = rows[k][r];
      const EndBlockRow& at2 = rows[k][wide];
      std::printf(
          "| %.3g | %s | %.4g–%.4g | %s | %s | %s | %s |\n", row.ratio, kCaseNames[k], row.left,
          row.right, Shown(row.run, at2.run).c_str(), Angle(row.exit).c_str(),
          Shown(row.least ? row.least->fs : kNoValue, at2.least ? at2.least->fs : kNoValue).c_str(),
          row.least ? RunName(*row.least).c_str() : "–");
    }
  }
  std::printf("\n(in brackets: the ratio to f = 2)\n\n");
  for (int k = 0; k < 2; ++k) PrintLowestRun(kCaseNames[k], rows[k]);
}

// The job's minimum of uniform divisions of the same widths.
void PrintUniformDivisions(UniformSlope& slope) {
  std::printf("\nThe minimum of a uniform division:\n\n");
  std::printf("| b/H | b (m) | blocks | 常時 | its run | 地震時 | its run |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  std::vector<Division> divisions;
  std::vector<double> widths;
  for (const double ratio : kEndBlockRatios) {
    CBlockList list;
    slope.Divide(list, ratio);
    divisions.push_back(Measure(slope, list));
    widths.push_back(list.GetBlockPtr(0)->GetRightX() - list.GetBlockPtr(0)->GetLeftX());
  }
  const std::size_t wide = WideIndex();
  const double h = slope.Shape().thickness;
  for (std::size_t r = 0; r < divisions.size(); ++r) {
    std::printf("| %.3g | %.4g | %d", widths[r] / h, widths[r], divisions[r].blocks);
    for (int k = 0; k < 2; ++k) {
      const PairCase* run = Lowest(divisions[r].cases[k], Today);
      std::printf(" | %s | %s",
                  Shown(divisions[r].jobMinimum[k], divisions[wide].jobMinimum[k]).c_str(),
                  run != nullptr ? RunName(*run).c_str() : "–");
    }
    std::printf(" |\n");
  }
  std::printf(
      "\n(in brackets: the ratio to b = 2H; b/H as near as a whole number of blocks allows)\n");
}

void RunEndBlock(const UniformSlopeShape& shape) {
  UniformSlope slope(shape);
  std::printf("\n### %s, kh %.2f\n", shape.name, shape.kh);
  PrintEndBlocks(slope);
  PrintUniformDivisions(slope);
}

// ---- --automatic ----

// The slide mass of MakeShallowMassUnderTopSoilSection runs from x 0 to its head at the section's
// edge, 4 m (H) from the ground at every cut.
constexpr double kHeadX = 62;
constexpr double kMassHeight = 4;
constexpr double kShallowKh = 0.2;
constexpr double kAutomaticAngles[] = {10, 30};

// One division of the case and the job's minimum of each load case.
struct AutomaticRow {
  std::string name;
  int blocks = 0;
  int narrow = 0;         // narrower than kWideEnough H, as the narrow-block warning counts them
  double slenderest = 0;  // b / H, H the higher cut as the warning takes it
  double widest = 0;
  double minimum[2] = {kNoValue, kNoValue};
};

double WidthOverHeight(const CBlock& block) {
  return block.GetWidth() / std::max(block.GetH(true), block.GetH(false));
}

// Builds the case's division as the block dialog's OK takes it, then runs the step-2 job.
AutomaticRow MeasureCase(CCase& c, std::string name) {
  AutomaticRow row{.name = std::move(name)};
  CBlockList& list = c.GetBlockList();
  row.blocks = list.CreateBlock(nullptr, nullptr);
  if (list.FindCutWithoutPoints() || !list.FindLostStrata().empty() ||
      !c.DivisionFault(list).empty()) {
    std::printf("!! the block dialog would not take %s\n", row.name.c_str());
  }
  list.SetConfirmed(true);
  c.CreateDivisionDanmen();
  if (!c.PreCalcStab(false)) {
    std::printf("!! %s cannot be run\n", row.name.c_str());
    return row;
  }
  c.CalcStartStab();
  row.narrow = list.FindNarrowBlocks().count;
  row.slenderest = row.widest = WidthOverHeight(*list.GetBlockPtr(0));
  for (int i = 1; i < row.blocks; ++i) {
    row.slenderest = std::min(row.slenderest, WidthOverHeight(*list.GetBlockPtr(i)));
    row.widest = std::max(row.widest, WidthOverHeight(*list.GetBlockPtr(i)));
  }
  for (int k = 0; k < 2; ++k) row.minimum[k] = c.GetResStab2().GetMinFs(k);
  return row;
}

// From the head down in blocks 2H wide, the one at the toe what is left.
std::vector<double> UniformCuts() {
  std::vector<double> xs;
  for (double x = kHeadX; x > 0; x -= 2 * kMassHeight) xs.push_back(x);
  xs.push_back(0);
  return xs;
}

void RunAutomatic(double reference) {
  CCase c;
  FillShallowMassUnderTopSoilInput(c);
  CPrmStab& prm = c.GetPrmStab();
  prm.kh = kShallowKh;
  prm.waterOn = 1;
  prm.bottomElevation = reference;
  CBlockList& list = c.GetBlockList();
  list.SetStratumIndex(StratumHolding(c.GetGround(), kShallowMassUnderTopSoil));

  std::vector<AutomaticRow> rows;
  list.CopyStX(UniformCuts());
  rows.push_back(MeasureCase(c, "2H: 8 m, 6 m at the toe"));
  for (const double angle : kAutomaticAngles) {
    list.SetStartX(kHeadX);
    list.SetAngle(angle);
    if (list.SetXArrayAuto() <= 0) std::printf("!! 自動分割 %g° failed\n", angle);
    char name[48];
    std::snprintf(name, sizeof name, "自動分割 %g° from x %g", angle, kHeadX);
    rows.push_back(MeasureCase(c, name));
  }

  std::printf("\n### 25°, 15 m high, 2 m of top soil over a 2 m slide mass (φ 30°, c 5), ");
  std::printf("water 1 m deep, kh %.2f, 下端標高 ", kShallowKh);
  if (reference == kNoValue) {
    std::printf("empty\n\n");
  } else {
    std::printf("%g m\n\n", reference);
  }
  std::printf("| division | blocks | b/H | 常時 | 地震時 |\n|---|---|---|---|---|\n");
  for (const AutomaticRow& row : rows) {
    std::printf("| %s | %d (%d) | %.2f–%.2f", row.name.c_str(), row.blocks, row.narrow,
                row.slenderest, row.widest);
    for (int k = 0; k < 2; ++k) {
      std::printf(" | %s", Shown(row.minimum[k], rows.front().minimum[k]).c_str());
    }
    std::printf(" |\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool scan = argc > 1 && std::strcmp(argv[1], "--scan") == 0;
  const bool endBlock = argc > 1 && std::strcmp(argv[1], "--end-block") == 0;
  const bool automatic = argc > 1 && std::strcmp(argv[1], "--automatic") == 0;
  const ScopedEnableRound rounding(1);
  if (automatic) {
    RunAutomatic(kNoValue);
    RunAutomatic(0);
    std::printf(
        "\n(blocks: in brackets those narrower than %g H; b/H: the slenderest and the "
        "widest; Fs: in brackets the ratio to the 2H division)\n",
        CBlockList::kWideEnough);
    return 0;
  }
  if (endBlock) {
    for (const UniformSlopeShape& shape :
         {SteepWetSlope(), GentleWeakLayerSlope(), ShallowMassSlope()}) {
      RunEndBlock(shape);
    }
    return 0;
  }
  Run(SteepWetSlope(), scan);
  Run(GentleWeakLayerSlope(), scan);
  return 0;
}
