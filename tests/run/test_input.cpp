/// The keyword loop and the run-parameter blocks of flow.inp: values into the tables,
/// defaults, unknown keywords, capacities.
#include <gtest/gtest.h>

#include "common/dims.hpp"
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/stepstate.hpp"
#include "run/input.hpp"
#include "run/input_fixture.hpp"
#include "run/inputstate.hpp"

namespace test_input {

using namespace inputfix;

// Builds a PARAM block in fixed columns, with a distinct value in most fields so that a shifted
// column shows up. rec2_extra goes between the second and third records, where the lists announced
// by record 2 belong.
std::string param_block(const std::string& rec2_extra = "", double deltmn_field = 0) {
  (void)deltmn_field;
  std::string s = "PARAM\n";
  // The 24 digits fill MOP one column each: the leading 1 and 2 are MOP(1) and MOP(2), and the 6
  // stands in column 21.
  s += I(3, 2) + I(2, 2) + I(50, 4) + I(3600, 4) + I(5, 4) + "120000000000000000006000" + E(1e-5) + E(1.8) + E(0.5) + E(0.9) + "\n";
  // The five columns after the element name hold a 5 without a decimal point. With three implied
  // decimals this reads as 5 / 1000 = 0.005.
  s += E(10.0) + E(1e6) + E(100.0) + E(1e4) + A("A11 1", 5) + "   5" + " " + E(9.81) + E(2.0) + E(1.0) + "\n";
  s += rec2_extra;
  s += E(1e-6) + E(2.0) + E(0.3) + E(0.5) + E(0.7) + E(1e-7) + E(0.9) + "\n";
  // The default initial values use fields of 20 columns, not 10.
  s += E(1e5, 20) + E(0.2, 20) + E(0.0, 20) + E(30.0, 20) + "\n";
  return s;
}

TEST(Input, ParamBlockFillsTheRunParameters) {
  run_input(param_block() + "ENDCY\n");
  EXPECT_EQ(PARAMS.NOITE, 3);
  EXPECT_EQ(PARAMS.KDATA, 2);
  EXPECT_EQ(PARAMS.MCYC, 50);
  EXPECT_EQ(PARAMS.MSEC, 3600);
  EXPECT_EQ(PARAMS.MCYPR, 5);
  EXPECT_EQ(PARAMS.MOP(1), 1);
  EXPECT_EQ(PARAMS.MOP(2), 2);
  EXPECT_EQ(PARAMS.MOP(21), 6);
  EXPECT_DOUBLE_EQ(PARAMS.DIFF0, 1e-5);
  EXPECT_DOUBLE_EQ(PARAMS.RCOUR, 0.9);
  EXPECT_DOUBLE_EQ(PARAMS.TSTART, 10.0);
  EXPECT_DOUBLE_EQ(PARAMS.TIMAX, 1e6);
  EXPECT_DOUBLE_EQ(PARAMS.DELTEN, 100.0);
  EXPECT_TRUE(PARAMS.ELST == "A11 1");
  EXPECT_DOUBLE_EQ(PARAMS.DELTMN, 0.005) << "F5.3 without a point has three implied decimals";
  EXPECT_DOUBLE_EQ(PARAMS.GF, 9.81);
  EXPECT_DOUBLE_EQ(PARAMS.RE1, 1e-6);
  EXPECT_DOUBLE_EQ(PARAMS.DFAC, 1e-7);
  EXPECT_DOUBLE_EQ(PARAMS.FOR, 0.9);
  EXPECT_DOUBLE_EQ(PARAMS.DEP(1), 1e5);
  EXPECT_DOUBLE_EQ(PARAMS.DEP(4), 30.0);
  EXPECT_DOUBLE_EQ(STEPSTATE.TZERO, 10.0);
  EXPECT_EQ(ERRCNT, 0);
}

TEST(Input, DefaultsAreTheSameWithAndWithoutParam) {
  // A PARAM block of blank records and no PARAM block at all give the same defaults.
  std::string blank_param = "PARAM\n\n\n\n\n";
  for (const std::string& text : {blank_param + "ENDCY\n", std::string("ENDCY\n")}) {
    run_input(text);
    EXPECT_EQ(PARAMS.NOITE, 8);
    EXPECT_EQ(PARAMS.KDATA, 1);
    EXPECT_EQ(PARAMS.MCYPR, 1);
    EXPECT_DOUBLE_EQ(PARAMS.REDLT, 4);
    EXPECT_DOUBLE_EQ(PARAMS.SCALE, 1);
    EXPECT_DOUBLE_EQ(PARAMS.RE1, 1e-5);
    EXPECT_DOUBLE_EQ(PARAMS.RE2, 1);
    EXPECT_DOUBLE_EQ(PARAMS.U, 0.1);
    EXPECT_DOUBLE_EQ(PARAMS.WUP, 1);
    EXPECT_DOUBLE_EQ(PARAMS.WNR, 1);
    EXPECT_DOUBLE_EQ(PARAMS.FOR, 1);
    EXPECT_DOUBLE_EQ(PARAMS.DELTMN, 1e-4);
    EXPECT_EQ(PARAMS.MOP(21), 5);
    EXPECT_DOUBLE_EQ(PARAMS.DFAC, 0) << "DFAC is fixed by the precision check, not here";
    EXPECT_EQ(OPTIONS.MOPR(1), 2);
    EXPECT_EQ(OPTIONS.MOPR(4), 1);
    EXPECT_EQ(DIMS.NK, 3);
    EXPECT_EQ(DIMS.NEQ, 4);
    // The count is NPH * (NB + NK) + 2, here 3 * (6 + 3) + 2 = 29.
    EXPECT_EQ(DIMS.NSEC, 3 * 9 + 2);
  }
}

TEST(Input, UserTimeStepsAndObservationList) {
  std::string dlt = "";
  for (int r = 0; r < 2; ++r) {
    // The values run from 10 to 160 over two records of eight, so DLT(16) is the last one read.
    for (int j = 1; j <= 8; ++j) dlt += E(10.0 * (8 * r + j));
    dlt += "\n";
  }
  // A negative DELTEN of -2.5 announces two records of time steps, and the first listed step, 10,
  // then takes its place. The word wdata in the element field announces the observation list,
  // which stands before the time steps. The two blank records at the end are records 3 and 4.
  std::string s = "PARAM\n\n" + E(0) + E(0) + E(-2.5) + E(0) + "wdata\n" + "  2\nB11 1\nB11 2\n" + dlt + "\n\nENDCY\n";
  std::string dir = run_input(s);
  EXPECT_EQ(PARAMS.NDLT, 2);
  EXPECT_DOUBLE_EQ(PARAMS.DLT(16), 160.0);
  EXPECT_DOUBLE_EQ(PARAMS.DELTEN, 10.0);
  EXPECT_EQ(PARAMS.NOBSEL, 2);
  EXPECT_TRUE(PARAMS.OBSEL(2) == "B11 2");
  EXPECT_NE(file("GASOBS.DAT"), "x") << "the observation file is opened";
  EXPECT_EQ(ERRCNT, 0);
}

TEST(Input, TimesSelecSolvrReactOutptDiffuMulti) {
  std::string s;
  // No times are listed but three are wanted, so they are generated from the increment 10 as 10,
  // 20 and 30, and no record of times follows.
  s += "TIMES\n" + I(0, 5) + I(3, 5) + E(50.0) + E(10.0) + "\n";
  // One record of values follows even though the count in IE(1) is 0.
  s += "SELEC\n" + I(0, 5) + I(7, 5) + "\n" + E(1.5) + E(2.5) + "\n";
  s += "SOLVR\n3  Z1   O0" + E(0.25) + E(1e-8) + "\n";
  s += "REACT\n0001000000000000000000000000001\n";
  s += "OUTPT\n 2, 10, 5, 1\n";
  s += "MULTI\n" + I(3, 5) + I(3, 5) + I(2, 5) + I(8, 5) + "\n";
  // Three records of two values match the three components and two phases set by MULTI. DIFCO has
  // the phase as its first index, so DIFCO(2, 3) is the second value of the third record.
  s += "DIFFU\n" + E(1e-5) + E(2e-9) + "\n" + E(1e-5) + E(2e-9) + "\n" + E(1e-5) + E(2e-9) + "\n";
  s += "START\nRESTA\nNOVER\nENDCY\n";
  run_input(s);
  EXPECT_EQ(OPTIONS.NPRT, 3);
  EXPECT_DOUBLE_EQ(OPTIONS.TPRINT(1), 10.0);
  EXPECT_DOUBLE_EQ(OPTIONS.TPRINT(3), 30.0);
  EXPECT_DOUBLE_EQ(OPTIONS.DTPRT, 50.0);
  EXPECT_EQ(OPTIONS.IE(2), 7);
  EXPECT_DOUBLE_EQ(OPTIONS.FE(2), 2.5);
  EXPECT_EQ(LSOLV.ISOLVR, 1);
  EXPECT_EQ(LSOLV.MATSLV, 3);
  EXPECT_TRUE(LSOLV.ZPROCS == "Z1");
  EXPECT_TRUE(LSOLV.OPROCS == "O0");
  EXPECT_DOUBLE_EQ(LSOLV.CLOSUR, 1e-8);
  EXPECT_EQ(OPTIONS.MOPR(1), 0);
  EXPECT_EQ(OPTIONS.MOPR(4), 1);
  EXPECT_EQ(OPTIONS.MOPR(30), 0) << "REACT takes 30 columns, the 31st is not read";
  EXPECT_EQ(OPTIONS.IOUTPT, 2);
  EXPECT_EQ(OPTIONS.NYP, 5);
  EXPECT_EQ(DIMS.NEQ, 3);
  EXPECT_EQ(DIMS.NPH, 2);
  EXPECT_EQ(DIMS.NB, 8);
  // By the same formula as for the defaults: 2 * (8 + 3) + 2 = 24.
  EXPECT_EQ(DIMS.NSEC, 2 * 11 + 2);
  EXPECT_EQ(DIMS.NKIC, 3);
  EXPECT_DOUBLE_EQ(OPTIONS.DIFCO(2, 3), 2e-9);
  EXPECT_EQ(OPTIONS.ISTART, 1);
  EXPECT_EQ(OPTIONS.IVERS, 0);
  EXPECT_EQ(ERRCNT, 0);
}

TEST(Input, SelecWithManyRecordsIsCutAt64) {
  std::string s = "SELEC\n" + I(70, 5) + "\n";
  // Record r + 1 holds the value r + 1 in its first field. With eight values per record, the last
  // one kept, record 64, starts at 8 * 63 + 1 = 505.
  for (int r = 0; r < 70; ++r) s += E(r + 1.0) + "\n";
  run_input(s + "ENDCY\n");
  EXPECT_DOUBLE_EQ(OPTIONS.FE(8 * 63 + 1), 64.0);
  EXPECT_EQ(INPST.NUNKW, 6) << "the six records beyond 64 go to the keyword loop";
  EXPECT_NE(file("flow.out").find(" WWWWW WARNING WWWWW: IE(1) =   70 IN BLOCK *SELEC* IS TOO LARGE; CAN READ AT MOST 64 RECORDS"),
            std::string::npos);
}

TEST(Input, UnknownKeywordsAreListedAsComments) {
  std::string s;
  for (int j = 1; j <= 53; ++j) s += "# comment " + std::to_string(j) + "\n";
  // FOFTX differs from a known keyword only in its fifth column and must still count as unknown,
  // which makes 53 + 1 = 54.
  s += "FOFTX\nENDFI\n";
  run_input(s);
  EXPECT_EQ(INPST.NUNKW, 54);
  EXPECT_EQ(ERRCNT, 1);
  EXPECT_EQ(ENDFI_READ, 1);
  std::string out = file("flow.out");
  EXPECT_NE(out.find(" HAVE READ KEYWORD *ENDFI* IN FILE INPUT --- BYPASS FLOW SIMULATION   " + std::string(62, '*') +
                     "\n OPTIONAL  PRINTOUT OF INPUT DATA (FOR MOP(7).NE.0) IS AVAILABLE"),
            std::string::npos);
  std::string box = "\f\n" + std::string(23, ' ') + std::string(86, '*') + "\n" + std::string(23, ' ') + "*" +
                    std::string(84, ' ') + "*\n" + std::string(23, ' ') + "*     Comments in Input Data (have encountered  54 records with unknown keywords)    *";
  EXPECT_NE(out.find(box), std::string::npos);
  // A listed record is padded to 80 columns. The 11 characters of the comment need 69 blanks, and
  // with the borders the line is 86 wide like the box.
  std::string first = std::string(23, ' ') + "*  # comment 1" + std::string(80 - 11, ' ') + "  *";
  EXPECT_NE(out.find(first), std::string::npos);
  EXPECT_EQ(out.find("# comment 51"), std::string::npos) << "only the first 50 are listed";
}

TEST(Input, CapacitiesOfTheReadersAreInputErrors) {
  struct Case { std::string text; const char* what; };
  std::string times = "TIMES\n" + I(101, 5) + "\n";
  // Thirteen records of eight hold 104 values, enough for the 101 announced. The reader has to
  // pass over all of them despite the error, or the leftovers would be counted as unknown
  // keywords.
  for (int r = 0; r < 13; ++r) {
    for (int j = 0; j < 8; ++j) times += E(1.0 + r * 8 + j);
    times += "\n";
  }
  // DELTEN -13 announces 8 * 13 = 104 time steps.
  std::string dlt = "PARAM\n\n" + E(0) + E(0) + E(-13) + "\n";
  for (int r = 0; r < 13; ++r) dlt += E(5.0) + "\n";
  dlt += "\n\n";
  std::string obs = "PARAM\n\n" + E(0) + E(0) + E(0) + E(0) + "wdata\n101\n";
  for (int j = 0; j < 101; ++j) obs += "OBS" + I(j % 100, 2) + "\n";
  obs += "\n\n";
  const Case cases[] = {
      {times, "NPRT"},
      {"TIMES\n" + I(0, 5) + I(150, 5) + E(0) + E(1.0) + "\n", "NPRTE"},
      {dlt, "8*NDLT"},
      {obs, "NOBSEL"},
      {"MULTI\n" + I(4, 5) + I(5, 5) + I(3, 5) + I(6, 5) + "\n", "NK"},
      {"MULTI\n" + I(3, 5) + I(4, 5) + I(3, 5) + I(10, 5) + "\n", "NB + NK"},
  };
  // An exact count of 1 in each case also requires run_input() to start from a clean error count.
  for (const Case& c : cases) {
    run_input(c.text + "ENDCY\n");
    EXPECT_EQ(ERRCNT, 1) << c.what;
    EXPECT_EQ(INPST.NUNKW, 0) << c.what << ": the records stay in step";
    EXPECT_NE(file("flow.out").find(c.what), std::string::npos) << c.what;
  }
  EXPECT_EQ(DIMS.NK, 3) << "a rejected MULTI keeps the built-in dimensions";
}

TEST(Input, ReadErrorsEndTheRunWithAMessage) {
  // EXPECT_EXIT runs the statement in a child process, so ending the run does not end the test
  // program. The empty pattern matches whatever is printed; only the exit code 1 is checked.
  EXPECT_EXIT(run_input("PARAM\n x\n"), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(run_input("PARAM\n"), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(run_input("NOVER\n"), ::testing::ExitedWithCode(1), "") << "no ENDCY before the end of the file";
}

}  // namespace test_input
