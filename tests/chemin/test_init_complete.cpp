/// The completion of the chemical system after the database: special species (the last
/// match wins), the side files aqdiffusion.dat and electric_cond.dat, the species of the rate
/// mechanisms, the surfaces of the sorption sites.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chemin/chemical_fixture.hpp"

namespace test_init_complete {

using chemtest::RunDir;

// Runs complete_chemical_system() on a small system that SetUp writes straight into the globals,
// with no database read. A test adds its options, side files or tables, calls the completion, then
// reads the results back from the same globals and from the listing. Aqueous species are numbered
// with the primaries first, 1 to 8 here, and the secondary species after them, 9 to 12, which is
// where the expected indices come from. Several tests change an input and call the completion
// again, so the second call starts from the tables the first one left.
struct Complete : ::testing::Test {
  RunDir run{"complete"};
  void SetUp() override {
    run.open_listings();
    chemtest::set_primaries({"h2o", "h+", "hco3-", "co2(aq)", "so4-2", "hs-", "ch4(aq)", "na+"});
    ChemSys& cs = chemsys;
    const char* sec[] = {"oh-", "o2(aq)", "h2(aq)", "e-"};
    cs.naqx = 4;
    for (i64 j = 1; j <= 4; ++j) cs.name_aqx(j).set(sec[j - 1]);
    const char* gas[] = {"co2(g)", "h2s(g)", "ch4(g)", "h2(g)", "so2(g)"};
    cs.ngas = 5;
    for (i64 g = 1; g <= 5; ++g) cs.name_gas(g).set(gas[g - 1]);
  }
  bool co(const std::string& s) const { return run.has("chemical.out", s); }
};

TEST_F(Complete, SpecialSpeciesTheLastMatchWins) {
  complete_chemical_system();
  const ChemSys& cs = chemsys;
  EXPECT_EQ(cs.name_aq(9), "oh-");
  EXPECT_EQ(cs.nw, 1);
  EXPECT_EQ(cs.nh, 2);
  // hco3- at 3 and co2(aq) at 4 both qualify as the carbon species, and the later one replaces the
  // earlier, so the order of the primary list decides the result.
  EXPECT_EQ(cs.ico2_pri, 4) << "co2(aq) is listed after hco3-";
  EXPECT_EQ(cs.iso4_pri, 6) << "hs- after so4-2";
  EXPECT_EQ(cs.ich4aq, 7);
  EXPECT_EQ(cs.noh, 9);
  EXPECT_EQ(cs.no2aq, 10);
  EXPECT_EQ(cs.ih2aq, 11);
  EXPECT_EQ(cs.ne, 12);
  EXPECT_EQ(cs.igas_co2, 1);
  EXPECT_EQ(cs.igas_h2s, 2);
  EXPECT_EQ(cs.igas_ch4, 3);
  EXPECT_EQ(cs.igas_h2, 4);
  EXPECT_EQ(cs.igas_so2, 5);
  EXPECT_EQ(cs.trflag(1), 1) << "water is not transported when MOPR(25) is 0";
}

TEST_F(Complete, WaterKeepsItsFlagWhenItIsTransportedAndAbsentWaterIsZero) {
  OPTIONS.MOPR(25) = 1;
  complete_chemical_system();
  EXPECT_EQ(chemsys.trflag(1), 0);
  chemtest::set_primaries({"h+", "na+"});
  chemsys.naqx = 0;
  // Cleared by hand before the second call, so the check below shows that a list without h2o sets
  // no position.
  chemsys.nw = 0;
  complete_chemical_system();
  EXPECT_EQ(chemsys.nw, 0);
}

TEST_F(Complete, AqueousDiffusionCoefficientsOfThePrimarySpecies) {
  OPTIONS.MOPR(18) = 2;
  // Three header records, then name, D0 and Ea. The records are not in species order, so values
  // are placed by name: the first goes to species 8 and the last to species 2. An Ea of 0 keeps D0
  // the same at every temperature.
  run.put("aqdiffusion.dat", "header 1\nheader 2\nheader 3\n'na+' 1.33e-9 1.0e4\n'k+' 1.9e-9 1.2e4\n'h+' 9.3e-9 0\n");
  complete_chemical_system();
  const ChemProps& p = chemprops;
  EXPECT_EQ(p.diff_d0(8), 1.33e-9);
  EXPECT_EQ(p.diff_ea(8), 1.0e4);
  EXPECT_EQ(p.diff_d0(2), 9.3e-9);
  std::string o = run.text("chemical.out");
  // (A97) right-justifies the 93 characters of the column header
  EXPECT_NE(o.find("\n Aqueous Diffusion Parameters\n                    Diffusion Coefficients (m^2/s)\n    "
                   "Species        D_5C    D_25C   D_50C   D_100C D_150C  D_200C  D_250C  D_300C  D_350C  D_400C \n"),
            std::string::npos);
  // D0 exp(-Ea/(R T)): 1.33e-9 exp(-10000/(8.3144 x 278.15)) = 1.76e-11 at 5 deg C, 2.35e-11 at 25
  EXPECT_NE(o.find("\nna+" + std::string(17, ' ') + "1.8E-11  2.4E-11  3.2E-11"), std::string::npos) << o;
  EXPECT_EQ(o.find("k+                "), std::string::npos) << "a name that matches no primary species is skipped";
  std::size_t at = o.find("  # Diffusing Species= ");
  ASSERT_NE(at, std::string::npos);
  // Only matched records count: na+ and h+ out of three.
  EXPECT_EQ(std::stoi(o.substr(at + 24)), 2);
}

TEST_F(Complete, MissingSideFilesStop) {
  OPTIONS.MOPR(18) = 2;
  EXPECT_STOPS(complete_chemical_system());
  EXPECT_TRUE(co("Error: the file aqdiffusion.dat does not exist - stop"));
  // The diffusion option goes off first, because its file is still absent and would stop this call
  // too.
  OPTIONS.MOPR(18) = 0;
  OPTIONS.MOPR(19) = 1;
  // Six numbers where a record needs seven. The three headers are counted, so the first data
  // record is number 4.
  run.put("electric_cond.dat", "h\nh\nh\n'na+' 1 2 3 4 5 6\n");
  EXPECT_STOPS(complete_chemical_system());
  EXPECT_TRUE(co("Error reading electric_cond.dat: record    4 cannot be read - stop"));
}

TEST_F(Complete, ElectricalConductivityRecordsFindTheirSpecies) {
  OPTIONS.MOPR(19) = 1;
  run.put("electric_cond.dat", "h\nh\nh\n'na+' 1 2 3 4 5 6 7\n'oh-' 7 6 5 4 3 2 1\n'cs+' 0 0 0 0 0 0 0\n");
  complete_chemical_system();
  const ChemProps& p = chemprops;
  // Unlike the diffusion count, this one includes the unmatched cs+; its record stays in the table
  // with species number 0.
  EXPECT_EQ(p.nec, 3);
  EXPECT_EQ(p.iec_aq(1), 8);
  EXPECT_EQ(p.iec_aq(2), 9);
  EXPECT_EQ(p.iec_aq(3), 0);
  EXPECT_EQ(p.ec_coef(2, 7), 1.0);
  EXPECT_TRUE(co("   Ion oh-                  matched # "));
}

TEST_F(Complete, RateMechanismSpeciesAreAqueousSpecies) {
  ChemSys& cs = chemsys;
  MinKinTab& k = minkin_tab;
  cs.nmin = cs.nmkin = 1;
  cs.name_min(1).set("albite");
  k.nmkin_mech = 1;
  k.idep_d(1) = 2;
  k.nmech_d(1) = 1;
  k.nspmech_d(1, 1) = 2;
  k.namemech_d(1, 1, 1).set("oh-");
  k.namemech_d(1, 1, 2).set("na+");
  complete_chemical_system();
  // The names are looked up in the whole aqueous list, secondary species included: oh- is 8 + 1 =
  // 9, and na+ is the last primary, 8.
  EXPECT_EQ(k.ispmech_d(1, 1, 1), 9);
  EXPECT_EQ(k.ispmech_d(1, 1, 2), 8);
  k.namemech_d(1, 1, 2).set("al+3");
  EXPECT_STOPS(complete_chemical_system());
  EXPECT_TRUE(co("\n\nError: The species involved in the  kinetic rate constant for mineral:  albite         \n"
                 "       is not found in aqueous species list.\n"));
}

TEST_F(Complete, SurfacesAreTiedToMineralsAndComplexesToSurfaces) {
  ChemSys& cs = chemsys;
  chemtest::set_primaries({"h2o", "h+", ">soh", ">xoh", ">zoh"}, 3);
  cs.naqx = 0;
  cs.nads_surf = 3;
  cs.surf_name(1).set("goethite");
  cs.surf_name(2).set("surface_a");
  cs.surf_name(3).set("no_mineral");
  cs.isurf_of(1) = 1;
  cs.isurf_of(2) = 2;
  cs.isurf_of(3) = 3;
  cs.nmin = 2;
  cs.name_min(1).set("calcite");
  cs.name_min(2).set("goethite");
  cs.nads = 2;
  cs.name_ads(1).set(">so-");
  cs.name_ads(2).set(">xoh2+");
  RxTables& t = rxtables;
  // The surface primary stands first in complex 1 and second in complex 2, so it has to be
  // searched for among all the components rather than taken from a fixed place.
  t.ncomp_ads(1) = 2;
  t.icomp_ads(1, 1) = 3;
  t.icomp_ads(1, 2) = 2;
  t.ncomp_ads(2) = 2;
  t.icomp_ads(2, 1) = 2;
  t.icomp_ads(2, 2) = 4;
  complete_chemical_system();
  EXPECT_EQ(cs.isurf_min(1), 2);
  // Neither of these two names is in the mineral list, yet both are accepted: surface_a gives -1
  // and no_mineral gives 0. A name such as hematite below stops the run instead.
  EXPECT_EQ(cs.isurf_min(2), -1);
  EXPECT_EQ(cs.isurf_min(3), 0);
  EXPECT_EQ(cs.ipri_ads(1), 3);
  EXPECT_EQ(cs.isurf_ads(1), 1);
  EXPECT_EQ(cs.ipri_ads(2), 4);
  EXPECT_EQ(cs.isurf_ads(2), 2);
  cs.surf_name(1).set("hematite");
  EXPECT_STOPS(complete_chemical_system());
  EXPECT_TRUE(co("\n     Cannot find the mineral surface: hematite             in the list of minerals.  Check this name\n"));
  EXPECT_TRUE(run.has("runlog.out", "\n     Cannot find the mineral surfacehematite             in the list of minerals."));
  // The valid name is restored so that the next stop can only come from the complex.
  cs.surf_name(1).set("goethite");
  // Complex 2 now consists of species 2 and 1, h+ and h2o, and so has no surface species left.
  t.icomp_ads(2, 2) = 1;
  EXPECT_STOPS(complete_chemical_system());
  EXPECT_TRUE(co("     Cannot find a primary surface species in the stoichiometry of >xoh2+              \n"));
}

}  // namespace test_init_complete
