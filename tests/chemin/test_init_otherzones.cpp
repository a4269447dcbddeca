/// The gas, permeability-porosity, adsorption, Kd and exchange zones of chemical.inp: what
/// each block's grid blocks and zone tables get, the echo byte for byte (gfortran's rendering,
/// tests/chemin/data/zone_texts.txt), and the stops and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chemistry/kernel_fixture.hpp"
#include "common/chemprops.hpp"
#include "common/couplework.hpp"

namespace test_init_otherzones {

using namespace kfix;

std::string kinetics_db() {
  return testutil::slurp(testutil::source_path("tests/chemistry/data/kinetics.dat"));
}

constexpr const char* GAS_ZONES =
    "# gas zones\n2 2\n1\n'CO2(g)' 0.1\n'h2(g)' 0.01\n*\n# zone 3: no record\n3\n*\n"
    "7\n'co2(g)' 0.8\n'h2(g)' 0.2\n*\n3\n'h2(g)' 1.0\n*\n";
constexpr const char* PERM_ZONES = "# permeability-porosity zones\n1\n1\n1 0.5 2.0\n* the block's end\n";
constexpr const char* ADS_ZONES =
    "# adsorption zones\n1\n1 2\n# its records\n'>soh' 1 1000.0\n'>qoh' 0 10.0\n*\n";
constexpr const char* KD_ZONES = "# Kd zones\n1\n1\n'cl-' 2.65 0.5\n*\n";
constexpr const char* EXC_ZONES = "# exchange zones\n1\n1 5.0\n";

struct Zones : ::testing::Test {
  chemtest::RunDir run{"otherzones"};
  Inp inp;
  i64 co2 = 0, h2 = 0, na = 0, ca = 0;
  void SetUp() override {
    controls();
    set_flow_state(4);
    ChemZones& z = chemzones;
    for (i64 n = 1; n <= 4; ++n) {
      z.IZGS(n) = n <= 2 ? 1 : 2;
      z.IZPP(n) = n == 2 ? 1 : 0;
      z.IZAD(n) = z.IZKD(n) = 1;
      z.IZEX(n) = n >= 3 ? 1 : 0;
      FLOWCHEM.sg_chem(n) = 0.2, FLOWCHEM.sl_chem(n) = 0.8;
    }
    inp.primary =
        "'h2o' 0\n'h+' 0\n'na+' 0\n'ca+2' 0\n'cl-' 0\n'sio2(aq)' 0\n'co2(aq)' 0\n'h2(aq)' 0\n"
        "'>soh' 2 'surface1' 3.7e-6 1 1.06\n'>qoh' 2 'quartz' 5.0e-6 2\n*\n";
    inp.minerals = "'quartz' 0 0 0 0\n0 0 0\n*\n";
    inp.gases = "'co2(g)' 0\n'h2(g)' 0\n*\n";
    inp.surface = "'>soh2+'\n'>so-'\n'>qoh2+'\n'>qo-'\n*\n";
    // Kd on the one species no reaction moves, and a decaying gas
    inp.kd = "'cl-' 0 0 0\n'h2(g)' 0 0 0\n*\n";
    inp.exchange = "1 1\n'na+' 1 1 1.0\n'ca+2' 0 1 0.4\n*\n";
    inp.waters = {
        water(1, 25.0, 1.0,
              {row("h2o", 1, 1.0, 1.0), row("h+", 3, 1e-7, 1e-7), row("na+", 1, 0.01, 0.01),
               row("ca+2", 1, 1e-3, 1e-3), row("cl-", 4, 0.012, 0.012), row("sio2(aq)", 1, 1e-4, 1e-4),
               row("co2(aq)", 1, 1e-3, 1e-3), row("h2(aq)", 1, 1e-9, 1e-9), row(">soh", 1, 1e-3, 1e-3),
               row(">qoh", 1, 1e-3, 1e-3)})};
    inp.minzones = "1\n1\n'quartz' 0.2 0\n*\n";
    co2 = 1, h2 = 2;
  }
  void load() {
    run_init(run, inp, kinetics_db());
    na = pri("na+"), ca = pri("ca+2");
  }
  void zones(const std::string& gas, const std::string& perm, const std::string& ads, const std::string& kd,
             const std::string& exc) {
    inp.otherzones = gas + perm + ads + kd + exc;
  }
  std::string co() const { return run.text("chemical.out"); }
};

TEST_F(Zones, EveryBlockTakesItsZones) {
  zones(GAS_ZONES, PERM_ZONES, ADS_ZONES, KD_ZONES, EXC_ZONES);
  load();
  const BlockChem& b = BLOCKCHEM;
  const ChemZoneTab& t = chemzonetab;
  // gas zones: zone 1's pressures in its blocks, the others keep their water's; zone 3 (no
  // record) recomputes every block's amounts P/(0.083144 T) phi Sg
  EXPECT_EQ(b.pgas(1, co2), 0.1);
  EXPECT_EQ(b.pgas(2, h2), 0.01);
  EXPECT_NE(b.pgas(3, co2), 0.1) << "zone 2 has no record here: the water's pressure";
  for (i64 n = 1; n <= 4; ++n)
    for (i64 g = 1; g <= 2; ++g)
      EXPECT_DOUBLE_EQ(b.cgas(n, g), b.pgas(n, g) / (0.083144 * 298.15) * 0.3 * 0.2) << n << " " << g;
  EXPECT_EQ(t.ngz_co2, 1);
  EXPECT_EQ(t.ngz_h2, 1);
  // injection gas zones by their position, whatever number their record gives
  EXPECT_EQ(t.inj_gas_x(1, co2), 0.8);
  EXPECT_EQ(t.inj_gas_x(1, h2), 0.2);
  EXPECT_EQ(t.inj_gas_x(2, co2), 0.0);
  EXPECT_EQ(t.inj_gas_x(2, h2), 1.0);
  // permeability-porosity
  EXPECT_EQ(b.perm_law(2), 1);
  EXPECT_EQ(b.perm_a(2), 0.5);
  EXPECT_EQ(b.perm_b(2), 2.0);
  EXPECT_EQ(b.perm_law(1), 0);
  // adsorption: >soh as given (flag 1), >qoh from cm2/g of quartz to m2/m3 of quartz
  EXPECT_EQ(b.ads_area_in(3, 1), 1000.0);
  const i64 qz = mineral("quartz");
  EXPECT_DOUBLE_EQ(b.ads_area_in(3, 2), 10.0 * 0.1 * chemprops.mw_min(qz) / chemprops.vmol_min(qz));
  EXPECT_EQ(b.iequil_blk(4), 2);
  // Kd: the listed species as given, the other with retardation factor 1
  EXPECT_EQ(t.kdz_sden(1, 1), 2.65);
  EXPECT_EQ(t.kdz_kd(1, 1), 0.5);
  EXPECT_EQ(t.kdz_sden(1, 2), 0.0);
  EXPECT_EQ(t.kdz_kd(1, 2), 1.0);
  // exchange: blocks 3 and 4 hold the capacity in equilibrium with their water
  EXPECT_EQ(b.cec(3, 1), 5.0);
  EXPECT_EQ(b.cec(1, 1), 0.0);
  const double C0 = 5.0 * 0.01 * 2.65 * 0.7, phisl = 0.3 * 0.8;
  const double charge = b.xexc(3, 1, 1) + 2.0 * b.xexc(3, 1, 2);
  EXPECT_NEAR(charge, C0 / phisl, 1e-12 * charge) << "Mod_Xsl 1: per volume of water";
  EXPECT_GT(b.xexc(4, 1, 2), b.xexc(4, 1, 1)) << "calcium is held more strongly";
  // the echo, from the first zone block on
  const std::string text = co();
  const std::size_t at = text.find("\n" + std::string(80, '-') + "\n INITIAL AND INJECTION GAS ZONES");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.substr(at), testutil::slurp(testutil::source_path("tests/chemin/data/zone_texts.txt")));
}

