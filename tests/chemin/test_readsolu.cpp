/// READSOLU: the records of solute.inp from the title to the zone table, the rules that
/// replace out-of-range options, the echo in solute.out, the result files it opens, the lists
/// and zones, and every stop with the record it names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chemin/solute_fixture.hpp"

namespace test_readsolu {

using chemtest::RunDir;
using solufix::SoluteInp;

struct Solute : ::testing::Test {
  RunDir run{"readsolu"};
  SoluteInp inp;
  void read() {
    run.put("solute.inp", inp.text());
    READSOLU();
  }
  void stops() {
    run.put("solute.inp", inp.text());
    EXPECT_STOPS(READSOLU());
  }
  std::string out() const { return run.text("solute.out"); }
  /// The three lines of a read error, with the record it names.
  void expect_read_error(const std::string& record) const {
    EXPECT_TRUE(run.has("runlog.out", " error reading solute.inp - see solute.out\n")) << run.text("runlog.out");
    // The record is padded to 40 columns, so one of 15 characters is followed by 25 blanks. It
    // must not be longer than 40: the subtraction is unsigned and would wrap to a huge count.
    std::string want = " error on input\n  last input record starts with" + record + std::string(40 - record.size(), ' ') + "\n";
    EXPECT_NE(out().find(want), std::string::npos) << out();
  }
};

TEST_F(Solute, WeightingRecordIsCutAtItsComment) {
  // The sign of the third value is a switch: -1.0e-9 is stored as DIFUN 1.0e-9 together with
  // DIFUNEA 10000, while a positive value leaves DIFUNEA at 0.
  inp.weighting = "0.5 1.0 -1.0e-9 1.0e-5 ! 3\n";
  read();
  const SoluCtl& s = soluctl;
  EXPECT_EQ(s.WTIME, 0.5);
  EXPECT_EQ(s.WUPC, 1.0);
  EXPECT_EQ(s.DIFUN, 1.0e-9);
  EXPECT_EQ(s.DIFUNEA, 10000.0);
  EXPECT_EQ(s.DIFUNG, 1.0e-5);
  EXPECT_EQ(s.MEMFAC, 0.0) << "the 3 after the comment is not read";
  EXPECT_EQ(s.DIFADD, 0.0);
  // MEMEXP falls back to 1 when it is missing, unlike MEMFAC and DIFADD, which fall back to 0.
  EXPECT_EQ(s.MEMEXP, 1.0);
  EXPECT_NE(out().find("       WTIME      WUPC    DIFUN     DIFUNG \n        0.50      1.00  1.000E-09  1.000E-05\n"),
            std::string::npos);
}

TEST_F(Solute, WeightsOutsideTheirRangeAndShortRecords) {
  // A weight outside 0 to 1 becomes 1 on either side: 1.5 gives 1, and so does -0.1, which is not
  // clamped to 0. A missing WUPC, by contrast, is 0, as the next record shows.
  inp.weighting = "1.5 -0.1 2.0e-9\n";
  read();
  EXPECT_EQ(soluctl.WTIME, 1.0);
  EXPECT_EQ(soluctl.WUPC, 1.0);
  EXPECT_EQ(soluctl.DIFUNEA, 0.0);
  chemtest::clear_chemistry();
  inp.weighting = "0.7\n";
  read();
  EXPECT_EQ(soluctl.WTIME, 0.7);
  EXPECT_EQ(soluctl.WUPC, 0.0);
  EXPECT_EQ(soluctl.DIFUN, 0.0);
  EXPECT_EQ(soluctl.DIFUNG, 0.0);
  chemtest::clear_chemistry();
  // A full record has seven values, in the order WTIME, WUPC, DIFUN, DIFUNG, MEMFAC, DIFADD,
  // MEMEXP.
  inp.weighting = "0.2 0.3 1e-9 1e-5 0.8 2e-10 0.5\n";
  read();
  EXPECT_EQ(soluctl.MEMFAC, 0.8);
  EXPECT_EQ(soluctl.DIFADD, 2e-10);
  EXPECT_EQ(soluctl.MEMEXP, 0.5);
}

// One solver number as written in the options record, the ITRSOLV expected from it, and the text
// that solute.out must contain.
struct SolverCase {
  i64 given, stored;
  const char* echo;
};

TEST_F(Solute, TransportSolverChoices) {
  // 1 and 9 turn into 5 without a warning, -3 and 6 turn into 5 with one, and 3 is kept. A 0 is
  // kept as 0 although the echo names solver 5, so stored value and echo are checked separately.
  const SolverCase cases[] = {
      {1, 5, "  BiConjugate Gradient Squared Solver (5 = default)\n"},
      {9, 5, "  BiConjugate Gradient Squared Solver (5 = default)\n"},
      {0, 0, "  BiConjugate Gradient Squared Solver (5 = default)\n"},
      {-3, 5,
       "  WARNING: Transport Solver =  -3 names no solver; the default solver 5 is used\n"
       "  BiConjugate Gradient Squared Solver (5 = default)\n"},
      {6, 5,
       "  WARNING: Transport Solver =   6 names no solver; the default solver 5 is used\n"
       "  BiConjugate Gradient Squared Solver (5 = default)\n"},
      {3, 3, "  Transport Solver =  3 See FENRO2 V2 Manual\n"},
  };
  for (const SolverCase& c : cases) {
    chemtest::clear_chemistry();
    // The solver is the third value of the options record.
    inp.options = "2 0 " + std::to_string(c.given) + " 1 0 0 0 0 0\n";
    read();
    EXPECT_EQ(soluctl.ITRSOLV, c.stored) << c.given;
    EXPECT_NE(out().find(c.echo), std::string::npos) << c.given;
  }
}

TEST_F(Solute, CouplingOutsideItsRangeIsTheNonIterativeScheme) {
  // A coupling of -1 is stored as 2. That scheme does not iterate, so the 20 iterations of the
  // convergence record become 1 and CPLSW becomes 0.
  inp.options = "-1 0 5 1 0 0 0 0 0\n";
  inp.constraints = "1.0e-3 0.0 6.0 0.7\n";
  inp.convergence = "20 1.0e-4 300 1.0e-5 1.0e-8 0 0\n";
  read();
  EXPECT_EQ(soluctl.ICOUPL, 2);
  EXPECT_EQ(soluctl.MXITTR, 1);
  EXPECT_EQ(soluctl.CPLSW, 0.0);
  EXPECT_NE(out().find("  Using sequential non-iterative approach\n  BiConjugate"), std::string::npos);
  chemtest::clear_chemistry();
  // With coupling 0 the same convergence record keeps its 20 iterations and CPLSW is 1, which
  // shows that the limits above came from the scheme.
  inp.options = "0 0 5 1 0 0 0 0 0\n";
  read();
  EXPECT_EQ(soluctl.MXITTR, 20);
  EXPECT_EQ(soluctl.CPLSW, 1.0);
  EXPECT_NE(out().find("  Using full sequential iterative approach\n    between transport and chemistry (not flow)\n"),
            std::string::npos);
}

TEST_F(Solute, OptionRulesAndTheirEchoes) {
  // Values out of range are replaced rather than refused: NDHIT ends as 1 and IGASTR as 0 though
  // the record holds -2 and -1, a zero mass balance tolerance becomes 1.0e-8, and a writing
  // frequency of -5 becomes 5. RCOUR keeps its minus sign in PARAMS, but the echo prints 0.50.
  inp.options = "3 1 5 -2 -1 1 3 2 2\n";
  inp.constraints = "1.0e-3 -0.5 6.0 0.0\n";
  inp.convergence = "1 1.0e-4 300 1.0e-5 0.0 0 0\n";
  inp.output = "-5 0 0 0 0 0 0 1 2 1\n";
  read();
  const SoluCtl& s = soluctl;
  EXPECT_EQ(s.NDHIT, 1);
  EXPECT_EQ(s.IGASTR, 0);
  EXPECT_EQ(PARAMS.RCOUR, -0.5);
  EXPECT_EQ(s.TOLMB, 1.0e-8);
  EXPECT_EQ(s.NWFREQ, 5);
  EXPECT_EQ(s.ITERALL, 1);
  EXPECT_EQ(s.CONCUNIT.str(), "mol/L     ");
  EXPECT_EQ(s.MINUNIT.trimmed(), "Volume fraction");
  // The ionic strength limit is kept as a logarithm: 6.0 is stored as about 0.778.
  EXPECT_NEAR(s.logstimax, std::log10(6.0), 1e-15);
  std::string o = out();
  for (const char* line : {
           "  Using full sequential iterative approach\n    between transport, chemistry, and flow\n",
           "  Iterations: DH and Chemical Solver\n",
           "  Flag for gas species transport (0=off/1=on)=  0\n",
           "  Print chemical speciation results at each grid block and each time step:  Yes\n",
           "  Calculate porosity and permeability changes and update liquid saturation due to porosity changes \n",
           "  CO2 and H2O reaction sources included in flow (H2O for all EOS; CARVEL, HALVOR, or BRIMA modules)\n",
           "  Consider aqueous density changes due to  reactions (only for BRIMA module now\n",
           "  Transport time steps for aq. species limited by  0.50 x  Courant number\n",
           "  Absolute mass balance tolerance   = 1.000E-08\n",
           "  Writing frequency in time           =    5\n"})
    EXPECT_NE(o.find(line), std::string::npos) << line;
}

TEST_F(Solute, RunMode4KeepsOnlyMonitoredPorosityCoupling) {
  // In this mode a porosity option of 1 is turned off, while 2 survives. MOPR(1) is set again
  // after clear_chemistry so that the second read runs in the same mode.
  OPTIONS.MOPR(1) = 4;
  inp.options = "2 0 5 0 0 0 1 0 0\n";
  read();
  EXPECT_EQ(soluctl.IPOROP, 0);
  EXPECT_EQ(soluctl.NDHIT, 1);
  EXPECT_NE(out().find("  Default 1 Iteration: DH and Chemical Solver\n"), std::string::npos);
  EXPECT_NE(out().find("  Not calculating porosity and permeability changes due to mineral dis/pre\n"), std::string::npos);
  chemtest::clear_chemistry();
  OPTIONS.MOPR(1) = 4;
  inp.options = "2 0 5 0 0 0 2 0 0\n";
  read();
  EXPECT_EQ(soluctl.IPOROP, 2);
}

TEST_F(Solute, AnOptionsRecordRightAfterTheTitleIsPassedOver) {
  inp.after_title = "3 0 5 1 0 0 0 0 0\n";
  inp.options = "1 0 5 1 0 0 0 0 0\n";
  read();
  EXPECT_EQ(soluctl.ICOUPL, 1) << "the record after the title is swallowed";
}

TEST_F(Solute, DatabaseAndFileNames) {
  // Quotes allow a blank inside the name. The second name on the record is not taken: dbname(2)
  // keeps data0.ypf.
  inp.database = "'my db.dat' second.dat\n";
  inp.files = "iter.out ! note\n# comment\naqconc.tec\nminerals.tec\ngases.tec\ntimeser.out\n";
  read();
  EXPECT_EQ(soluctl.dbname(1).trimmed(), "my db.dat");
  EXPECT_EQ(soluctl.dbname(2).trimmed(), "data0.ypf");
  EXPECT_EQ(soluctl.iter_file.trimmed(), "iter.out ! note") << "file names end at column 20, not at !";
  EXPECT_TRUE(fio::exists(run.dir + "/iter.out ! note"));
  EXPECT_TRUE(fio::is_open(UNIT_ITER));
  EXPECT_TRUE(fio::is_open(UNIT_TIMESERIES));
  EXPECT_FALSE(fio::is_open(UNIT_MIN_SI));
  EXPECT_NE(out().find("  Thermo. database: my db.dat           \n"), std::string::npos);
  chemtest::clear_chemistry();
  // A slash ends a Fortran list-directed record, and items not yet read keep their values, here
  // the default database name.
  inp.database = "/ keeps the default\n";
  read();
  EXPECT_EQ(soluctl.dbname(1).trimmed(), "thermok.dat");
}

TEST_F(Solute, ExtraPlotFilesFollowTheirOption) {
  // The value 3 brings in four more files; without the option UNIT_MIN_SI stays closed, as the
  // test of file names checks.
  OPTIONS.MOPR(8) = 3;
  read();
  for (const char* f : {"min_SI.tec", "CO2trap_tim.out", "rctn_rate.tec", "rct_sfarea.tec"})
    EXPECT_TRUE(fio::exists(run.dir + "/" + f)) << f;
  EXPECT_TRUE(fio::is_open(UNIT_RCT_SFAREA));
}

TEST_F(Solute, AResultFileMayNotReplaceAnInputOrAnotherResult) {
  // The name goes into the fourth place of the file list. Refused are input files, the two
  // listings, the flow input, aqconc.tec because the second place already uses it, and a path that
  // leaves the run directory.
  const char* refused[] = {"chemical.inp", "thermok.dat", "solute.out", "runlog.out", "flow.inp", "aqconc.tec",
                           "../outside.tec"};
  for (const char* name : refused) {
    run.put("chemical.inp", "the chemistry input\n");
    inp.files = std::string("iter.out\naqconc.tec\nminerals.tec\n") + name + "\ntimeser.out\n";
    stops();
    // The refusal has to come before the file is opened for writing, or the chemistry input would
    // be emptied.
    EXPECT_EQ(run.text("chemical.inp"), "the chemistry input\n") << name;
    EXPECT_TRUE(run.has("runlog.out", " error reading solute.inp - see solute.out\n")) << name;
    EXPECT_TRUE(run.has("solute.out", "Error: the result file name")) << name;
  }
}

TEST_F(Solute, NonPositiveIonicStrengthLimitStops) {
  // The third value must be above zero because its logarithm is taken.
  inp.constraints = "1.0e-3 0.0 0.0 0.0\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", "Error: the maximum stoichiometric ionic strength must be positive"));
  EXPECT_TRUE(run.has("solute.out", "  last input record starts with1.0e-3 0.0 0.0 0.0"));
}

