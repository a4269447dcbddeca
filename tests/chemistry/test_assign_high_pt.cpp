/// assign_high_PT: at the nodes of the grid twin it gives what assign gives with the fixture
/// database; bilinear between the nodes, Lagrange along the liquid-vapour line, missing data
/// bridged, the points outside the valid data and below the grid warned once per item (also
/// from many threads), the Debye-Hueckel conversions, the windows and the Pitzer parameters.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>

#include "chemistry/assign_high_pt.hpp"
#include "chemistry/kernel_fixture.hpp"
#include "chemistry/pitzer.hpp"
#include "common/minkin.hpp"

namespace test_assign_high_pt {

using chemtest::RunDir;

/// What one call gives.
struct Out {
  double A = 0, B = 0, C = 0, D = 0;
  KAqx aqx{}, haqx{};
  KMin meq{}, mkin{}, sw{}, swk{}, hmin{}, hkin{};
  KGas gas{}, hgas{};
  KAds ads{};
  // assign_high_PT takes no reference pressure and returns no heats or sorption constants, so
  // haqx, hmin, hkin, hgas and ads keep their zeros after this call.
  void grid(double T, double P) {
    assign_high_PT(T, T + 273.15, P, A, B, C, D, aqx, meq, gas, mkin, sw, swk);
  }
  // P is passed as the reference pressure too, which leaves the pressure correction out: the log K
  // are those of the fit at every pressure.
  void fits(double T, double P) {
    assign(T, T + 273.15, P, P, A, B, C, D, aqx, meq, gas, ads, mkin, sw, swk, haqx, hmin, hkin, hgas);
  }
};

// The once-per-item warning state outlives a test, so it is cleared with each load; otherwise a
// later test in the process would find its warnings already spent.
void load_twin(const RunDir& run) {
  kfix::load_grid_twin(run);
  clear_pt_warnings();
}

struct HighPT : ::testing::Test {
  RunDir run{"highpt"};
  void SetUp() override { load_twin(run); }
  void TearDown() override { OPTIONS.MOPR(17) = OPTIONS.MOPR(21) = 0; }
  std::string runlog() const { return run.text("runlog.out"); }
  static int count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) ++n;
    return n;
  }
};

TEST(HighPTNodes, AtTheNodesItGivesWhatAssignGives) {
  const double temps[] = {25.0, 60.0, 100.0, 150.0}, press[] = {1.0, 100.0, 300.0};
  static Out fit[4][3];
  {
    // The fits come first, inside their own block: both loads fill the same global system, and
    // this run directory is closed before the grid twin is loaded.
    RunDir run{"highpt-fits"};
    kfix::load_fixture_system(run);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) fit[i][j].fits(temps[i], press[j]);
  }
  RunDir run{"highpt-grid"};
  load_twin(run);
  const i64 co2g = 1;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(std::to_string(temps[i]) + " C " + std::to_string(press[j]) + " bar");
      Out g;
      g.grid(temps[i], press[j]);
      const Out& f = fit[i][j];
      EXPECT_NEAR(g.A, f.A, 1e-14);
      EXPECT_NEAR(g.B, f.B, 1e-14);
      EXPECT_NEAR(g.C, f.C, 1e-19);
      EXPECT_NEAR(g.D, f.D, 1e-14);
      for (i64 k = 1; k <= chemsys.naqx; ++k)
        EXPECT_NEAR(g.aqx(k), f.aqx(k), 1e-11) << chemsys.name_aqx(k).str();
      EXPECT_NEAR(g.meq(1), f.meq(1), 1e-11) << "calcite";
      EXPECT_NEAR(g.meq(2), f.meq(2), 1e-11) << "halite";
      // The gas is interpolated over the temperatures of the liquid-vapour line, not those of the
      // P-T grid, so a grid node need not be a point of that line; 60 C is left out.
      if (temps[i] != 60.0)
        EXPECT_NEAR(g.gas(co2g), f.gas(co2g), 1e-11) << "co2(g) along the liquid-vapour line";
    }
  // A plain TEST has no TearDown of HighPT to reset the option.
  OPTIONS.MOPR(17) = 0;
}

