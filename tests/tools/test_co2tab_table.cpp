/// The CO2 property table: the file, read back in its own fixed layouts, holds the grid with
/// the saturation line on grid points that the module's lookups rely on; its values are the
/// equation of state's at the grid points and reproduce published states through
/// interpolation; its enthalpy reference agrees with the module's own analytic and gas-model
/// enthalpies of dilute CO2; and the shipped data/CO2TAB is exactly what the generator writes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/fortio.hpp"
#include "props/formats.hpp"
#include "props/props.hpp"
#include "support/testutil.hpp"
#include "tools/co2tab/co2eos.hpp"
#include "tools/co2tab/co2table.hpp"

namespace test_co2tab_table {

using namespace co2tab;

constexpr i64 U = 57;
namespace F = props_fmt;

CO2TABLE BUILT;    // as the generator builds it
CO2TABLE FILETAB;  // the shipped data/CO2TAB as the module reads it
int STATUS_AFTER = -2;

/// The tests read the shipped file, the one the program uses, with the module's own reader
/// (which stops on a table its lookups cannot use); one of them checks that it is what the
/// generator writes.
class Co2Table : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (STATUS_AFTER != -2) return;
    ASSERT_EQ(fio::open(U, shipped(), fio::Status::Old, fio::Action::Read), fio::IO_OK);
    RCO2TAB(U);
    FILETAB = CO2GRID;
    FStr<80> rest;
    STATUS_AFTER = fio::read(U, F::FMT_CO2TAB_TITLE, {&rest});
    fio::close(U);
  }
  static std::string shipped() { return testutil::source_path("data/CO2TAB"); }
  const CO2TABLE& t = FILETAB;
};

/// The module's analytic fall-back for CO2 outside the table (density and enthalpy).
double analytic_density(double T, double P) {
  const double tk = T + 273.15, pm = P * 1e-6, a = std::pow(0.01 * tk, 3.3333333333);
  return pm / (1.8882e-4 * tk - (0.0824 + 0.01249 * pm) * pm / a);
}
double analytic_enthalpy(double T, double P) {
  const double tk = T + 273.15, pm = P * 1e-6, a = std::pow(0.01 * tk, 3.3333333333);
  return 1e6 * (1.667 + 0.001542 * tk - 41.35 / tk - 0.7948 * std::log10(tk) -
                0.3571 * pm * (1 + 0.07576 * pm) / a) -
         364.256 + 788490;
}
/// Ideal-gas enthalpy of CO2 in the module's Redlich-Kwong gas model [J/kg] (J/mol from a
/// heat-capacity fit with 21390 J/mol at 273.16 K, molar mass 44.0098 g/mol).
double rk_ideal_gas_enthalpy(double T) {
  const double tk = T + 273.15, t0 = 273.16;
  const double h = 33.647 * (tk - t0) + 0.5 * 0.024963 * (tk * tk - t0 * t0) +
                   337960 * (1 / tk - 1 / t0) + 21390;
  return 1000 * h / 44.0098;
}

TEST_F(Co2Table, FileReadsBackInItsLayouts) {
  EXPECT_EQ(STATUS_AFTER, fio::IO_END) << "nothing follows the last list";
  // Records: title, counts, then lists of at most five 13-column values; the saturation
  // header, whose third integer is the grid index of the critical pressure, is the one other
  // record.
  const auto recs = testutil::lines(shipped());
  ASSERT_GT(recs.size(), 3u);
  EXPECT_EQ(recs[0].substr(0, 4), "CO2 ");
  EXPECT_EQ(recs[1], fio::format(F::FMT_CO2TAB_COUNTS, {t.NPK, t.NTK}));
  i64 headers = 0;
  for (std::size_t r = 2; r < recs.size(); ++r) {
    if (recs[r] == fio::format(F::FMT_CO2TAB_COUNTS, {t.ISAT, t.NSAT, t.ISAT + t.NSAT})) {
      ++headers;
      continue;
    }
    ASSERT_TRUE(recs[r].size() % 13 == 0 && !recs[r].empty() && recs[r].size() <= 65)
        << "record " << r + 1 << ": [" << recs[r] << "]";
  }
  EXPECT_EQ(headers, 1);
  // Lists: 2 axes, 3 per pressure, 5 for the saturation line.
  auto recs_of = [](i64 n) { return (n + 4) / 5; };
  const i64 expect = 2 + recs_of(t.NPK) + recs_of(t.NTK) + 3 * t.NPK * recs_of(t.NTK) + 1 +
                     5 * recs_of(t.NSAT);
  EXPECT_EQ(static_cast<i64>(recs.size()), expect);
}

