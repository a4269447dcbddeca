/// read_aqkin and aqkin_stoichiometry: the records of an aqueous kinetic reaction (every
/// kind of term list, both temperature laws, model 2's extra records) with their echo byte
/// for byte (gfortran's rendering of the layouts, tests/chemin/data/aqkin_texts.txt); the
/// limits of components, mechanisms and every list; read errors; the name resolution and its
/// three stops.
#include <gtest/gtest.h>

#include <string>

#include "chemin/chemical_fixture.hpp"
#include "common/aqkintab.hpp"

namespace test_read_aqkin {

using chemtest::RunDir;

// Tests hand a text of records to open, call read_aqkin with a reaction index, and compare
// aqkin_tab, chemical.out and runlog.out with what is expected. Turning names into indices is a
// second stage: aqkin_stoichiometry works on the names that read_aqkin stored, and needs the
// species tables from names() and chemsys.ntrx to be set before it runs.
struct AqKinInput : ::testing::Test {
  RunDir run{"read_aqkin"};
  void open(const std::string& text) { chemfix::open_blocks(run, text); }
  std::string co() const { return run.text("chemical.out"); }
  bool rl(const std::string& s) const { return run.has("runlog.out", s); }
  /// The primary species of the reactions and the complex oh-, as the database leaves them.
  void names() {
    // The order fixes the indices that tests expect: h2o 1, h+ 2, a(aq) 3, b(aq) 4. In name_aq the
    // complex oh- follows the four primaries at 5.
    chemtest::set_primaries({"h2o", "h+", "a(aq)", "b(aq)"});
    ChemSys& s = chemsys;
    s.naqx = 1;
    s.name_aqx(1).set("oh-");
    for (i64 i = 1; i <= 4; ++i) s.name_aq(i) = s.name_pri(i);
    s.name_aq(5).set("oh-");
  }
};

// The record "2 2" gives model 2 with two mechanisms. A mechanism opens with its rate constant; -1
// is followed by a record of two parameters and -2 by one of four. Then come the product, Monod
// and inhibition lists. A Monod count of -1 adds two competitive lists after the inhibition list.
// Model 2 closes each mechanism with a text record and five values.
constexpr const char* REACTION =
    "1\n"
    "3 -1.0 'A(aq)' 1.0 'b(aq)' 0.5 'h+' 2 -0.5 1.5 ! comment with 9 'x(aq)'\n"
    "2 2\n"
    "-1\n3.0e-9 40.0\n"
    "1 'a(aq)' 2 1.0\n"
    "-1\n"
    "1 'b(aq)' 1\n1.0e-3\n"  // the inhibition list goes on over two records
    "2 'a(aq)' 2 1.0e-4 'H+' 1 2.0\n"
    "0\n"
    "the text record of model 2\n"
    "1 2 3 4 5\n"
    "-2\n2.0e-9 45.0 5.0 35.0\n"
    "0\n0\n0\n"
    "the second text record\n"
    "6 7 8 9 10\n";

TEST_F(AqKinInput, EveryRecordOfAReaction) {
  open(REACTION);
  read_aqkin(1);
  const AqKinTab& t = aqkin_tab;
  EXPECT_EQ(t.ncomp_rx(1), 3);
  EXPECT_EQ(t.name_rx(1, 1), "a(aq)") << "names normalised";
  EXPECT_EQ(t.stq_rx(1, 3), 0.5);
  // These three numbers follow the three coefficient and name pairs on the same record: 2, -0.5
  // and 1.5.
  EXPECT_EQ(t.eqf_rx(1), 2);
  EXPECT_EQ(t.logk_rx(1), -0.5);
  EXPECT_EQ(t.eqexp_rx(1), 1.5) << "the comment is cut off";
  EXPECT_EQ(t.model_rx(1), 2);
  EXPECT_EQ(t.nmech_rx(1), 2);
  EXPECT_EQ(t.k_rx(1, 1), -1.0);
  EXPECT_EQ(t.kpar_rx(1, 1, 1), 3.0e-9);
  EXPECT_EQ(t.kpar_rx(1, 1, 2), 40.0);
  EXPECT_EQ(t.prod_rx.count(1, 1), 1);
  EXPECT_EQ(t.prod_rx.flag(1, 1, 1), 2);
  EXPECT_EQ(t.monod_rx.count(1, 1), -1) << "the switch of the competitive lists";
  EXPECT_EQ(t.inhib_rx.value(1, 1, 1), 1.0e-3);
  EXPECT_EQ(t.compa_rx.count(1, 1), 2);
  EXPECT_EQ(t.compa_rx.name(1, 1, 2), "h+");
  EXPECT_EQ(t.compb_rx.count(1, 1), 0);
  EXPECT_EQ(t.k_rx(1, 2), -2.0);
  EXPECT_EQ(t.kpar_rx(1, 2, 4), 35.0);
  EXPECT_EQ(t.compa_rx.count(1, 2), 0) << "no competitive lists without the switch";
  // extra_rx has no mechanism index, so the 6 to 10 of the second mechanism replace the 1 to 5 of
  // the first.
  EXPECT_EQ(t.extra_rx(1, 5), 10.0) << "the last mechanism's values";
  EXPECT_EQ(co(), testutil::slurp(testutil::source_path("tests/chemin/data/aqkin_texts.txt")));
}

TEST_F(AqKinInput, OptionalValuesAndEmptyRecords) {
  // One text holds two reactions. The second call goes on where the first stopped, and results are
  // stored under the argument, 1 and 2, not under the 4 and 5 in the records.
  open("4\n2 -1.0 'a(aq)' 1.0 'b(aq)'\n1 0\n5\n\n1 0\n");
  read_aqkin(1);
  read_aqkin(2);
  const AqKinTab& t = aqkin_tab;
  EXPECT_EQ(t.eqf_rx(1), 0);
  EXPECT_EQ(t.logk_rx(1), 0.0);
  EXPECT_EQ(t.nmech_rx(1), 0);
  EXPECT_EQ(t.ncomp_rx(2), 0) << "a record without values: no components";
  // twelve product terms: their echo goes on in a second line
  open("1\n1 -1.0 'a(aq)'\n1 1\n1e-6\n12" + [] {
    std::string s;
    for (int k = 0; k < 12; ++k) s += " 'a(aq)' 2 0.5";
    return s;
  }() + "\n0\n0\n");
  read_aqkin(1);
  EXPECT_EQ(aqkin_tab.prod_rx.count(1, 1), 12);
  EXPECT_NE(co().find(testutil::slurp(testutil::source_path("tests/chemin/data/aqkin_list12.txt"))),
            std::string::npos);
}

TEST_F(AqKinInput, TheLimitsOfEveryList) {
  // Twenty-one terms are one more than the lists and the component record can hold.
  std::string many;
  for (int k = 0; k < 21; ++k) many += " 'a(aq)' 2 1.0";
  const std::string head = "1\n1 -1.0 'a(aq)'\n1 1\n1e-6\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string max20 = "maximum number of aqueous kinetic mechanisms is exceeded\n max allowed =   20\n";
  // Zero counts step over the earlier lists, so the 21 terms land in the product, Monod,
  // inhibition and the two competitive lists in turn; the last two need the -1 in the Monod place.
  // Lists share the mechanism message but with limit 20, while mechanisms themselves stop above
  // 14.
  const Case cases[] = {
      {"9\n21" + many + "\n",
       "\n  Aqueous kinetic reaction no.    9\n  Number of components in reaction exceeds maximum allowed=   20\n"},
      {"1\n1 -1.0 'a(aq)'\n1 15\n",
       "maximum number of aqueous kinetic mechanisms is exceeded\n max allowed =   14\n"},
      {head + "21" + many + "\n", max20},
      {head + "0\n21" + many + "\n", max20},
      {head + "0\n0\n21" + many + "\n", max20},
      {head + "0\n-1\n0\n21" + many + "\n", max20},
      {head + "0\n-1\n0\n0\n21" + many + "\n", max20},
  };
  for (const Case& c : cases) {
    open(c.text);
    EXPECT_STOPS(read_aqkin(1));
    EXPECT_NE(co().find(c.message), std::string::npos) << c.text;
    EXPECT_TRUE(rl(c.message)) << c.text;
  }
}

TEST_F(AqKinInput, ReadErrors) {
  // In order: a word for the reaction number, a word for a coefficient, a word for the mechanism
  // count, a product term without its last value, and an input that ends before the inhibition
  // list.
  for (const char* text :
       {"x\n", "1\n2 -1.0 'a(aq)' x 'b(aq)'\n", "1\n1 -1.0 'a(aq)'\n1 x\n",
        "1\n1 -1.0 'a(aq)'\n1 1\n1e-6\n1 'a(aq)' 2\n", "1\n1 -1.0 'a(aq)'\n1 1\n1e-6\n0\n0\n"}) {
    open(text);
    EXPECT_STOPS(read_aqkin(1));
    EXPECT_TRUE(run.has("chemical.out", " error reading aqueous kinetics of the system\n")) << text;
    EXPECT_TRUE(rl(" error reading aqueous kinetics of the system\n")) << text;
  }
}

TEST_F(AqKinInput, TheSpeciesAreResolvedAfterTheDatabase) {
  names();
  chemsys.ntrx = 1;
  // The flag 3 on a(aq) asks for its total concentration, which is accepted because a(aq) is a
  // primary species; oh- carries flag 1 and may be a secondary one.
  open("1\n3 -1.0 'a(aq)' 1.0 'b(aq)' 1.0 'h+'\n1 1\n1e-6\n2 'a(aq)' 3 1.0 'oh-' 1 1.0\n0\n0\n");
  read_aqkin(1);
  aqkin_stoichiometry();
  const AqKinTab& t = aqkin_tab;
  EXPECT_EQ(t.icomp_rx(1, 1), 3);
  EXPECT_EQ(t.icomp_rx(1, 3), 2);
  EXPECT_EQ(t.prod_rx.idx(1, 1, 2), 5) << "a secondary species: npri + 1";
  struct Case {
    const char* text;
    const char* message;
  };
  // oh- is a known aqueous species, yet it stops as a component and again under flag 3, since both
  // uses need a primary species. c(aq) stops because it is in neither list.
  const Case cases[] = {
      {"1\n1 -1.0 'oh-'\n1 0\n",
       "\n\n  Error: Species for mass balance terms in AQUEOUS KINETICS block: oh-            \n       was not found in the list of primary species\n"},
      {"1\n1 -1.0 'a(aq)'\n1 1\n1e-6\n0\n1 'c(aq)' 2 1.0\n0\n",
       "\n\n  Error: Species for Product/Monod/Inhibition terms at AQUEOUS KINETICS block: c(aq)          \n       was not found in the list of all aqueous species\n"},
      {"1\n1 -1.0 'a(aq)'\n1 1\n1e-6\n1 'oh-' 3 1.0\n0\n0\n",
       "\n\n  Error: When using the total concentration in AQUEOUS KINETICS block: the species, oh-            \n      , must be in the list of primary species\n"},
  };
  for (const Case& c : cases) {
    names();
    chemsys.ntrx = 1;
    open(c.text);
    read_aqkin(1);
    // Emptying and reopening the run log after the read leaves just the text of the stop, so the
    // whole file can be compared.
    run.put("runlog.out", "");
    run.open_listings();
    EXPECT_STOPS(aqkin_stoichiometry());
    EXPECT_EQ(run.text("runlog.out"), c.message);
  }
}

}  // namespace test_read_aqkin
