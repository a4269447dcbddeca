/// levscale and TORTCALC: the capillary scaling factor against the domain's porosity and
/// permeabilities for each law, and the tortuosity of each law with its exponents as the
/// program holds them, including the critical-porosity law where it has no value.
#include <gtest/gtest.h>

#include <cmath>

#include "common/blockchem.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "coupling/medium.hpp"

namespace test_levscale {

struct Medium : ::testing::Test {
  void SetUp() override {
    ROCKTAB.NM = 1;
    ROCKTAB.POR(1) = 0.2;
    ROCKTAB.TORT(1) = 0;
    for (i64 d = 1; d <= 3; ++d) ROCKTAB.PER(d, 1) = 1e-13;
    FLOWCHEM.nel = 2;
    for (i64 n = 1; n <= 2; ++n) {
      ELEMTAB.EMAT(n) = 1;
      ELEMTAB.PHI(n) = 0.2;
      for (i64 d = 1; d <= 3; ++d) ELEMTAB.PERM(d, n) = 1e-13;
      ELEMTAB.PCSCALE(n) = 7;
      BLOCKCHEM.phit0(n) = 0.2;
    }
  }
  double f() {
    levscale();
    return ELEMTAB.PCSCALE(1);
  }
};

TEST_F(Medium, CapillaryScalingOfEachLaw) {
  for (i64 opt : {1, 2, 3, 4}) {
    OPTIONS.MOPR(6) = opt;
    EXPECT_EQ(f(), 1.0) << "unchanged porosity and permeability, law " << opt;
  }
  ELEMTAB.PHI(1) = 0.4;
  OPTIONS.MOPR(6) = 1;
  EXPECT_DOUBLE_EQ(f(), std::sqrt(2.0));
  OPTIONS.MOPR(6) = 2;
  EXPECT_DOUBLE_EQ(f(), std::pow(2.0, 0.33333333));
  OPTIONS.MOPR(6) = 3;
  EXPECT_DOUBLE_EQ(f(), std::pow(2.0, 0.6 * 0.5 + 0.4 * 0.33333333));
  OPTIONS.MOPR(6) = 1;
  ELEMTAB.PHI(1) = 0.2;
  ELEMTAB.PERM(1, 1) = 4e-13;  // r1 4, r2 r3 1: the mean over three directions
  EXPECT_DOUBLE_EQ(f(), std::sqrt(1 / std::cbrt(4.0)));
  ROCKTAB.PER(3, 1) = 0;  // two directions counted: sqrt(r1 r2)
  EXPECT_DOUBLE_EQ(f(), std::sqrt(1 / std::sqrt(4.0)));
  ROCKTAB.POR(1) = 0;
  EXPECT_EQ(f(), 1.0) << "a domain without porosity";
}

TEST_F(Medium, TortuosityOfEachLaw) {
  static Arr1<double, MNEL> s, tau;
  auto tort = [](double sat) {
    s(1) = sat;
    TORTCALC(1, s, tau);
    return tau(1);
  };
  ELEMTAB.PHI(1) = 0.3;
  EXPECT_DOUBLE_EQ(tort(0.5), std::pow(0.3, 0.333333) * std::pow(0.5, 2.333333));
  EXPECT_DOUBLE_EQ(tort(1.0), std::pow(0.3, 0.333333));
  EXPECT_EQ(tort(0.0), 0.0);
  EXPECT_EQ(tort(1.2), 0.0);
  ROCKTAB.TORT(1) = 0.5;
  for (double sat : {0.01, 0.5, 1.0}) EXPECT_EQ(tort(sat), 0.5) << sat;
  EXPECT_EQ(tort(0.0), 0.0) << "a dry element";
  // The critical-porosity law: -t S^2.333333 ((phi - phic)/(phi0 - phic))^m.
  ROCKTAB.TORT(1) = -0.8;
  ROCKTAB.TORTPC(1) = 0.1;
  ROCKTAB.TORTN(1) = 1.5;
  EXPECT_DOUBLE_EQ(tort(0.5), 0.8 * std::pow(0.5, 2.333333) * std::pow(0.2 / 0.1, 1.5));
  EXPECT_DOUBLE_EQ(tort(1.0), 0.8 * std::pow(2.0, 1.5));
  ELEMTAB.PHI(1) = 0.05;  // below the critical porosity: no value, no diffusion
  EXPECT_EQ(tort(0.5), 0.0);
  ELEMTAB.PHI(1) = 0.1;
  EXPECT_EQ(tort(0.5), 0.0);
  ELEMTAB.PHI(1) = 0.3;
  BLOCKCHEM.phit0(1) = 0.1;  // an initial porosity at the critical one
  EXPECT_EQ(tort(0.5), 0.0);
  BLOCKCHEM.phit0(1) = 0;  // no initial porosity: the run-start copy
  PHISTART(1) = 0.2;
  EXPECT_DOUBLE_EQ(tort(1.0), 0.8 * std::pow(2.0, 1.5));
}

}  // namespace test_levscale
