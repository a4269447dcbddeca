/// The example chemistry input examples/chem-basic with the shipped database: READSOLU,
/// init and prtindex define the system of a granite water.
#include <gtest/gtest.h>

#include <string>

#include "chemin/chemical_fixture.hpp"
#include "common/blockchem.hpp"
#include "common/elemcopy.hpp"
#include "common/flowchem.hpp"

namespace test_chem_basic {

TEST(ChemBasic, ReadsWithTheShippedDatabase) {
  chemtest::RunDir run("chem-basic");
  for (const char* f : {"solute.inp", "chemical.inp"})
    run.put(f, testutil::slurp(testutil::source_path(std::string("examples/chem-basic/") + f)));
  run.put("thermok.dat", testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat")));
  // The flow side's block state is filled by hand, since no flow step runs here. The porosity 0.1
  // and the solid density 2.65 come back in the exchange capacity check at the end of the test.
  FLOWCHEM.nel = DIMS.NEL;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    ELEMTAB.PHI(n) = 0.1, ELEMCOPY.rho_solid(n) = 2.65, BLOCKCHEM.phit0(n) = 0.1;
    FLOWCHEM.sl_chem(n) = 1.0, FLOWCHEM.sg_chem(n) = 0.0, FLOWCHEM.tk_chem(n) = 298.15;
  }
  // READSOLU comes first because init needs the database name and the controls it stores; the Init
  // fixture in test_init.cpp sets these by hand instead. prtindex works on the system that init
  // has defined.
  READSOLU();
  static Arr1<double, mmin> area, par1;
  static Arr1<i64, MPRI> icon;
  i64 a = 0, b = 0, c = 0;
  init(area, par1, a, b, c, icon);
  prtindex();
  const ChemSys& cs = chemsys;
  EXPECT_EQ(cs.npri, 13);
  EXPECT_EQ(cs.naqx, 96);
  // The equilibrium and kinetic minerals add up to nmin: 1 + 2 = 3.
  EXPECT_EQ(cs.nmin, 3);
  EXPECT_EQ(cs.nmequ, 1);
  EXPECT_EQ(cs.nmkin, 2);
  EXPECT_EQ(cs.nexc, 3);
  EXPECT_EQ(cs.iexc_master, 1);
  EXPECT_EQ(cs.no2aq, 13);
  EXPECT_EQ(cs.igas_co2, 1);
  EXPECT_DOUBLE_EQ(chemprops.vmol_min(2), 0.02267) << "quartz, -Vm of phreeqc.dat";
  EXPECT_DOUBLE_EQ(chemprops.vmol_min(3), 0.09935) << "kaolinite";
  EXPECT_EQ(minkin_tab.rk25_p(2), 6.918e-14);
  EXPECT_EQ(chemzones.iwpri(2), 10);
  EXPECT_EQ(chemzones.iwmin(2), 3);
  EXPECT_EQ(chemzones.IZEX(2), 1);
  EXPECT_TRUE(run.has("runlog.out", "   --> Finished reading thermodynamic database"));
  // the waters are speciated: the injection water under 0.1 bar CO2 holds more carbonate
  EXPECT_EQ(cs.niwat, 1);
  EXPECT_EQ(cs.nbwat, 1);
  EXPECT_GT(chemzones.ctot_inj(1, 10), 2e-3) << "hco3- fixed by co2(g)";
  // Still zero here if init had returned without speciating a water.
  EXPECT_GT(a, 0);
  EXPECT_TRUE(run.has("chdump.out", "  INITIAL WATER NUMBER:    1\n"));
  EXPECT_TRUE(run.has("chdump.out", "  INJECTION WATER NUMBER:    1\n"));
  EXPECT_TRUE(run.has("chemical.out", "\nMINERAL ZONE=   1\n"));
  EXPECT_FALSE(run.has("runlog.out", "may oscillate")) << "the shipped fits are used as they stand";
  // the zones: the gas zone's pressure, the exchange zone's capacity shared by the cations
  EXPECT_EQ(BLOCKCHEM.pgas(2, 1), 0.01);
  EXPECT_EQ(BLOCKCHEM.cec(2, 1), 5.0);
  // Sums charge times exchanged amount over the cations of block 2. The capacity 5.0 times 0.01,
  // times 2.65 * 0.9 of solid, over the porosity 0.1 of water, gives 1.1925, so the cations
  // together have to fill the capacity exactly.
  double charge = 0.0;
  for (i64 e = 1; e <= cs.nexc; ++e) charge += chemprops.z_aq(cs.iexc_pri(e)) * BLOCKCHEM.xexc(2, 1, e);
  EXPECT_NEAR(charge, 5.0 * 0.01 * 2.65 * 0.9 / 0.1, 1e-12) << "equivalents per kg of water";
  EXPECT_GT(BLOCKCHEM.xexc(2, 1, 2), BLOCKCHEM.xexc(2, 1, 3)) << "calcium holds more than potassium";
  EXPECT_TRUE(run.has("chemical.out", "     Total number of exchange zones=   1\n"));
}

}  // namespace test_chem_basic
