/// READPITZ: the echo of a Pitzer section byte for byte (gfortran's rendering), the entries it
/// stores and passes over, the alpha parameters from the charges, zero parameters for the pairs
/// the file lacks, the formulation levels, the section rules (comments, capitals, the line
/// after a heading, 'null' or "elements"), the file's faults and the entry limits.
#include <gtest/gtest.h>

#include <string>

#include "chemistry/pitzer_fixture.hpp"
#include "thermodb/pz_texts.hpp"
#include "thermodb/thermodb.hpp"

namespace test_readpitz {

using chemtest::RunDir;

// Returned by value, so a test may edit its text and the next call still gives the unedited
// section.
std::string section() {
  return testutil::slurp(testutil::source_path("tests/thermodb/data/readpitz_section.dat"));
}

// READPITZ depends on state that the database reader and the run's input would normally have set:
// open listings, a temperature range and the species with their charges. The fixture supplies
// these by hand, and the species list decides which entries of the section are stored and which
// are passed over.
struct ReadPitz : ::testing::Test {
  RunDir run{"readpitz"};
  void SetUp() override {
    run.open_listings();
    rxtables.tdbmin = 0.01, rxtables.tdbmax = 300.0;
    // mg+2 is left out, so the section's mg+2 cl- entry is read but has no pair here; a test that
    // needs it sets its own list.
    pzfix::species(
        {{"h2o", 0}, {"na+", 1}, {"k+", 1}, {"ca+2", 2}, {"cl-", -1}, {"so4-2", -2}, {"co2(aq)", 0}});
  }
  // The options are globals that outlive a test. Without the reset, the last formulation level
  // tried would drop terms in the tests that follow.
  void TearDown() override { OPTIONS.MOPR(22) = OPTIONS.MOPR(23) = 0; }
  // For sections that read through. Tests that expect a stop put the file themselves, so that the
  // reader's call alone stands inside EXPECT_STOPS.
  void read(const std::string& text) {
    run.put("data0.ypf", text);
    READPITZ(FStr<20>::of("data0.ypf"));
  }
  // Replaces the first occurrence. If the text is not found the test is marked failed and the
  // section comes back unchanged; ASSERT cannot be used because the function returns a value.
  std::string with(const std::string& from, const std::string& to) const {
    std::string t = section();
    const std::size_t p = t.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    return p == std::string::npos ? t : t.replace(p, from.size(), to);
  }
};

TEST_F(ReadPitz, TheEchoByteForByte) {
  read(section());
  EXPECT_EQ(run.text("runlog.out"), pztext::block("readpitz_runlog"));
  EXPECT_TRUE(
      run.has("chemical.out", "    --> Now reading data0.ypf            for ion interaction parameters\n\n"));
}

TEST_F(ReadPitz, WhatIsStored) {
  read(section());
  const PitzPar& par = pitzpar;
  const PitzPairs& pp = pitzpairs;
  using namespace pzfix;
  // The pair number is looked up by name because it depends on the order of the species list. The
  // second index of the parameter tables is the temperature coefficient.
  const i64 nacl = pp.ipair(cat("na+"), an("cl-"));
  EXPECT_EQ(par.betat0(nacl, 1), 0.0765);
  EXPECT_EQ(par.betat0(nacl, 2), -777.2);
  EXPECT_EQ(par.betat0(nacl, 5), 1e-5);
  EXPECT_EQ(par.betat1(nacl, 1), 0.2664);
  EXPECT_EQ(par.cmxt(nacl, 1), 0.00127);
  EXPECT_EQ(par.betat2(pp.ipair(cat("ca+2"), an("so4-2")), 1), -54.24);
  // a pair of the run that the file lacks: zero parameters, alpha from the charges
  const i64 kso4 = pp.ipair(cat("k+"), an("so4-2"));
  for (i64 c = 1; c <= MPITZC; ++c)
    EXPECT_EQ(par.betat0(kso4, c) + par.betat1(kso4, c) + par.cmxt(kso4, c), 0.0);
  EXPECT_EQ(par.alpha1(kso4), 2.0);
  EXPECT_EQ(par.alpha2(kso4), 12.0);
  EXPECT_EQ(par.ntheta_cc, 1);
  EXPECT_EQ(par.itheta_cc1(1), cat("na+"));
  EXPECT_EQ(par.itheta_cc2(1), cat("k+"));
  EXPECT_EQ(par.ntheta_aa, 1);
  EXPECT_EQ(par.theta_aa(1, 4), 1.5e-4);
  // ipair stacks its rows: the cations, then the neutral species against cations, then the neutral
  // species against anions. Its pair numbers run on across these blocks, so the last number of the
  // block before is subtracted to get the position in lambda_nc or lambda_na.
  EXPECT_EQ(par.lambda_nc(pp.ipair(pp.ncat + neu("co2(aq)"), cat("na+")) - pp.npair_ca, 1), 0.1);
  EXPECT_EQ(par.lambda_na(pp.ipair(pp.ncat + pp.nneu + neu("co2(aq)"), an("so4-2")) - pp.npair_nc, 1), 0.075);
  EXPECT_EQ(par.npsi_cca, 1);
  EXPECT_EQ(par.ipsi_cca3(1), an("cl-"));
  EXPECT_EQ(par.npsi_caa, 1);
  EXPECT_EQ(par.ipsi_caa1(1), cat("na+"));
  EXPECT_EQ(par.nzeta, 1);
  EXPECT_EQ(par.izeta1(1), neu("co2(aq)"));
  EXPECT_NEAR(par.aphi_coef(2), 0.3915, 1e-15);
  EXPECT_EQ(par.aphi_coef(1), 0.0);
}

TEST_F(ReadPitz, AlphaFromTheCharges) {
  // Replaces the fixture's species, and must come before read(), which derives the alphas from
  // these charges.
  pzfix::species({{"h2o", 0}, {"na+", 1}, {"mg+2", 2}, {"al+3", 3}, {"cl-", -1}, {"so4-2", -2}});
  read(section());
  using namespace pzfix;
  const PitzPairs& pp = pitzpairs;
  struct Case {
    const char *c, *a;
    double a1, a2;
  };
  // One ion of charge 1 is enough for 2.0 and 12.0, whatever the other is: al+3 with cl- gets the
  // same as na+ with cl-. Charges 2 and 2 give 1.4 and 12.0, while 3 and 2 give 2.0 and 50.0.
  for (const Case& k : {Case{"na+", "cl-", 2.0, 12.0}, Case{"mg+2", "so4-2", 1.4, 12.0},
                        Case{"al+3", "so4-2", 2.0, 50.0}, Case{"al+3", "cl-", 2.0, 12.0}}) {
    const i64 p = pp.ipair(cat(k.c), an(k.a));
    EXPECT_EQ(pitzpar.alpha1(p), k.a1) << k.c << " " << k.a;
    EXPECT_EQ(pitzpar.alpha2(p), k.a2) << k.c << " " << k.a;
  }
  EXPECT_EQ(pitzpar.betat0(pp.ipair(cat("mg+2"), an("cl-")), 1), 0.35) << "after the comment line";
}

TEST_F(ReadPitz, FormulationLevels) {
  struct Case {
    // f goes to MOPR(22) and mix to MOPR(23); theta, psi and zeta are the counts of entries
    // expected to be stored. Level 3 also sets mix, but istr is false there, since no theta terms
    // are left whose ionic strength dependence could be ignored.
    i64 f, mix, theta, psi, zeta;
    std::string line;
    bool istr;
  };
  const Case cases[] = {{0, 0, 1, 1, 1, "    >>Full Harvie-Moller-Weare formulation installed", false},
                        {1, 0, 1, 1, 0, "    >>Standard Harvie-Moller-Weare Fomulation", false},
                        {2, 1, 1, 0, 0, "    >>All other ternary terms are ignored", true},
                        {3, 1, 0, 0, 0, "    >>Cation-cation and anion-anion terms are ignored", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    OPTIONS.MOPR(22) = c.f, OPTIONS.MOPR(23) = c.mix;
    // Starts the listings afresh, or the lines of an earlier level would still be found by has().
    run.open_listings();
    read(section());
    EXPECT_EQ(pitzpar.ntheta_cc, c.theta);
    EXPECT_EQ(pitzpar.ntheta_aa, c.theta);
    // The section stores one psi entry of either kind, so the sum is 2 when psi terms are kept and
    // 0 when they are dropped.
    EXPECT_EQ(pitzpar.npsi_cca + pitzpar.npsi_caa, 2 * c.psi);
    EXPECT_EQ(pitzpar.nzeta, c.zeta);
    EXPECT_TRUE(run.has("runlog.out", " " + c.line + "\n"));
    EXPECT_EQ(run.has("runlog.out", "    >>Ionic strength dependence of the mixing terms ignored"), c.istr);
    EXPECT_EQ(run.has("runlog.out", "    >>Neutral-cation-anion terms are ignored"), c.f >= 1);
    EXPECT_TRUE(run.has("runlog.out", "   1   na+                    k+  ")) << "entries read and echoed";
  }
}

TEST_F(ReadPitz, TheSectionsEndAtNullOrElements) {
  // The expected echo is the same block as for 'null', so the line that ends the sections must not
  // show up in it.
  read(with("'null'", "elements of the file"));
  EXPECT_EQ(run.text("runlog.out"), pztext::block("readpitz_runlog"));
}

TEST_F(ReadPitz, ALineAfterAHeadingThatIsNoSeparatorIsWarned) {
  // the first line of the first entry is passed over as the heading's separator: the warning
  // names it before the rest of the entry fails to read
  run.put("data0.ypf",
          with("nc and na combinations: lambda(nc) and lambda(na)\n"
               "+----------------------------------------------------------------------\nco2(aq) na+\n",
               "nc and na combinations: lambda(nc) and lambda(na)\nco2(aq) na+\n"));
  EXPECT_STOPS(READPITZ(FStr<20>::of("data0.ypf")));
  EXPECT_TRUE(
      run.has("runlog.out",
              " Warning: the line after the heading nc and na combinations: lambda(nc) and lambda(na)\n"
              " is not a separator line; it is passed over: co2(aq) na+\n"));
}

TEST_F(ReadPitz, AHeadingInCapitalsIsNotAHeading) {
  // Headings are matched with their case, so the reader stays in the section before and tries to
  // read the capitals as species names.
  run.put("data0.ypf", with("cc' and aa' combinations", "CC' AND AA' COMBINATIONS"));
  EXPECT_STOPS(READPITZ(FStr<20>::of("data0.ypf")));
  EXPECT_FALSE(run.has("runlog.out", "CC' AND AA'")) << "read as the first line of an entry, never echoed";
}

TEST_F(ReadPitz, FaultsOfTheFile) {
  struct Case {
    std::string from, to, runlog;
  };
  const Case cases[] = {
      {"StartPitzerParams", "StartPitzer",
       " Cannot find keyword \"StartPitzerParams\" at end of thermo DB\n"
       " needed to read Pitzer interaction parameters\n"},
      {"Miscellaneous", "Various",
       " Cannot find \"Miscellaneous\" heading in the Pitzer\n"
       "  ion interaction parameters section of the thermo DB\n"},
  };
  for (const Case& c : cases) {
    // A run directory of its own hides the fixture's, so the message found belongs to this case
    // and not to the one before.
    RunDir r{"readpitz-fault"};
    r.open_listings();
    r.put("data0.ypf", with(c.from, c.to));
    EXPECT_STOPS(READPITZ(FStr<20>::of("data0.ypf")));
    EXPECT_TRUE(r.has("runlog.out", c.runlog)) << r.text("runlog.out");
  }
  // a file that ends inside a section, a value that does not read, a missing file (screen only)
  for (const std::string& text : {section().substr(0, section().find("nca combinations")),
                                  with("     a1 = -0.0018", "     a1 = x"), std::string("(absent)")}) {
    RunDir r{"readpitz-fault"};
    r.open_listings();
    // "(absent)" is a marker, not file text: nothing is written and the open itself fails.
    if (text != "(absent)") r.put("data0.ypf", text);
    EXPECT_STOPS(READPITZ(FStr<20>::of("data0.ypf")));
  }
}

TEST_F(ReadPitz, MoreThanTheRoomOfEntriesStops) {
  std::string theta;
  // The loop includes mpair, so it writes one entry more than fits: 5001 for a limit of 5000. The
  // values of the entry whose name line was replaced are left over behind them, but the stop comes
  // before the reader gets there.
  for (int k = 0; k <= mpair; ++k)
    theta +=
        "na+ k+\n  theta:\n     a1 = 0.1\n     a2 = 0\n     a3 = 0\n     a4 = 0\n     a5 = 0\n     a6 = 0\n";
  run.put("data0.ypf", with("na+ k+\n", theta));
  EXPECT_STOPS(READPITZ(FStr<20>::of("data0.ypf")));
  EXPECT_TRUE(run.has("runlog.out", " Error: more than  5000 theta entries in the Pitzer parameters - stop"));
}

}  // namespace test_readpitz
