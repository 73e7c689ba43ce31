/*
 * Builds a straight slope section from a UniformSlopeShape: a ground line, one stratum line H
 * below it and the strata polygons cut from the two. The polygons are probed with two fixed points
 * to give them the mass and base soils. An optional water line is added, and two stability
 * sections (normal and seismic) share the one CDanmen. Divide and DivideAt link a CBlockList to
 * that section and the normal stability section, then cut the mass stratum at the x positions
 * given.
 */
#include "tests/support/UniformSlope.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/section/SpStratum.h"
#include "core/section/StratumProp.h"
#include "core/stability/BlockList.h"
#include "tests/support/PolyTestUtil.h"

namespace {

// The ground's points lowered by `depth`.
std::vector<CDPoint> Below(const std::vector<CDPoint>& ground, double depth) {
  // Keeps each x and lowers each y by depth, so the stratum line and the water line both run
  // parallel to the ground.
  std::vector<CDPoint> points;
  for (const CDPoint& p : ground) points.emplace_back(p.x, p.y - depth);
  return points;
}

}  // namespace

// Sets only the name and the four saturated values; the property's other fields keep what they
// held.
void SetStratumSoil(CSpStratumBlock& stratum, const std::string& name, const SlopeSoil& soil) {
  CStratumProp& prop = *stratum.GetPropPtr();
  prop.SetName(name);
  tagSATURATE& values = prop.GetSaturate();
  values.gammaT = soil.gammaT;
  values.gammaSat = soil.gammaSat;
  values.phi = soil.phi;
  values.c = soil.c;
}

UniformSlopeShape SteepWetSlope() {
  return {.name = "35°, 27 m high, 5 m slide mass (φ 35°, c 20), water 2 m deep",
          .angle = 35,
          .height = 27,
          .thickness = 5,
          .waterDepth = 2,
          .mass = {19, 20, 35, 20},
          .base = {22, 23, 40, 100},
          .kh = 0.15};
}

UniformSlopeShape GentleWeakLayerSlope() {
  return {.name = "15°, 10 m high, 4 m weak layer (φ 20°, c 3), water 1.5 m deep",
          .angle = 15,
          .height = 10,
          .thickness = 4,
          .waterDepth = 1.5,
          .mass = {18, 19, 20, 3},
          .base = {20, 21, 35, 30},
          .kh = 0.15};
}

// The only shape here with kh 0.2; the other two use 0.15.
UniformSlopeShape ShallowMassSlope() {
  return {.name = "25°, 15 m high, 2 m slide mass (φ 30°, c 5), water 1 m deep",
          .angle = 25,
          .height = 15,
          .thickness = 2,
          .waterDepth = 1,
          .mass = {18, 19, 30, 5},
          .base = {20, 21, 35, 30},
          .kh = 0.2};
}

UniformSlope::UniformSlope(const UniformSlopeShape& shape)
    : shape_(shape), toeX_(3 * shape.thickness) {
  const double h = shape.thickness;
  const double crestX = toeX_ + shape.height / std::tan(shape.angle * std::numbers::pi / 180);
  // From 2H before the toe over a whole number of 4H, so that every ratio measured divides it.
  from_ = toeX_ - 2 * h;
  // For SteepWetSlope: toe 15, crest 15 + 27 / tan 35° ≈ 53.56, from 5, (53.56 + 10 − 5) / 20 ≈
  // 2.93, rounded up to 3, so to is 65.
  to_ = from_ + 4 * h * std::ceil((crestX + 2 * h - from_) / (4 * h));
  const std::vector<CDPoint> ground{
      {0, 0}, {toeX_, 0}, {crestX, shape.height}, {to_ + 2 * h, shape.height}};
  ground_ = MakePoly<CSpGround>(ground);
  strata_ = std::make_unique<CDPolyArray>();
  strata_->Add(MakePoly<CSpStratumLine>(Below(ground, h)));

  CDPolyArray input;
  input.Add(ground_->Copy());
  input.Add(strata_->GetAt(0)->Copy());
  // The polygons are cut from copies, which leaves ground_ and strata_ as they are. A null result
  // skips the soil loop below.
  std::unique_ptr<CDPolyArray> strata = input.CreatePolygon(-(h + 10));
  // Points well inside the slide mass and the stratum below it, on the crest.
  const CDPoint inMass(crestX + h, shape.height - h / 2);
  // Both points lie at x = crest + H. inMass is H/2 under the crest and inBase is H + 5 under it,
  // below the mass. For the steep slope they are (58.56, 24.5) and (58.56, 17).
  const CDPoint inBase(crestX + h, shape.height - h - 5);
  for (int i = 0; strata != nullptr && i < strata->GetSize(); ++i) {
    auto* stratum = dynamic_cast<CSpStratumBlock*>(strata->GetAt(i));
    if (stratum == nullptr) continue;
    if (stratum->PolyRgn(&inMass)) {
      SetStratumSoil(*stratum, "すべり土塊", shape.mass);
      // This array index goes to SetStratumIndex in DivideAt. It stays -1 when no polygon contains
      // inMass.
      massIndex_ = i;
    } else if (stratum->PolyRgn(&inBase)) {
      SetStratumSoil(*stratum, "基盤", shape.base);
    }
  }
  ground_->SetPolyArray(std::move(strata));

  section_.SetGround(ground_.get());
  section_.SetStratumLine(strata_.get());
  section_.SetAryLoad(&loads_);
  section_.SetCrack(&crack_);
  tagCALCCONDITION cond;
  cond.normalOn = 1;
  cond.quakeOn = 1;
  cond.kh = shape.kh;
  // A dry shape adds no water line and leaves cond.water at its default.
  if (shape.waterDepth != kNoValue) {
    water_ = MakePoly<CSpWater>(Below(ground, shape.waterDepth));
    section_.SetWater(water_.get());
    cond.water = 1;
  }
  normal_.SendInfo(section_);
  normal_.SetCalcCond(cond);
  quake_.SendInfo(section_);
  quake_.SetCalcCond(cond);
  // Both sections get the same conditions; only the seismic one switches to the quake calculation
  // mode.
  quake_.SetCalcMode(CDanmenStab::kCalcQuake);
}

int UniformSlope::Divide(CBlockList& list, double widthOverH) const {
  const double width = to_ - from_;
  // The block count is rounded and is at least 1. With width 60 and H 5, a ratio of 2 gives 6
  // blocks 10 wide, and 0.7 gives 17 blocks of about 3.53.
  const auto n =
      std::max(1, static_cast<int>(std::lround(width / (widthOverH * shape_.thickness))));
  std::vector<double> xs;
  // The n + 1 cuts always include from_ and to_ themselves.
  for (int k = 0; k <= n; ++k) xs.push_back(from_ + width * k / n);
  return DivideAt(list, xs);
}

int UniformSlope::DivideAt(CBlockList& list, const std::vector<double>& xs) const {
  list.SetDanmen(&section_);
  list.SetDanmenStab(&normal_);
  list.SetRightUpper(true);
  list.SetStratumIndex(massIndex_);
  list.CopyStX(xs);
  return list.CreateBlock(nullptr, nullptr);
}
