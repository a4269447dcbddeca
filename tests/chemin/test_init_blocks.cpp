/// The definition blocks of chemical.inp one by one: minerals with their windows, rate laws,
/// salts and solid solutions; surface primary species and their surfaces; the capacity of
/// every list; Kd entries; exchangeable cations; the terminator rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chemin/chemical_fixture.hpp"
#include "chemin/chemrec.hpp"

namespace test_init_blocks {

using chemtest::RunDir;

// Feeds a piece of chemical.inp straight to one block reader, without init and without a database.
// Mineral and species names can therefore be invented, and what a reader needs from earlier blocks
// has to be set by the test.
struct Blocks : ::testing::Test {
  RunDir run{"blocks"};
  void open(const std::string& text) { chemfix::open_blocks(run, text); }
  bool co(const std::string& s) const { return run.has("chemical.out", s); }
  bool rl(const std::string& s) const { return run.has("runlog.out", s); }
};

TEST_F(Blocks, EquilibriumWindowsAreClampedAndChecked) {
  // Calcite has a negative window and a negative sst1, both of which have to become 0. Quartz
  // gives its third value on a record of its own.
  open("# minerals\n'calcite' 0 0 0 0\n-0.5 -2 0\n'quartz' 0 0 0 0\n0.2 30\n  0\n*\n");
  read_mineral_block();
  const ChemSys& cs = chemsys;
  EXPECT_EQ(cs.nmin, 2);
  EXPECT_EQ(cs.nmequ, 2);
  EXPECT_EQ(cs.sswin(1), 0.0);
  EXPECT_EQ(cs.sst1(1), 0.0);
  EXPECT_EQ(cs.sst1(2), 30.0);
  EXPECT_EQ(cs.sst2(2), 0.0) << "sst2 = 0 with sst1 = 30: no fading, accepted; the values span records";
  EXPECT_TRUE(co("\n   finished reading minerals\n    nmin  =   2\n    nmequ =   2\n    nmkin =   0\n    nsalt =   0\n\n"));
  // Here sst2 = 20 is non-zero and below sst1 = 30, which is refused, while the zero above was
  // accepted.
  open("# minerals\n'quartz' 0 0 0 0\n0.2 30 20\n*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(co(" quartz               ** error - sst2 is non zero and less or equal to sst1 \n"));
}

TEST_F(Blocks, KineticRateLaws) {
  // Calcite is an equilibrium mineral, so albite is kinetic mineral 1 and quartz kinetic mineral
  // 2, the first index of the tables checked below. Albite's second integer, 3, asks for both
  // laws, dissolution then precipitation; quartz's 2 asks for precipitation alone.
  open("# minerals\n"
       "'calcite' 0 0 0 0\n0 0 0\n"
       "'albite' 1 3 0 0\n"
       "1.0e-12 1 1.0 1.0 69.8 0 0 0\n 10.16 0.457 -7.2 -0.572\n"     // dissolution, pH terms
       "2.0e-13 2 1.5 2.0 60.0 0 0 0 1e-6 1\n"                         // precipitation with mechanisms
       "2\n3.5e-9 65.0 1 'H+' 0.5\n1.0e-10 50.0 2 'ca+2' 1.0 'HCO3-' -0.5\n"
       "0.1 25 90\n"
       "'quartz' 1 2 0 0\n1e-14 0 1 1 87.7 0 0 0 1e-5 0\n0 0 0\n"
       "*\n");
  read_mineral_block();
  const ChemSys& cs = chemsys;
  const MinKinTab& k = minkin_tab;
  ASSERT_EQ(cs.nmkin, 2);
  EXPECT_EQ(cs.nmequ, 1);
  EXPECT_EQ(k.rk25_d(1), 1.0e-12);
  // The pH values are stored as powers of ten with the sign turned: 10.16 becomes 10^-10.16 and
  // -7.2 becomes 10^7.2. The slopes 0.457 and -0.572 are kept as read.
  EXPECT_DOUBLE_EQ(k.pterm_d(1, 1), std::pow(10.0, -10.16));
  EXPECT_EQ(k.pterm_d(1, 2), 0.457);
  EXPECT_DOUBLE_EQ(k.pterm_d(1, 3), std::pow(10.0, 7.2));
  // The value 2 announces mechanisms: their number follows, then one record for each with rate
  // constant, activation energy, number of species and pairs of name and exponent.
  EXPECT_EQ(k.idep_p(1), 2);
  EXPECT_EQ(k.eta_p(1), 1.5);
  EXPECT_EQ(k.vf0_p(1), 1e-6);
  EXPECT_EQ(k.iplaw_p(1), 1);
  EXPECT_EQ(k.nmech_p(1), 2);
  EXPECT_EQ(k.nspmech_p(1, 2), 2);
  // Indices are kinetic mineral, mechanism and species. Names are stored in lower case, so 'H+' in
  // the input can match the primary species h+.
  EXPECT_EQ(k.namemech_p(1, 1, 1), "h+");
  EXPECT_EQ(k.namemech_p(1, 2, 2), "hco3-");
  EXPECT_EQ(k.expmech_p(1, 2, 2), -0.5);
  EXPECT_EQ(k.sstk2(1), 90.0);
  // One, though albite has two mechanisms: the kinetic minerals that use them are counted, not the
  // mechanisms.
  EXPECT_EQ(k.nmkin_mech, 1);
  // idispre = 2: no dissolution law, its fields stay as cleared
  EXPECT_EQ(k.rk25_d(2), 0.0);
  // The cleared value of this exponent is 1 and not 0, unlike that of the rate constant above.
  EXPECT_EQ(k.eta_d(2), 1.0);
  EXPECT_EQ(k.rk25_p(2), 1e-14);
  EXPECT_EQ(k.ea_p(2), 87.7);
  for (const char* s : {"\nalbite                1  3  0  0\n  1.0000E-12   1    1.000    1.000   69.800    0.000    0.000    0.000\n"
                        "   10.1600    0.4570   -7.2000   -0.5720\n",
                        "  2.0000E-13   2    1.500    2.000   60.000    0.000    0.000    0.000   1.0000E-06  1\n         2\n",
                        "           3.5000E-09   65.0000    1      h+                 0.5000\n",
                        "           1.0000E-10   50.0000    2      ca+2               1.0000  hco3-             -0.5000\n"})
    EXPECT_TRUE(co(s)) << s;
}

TEST_F(Blocks, RateMechanismLimits) {
  // Six mechanisms are announced and none follows, so the stop has to come from the number itself,
  // before a mechanism record is read.
  open("# minerals\n'a' 1 1 0 0\n1e-12 2 1 1 50 0 0 0\n6\n*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(co(" max number of rate mechanisms is exceeded, max=                    5\n"));
  std::string sp;
  // Fifteen pairs of name and exponent, one more than a rate product can hold.
  for (int s = 0; s < 15; ++s) sp += " 'h+' 1";
  open("# minerals\n'a' 1 1 0 0\n1e-12 2 1 1 50 0 0 0\n1\n1e-9 50 15" + sp + "\n*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(rl(" number of species in rate product exceeds max of,                   14\n"));
}

TEST_F(Blocks, AnEquilibriumMineralAfterAKineticOneStops) {
  // Kinetic minerals form the tail of the mineral list, after the equilibrium ones. Calcite after
  // quartz would break that numbering, so the reader stops and does not reorder them.
  open("# minerals\n'quartz' 1 1 0 0\n1e-14 0 1 1 87.7 0 0 0\n'calcite' 0 0 0 0\n0 0 0\n*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(co("Error: the equilibrium mineral calcite              follows a kinetic mineral"));
}

TEST_F(Blocks, SaltMineralNumbers) {
  // The fourth integer is the salt number. The salts have to be numbered without repeats or gaps:
  // 1 and 2 pass, a second 2 is a duplicate, and 1 followed by 3 leaves out 2.
  open("# minerals\n'halite' 0 0 0 1\n0 0 0\n'sylvite' 0 0 0 2\n0 0 0\n*\n");
  read_mineral_block();
  EXPECT_EQ(chemsys.nsalt, 2);
  EXPECT_EQ(chemsys.isalt_list(2), 2);
  EXPECT_TRUE(co("\nsylvite             Salt mineral    2  isalt=   2\n"));
  open("# minerals\n'halite' 0 0 0 1\n0 0 0\n'sylvite' 0 0 0 2\n0 0 0\n'bischofite' 0 0 0 2\n0 0 0\n*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(co("             Duplicate salt mineral bischofite          \n"));
  open("# minerals\n'halite' 0 0 0 1\n0 0 0\n'sylvite' 0 0 0 3\n0 0 0\n*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(co(" Fix salt mineral numbering\n"));
}

TEST_F(Blocks, RecordWithoutTheSaltNumberIsAReadError) {
  // The name needs four integers after it, even for a mineral that is no salt and would give 0 as
  // the last.
  open("# minerals\n'halite' 0 0 0\n0 0 0\n*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(rl(" error reading minerals in chemical.inp\n"));
}

TEST_F(Blocks, SolidSolutionsAreRenumberedInOrderOfAppearance) {
  std::string m = "# minerals\n";
  // The members of a solid solution are kinetic minerals (a plain dissolution law each).
  const std::string law = "\n1e-14 0 1.0 1.0 0 0 0 0\n";
  // The third integer is the solid solution ID. In the order met, 7 becomes 1 and 3 becomes 2; c3
  // joins c1 as the second member of solution 1, and c4 with 0 belongs to none.
  for (const char* n : {"'c1' 1 0 7 0", "'c2' 1 0 3 0", "'c3' 1 0 7 0", "'c4' 1 0 0 0"}) m += std::string(n) + law;
  open(m + "*\n");
  read_mineral_block();
  const ChemSys& cs = chemsys;
  EXPECT_EQ(cs.nss, 2);
  EXPECT_EQ(cs.iss(1), 1);
  EXPECT_EQ(cs.iss(2), 2);
  EXPECT_EQ(cs.ss_nend(1), 2);
  // Members are stored as mineral numbers: the second member of solution 1 is mineral 3.
  EXPECT_EQ(cs.ss_member(1, 2), 3);
  EXPECT_TRUE(co("     Mineral: c3               Solid solution ID:  1   Index:  2\n"));
  EXPECT_TRUE(co(" The following minerals form ideal solid solutions:"));
  std::string seven = "# minerals\n";
  // Seven members with one ID: six fit, and m7 is the one named in the message.
  for (int k = 1; k <= 7; ++k) seven += "'m" + std::to_string(k) + "' 1 0 1 0" + law;
  open(seven + "*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(co("\n     Maximum number of ss endmembers exceeded\n     Mineral: m7       solid solution index:   1\n"));
  // The limit applies to the ID as given. A single solution numbered 11 is refused, although
  // renumbering would have made it 1.
  open("# minerals\n'm1' 1 0 11 0" + law + "*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(rl(" Solid solution ID exceeds maximum number of solid solutions\n"));
  // An equilibrium mineral has no rate law for the solid solution to act on.
  open("# minerals\n'm1' 0 0 1 0\n0 0 0\n*\n");
  EXPECT_STOPS(read_mineral_block());
  EXPECT_TRUE(co("\n Error: the mineral m1                   has ikin = 0 and iss = 1: only kinetic minerals\n"
                 "        (ikin 1 or 2) can be members of a solid solution - stop\n"));
}

TEST_F(Blocks, SurfacePrimarySpeciesAndTheirSurfaces) {
  // The first two surface species name the same mineral in different case and have to share one
  // surface. The third gives a blank name, which gets a surface of its own called no_mineral.
  open("# primary\n'h2o' 0\n'h+' 0\n'>SOH' 2 'Goethite' 2.3e-6 1 0.8\n'>wOH' 3 'goethite' 1.0e-6 2\n"
       "'>xoh' 2 ' ' 1e-6 2\n*\n");
  read_primary_block();
  const ChemSys& cs = chemsys;
  EXPECT_EQ(cs.npri, 5);
  EXPECT_EQ(cs.npads, 3);
  EXPECT_EQ(cs.npaq, 2);
  EXPECT_EQ(cs.nads_surf, 2);
  EXPECT_EQ(cs.isurf_of(2), 1) << "the same surface, names compared after normname";
  EXPECT_EQ(cs.surf_model(1), 2) << "the later species' model holds";
  // The later species uses model 2 and gives no capacitance, so the 0.8 of the first species is
  // replaced along with its model.
  EXPECT_EQ(cs.surf_cap(1), 0.0);
  EXPECT_EQ(cs.surf_name(2), "no_mineral");
  // The site density belongs to the species and not to the surface, so the first keeps its own
  // value after the replacement.
  EXPECT_EQ(cs.site_dens(1), 2.3e-6);
  EXPECT_TRUE(co("     !!!! Species tied to same surface must use same adsorption model/capacitance\n"
                 "!!!! Last input values will replace previous inputs\n"));
  // A30 right-justifies the 28 characters of its text
  EXPECT_TRUE(co("     Surface species linked to: goethite            \n       Site density (mol_sites/m2)= 2.300E-06 "
                 "Adsorption model= 1 Constant capacitance (F/m2)= 8.000E-01\n"));
}

TEST_F(Blocks, SurfaceSpeciesFaults) {
  open("# primary\n'h2o' 0\n'>soh' 2 'goethite' 2.3e-6 1 0.0\n*\n");
  EXPECT_STOPS(read_primary_block());
  EXPECT_TRUE(co("\nAdsorption species: >soh         Selected sorption model 1 requires non-zero capacitance\n"));
  // Model 1 has to be followed by a capacitance, so leaving it out is a read error; a record with
  // model 2 may end at the model number.
  open("# primary\n'h2o' 0\n'>soh' 2 'goethite' 2.3e-6 1\n*\n");
  EXPECT_STOPS(read_primary_block());
  EXPECT_TRUE(rl(" error reading surface complexation model parameters in chemical.inp\n"));
  std::string six = "# primary\n";
  // Six different surface names, one above the limit of five, with too few species to reach the
  // species limit.
  for (int k = 1; k <= 6; ++k) six += "'>s" + std::to_string(k) + "' 2 'surf" + std::to_string(k) + "' 1e-6 2\n";
  open(six + "*\n");
  EXPECT_STOPS(read_primary_block());
  EXPECT_TRUE(co("\nNumber of different surfaces exceeds the maximum allowed ( 5)\n"));
  std::string eleven = "# primary\n";
  // Eleven species on one and the same surface, so that the limit on surfaces cannot stop the
  // reader first.
  for (int k = 1; k <= 11; ++k) eleven += "'>s" + std::to_string(k) + "' 2 'surf' 1e-6 2\n";
  open(eleven + "*\n");
  EXPECT_STOPS(read_primary_block());
  EXPECT_TRUE(co("\nNumber of primary surface species exceeds the maximum allowed (10)/\n"));
  // Surface species have to come last among the primary species, as kinetic minerals do among the
  // minerals.
  open("# primary\n'>soh' 2 'goethite' 2.3e-6 2\n'h+' 0\n*\n");
  EXPECT_STOPS(read_primary_block());
  EXPECT_TRUE(co("Error: the aqueous primary species h+                   follows a surface primary species"));
}

// One list of chemical.inp with its reader, a sample record and the largest count it accepts. The
// message repeats the limit, so a changed capacity needs both fields changed.
struct Capacity {
  void (*reader)();
  const char* header;
  const char* record;  ///< %d replaced by the item number
  int limit;
  const char* message;
};

// Replaces the first %d and leaves the rest alone. The record has to contain one: without it find
// returns npos and replace throws std::out_of_range.
std::string numbered(const char* rec, int k) {
  std::string s(rec);
  std::size_t p = s.find("%d");
  return s.replace(p, 2, std::to_string(k));
}

TEST_F(Blocks, EveryListStopsOneBeyondItsCapacity) {
  const Capacity cases[] = {
      {read_complex_block, "# complexes\n", "'c%d'", 225,
       "\n Error: maximum number of secondary species\n (MAQX) was exceeded.  Current max= 225\n"},
      {read_mineral_block, "# minerals\n", "'m%d' 0 0 0 0\n0 0 0", 60,
       "\n Error: maximum number of minerals (mmin)\n was exceeded.  Current max=  60\n"},
      {read_gas_block, "# gases\n", "'g%d' 0", 10, "\n Error: maximum number of gases (mgas) was\n  exceeded.  Current max=  10\n"},
      {read_surface_complex_block, "# surface complexes\n", "'>s%d'", 45,
       "\n Error: maximum number of ads. species (mads)\n was exceeded.  Current max=  45\n"},
      {read_kd_block, "# kd\n", "'k%d' 0 0 0", 55,
       "\n Error: maximum number of species with kd/decay was exceeded.\n Current max=  55\n"},
  };
  for (const Capacity& c : cases) {
    std::string body = c.header;
    // Writes limit + 1 complete records, so the one that stops the reader is well formed and can
    // fail for its number alone.
    for (int k = 1; k <= c.limit + 1; ++k) body += numbered(c.record, k) + "\n";
    // The lists are global; the counts and names left by the case before have to go.
    chemtest::clear_chemistry();
    open(body + "*\n");
    EXPECT_STOPS(c.reader());
    EXPECT_TRUE(co(c.message)) << c.message;
    EXPECT_TRUE(rl(c.message)) << c.message;
  }
  // The other side of the limit, shown for the complexes: exactly 225 are read without a stop.
  chemtest::clear_chemistry();
  std::string full = "# complexes\n";
  for (int k = 1; k <= 225; ++k) full += "'c" + std::to_string(k) + "'\n";
  open(full + "*\n");
  read_complex_block();
  EXPECT_EQ(chemsys.naqx, 225);
  // A flag and not a count. With an empty list, as in test_init.cpp, the complexes are selected
  // from the database instead.
  EXPECT_EQ(chemsys.iaqx_listed, 1);
}

TEST_F(Blocks, ATerminatorNeedsItsAsteriskInTheFirstTwentyColumns) {
  // In the second record 7 characters and 14 blanks put the asterisk past column 20, so co3-2 is
  // read as data. In the third the asterisk lies within the limit and ends the list, though a name
  // stands before it; 'a' is not read.
  open("# complexes\n'OH-'\n'co3-2'" + std::string(14, ' ') + "* in column 21\n'a'                *\nnext\n");
  read_complex_block();
  EXPECT_EQ(chemsys.naqx, 2);
  EXPECT_EQ(chemsys.name_aqx(1), "oh-");
  EXPECT_EQ(chemsys.name_aqx(2), "co3-2");
}

TEST_F(Blocks, AqueousKineticsCountAndItsLimit) {
  // The count 41 is refused as it is read; no reaction record follows it.
  open("# aqueous kinetics\n41\n*\n");
  EXPECT_STOPS(read_aqkin_block());
  EXPECT_TRUE(co(" number of aqueous kinetic reactions exceeds max of,                   40\n"));
  // A block with nothing but its terminator is valid and means no reactions.
  open("# aqueous kinetics\n*\n");
  read_aqkin_block();
  EXPECT_EQ(chemsys.ntrx, 0);
  EXPECT_TRUE(co(" AQUEOUS KINETICS\n\n   finished reading aqueous kinetics\n   ntrx =   0\n\n")) << "(1X) writes an empty record";
  open("# aqueous kinetics\n1\n1\n2 -1.0 'ch4(aq)' 1.0 'co2(aq)'\n1 0\n*\n");
  read_aqkin_block();
  EXPECT_EQ(chemsys.ntrx, 1) << "the reaction's records, then the terminator";
  EXPECT_TRUE(co("   ntrx =   1\n"));
}

TEST_F(Blocks, KdEntriesNameAPrimarySpeciesOrAGas) {
  // The reader looks names up in the primary species and the gases, so both lists have to be
  // filled before it runs. Here sr+2 is primary species 3 and co2(g) is gas 1.
  chemtest::set_primaries({"h2o", "h+", "sr+2"});
  chemsys.ngas = 1;
  chemsys.name_gas(1).set("co2(g)");
  // Strontium stands in records 1 and 3. Both are counted, which gives nkdd = 3, but the index
  // from the species to its entry ends at 3.
  open("# kd\n'Sr+2' 1.0e-9 0 0\n'co2(g)' 0 0 0\n'sr+2' 2.0e-9 1 2\n*\n");
  read_kd_block();
  EXPECT_EQ(chemsys.nkdd, 3);
  EXPECT_EQ(chemsys.ikd_pri(3), 3) << "the last entry of the same name";
  EXPECT_EQ(chemsys.ikd_gas(1), 2);
  EXPECT_TRUE(co("\nsr+2                 2.00000E-09      1.00000E+00      2.00000E+00\n")) << "no blanks after the last value";
  open("# kd\n'cs+' 1e-9 0 0\n*\n");
  EXPECT_STOPS(read_kd_block());
  EXPECT_TRUE(co(" Error: The Kd species name is not found in the primary species or gases list\n"));
}

// Adds the primary species and their charges, which the exchange reader needs to find a cation and
// to refuse cl- with its charge of -1.
struct ExchangeTest : Blocks {
  void SetUp() override {
    chemtest::set_primaries({"h2o", "h+", "na+", "ca+2", "cl-"});
    double z[] = {0, 1, 1, 2, -1};
    for (i64 i = 1; i <= 5; ++i) chemprops.z_aq(i) = z[i - 1];
  }
};

TEST_F(ExchangeTest, MasterSpeciesAndSelectivities) {
  // The first record gives the number of sites and the saturation model. A species record then
  // holds the name, the master flag, the convention and one selectivity per site, here two.
  open("# exchange\n2 3\n# species\n'Na+' 1 1 1.0 1.0\n'ca+2' 0 2 0.4 0.6\n*\n");
  read_exchange_block();
  const ChemSys& cs = chemsys;
  EXPECT_EQ(cs.nexc, 2);
  EXPECT_EQ(cs.nxsite, 2);
  EXPECT_EQ(cs.Mod_Xsl, 1) << "3 is outside 1..2";
  EXPECT_EQ(cs.iexc_master, 1);
  // The conventions in the input differ; the 1 of na+, the master, holds and not the 2 of ca+2.
  EXPECT_EQ(cs.iexc_conv, 1);
  EXPECT_EQ(cs.iexc_pri(2), 4);
  // The row of an exchanged species has 1 at its own primary species, here 4 for ca+2, and 0 at
  // na+.
  EXPECT_EQ(cs.stq_exc(2, 4), 1.0);
  EXPECT_EQ(cs.stq_exc(2, 3), 0.0);
  // Indices are species and site: the second selectivity of ca+2.
  EXPECT_EQ(cs.exc_sel(2, 2), 0.6);
  EXPECT_TRUE(co(" ca+2" + std::string(13, ' ') + "  0" + std::string(11, ' ') + "  2" + std::string(10, ' ') + "  0.40  0.60\n"));
  std::string o = run.text("chemical.out");
  std::size_t at = o.find(" convention index assumed= ");
  ASSERT_NE(at, std::string::npos);
  // The label is 27 characters long, so the number is read from just behind it; stoi skips leading
  // blanks, which leaves the field width open.
  EXPECT_EQ(std::stoi(o.substr(at + 27)), 1);
  EXPECT_TRUE(co("     Number of exchangeable sites:   2\n     Model for exchange dependence on water saturation: Mod_Xsl =  1\n"));
}

TEST_F(ExchangeTest, Faults) {
  // The one species has master flag 0, so the list ends without a master.
  open("# exchange\n1 1\n'na+' 0 1 1.0\n*\n");
  EXPECT_STOPS(read_exchange_block());
  EXPECT_TRUE(co(" error not selecting a master exchanged species\n"));
  open("# exchange\n1 1\n'k+' 1 1 1.0\n*\n");
  EXPECT_STOPS(read_exchange_block());
  EXPECT_TRUE(co("Exchange species not in list of components: k+                  \n"));
  open("# exchange\n1 1\n'cl-' 1 1 1.0\n*\n");
  EXPECT_STOPS(read_exchange_block());
  EXPECT_TRUE(rl(" error selecting a non cation for exchange\n"));
  // Five sites are refused from the first record, before a species is read.
  open("# exchange\n5 1\n*\n");
  EXPECT_STOPS(read_exchange_block());
  EXPECT_TRUE(co("\n Error: Maximum number of exchanged sites \n (MXsites) was exceeded.  Current MXsites=   4\n"));
  std::string sixteen = "# exchange\n1 1\n";
  // The same cation sixteen times: a repeated name does not stop the reader, so the limit of 15 is
  // what it meets.
  for (int k = 0; k < 16; ++k) sixteen += "'na+' 1 1 1.0\n";
  open(sixteen + "*\n");
  EXPECT_STOPS(read_exchange_block());
  EXPECT_TRUE(co("\n Error: maximum number of exchanged species \n (MEXC) was exceeded.  Current MEXC=  15\n"));
}

}  // namespace test_init_blocks