TEST_F(HighPT, ACellCentreIsTheMeanOfItsCorners) {
  PtGrid& g = ptgrid;
  const i64 oh = kfix::aqx("oh-");
  // corners of the cell (60..100 C, 100..300 bar) made distinct
  g.logk_ptgrid_aqx(2, 2, oh) = 1.0, g.logk_ptgrid_aqx(3, 2, oh) = 2.0;
  // Indices are (temperature, pressure, species), so (2, 3) is 60 C and 300 bar. The centre gives
  // 15 / 4 = 3.75, and 70 C on the 100 bar edge gives 1 + 10/40 x (2 - 1) = 1.25.
  g.logk_ptgrid_aqx(2, 3, oh) = 4.0, g.logk_ptgrid_aqx(3, 3, oh) = 8.0;
  Out o;
  o.grid(80.0, 200.0);
  EXPECT_NEAR(o.aqx(oh), (1.0 + 2.0 + 4.0 + 8.0) / 4.0, 1e-14);
  o.grid(60.0, 100.0);
  EXPECT_EQ(o.aqx(oh), 1.0) << "an interior node: its own value";
  o.grid(60.0 + 1e-10, 100.0 - 1e-10);
  EXPECT_NEAR(o.aqx(oh), 1.0, 1e-9) << "within 1e-9 of a node";
  o.grid(70.0, 100.0);
  EXPECT_NEAR(o.aqx(oh), 1.25, 1e-14) << "along the 100 bar edge";
  EXPECT_EQ(count(runlog(), "point outside valid thermo P-T range"), 0);
}

TEST_F(HighPT, AboveTheGridTheLastCellIsExtendedWithoutWarning) {
  const i64 oh = kfix::aqx("oh-");
  Out o;
  // Beyond both ends, 150 C and 300 bar. The 50 degrees past the last node equal the width of the
  // last cell, so the result is 2b - a.
  o.grid(200.0, 350.0);
  const PtGrid& g = ptgrid;
  const double a = g.logk_ptgrid_aqx(3, 2, oh), b = g.logk_ptgrid_aqx(4, 2, oh);
  EXPECT_NEAR(o.aqx(oh), b + (b - a) * 50.0 / 50.0, 1e-12)
      << "linear in T from the last cell (P-independent)";
  EXPECT_EQ(count(runlog(), " oh-                  point outside"), 0);
  EXPECT_EQ(count(runlog(), " co2(g)               point outside"), 1)
      << "above the liquid-vapour line: warned";
}

TEST_F(HighPT, BelowTheGridTheFirstCellIsExtendedAndWarned) {
  const i64 oh = kfix::aqx("oh-");
  const PtGrid& g = ptgrid;
  Out o;
  // 1 bar is the lowest pressure node, so the temperature alone is out of range: 15 degrees below
  // 25 C in a cell 35 wide. The repeats must add no further warning.
  for (int k = 0; k < 3; ++k) o.grid(10.0, 1.0);
  const double a = g.logk_ptgrid_aqx(1, 1, oh), b = g.logk_ptgrid_aqx(2, 1, oh);
  EXPECT_NEAR(o.aqx(oh), a - (b - a) * 15.0 / 35.0, 1e-12);
  const std::string log = runlog();
  EXPECT_EQ(count(log, " oh-                  point outside valid thermo P-T range (P=   1.000 T=  10.000)"),
            1);
  EXPECT_EQ(count(log, " Debye Huckle A-Gamma point outside"), 1);
  EXPECT_EQ(count(log, " HKF BINACL           point outside"), 1);
  EXPECT_TRUE(run.has("chemical.out", " oh-                  point outside valid thermo P-T range"))
      << "while open";
}

TEST_F(HighPT, MissingNodesAreBridged) {
  PtGrid& g = ptgrid;
  const i64 oh = kfix::aqx("oh-");
  Out ref, o;
  ref.grid(80.0, 200.0);
  // A(i + 1, j) missing, A(i + 1, j + 1) present: both upper-temperature corners take it
  const double d = g.logk_ptgrid_aqx(3, 3, oh);
  // 99999 marks a node without data. At the cell centre each corner weighs 0.25, and with d
  // standing in for this one, d counts twice.
  g.logk_ptgrid_aqx(3, 2, oh) = 99999.0;
  o.grid(80.0, 200.0);
  const double a = g.logk_ptgrid_aqx(2, 2, oh), c = g.logk_ptgrid_aqx(2, 3, oh);
  EXPECT_NEAR(o.aqx(oh), 0.25 * (a + c) + 0.5 * d, 1e-12);
  // the top pressure of the next temperature missing does not matter when the corners are there
  g.logk_ptgrid_aqx(3, 2, oh) = 12.26;
  // This node is 150 C and 300 bar, outside the cell 60..100 C, 1..100 bar that holds the next
  // point; there the pressure weight is 49/99 and the temperature weight 0.5.
  g.logk_ptgrid_aqx(4, 3, oh) = 99999.0;
  o.grid(80.0, 50.0);
  const double a1 = g.logk_ptgrid_aqx(2, 1, oh), b1 = g.logk_ptgrid_aqx(3, 1, oh);
  const double c1 = g.logk_ptgrid_aqx(2, 2, oh), d1 = g.logk_ptgrid_aqx(3, 2, oh);
  const double wp = (50.0 - 1.0) / 99.0;
  EXPECT_NEAR(o.aqx(oh), 0.5 * ((1 - wp) * a1 + wp * c1) + 0.5 * ((1 - wp) * b1 + wp * d1), 1e-12);
  EXPECT_EQ(count(runlog(), "point outside valid thermo P-T range"), 0);
}

