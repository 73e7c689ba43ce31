#pragma once
// What the bridge's tests share: a module state emptied around every test, and the shapes it holds
// read back through the exports.

#include <gtest/gtest.h>

#include <vector>

#include "bridge/Z_PtarvIn.h"
#include "bridge/tarv/SpShape.h"
#include "platform/cad/CadDrawing.h"

// Every test starts from an empty module state without a default extension and leaves an empty
// state behind.
class BridgeTest : public testing::Test {
 protected:
  BridgeTest() {
    Z_PtarvIn_Init();
    Z_PtarvIn_SetDefaultExt("");
  }
  ~BridgeTest() override { Z_PtarvIn_Exit(); }
};

// The points of shape n of a kind, as Z_PtarvIn_GetCoordinats hands them out.
inline std::vector<CadPoint> ShapePoints(int kind, int n) {
  const int count = Z_PtarvIn_GetCoordinats(kind, n, nullptr, nullptr, nullptr);
  if (count <= 0) return {};
  std::vector<double> xs(static_cast<std::size_t>(count));
  std::vector<double> ys(static_cast<std::size_t>(count));
  EXPECT_EQ(Z_PtarvIn_GetCoordinats(kind, n, xs.data(), ys.data(), nullptr), count);
  std::vector<CadPoint> points;
  for (std::size_t i = 0; i < xs.size(); ++i) points.push_back({xs[i], ys[i]});
  return points;
}

inline std::vector<CadPoint> PointsOf(const tarv::CSpShape& shape) {
  std::vector<CadPoint> points;
  for (const CDPoint& p : shape.Points()) points.push_back({p.x, p.y});
  return points;
}

inline void ExpectPoints(const std::vector<CadPoint>& actual,
                         const std::vector<CadPoint>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "point " << i;
  }
}
