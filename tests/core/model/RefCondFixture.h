#pragma once
// The fixture and the values shared by the tests of the reference values and of their file.

#include <gtest/gtest.h>

#include <array>

#include "core/model/RefCond.h"

// The values are process-wide: every test leaves the defaults behind. Outside an unnamed
// namespace, so that the tests of both files share one fixture under one suite name.
class RefCondTest : public testing::Test {
 protected:
  void TearDown() override { CRefCond::Default(); }
};

namespace ref_cond_test {

using Values = std::array<double, 8>;

inline Values Current() {
  return {CRefCond::GetKiretuHizumi(), CRefCond::GetKyokuHizumi(),  CRefCond::GetGammaref(),
          CRefCond::GetTRNmax(),       CRefCond::GetSuberiHizumi(), CRefCond::GetSendanHizumi(),
          CRefCond::GetKeiA(),         CRefCond::GetKeiB()};
}

inline void SetAll(const Values& v) {
  CRefCond::SetKiretuHizumi(v[0]);
  CRefCond::SetKyokuHizumi(v[1]);
  CRefCond::SetGammaref(v[2]);
  CRefCond::SetTRNmax(v[3]);
  CRefCond::SetSuberiHizumi(v[4]);
  CRefCond::SetSendanHizumi(v[5]);
  CRefCond::SetKeiA(v[6]);
  CRefCond::SetKeiB(v[7]);
}

inline const Values kDefaults{0.013, 0.052, 0.025, 2.39, 0.1, 0.05, 0.016, -1.7};
inline const Values kEdited{0.02, 0.06, 0.03, 3.0, 0.2, 0.07, 0.02, -2.0};

}  // namespace ref_cond_test