TEST_F(HighPT, OutsideTheValidDataTheHighestTemperatureBelowIsTaken) {
  PtGrid& g = ptgrid;
  const i64 oh = kfix::aqx("oh-");
  g.logk_ptgrid_aqx(4, 1, oh) = g.logk_ptgrid_aqx(4, 2, oh) = g.logk_ptgrid_aqx(4, 3, oh) = 99999.0;
  g.logk_ptgrid_aqx(3, 1, oh) = 99999.5;  // missing too
  g.logk_ptgrid_aqx(2, 1, oh) = 50000.0;  // below 99999: data
  Out o;
  // The cell is 100..150 C, 1..100 bar. Its upper side is missing, so the search goes down the 1
  // bar column: 100 C holds 99999.5 and is passed over, 60 C holds 50000 and is taken.
  o.grid(120.0, 50.0);
  EXPECT_EQ(o.aqx(oh), 50000.0) << "the first value below 99999 at or below the cell";
  // Just the 1 bar column is emptied. The 100 bar column still has data up to 100 C, yet it is not
  // consulted and the result is 0.
  for (i64 i = 1; i <= 3; ++i) g.logk_ptgrid_aqx(i, 1, oh) = 99999.0;
  o.grid(120.0, 50.0);
  EXPECT_EQ(o.aqx(oh), 0.0) << "no value in the pressure column";
  EXPECT_EQ(
      count(
          runlog(),
          " oh-                  point outside valid thermo P-T range (P=  50.000 T= 120.000); Log(K) is taken at highest T available for the current P"),
      1);
}

TEST_F(HighPT, TheLiquidVapourLine) {
  PtGrid& g = ptgrid;
  const i64 co2g = 1;
  ASSERT_EQ(g.lv_gas(co2g), 1);
  // eight points, a cubic, the last two missing
  g.ntempLV = 8;
  auto cubic = [](double T) { return 1.0 + 0.01 * T - 2e-4 * T * T + 3e-7 * T * T * T; };
  // The line's values lie along the first index at pressure index 1, so Y[k - 1] belongs to the
  // temperature ptgrid_tlv(k).
  double* Y = &g.logk_ptgrid_gas(1, 1, co2g);
  for (i64 k = 1; k <= 8; ++k) {
    g.ptgrid_tlv(k) = 25.0 * k;
    Y[k - 1] = k <= 6 ? cubic(25.0 * k) : 99999.0;
  }
  Out o;
  // Six points reproduce a cubic exactly: 0.5447 here, while a straight line between 75 and 100 C
  // would give 0.5258, far outside the tolerance.
  o.grid(87.5, 1.0);
  EXPECT_NEAR(o.gas(co2g), cubic(87.5), 1e-12) << "Lagrange through the first six points";
  o.grid(87.5, 250.0);
  EXPECT_NEAR(o.gas(co2g), cubic(87.5), 1e-12) << "the pressure takes no part";
  EXPECT_EQ(count(runlog(), "co2(g)               point outside"), 0);
  o.grid(175.0, 1.0);
  EXPECT_EQ(o.gas(co2g), cubic(150.0)) << "above the sixth point: its value";
  o.grid(10.0, 1.0);
  EXPECT_NEAR(o.gas(co2g), cubic(25.0) + (cubic(50.0) - cubic(25.0)) * (-15.0 / 25.0), 1e-12)
      << "below the first point: linear";
  EXPECT_EQ(count(runlog(), "co2(g)               point outside"), 1) << "once per item and run";
  // an interior gap: Lagrange through the points before it only
  Y[2] = 99999.0;
  o.grid(40.0, 1.0);
  EXPECT_NEAR(o.gas(co2g), cubic(25.0) + (cubic(50.0) - cubic(25.0)) * (15.0 / 25.0), 1e-12);
}