TEST_F(Co2Table, GridCoversTheModuleAndHoldsTheSaturationLine) {
  ASSERT_LE(t.NPK, MNPK);
  ASSERT_LE(t.NTK, MNTK);
  ASSERT_LE(t.NSAT, MNSAT);
  ASSERT_GE(t.ISAT, 1);
  ASSERT_LE(t.ISAT + t.NSAT, t.NPK);
  ASSERT_LE(t.NSAT, t.NTK);
  for (i64 i = 2; i <= t.NPK; ++i) ASSERT_GT(t.PKV(i), t.PKV(i - 1)) << "PKV(" << i << ")";
  for (i64 k = 2; k <= t.NTK; ++k) ASSERT_GT(t.TKV(k), t.TKV(k - 1)) << "TKV(" << k << ")";
  // The module keeps temperatures within 3.5 deg C and the top of the grid, and pressures
  // within 1e3 and 8e7 Pa: the whole range is on the grid.
  EXPECT_LE(t.TKV(1), 3.5);
  EXPECT_GE(t.TKV(t.NTK), 300.0);
  EXPECT_LE(t.PKV(1), 1e3);
  EXPECT_GE(t.PKV(t.NPK), 8e7);
  // The saturation line on grid points, ending at the critical point of CO2
  // (30.9782 deg C, 7.3773 MPa).
  for (i64 k = 1; k <= t.NSAT; ++k) {
    EXPECT_EQ(t.TKV(k), t.TSATL(k)) << "k = " << k;
    EXPECT_EQ(t.PKV(k + t.ISAT), t.PSATL(k)) << "k = " << k;
  }
  EXPECT_NEAR(t.TSATL(t.NSAT), 30.9782, 1e-4);
  EXPECT_NEAR(t.PSATL(t.NSAT), 7.3773e6, 10.0);
  EXPECT_GT(t.TKV(t.NSAT + 1), t.TSATL(t.NSAT));
  EXPECT_GT(t.PKV(t.NSAT + t.ISAT + 1), t.PSATL(t.NSAT));
  // Negative densities exactly at the saturation points; saturated liquid denser than the
  // vapour below the critical point, the two equal at it.
  for (i64 k = 1; k <= t.NTK; ++k) {
    for (i64 i = 1; i <= t.NPK; ++i) {
      const bool on_line = k <= t.NSAT && i == k + t.ISAT;
      ASSERT_EQ(t.DTAB(i, k) < 0, on_line) << "DTAB(" << i << ", " << k << ")";
      ASSERT_GT(t.VTAB(i, k), 0.0);
      ASSERT_TRUE(std::isfinite(t.HTAB(i, k)));
    }
  }
  for (i64 k = 1; k < t.NSAT; ++k) {
    EXPECT_GT(-t.DTAB(k + t.ISAT, k), t.DGSATL(k)) << "k = " << k;
    EXPECT_GT(t.VTAB(k + t.ISAT, k), t.VGSATL(k));
    EXPECT_LT(t.HTAB(k + t.ISAT, k), t.HGSATL(k)) << "the vapour holds the heat of vaporisation";
  }
  const i64 c = t.NSAT;
  EXPECT_NEAR(-t.DTAB(c + t.ISAT, c), 467.6, 0.01);
  EXPECT_EQ(-t.DTAB(c + t.ISAT, c), t.DGSATL(c));
  EXPECT_EQ(t.HTAB(c + t.ISAT, c), t.HGSATL(c));
}

TEST_F(Co2Table, GridValuesAreTheEquationOfState) {
  // The file keeps six digits: 5e-6 relative, 5 J/kg of enthalpies near 1e6 J/kg.
  for (i64 k = 1; k <= t.NTK; ++k) {
    const double tk = k == t.NSAT ? SW_TC : t.TKV(k) + 273.15;
    double ps = 0, rl = SW_RHOC, rv = SW_RHOC;
    if (k < t.NSAT) {
      ASSERT_TRUE(sw_saturation(tk, ps, rl, rv));
    }
    for (i64 i = 1; i <= t.NPK; ++i) {
      double rho = rl;
      if (!(k <= t.NSAT && i == k + t.ISAT)) {
        ASSERT_TRUE(sw_density(tk, t.PKV(i), rho));
      }
      ASSERT_NEAR(std::fabs(t.DTAB(i, k)), rho, 6e-6 * rho) << "DTAB(" << i << ", " << k << ")";
      const double v = fenghour_viscosity(rho, tk), h = sw_enthalpy(rho, tk) + H_OFFSET;
      ASSERT_NEAR(t.VTAB(i, k), v, 6e-6 * v) << "VTAB(" << i << ", " << k << ")";
      ASSERT_NEAR(t.HTAB(i, k), h, 6e-6 * std::fabs(h)) << "HTAB(" << i << ", " << k << ")";
    }
    if (k <= t.NSAT) {
      EXPECT_NEAR(t.DGSATL(k), rv, 6e-6 * rv);
      EXPECT_NEAR(t.VGSATL(k), fenghour_viscosity(rv, tk), 6e-6 * t.VGSATL(k));
      EXPECT_NEAR(t.HGSATL(k), sw_enthalpy(rv, tk) + H_OFFSET, 6.0);
      if (k < t.NSAT) {
        EXPECT_NEAR(t.PSATL(k), ps, 6e-6 * ps);
      }
    }
  }
}