TEST_F(Zones, TheExchangeUsesTheBlocksOwnWater) {
  // a second, warm water in blocks 3 and 4: their exchanged cations follow it, not the last
  // water read
  zones("*\n", "*\n", "*\n", "*\n", EXC_ZONES);
  inp.niwat = 2;
  inp.waters.push_back(water(
      2, 80.0, 1.0,
      {row("h2o", 1, 1.0, 1.0), row("h+", 3, 1e-7, 1e-7), row("na+", 1, 0.5, 0.5), row("ca+2", 1, 1e-3, 1e-3),
       row("cl-", 4, 0.5, 0.5), row("sio2(aq)", 1, 1e-4, 1e-4), row("co2(aq)", 1, 1e-3, 1e-3),
       row("h2(aq)", 1, 1e-9, 1e-9), row(">soh", 1, 1e-3, 1e-3), row(">qoh", 1, 1e-3, 1e-3)}));
  chemzones.IZIW(4) = 2;
  const i64 warm = 4, cold = 3;
  load();
  const BlockChem& b = BLOCKCHEM;
  EXPECT_EQ(b.twat_blk(warm), 80.0);
  EXPECT_EQ(b.twat_blk(cold), 25.0);
  // Gaines-Thomas with the activity coefficients of the block's own water at its temperature
  auto beta_ca = [&](i64 n, double T) {
    KGam gp{}, lgp{};
    KAqx gs{}, lgs{}, cs{};
    KAq caq{};
    KPri cp{}, U2{};
    double A = 0, B = 0, bn = 0, bl = 0, I = 0, sm = 0, sq = 0;
    hkfpar(T, T + 273.15, A, B, bn, bl);
    for (i64 i = 1; i <= chemsys.npri; ++i) cp(i) = b.c(n, i), U2(i) = b.ctot(n, i);
    cp(pri("h2o")) = 1.0;
    for (i64 j = 1; j <= chemsys.naqx; ++j) cs(j) = b.c(n, chemsys.npri + j);
    i64 f = 0;
    dh_hkf81(f, T + 273.15, A, B, bn, bl, I, gp, gs, cs, caq, U2, cp, 1.0, lgp, lgs, sm, sq);
    const double aNa = cp(na) * gp(na), aCa = cp(ca) * gp(ca), H = aCa / (0.4 * 0.4 * aNa * aNa);
    const double x = (std::sqrt(1.0 + 4.0 * H) - 1.0) / (2.0 * H);
    return H * x * x;
  };
  const double C = 5.0 * 0.01 * 2.65 * 0.7 / (0.3 * 0.8);
  EXPECT_NEAR(2.0 * b.xexc(warm, 1, 2) / C, beta_ca(warm, 80.0), 1e-12);
  EXPECT_NEAR(2.0 * b.xexc(cold, 1, 2) / C, beta_ca(cold, 25.0), 1e-12);
}

