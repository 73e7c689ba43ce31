#pragma once
// Small fixtures of the working slide surface's tests: a surface from its pieces, the surface
// most tests start from, a comparison of two surfaces bit for bit and a level ground with its
// strata.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <numbers>
#include <utility>

#include "core/geometry/DArc.h"
#include "core/geometry/DPolyArray.h"
#include "core/section/SpGround.h"
#include "core/section/SpSlideWork.h"
#include "core/section/SpStratum.h"
#include "tests/support/PolyTestUtil.h"

// One piece of a surface: where it starts, its arc (R 0: straight) and its strength type.
struct Piece {
  double x;
  double y;
  int type = 0;
  double cx = 0, cy = 0, r = 0, start = 0, end = 0;
};

inline std::unique_ptr<CSpSlideWork> MakeWork(std::initializer_list<Piece> pieces) {
  auto work = std::make_unique<CSpSlideWork>();
  for (const Piece& p : pieces) {
    auto arc = p.r > 0 ? std::make_unique<CDArc>(p.cx, p.cy, p.r, p.start, p.end) : nullptr;
    work->AddNewPoint(CDPoint(p.x, p.y), std::move(arc), p.type);
  }
  return work;
}

// The lower half of the circle of radius 5 about the origin, then a straight rise to (8, 4).
inline std::unique_ptr<CSpSlideWork> BowlAndRise() {
  return MakeWork({{-5, 0, 2, 0, 0, 5, std::numbers::pi, 0}, {5, 0, 3}, {8, 4, 0}});
}

inline void ExpectSameWork(const CSpSlideWork& a, const CSpSlideWork& b) {
  EXPECT_EQ(a.GetName(), b.GetName());
  ASSERT_EQ(a.GetSize(), b.GetSize());
  for (int i = 0; i < a.GetSize(); ++i) {
    EXPECT_EQ(a.GetAt(i)->x, b.GetAt(i)->x) << i;
    EXPECT_EQ(a.GetAt(i)->y, b.GetAt(i)->y) << i;
    EXPECT_EQ(a.GetAt(i)->flag, b.GetAt(i)->flag) << i;
  }
  ASSERT_EQ(a.GetStrengthSize(), b.GetStrengthSize());
  for (int i = 0; i < a.GetStrengthSize(); ++i) {
    EXPECT_EQ(a.GetStrengthType(i), b.GetStrengthType(i)) << i;
    EXPECT_EQ(a.GetStrengthIndex(i), b.GetStrengthIndex(i)) << i;
  }
  ASSERT_EQ(a.GetArcCount(), b.GetArcCount());
  for (int i = 0; i < a.GetArcCount(); ++i) {
    const CDArc& x = *a.GetArcAt(i);
    const CDArc& y = *b.GetArcAt(i);
    EXPECT_EQ(x.centre.x, y.centre.x);
    EXPECT_EQ(x.centre.y, y.centre.y);
    EXPECT_EQ(x.R, y.R);
    EXPECT_EQ(x.start, y.start);
    EXPECT_EQ(x.end, y.end);
  }
}

// A ground line at y = 0 over x -10..10 whose strata are the given rectangles (each from
// ylow to yhigh over the whole width).
inline std::unique_ptr<CSpGround> FlatGround(
    std::initializer_list<std::pair<double, double>> layers) {
  auto ground = MakePoly<CSpGround>({{-10, 0}, {10, 0}});
  auto strata = std::make_unique<CDPolyArray>();
  for (const auto& [low, high] : layers) {
    strata->Add(
        MakePoly<CSpStratumBlock>({{-10, low}, {10, low}, {10, high}, {-10, high}, {-10, low}}));
  }
  ground->SetPolyArray(std::move(strata));
  return ground;
}