TEST_F(Solute, OptionalFifthConstraint) {
  OPTIONS.MOPR(26) = 1;
  // With MOPR(26) = 1 a fifth value is looked for and stored in awmin.
  inp.constraints = "1.0e-3 0.0 6.0 0.0 0.65\n";
  read();
  EXPECT_EQ(soluctl.awmin, 0.65);
  chemtest::clear_chemistry();
  OPTIONS.MOPR(26) = 1;
  inp.constraints = "1.0e-3 0.0 6.0 0.0\n";
  read();
  EXPECT_EQ(soluctl.awmin, 0.0) << "a missing fifth value is no error";
}

TEST_F(Solute, ReadErrorsNameTheRecord) {
  // Eight values where nine are needed: the read fails, and the message repeats this record.
  inp.options = "2 0 5 1 0 0 0 0\n";
  stops();
  expect_read_error("2 0 5 1 0 0 0 0");
  // Starting again from fresh records keeps the short options record from stopping the next read
  // first.
  inp = SoluteInp{};
  inp.convergence = "1 1.0e-4 three 1.0e-5 1.0e-8 0 0\n";
  stops();
  expect_read_error("1 1.0e-4 three 1.0e-5 1.0e-8 0 0");
  inp = SoluteInp{};
  // Without default zones and zone table the input ends early; just the run log line is checked,
  // not which record is named.
  inp.defaults = "";
  inp.zones = "";
  stops();
  EXPECT_TRUE(run.has("runlog.out", " error reading solute.inp - see solute.out\n"));
}