struct PublishedState {
  const char* what;
  double T, P;        ///< deg C, Pa
  double rho, tol_rho;  ///< kg/m3, relative tolerance; tol 0: not given
  double h, tol_h;    ///< Span-Wagner convention [kJ/kg], tolerance [kJ/kg]; tol 0: not given
  double eta, tol_eta;  ///< micro-Pa s, relative tolerance; tol 0: not given
};

// Published states looked up in the table; the tolerances add the interpolation error there
// (measured at cell centres by the generator's report) to the printed digits.
constexpr PublishedState PUBLISHED[] = {
    {"Span-Wagner Table 35, vapour", 290.0 - 273.15, 5.0e6, 148.41, 3e-3, -81.892, 0.3, 0, 0},
    {"Span-Wagner Table 35, dilute gas", 280.0 - 273.15, 0.5e6, 9.7568, 3e-3, -20.594, 0.2, 0, 0},
    {"Span-Wagner Table 35, hot gas", 480.0 - 273.15, 10.0e6, 119.65, 3e-3, 133.66, 0.3, 0, 0},
    {"WebBook, near pseudo-critical", 50.0, 10.0e6, 384.3, 2e-4, 0, 0, 0, 0},
    {"WebBook, dilute gas viscosity", 25.0, 0.1e6, 0, 0, 0, 0, 14.9, 4e-3},
};

TEST_F(Co2Table, PublishedStatesThroughTheTable) {
  for (const auto& c : PUBLISHED) {
    SCOPED_TRACE(c.what);
    double d, v, h;
    ASSERT_TRUE(co2tab_interp(t, c.T, c.P, d, v, h));
    if (c.tol_rho > 0) {
      EXPECT_NEAR(d, c.rho, c.tol_rho * c.rho);
    }
    if (c.tol_h > 0) {
      EXPECT_NEAR((h - H_OFFSET) * 1e-3, c.h, c.tol_h);
    }
    if (c.tol_eta > 0) {
      EXPECT_NEAR(v * 1e6, c.eta, c.tol_eta * c.eta);
    }
  }
  // Saturation at 20 deg C (a grid temperature): 5.729 MPa.
  i64 k = 1;
  while (k < t.NSAT && t.TSATL(k) < 20.0) ++k;
  ASSERT_EQ(t.TSATL(k), 20.0);
  EXPECT_NEAR(t.PSATL(k) * 1e-6, 5.729, 0.0006);
}

TEST_F(Co2Table, EnthalpyReferenceMatchesTheModuleForDiluteGas) {
  // At the low-pressure edge of the grid, against the analytic fall-back the module uses
  // beyond it. That formula is a fit that bends against the equation of state by up to
  // 0.8 kJ/kg over 3-350 deg C and lies 0.3 to 1.2 kJ/kg above the table: 1.5 kJ/kg, about
  // 0.15 per cent of the enthalpy. The density matches to 0.1 per cent.
  double mean = 0;
  for (i64 k = 1; k <= t.NTK; ++k) {
    const double dh = analytic_enthalpy(t.TKV(k), t.PKV(1)) - t.HTAB(1, k);
    EXPECT_NEAR(dh, 0.0, 1500.0) << "T = " << t.TKV(k);
    mean += dh / static_cast<double>(t.NTK);
    EXPECT_NEAR(analytic_density(t.TKV(k), t.PKV(1)), t.DTAB(1, k), 1e-3 * t.DTAB(1, k));
  }
  EXPECT_NEAR(mean, 0.0, 1000.0);
  // The same along the hot edge up to 1 bar.
  for (i64 i = 1; t.PKV(i) <= 1e5; ++i)
    EXPECT_NEAR(analytic_enthalpy(t.TKV(t.NTK), t.PKV(i)), t.HTAB(i, t.NTK), 1500.0);
  // Shifted by the 302192 J/kg the module subtracts, the dilute gas at 3-50 deg C has the
  // ideal-gas enthalpy of the module's Redlich-Kwong gas model (and so the IIR reference):
  // that fit departs from the equation of state by 0.15 kJ/kg at 50 deg C.
  for (i64 k = 1; t.TKV(k) <= 50.0; ++k)
    EXPECT_NEAR(t.HTAB(1, k) - 302192.0, rk_ideal_gas_enthalpy(t.TKV(k)), 200.0)
        << "T = " << t.TKV(k);
}