TEST_F(Zones, AnExchangeSiteWithoutCapacityOrWaterHoldsNothing) {
  zones("*\n", "*\n", "*\n", "*\n", "# exchange zones\n1\n1 0.0\n");
  load();
  EXPECT_EQ(BLOCKCHEM.xexc(3, 1, 1), 0.0);
  for (i64 n = 1; n <= 4; ++n) FLOWCHEM.sg_chem(n) = 1.0 - 5e-4;  // liquid at or below SLMINC
  zones("*\n", "*\n", "*\n", "*\n", EXC_ZONES);
  load();
  EXPECT_EQ(BLOCKCHEM.cec(3, 1), 5.0) << "the capacity is kept";
  EXPECT_EQ(BLOCKCHEM.xexc(3, 1, 1), 0.0);
}

TEST_F(Zones, AnAdsorptionZoneIsItsRecordItsNpadsRecordsAndOneMore) {
  // the record after the zone's records is consumed whatever it holds
  zones("*\n", "*\n", "# adsorption zones\n1\n1 0\n'>soh' 1 1000.0\n'>qoh' 1 20.0\nnot inspected\n", "*\n",
        "*\n");
  load();
  EXPECT_EQ(BLOCKCHEM.ads_area_in(1, 2), 20.0);
  EXPECT_EQ(BLOCKCHEM.iequil_blk(1), 0);
  inp.otherzones = "*\n*\n# adsorption zones\n1\n1 0\n'>xoh' 1 1000.0\n'>qoh' 1 20.0\n*\n*\n*\n";
  EXPECT_STOPS(load());
  EXPECT_TRUE(run.has(
      "chemical.out",
      "     Cannot find the adsorption zone species>xoh                 in the list of primary species.  Check this name\n"));
}