TEST_F(Solute, AMissingFileStops) {
  // No solute.inp was written. The stop comes before solute.out is created, so no empty listing is
  // left behind.
  EXPECT_STOPS(READSOLU());
  EXPECT_FALSE(fio::exists(run.dir + "/solute.out"));
}

TEST_F(Solute, RunlogIsStartedAndTheEchoEnds) {
  read();
  auto rl = run.lines("runlog.out");
  ASSERT_GE(rl.size(), 4u);
  EXPECT_EQ(rl[0], "  QUARVENTIS V4.13omp : runlog.out");
  EXPECT_EQ(rl[1], "");
  EXPECT_EQ(rl[2], "  ---> start reading solute.inp");
  EXPECT_EQ(rl.back(), "  ---> finished reading solute.inp ");
  auto so = run.lines("solute.out");
  ASSERT_GE(so.size(), 5u);
  EXPECT_EQ(so[0], "  QUARVENTIS V4.13omp : solute.out");
  // The title is echoed in a field of fixed width, hence the trailing blanks.
  EXPECT_EQ(so[3], " Test of the reactive-transport controls" + std::string(43, ' '));
  EXPECT_EQ(so[so.size() - 4], "");
  EXPECT_EQ(so[so.size() - 3], " end");
  EXPECT_EQ(so.back(), "  ---> finished reading solute.inp ");
  // READSOLU closes its input and both listings itself, so later steps that write to the run log
  // have to open it again.
  EXPECT_FALSE(fio::is_open(UNIT_SOLU_INP));
  EXPECT_FALSE(fio::is_open(UNIT_SOLU_OUT));
  EXPECT_FALSE(fio::is_open(UNIT_RUNLOG_NEW));
}

TEST(SoluteEcho, TheEchoIsTheFortranRunTimesRenderingOfTheLayouts) {
  // tests/chemin/data/solute_echo.txt comes from gfortran (make_expected.sh) writing the
  // layouts of the reactive-transport controls with the values of solute_echo.inp.
  chemtest::RunDir run("solute-echo");
  run.put("solute.inp", testutil::slurp(testutil::source_path("tests/chemin/data/solute_echo.inp")));
  READSOLU();
  std::string want = testutil::slurp(testutil::source_path("tests/chemin/data/solute_echo.txt"));
  std::string got = run.text("solute.out");
  // The whole listing is compared, so a change of one blank or digit in a layout fails here.
  EXPECT_EQ(got, want);
  EXPECT_EQ(chemzones.NWMIN, 1) << "the count becomes the number of names";
  EXPECT_EQ(chemzones.IWNODE(2), 3);
}

}  // namespace test_readsolu
