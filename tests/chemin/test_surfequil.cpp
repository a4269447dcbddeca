/// surfequil: the sorption surfaces of every block brought into equilibrium with its water,
/// against the equilibria of tools/oracles/kinetics.py (constant capacitance, Gouy-Chapman
/// at the water's ionic strength); the surface mode and water scaling of IEQUIL 0, 1, 2; the
/// given totals of icon 5; the area factor; the print-out; the stop of a block that does not
/// converge (and none for one that converges in its last allowed iteration); an inactive
/// surface's stored potential.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "chemistry/kinetics_fixture.hpp"
#include "chemistry/surface.hpp"
#include "chemout/chdump.hpp"
#include "common/chemprops.hpp"
#include "common/secpar.hpp"

namespace test_surfequil {

using namespace kinfix;

struct SurfEquil : ::testing::Test {
  chemtest::RunDir run{"surfequil"};
  Inp inp;
  KIcon icon{};
  i64 h = 0, na = 0, so = 0, qo = 0, w = 0;
  /// A NaCl water (0.1 m, pH 6 by activity) with the sites >soh (free surface, model given)
  /// and >qoh (on quartz) in n blocks, each in adsorption zone 1 of the given IEQUIL.
  void load(int n, int model, int iequil, double ah = 1e-6) {
    controls(300, 1e-12, 1e-16);
    set_flow_state(n);
    for (i64 k = 1; k <= n; ++k) chemzones.IZAD(k) = 1;
    std::ostringstream p;
    p.precision(17);
    p << "'h2o' 0\n'h+' 0\n'na+' 0\n'cl-' 0\n'sio2(aq)' 0\n'>soh' 2 'surface1' " << ko("sf_site_dens") << " "
      << model << (model == 1 ? " 1.06" : "") << "\n'>qoh' 2 'quartz' 5.0e-6 1 1.06\n*\n";
    inp.primary = p.str();
    inp.gases = "*\n";
    inp.minerals = "'quartz' 0 0 0 0\n0 0 0\n*\n";
    inp.surface = "'>soh2+'\n'>so-'\n'>qoh2+'\n'>qo-'\n*\n";
    inp.waters = {water(
        1, 25.0, 1.0,
        {row("h2o", 1, 1.0, 1.0), row("h+", 3, ah, ah), row("na+", 1, 0.1, 0.1), row("cl-", 4, 0.1, 0.1),
         row("sio2(aq)", 1, 1e-4, 1e-4), row(">soh", 1, 1e-3, 1e-3), row(">qoh", 1, 1e-3, 1e-3)})};
    inp.minzones = "1\n1\n'quartz' 0.2 0\n*\n";
    inp.otherzones = "# gas\n*\n# perm\n*\n# adsorption zones\n1\n1 " + std::to_string(iequil) +
                     "\n'>soh' 1 1000.0\n'>qoh' 0 10.0\n*\n# Kd\n*\n# exchange\n*\n";
    run_init(run, inp, kinetics_db());
    h = pri("h+"), na = pri("na+"), so = pri(">soh"), qo = pri(">qoh"), w = pri("h2o");
  }
};

TEST_F(SurfEquil, ConstantCapacitanceAgainstTheOracle) {
  load(1, 1, 2);
  const double ah_before = BLOCKCHEM.c(1, h);
  surfequil(icon);
  const BlockChem& b = BLOCKCHEM;
  EXPECT_NEAR(b.c(1, so), ko("sf_cc_free"), 1e-8 * ko("sf_cc_free"));
  EXPECT_NEAR(b.psi_sf(1, 1), ko("sf_cc_y"), 1e-8);
  EXPECT_NEAR(b.cads(1, ads(">soh2+")), ko("sf_cc_soh2"), 1e-8 * ko("sf_cc_soh2"));
  EXPECT_NEAR(b.cads(1, ads(">so-")), ko("sf_cc_so"), 1e-8 * ko("sf_cc_so"));
  EXPECT_NEAR(b.c(1, h), ah_before, 1e-13 * ah_before)
      << "IEQUIL 2: the aqueous species keep their concentrations";
  // site balance per litre of liquid: (free + complexed) x the solved water amount = area x
  // site density x the flow's water amount (1 kg/L here)
  const double sites = b.c(1, so) + b.cads(1, ads(">soh2+")) + b.cads(1, ads(">so-"));
  const double wsolved = b.ut(1, w) / b.ctot(1, w);
  EXPECT_NEAR(sites * wsolved, ko("sf_site_dens") * ko("sf_area"), 1e-12 * sites);
  EXPECT_EQ(b.c(1, w), 55.50929781);
  EXPECT_EQ(b.iequil_blk(1), 0);
}

TEST_F(SurfEquil, GouyChapmanAtTheIonicStrengthOfTheWater) {
  load(1, 3, 2);
  EXPECT_NEAR(BLOCKCHEM.ionstr(1), ko("sf_ionic_strength"), 1e-7 * ko("sf_ionic_strength"));
  surfequil(icon);
  const BlockChem& b = BLOCKCHEM;
  EXPECT_NEAR(b.psi_sf(1, 1), ko("sf_gc_y"), 1e-6);
  EXPECT_NEAR(b.c(1, so), ko("sf_gc_free"), 1e-6 * ko("sf_gc_free"));
  EXPECT_NEAR(b.cads(1, ads(">soh2+")), ko("sf_gc_soh2"), 1e-6 * ko("sf_gc_soh2"));
}

TEST_F(SurfEquil, IequilSelectsTheModeAndTheWaterScaling) {
  // pH 12 by activity: oh- holds water, so the solved water amount differs from the flow's
  for (int iequil : {0, 1, 2}) {
    load(1, 1, iequil, 1e-12);
    par_word(1, 1, IPLIQ, PW_DEN) = 1050.0;
    const double Xflow = 1.05;
    const BlockChem& b = BLOCKCHEM;
    const double h0 = b.ut(1, h), na0 = b.ut(1, na), c_h = b.c(1, h), c_na = b.c(1, na);
    surfequil(icon);
    const double wused = b.ut(1, w) / b.ctot(1, w);
    if (iequil == 1) {
      EXPECT_EQ(wused, Xflow) << "IEQUIL 1: scaled by the flow's water amount";
    } else {
      EXPECT_NE(wused, Xflow) << iequil;
      EXPECT_NEAR(wused, Xflow, 1e-3 * Xflow) << "scaled by the solved water amount";
    }
    if (iequil == 0) {
      // mode 1: the sorbed protons come from the water, every total is held
      const double sorbed = wused * (b.cads(1, ads(">soh2+")) - b.cads(1, ads(">so-")) +
                                     b.cads(1, ads(">qoh2+")) - b.cads(1, ads(">qo-")));
      EXPECT_NEAR(b.ut(1, h) + sorbed, h0, 1e-9 * std::fabs(sorbed)) << "hydrogen kept";
      EXPECT_NE(b.c(1, h), c_h) << "the pH moves";
      EXPECT_NEAR(b.ut(1, na), na0, 1e-10 * na0) << "sodium kept";
    } else {
      EXPECT_NEAR(b.c(1, h), c_h, 1e-13 * c_h) << "mode 2 holds the aqueous species";
      EXPECT_NEAR(b.c(1, na), c_na, 1e-13 * c_na);
    }
  }
}

TEST_F(SurfEquil, GivenTotalsAndTheAreaFactor) {
  load(2, 1, 0);
  BlockChem& b = BLOCKCHEM;
  b.icon_blk(1, na) = 5, b.cfix_blk(1, na) = 0.05;
  // block 2: a surface of no mineral, 100 per m3 of solid; FACAREA below the saturation
  chemsys.isurf_min(2) = 0;
  b.ads_area_in(2, 2) = 100.0;
  FLOWRES.FACAREA(2) = 0.5;
  surfequil(icon);
  EXPECT_NEAR(b.c(1, na) * b.ut(1, w) / b.ctot(1, w), 0.05, 1e-8) << "the water's given total";
  EXPECT_NEAR(b.c(2, na), 0.1, 1e-6);
  const double area2 = 100.0 * 0.7 * 0.5 / (1.0 * 0.3 * 1000.0);
  EXPECT_NEAR(b.ctot(2, qo), area2 * 5.0e-6, 1e-12 * area2) << "F1 = FACAREA/(sl phi rho)";
  FLOWRES.FACAREA(2) = 1.0;  // not below the saturation: F1 = 1/(rho phi)
  surfequil(icon);
  EXPECT_NEAR(b.ctot(2, qo), 100.0 * 0.7 / (1000.0 * 0.3) * 5.0e-6, 1e-16);
}

TEST_F(SurfEquil, AnInactiveSurfaceKeepsTheBlocksOwnPotential) {
  load(2, 1, 2);
  BlockChem& b = BLOCKCHEM;
  b.pre(2, 1) = 0.0;  // no quartz in block 2: its surface takes no part there
  b.psi_sf(2, 2) = 0.37;
  surfequil(icon);
  EXPECT_NE(b.psi_sf(1, 2), 0.0) << "active in block 1";
  EXPECT_EQ(b.psi_sf(2, 2), 0.37) << "not the potential of block 1";
  EXPECT_NEAR(b.psi_sf(2, 1), b.psi_sf(1, 1), 1e-10) << "the same water and free surface";
}

TEST_F(SurfEquil, ThePrintOut) {
  load(3, 1, 2);
  ChemZones& z = chemzones;
  z.NWNODE = 2, z.IWNODE(1) = 2, z.IWNODE(2) = 2;
  for (i64 mode : {0, 1, 2}) {
    soluctl.ISPECP = mode;
    const i64 before = chdump_calls();
    for (i64 n = 1; n <= 3; ++n) BLOCKCHEM.iequil_blk(n) = 2;
    surfequil(icon);
    EXPECT_EQ(chdump_calls() - before, mode == 0 ? 0 : mode == 1 ? 3 : 1) << "ISPECP " << mode;
  }
}

TEST_F(SurfEquil, ABlockThatDoesNotConvergeStops) {
  load(2, 1, 2);
  surfequil(icon);
  // the iterations the first block needs: that many are enough
  const BlockChem& b = BLOCKCHEM;
  const double y = b.psi_sf(1, 1);
  load(2, 1, 2);
  i64 need = 0;
  for (i64 k = 1; k <= 60 && need == 0; ++k) {
    soluctl.MXITCH = k;
    for (i64 n = 1; n <= 2; ++n) BLOCKCHEM.psi_sf(n, 1) = 0.0, BLOCKCHEM.iequil_blk(n) = 2;
    fio::flush_all();
    const pid_t pid = fork();
    if (pid == 0) {
      surfequil(icon);
      std::_Exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    if (WIFEXITED(st) && WEXITSTATUS(st) == 0) need = k;
  }
  ASSERT_GT(need, 1);
  soluctl.MXITCH = need;
  surfequil(icon);
  EXPECT_NEAR(b.psi_sf(1, 1), y, 1e-8) << "converged in its last allowed iteration: accepted";
  load(2, 1, 2);
  soluctl.MXITCH = 1;
  EXPECT_STOPS(surfequil(icon));
  const std::string msg =
      "\n  ERROR: convergence problem in initial surface complexation calcs\n     Please check/revise input parameters\n\n";
  EXPECT_TRUE(run.has("runlog.out", msg));
  EXPECT_TRUE(run.has("chdump.out", msg));
}

}  // namespace test_surfequil