TEST_F(HighPT, TheDesignationNotAZeroDecidesTheInterpolation) {
  PtGrid& g = ptgrid;
  const i64 oh = kfix::aqx("oh-");
  Out a, b;
  a.grid(80.0, 200.0);
  // The point at 200 bar draws on pressure nodes 2 and 3, so a changed entry at pressure index 1
  // must leave the result as it was.
  g.logk_ptgrid_aqx(g.ntempLV + 1, 1, oh) = 0.0;  // an "All" reaction with a 0 at (ntempLV + 1, 1)
  b.grid(80.0, 200.0);
  EXPECT_EQ(b.aqx(oh), a.aqx(oh)) << "still interpolated on the grid";
}

TEST_F(HighPT, DebyeHueckelConversions) {
  PtGrid& g = ptgrid;
  // With ones everywhere, interpolation returns 1 and the outputs show the bare conversion
  // factors, C being about 7.34e-7 at 298.15 K.
  for (i64 i = 1; i <= MPTT; ++i)
    for (i64 j = 1; j <= MPTP; ++j) g.binacl_ptgrid(i, j) = 1.0, g.bil_ptgrid(i, j) = 1.0;
  Out o;
  o.grid(25.0, 1.0);
  EXPECT_EQ(o.C, 1.0 / (4.57061 * 298.15) * 0.001);
  EXPECT_EQ(o.D, 0.01);
}

TEST_F(HighPT, WindowsFollowTheTemperature) {
  ChemSys& s = chemsys;
  // At sst2 the fade is complete: 0.5 x exp(-4.61) is about 0.005. Setting sst2 to 0 later
  // switches it off, though 80 C is still above sst1.
  s.sswin(1) = 0.5, s.sst1(1) = 30.0, s.sst2(1) = 80.0;
  Out o;
  o.grid(80.0, 1.0);
  EXPECT_NEAR(o.sw(1), 0.5 * std::exp(-4.61), 1e-15);
  o.grid(30.0, 1.0);
  EXPECT_EQ(o.sw(1), 0.5);
  s.sst2(1) = 0.0;
  o.grid(80.0, 1.0);
  EXPECT_EQ(o.sw(1), 0.5);
  s.sswin(1) = s.sst1(1) = 0.0;
}

TEST_F(HighPT, PitzerParametersAtTheBlockTemperature) {
  for (i64 k = 1; k <= MPITZC; ++k) pitzpar.aphi_coef(k) = 0.0;
  pitzpar.aphi_coef(3) = 0.001;
  OPTIONS.MOPR(21) = 1;
  Out o;
  o.grid(120.0, 100.0);
  EXPECT_NEAR(PITZWK().aphi, 0.001 * 393.15, 1e-12);
  // TearDown resets the options but not pitzpar, so the coefficient is cleared here.
  pitzpar.aphi_coef(3) = 0.0;
}

TEST_F(HighPT, EachItemWarnsOnceHoweverManyThreadsLeaveTheRange) {
#pragma omp parallel for num_threads(8)
  // The points run from 5.0 to 11.3 C at 0.5 bar, below the grid in both directions, so every call
  // has cause to warn about the same items.
  for (int k = 0; k < 64; ++k) {
    Out o;
    o.grid(5.0 + 0.1 * k, 0.5);
  }
  const std::string log = runlog();
  for (const char* n :
       {" Debye Huckle A-Gamma", " Debye Huckle B-Gamma", " HKF BINACL          ", " HKF BIL             ",
        " oh-                 ", " co2(aq)             ", " co3-2               ", " cahco3+             ",
        " caco3(aq)           ", " calcite             ", " co2(g)              "})
    EXPECT_EQ(count(log, std::string(n) + " point outside valid thermo P-T range (P="), 1) << n;
  // Four Debye-Hueckel items, five aqueous complexes, calcite and co2(g) make 11; a larger total
  // would mean a repeat or an item not listed above.
  EXPECT_EQ(count(log, "point outside valid thermo P-T range"), 11) << "every line whole";
}

}  // namespace test_assign_high_pt
