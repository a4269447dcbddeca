/// fugacomp and Gas_fuga_coe: the CO2 correlation against the oracle, the coefficient sets
/// of the gases, grid blocks taking the flow module's CO2 coefficient, the stop on a
/// coefficient that is not above 0.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kernel_fixture.hpp"

namespace test_fugacomp {

using namespace kfix;

// Sets the gas numbers by hand instead of reading an input; SetUp runs before each test, so the
// h2s index zeroed in one test is back at 4 for the next.
struct Gases : ::testing::Test {
  chemtest::RunDir run{"fugacity"};
  KGas fugc{};
  // Static, so one copy serves the whole fixture and a value written by one test is still there
  // for the next.
  static Arr2<double, MNEL, mgas> BLK;
  static Arr1<double, MNEL> FLOW;
  void SetUp() override {
    run.open_listings();
    ChemSys& s = chemsys;
    s.ngas = 6;
    s.igas_co2 = 1, s.igas_ch4 = 2, s.igas_h2 = 3, s.igas_h2s = 4, s.igas_so2 = 5;  // gas 6: none of these
  }
};
Arr2<double, MNEL, mgas> Gases::BLK;
Arr1<double, MNEL> Gases::FLOW;

TEST_F(Gases, CarbonDioxideAtTwentyFiveDegrees) {
  // Rounded to four decimals, hence the 5e-5 tolerance below against 1e-14 for the oracle.
  const double issue[] = {0.9937, 0.9395, 0.7413, 0.5671};
  int k = 0;
  for (double P : {1.0, 10.0, 50.0, 100.0}) {
    double phi = 0.0;
    Gas_fuga_coe(P, 298.15, 1, phi);
    char key[32];
    std::snprintf(key, sizeof key, "phi_co2_%g", P);
    EXPECT_NEAR(phi, oracle(key), 1e-14) << P;
    EXPECT_NEAR(phi, issue[k++], 5e-5) << P;
  }
}

TEST_F(Gases, EachGasItsSet) {
  // Temperature comes before pressure here, the reverse of Gas_fuga_coe; block 0 takes the
  // correlations.
  fugacomp(0, 350.0, 80.0, fugc, BLK, FLOW);
  EXPECT_LT(fugc(1), 1.0);
  EXPECT_NE(fugc(2), fugc(1));
  EXPECT_NE(fugc(3), fugc(1));
  EXPECT_EQ(fugc(4), fugc(1)) << "h2s(g) takes the CO2 set";
  EXPECT_EQ(fugc(5), 1.0) << "so2(g) is ideal";
  EXPECT_EQ(fugc(6), 1.0) << "a gas without a set is ideal";
  fugacomp(0, 350.0, 0.0, fugc, BLK, FLOW);
  for (i64 g = 1; g <= 6; ++g) EXPECT_EQ(fugc(g), 1.0) << "P = 0, gas " << g;
  chemsys.igas_h2s = 0;  // absent: index 0 matches no gas
  fugacomp(0, 350.0, 80.0, fugc, BLK, FLOW);
  EXPECT_EQ(fugc(4), 1.0);
}

TEST_F(Gases, GridBlocksTakeTheFlowModulesCarbonDioxide) {
  FLOW(7) = 0.61;
  // Same temperature and pressure as for block 0, yet gases 2 and 3 are now ideal: a positive
  // block number bypasses the correlations.
  fugacomp(7, 350.0, 80.0, fugc, BLK, FLOW);
  EXPECT_EQ(fugc(1), 0.61);
  for (i64 g = 2; g <= 6; ++g) EXPECT_EQ(fugc(g), 1.0) << g;
  fugacomp(-1, 350.0, 80.0, fugc, BLK, FLOW);
  for (i64 g = 1; g <= 6; ++g) EXPECT_EQ(fugc(g), 1.0) << g;
}

TEST_F(Gases, ACoefficientNotAboveZeroStops) {
  double phi = 0.0;
  // A double underflows to 0 below about exp(-745).
  EXPECT_STOPS(Gas_fuga_coe(1.0, 1.0, 1, phi));  // exp(-1430) is 0
  EXPECT_EQ(run.text("runlog.out"), " There is a problem with fugacity coefficient\n");
  // NaN fails every comparison, so a check for phi <= 0 alone would let it through.
  EXPECT_STOPS(Gas_fuga_coe(NAN, 298.15, 2, phi));
}

TEST_F(Gases, TheStopFromChemistryThreadsIsOneMessageAndOneExit) {
  run.put("runlog.out", "");
  auto all_threads_fail = [] {
#pragma omp parallel num_threads(6)
    {
      // Declared inside the region, so each thread fails on its own phi.
      double phi = 0.0;
      Gas_fuga_coe(1.0, 1.0, 1, phi);
    }
  };
  EXPECT_STOPS(all_threads_fail());
  EXPECT_EQ(run.text("runlog.out"), " There is a problem with fugacity coefficient\n");
}

}  // namespace test_fugacomp