TEST_F(Co2Table, InterpolationErrorsAtCellCentres) {
  // Largest relative errors of density and viscosity and absolute errors of enthalpy at the
  // centres of the grid cells, by region (the critical point's own neighbourhood, where the
  // density changes without bound, is not bounded here).
  struct Bound {
    const char* region;
    double tlo, thi, plo, phi, d, v, h;  ///< deg C, Pa, relative, relative, J/kg
  };
  constexpr Bound BOUNDS[] = {
      {"storage from 35 C", 35.0, 100.0, 50e5, 300e5, 0.010, 0.011, 900.0},
      {"storage from 40 C", 40.0, 100.0, 50e5, 300e5, 0.005, 0.005, 400.0},
      {"gas below 30 bar", 3.0, 350.0, 0.0, 30e5, 0.003, 0.003, 200.0},
      {"hot", 100.0, 350.0, 1e5, 1e8, 0.004, 0.004, 350.0},
  };
  for (const auto& b : BOUNDS) {
    SCOPED_TRACE(b.region);
    double ed = 0, ev = 0, eh = 0;
    for (i64 k = 1; k < t.NTK; ++k) {
      const double T = 0.5 * (t.TKV(k) + t.TKV(k + 1));
      if (T < b.tlo || T > b.thi) continue;
      for (i64 i = 1; i < t.NPK; ++i) {
        const double P = 0.5 * (t.PKV(i) + t.PKV(i + 1));
        if (P < b.plo || P > b.phi || (k < t.NSAT && i == k + t.ISAT)) continue;
        double d, v, h, rho;
        ASSERT_TRUE(co2tab_interp(t, T, P, d, v, h));
        ASSERT_TRUE(sw_density(T + 273.15, P, rho));
        ed = std::fmax(ed, std::fabs(d - rho) / rho);
        ev = std::fmax(ev, std::fabs(v / fenghour_viscosity(rho, T + 273.15) - 1));
        eh = std::fmax(eh, std::fabs(h - sw_enthalpy(rho, T + 273.15) - H_OFFSET));
      }
    }
    EXPECT_LT(ed, b.d);
    EXPECT_LT(ev, b.v);
    EXPECT_LT(eh, b.h);
  }
}

TEST_F(Co2Table, SaturationLineStaysSharpInTheCellsItCrosses) {
  // 20.5 deg C lies between the saturation temperatures 20 and 21: just below the line the
  // vapour, just above it the liquid, each as the equation gives it there.
  const double T = 20.5, tk = T + 273.15;
  double ps, rl, rv;
  ASSERT_TRUE(sw_saturation(tk, ps, rl, rv));
  double dv, vv, hv, dl, vl, hl;
  ASSERT_TRUE(co2tab_interp(t, T, ps * 0.999, dv, vv, hv));
  ASSERT_TRUE(co2tab_interp(t, T, ps * 1.001, dl, vl, hl));
  EXPECT_NEAR(dv, rv, 0.01 * rv);
  EXPECT_NEAR(dl, rl, 0.01 * rl);
  EXPECT_GT(hv - hl, 100e3) << "heat of vaporisation";
  // At a grid point the grid values come back; at a saturation point the liquid.
  double d, v, h;
  ASSERT_TRUE(co2tab_interp(t, t.TKV(t.NSAT + 5), t.PKV(40), d, v, h));
  EXPECT_EQ(d, t.DTAB(40, t.NSAT + 5));
  const i64 k = 10;
  ASSERT_TRUE(co2tab_interp(t, t.TKV(k), t.PKV(k + t.ISAT), d, v, h));
  EXPECT_DOUBLE_EQ(d, -t.DTAB(k + t.ISAT, k));
  EXPECT_FALSE(co2tab_interp(t, t.TKV(t.NTK) + 0.01, 1e6, d, v, h));
  EXPECT_FALSE(co2tab_interp(t, 20.0, t.PKV(1) * 0.99, d, v, h));
}

TEST_F(Co2Table, ShippedFileIsWhatTheGeneratorWrites) {
  ASSERT_TRUE(co2tab_build(BUILT));
  const std::string made = testutil::scratch_dir("co2tab") + "/CO2TAB";
  ASSERT_EQ(fio::open(U, made, fio::Status::Replace, fio::Action::Write), fio::IO_OK);
  co2tab_write(U, BUILT);
  fio::close(U);
  const auto a = testutil::lines(shipped()), b = testutil::lines(made);
  ASSERT_FALSE(a.empty()) << "data/CO2TAB is missing";
  for (std::size_t r = 0; r < a.size() && r < b.size(); ++r)
    ASSERT_EQ(a[r], b[r]) << "record " << r + 1 << " of data/CO2TAB";
  EXPECT_EQ(a.size(), b.size());
  EXPECT_EQ(testutil::slurp(shipped()), testutil::slurp(made));
}

}  // namespace test_co2tab_table