TEST_F(Zones, AKdOnASpeciesThatAReactionMovesStops) {
  // The transport keeps Kd times the concentration sorbed: a reaction of the chemistry that
  // releases or takes up the same species would make or lose it. The run stops at input,
  // naming the species, its record and the reaction; a Kd on cl-, which no reaction moves,
  // and on a gas (decay alone) is taken (EveryBlockTakesItsZones).
  struct Case {
    std::string kd, species, reaction;
  };
  const Case cases[] = {
      {"'na+' 0 0 0\n", "na+ (record  1", "cation exchange, exchanged species na+"},
      {"'cl-' 0 0 0\n'ca+2' 0 0 0\n", "ca+2 (record  2", "cation exchange, exchanged species ca+2"},
      {"'h+' 0 0 0\n", "h+ (record  1", "surface complexation, surface complex >soh2+"},
      {"'sio2(aq)' 0 0 0\n", "sio2(aq) (record  1", "the reaction of mineral quartz"},
      {"'h2(aq)' 0 0 0\n", "h2(aq) (record  1", "the reaction of gas h2(g)"},
      {"'b(aq)' 0 0 0\n", "b(aq) (record  1", "aqueous kinetic reaction 1"},
  };
  const Inp base = inp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kd);
    inp = base;
    inp.kd = c.kd + "*\n";
    if (c.species.rfind("b(aq)", 0) == 0) {
      // a(aq) turns into b(aq) at a first-order rate
      inp.primary.insert(inp.primary.find("'>soh'"), "'a(aq)' 0\n'b(aq)' 0\n");
      std::string& w = inp.waters[0];
      w.insert(w.find(row(">soh", 1, 1e-3, 1e-3)), row("a(aq)", 1, 1e-3, 1e-3) + row("b(aq)", 1, 1e-8, 1e-8));
      inp.aqkin = "1\n1\n2 -1.0 'a(aq)' 1.0 'b(aq)'\n1 1\n2.0e-9\n0\n1 'a(aq)' 2 1.0e-4\n0\n*\n";
    }
    zones(GAS_ZONES, PERM_ZONES, ADS_ZONES, KD_ZONES, EXC_ZONES);
    EXPECT_STOPS(load());
    const std::string text = "\n Error: the Kd species " + c.species +
                             " of the species with Kd and decay) also takes part in " + c.reaction +
                             "\n A Kd keeps Kd times the concentration sorbed and would make or lose what that"
                             " reaction moves: give the species no Kd - stop\n";
    EXPECT_TRUE(run.has("chemical.out", text)) << co().substr(co().size() > 400 ? co().size() - 400 : 0);
    EXPECT_TRUE(run.has("runlog.out", text));
  }
}

TEST_F(Zones, StopsAndLimits) {
  struct Case {
    std::string zones;
    std::string message;
  };
  const Case cases[] = {
      {std::string("*\n*\n*\n") + "1\n1\n'cl-' 0.0 0.5\n*\n*\n", " Error: Retardation factor must be >=1\n"},
      {std::string("*\n*\n*\n") + "1\n1\n'Cl-' 2.65 0.5\n*\n*\n",
       " Error: The Kd species name is not correct\n"},
      {std::string("*\n*\n*\n") + "31\n", " Kd zone dimension (30) is not enough\n"},
      {std::string("*\n*\n*\n") + "1\n31\n'cl-' 2.65 0.5\n*\n*\n", " Kd zone dimension (30) is not enough\n"},
      {"0 21\n", "\n Error: maximum number of injection gas zones\n was exceeded.  Current max=  20\n"},
      {"1 0\n1\n'n2(g)' 0.5\n*\n",
       "\n     Gas n2(g)        is not included in the list of gases for the system\n"},
      {"1 0\nx\n", " error reading initial gas zone=                    1\n"},
      {"*\n1\n1\n1 x 0\n", " error reading permeability-porosity zone=                    1\n"},
      {"*\n*\n*\n*\n1\n1 x\n", " error reading initial cation exchange zone=                    1\n"},
  };
  for (const Case& c : cases) {
    inp.otherzones = c.zones;
    EXPECT_STOPS(load());
    EXPECT_NE(co().find(c.message), std::string::npos) << c.zones;
  }
  EXPECT_TRUE(run.has("runlog.out", " error reading initial cation exchange zone=                    1\n"));
}

}  // namespace test_init_otherzones
