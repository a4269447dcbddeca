/// Faults of the program in formatted statements end the run with a message instead of
/// hanging, writing a stray file or losing records; bad input fields are read errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/fmtparse.hpp"
#include "common/fortio.hpp"
#include "common/stop.hpp"
#include "support/testutil.hpp"

namespace test_fortio_faults {

/// text as a regular expression matching itself.
std::string literally(const std::string& text) {
  std::string r;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) r += '\\';
    r += c;
  }
  return r;
}

TEST(FortioFaultDeathTest, LayoutsThatCouldNeverEndStopNamingTheLayout) {
  struct Case {
    std::string layout;
    int values;
  };
  // Values beyond a layout resume at its last group; with no data descriptor there (or a
  // repeat count of 0) the records never end.
  const Case cases[] = {{"(I3,(1X))", 2}, {"(I3,2(' x'))", 2}, {"(0I5)", 1}, {"(I3,0(I2))", 3}};
  for (const Case& c : cases) {
    std::vector<fio::Out> v(static_cast<std::size_t>(c.values), fio::Out(1));
    EXPECT_EXIT(fio::format(c.layout, std::span<const fio::Out>(v)), ::testing::ExitedWithCode(EXIT_FAILED),
                literally(c.layout))
        << c.layout;
  }
  // The same layouts are sound while the values fit into one pass.
  EXPECT_EQ(fio::format("(I3,(1X))", {1}), "  1");
  EXPECT_EQ(fio::format("(I3,2(' x'))", {1}), "  1 x x");
  EXPECT_EQ(fio::format("(' ',I3,131('='))", {1}), "   1" + std::string(131, '='));
  i64 a = 0, b = 0;
  EXPECT_EXIT(fio::read_text("1\n2", "(I3,(1X))", {&a, &b}), ::testing::ExitedWithCode(EXIT_FAILED),
              literally("(I3,(1X))"));
}

TEST(FortioFaultDeathTest, ValuesForALayoutWithoutDataDescriptors) {
  EXPECT_EXIT(fio::format("(' text only')", {5}), ::testing::ExitedWithCode(EXIT_FAILED),
              "without data descriptors.*\n.*" + literally("(' text only')"));
  i64 v = 0;
  EXPECT_EXIT(fio::read_text("12", "(2X)", {&v}), ::testing::ExitedWithCode(EXIT_FAILED), "without data descriptors");
  EXPECT_EQ(fio::format("(' text only')", {fio::Out::ints(&v, 0)}), " text only") << "an empty array is no value";
}

TEST(FortioFault, RepeatCountsOfZeroAreRejectedWhenParsed) {
  for (const char* bad : {"(0I5)", "(2(0F4.1))", "(0(I3))", "(I3,0/)"}) {
    fio::Prog p = fio::parse_layout(bad);
    EXPECT_NE(p.error.find("repeat count 0"), std::string::npos) << bad << ": " << p.error;
    EXPECT_NE(p.error.find(bad), std::string::npos) << "names the layout: " << p.error;
  }
  for (const char* good : {"(0P,F8.3)", "(I3,(1X))", "(/,26X,80('*'),/)"}) EXPECT_TRUE(fio::parse_layout(good).error.empty()) << good;
}

constexpr i64 U = 47;

TEST(FortioFaultDeathTest, StatementsOnAUnitNeverOpenedAreFaults) {
  std::remove("fort.47");
  EXPECT_EXIT(fio::write(U, "(I3)", {1}), ::testing::ExitedWithCode(EXIT_FAILED), "unit 47, which was never opened");
  EXPECT_FALSE(fio::exists("fort.47")) << "no file of the unit's number is made";
  i64 v = 0;
  EXPECT_EXIT(fio::read(U, "(I3)", {&v}), ::testing::ExitedWithCode(EXIT_FAILED), "unit 47, which was never opened");
  EXPECT_EXIT(fio::write_list(U, {1}), ::testing::ExitedWithCode(EXIT_FAILED), "never opened");
  EXPECT_EXIT(fio::write(-3, "(I3)", {1}), ::testing::ExitedWithCode(EXIT_FAILED), "unit -3, which is not a unit number");
}

/// Open a file on U, run the step, and end the process normally (a death test body).
template <class Step>
void on_unit(const std::string& name, fio::Status st, fio::Action act, Step step) {
  if (fio::open(U, name, st, act) != fio::IO_OK) std::_Exit(3);
  step();
  std::_Exit(0);
}

TEST(FortioFaultDeathTest, FailedWritesStopNamingTheFile) {
  if (!fio::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Disk full: found when the buffered records go to the file, at the latest at close.
  EXPECT_EXIT(on_unit("/dev/full", fio::Status::Old, fio::Action::Write, [] {
                fio::write(U, "(A)", {"one record"});
                fio::close(U);
              }),
              ::testing::ExitedWithCode(EXIT_FAILED), literally("CANNOT WRITE FILE */dev/full*") + ".*No space left");
  EXPECT_EXIT(on_unit("/dev/full", fio::Status::Old, fio::Action::Write, [] {
                for (int j = 0; j < 100000; ++j) fio::write(U, "(I10)", {j});
              }),
              ::testing::ExitedWithCode(EXIT_FAILED), literally("*/dev/full*"));
  EXPECT_EXIT(on_unit("/dev/full", fio::Status::Old, fio::Action::Write, [] {
                fio::write(U, "(A)", {"one record"});
                fio::flush_all();
              }),
              ::testing::ExitedWithCode(EXIT_FAILED), literally("*/dev/full*"));
}

TEST(FortioFaultDeathTest, WritesToAClosedOrReadOnlyUnitStopNamingTheFile) {
  // The death test runs the body again in a child process: the name must not depend on it.
  std::string f = "fortio_fault_incon.txt";
  testutil::spit(f, "INCON\n");
  EXPECT_EXIT(on_unit(f, fio::Status::Old, fio::Action::Read, [] { fio::write(U, "(A)", {"x"}); }),
              ::testing::ExitedWithCode(EXIT_FAILED), literally("*" + f + "*") + ".*reading only");
  EXPECT_EXIT(on_unit(f, fio::Status::Old, fio::Action::ReadWrite, [] {
                fio::close(U);
                fio::write(U, "(A)", {"x"});
              }),
              ::testing::ExitedWithCode(EXIT_FAILED), literally("*" + f + "*") + ".*closed");
  EXPECT_EQ(testutil::slurp(f), "INCON\n");
  std::remove(f.c_str());
}

TEST(FortioReadErrors, NanInfAndOutOfRangeFields) {
  struct Case {
    std::string layout, record;
    int status;
  };
  const Case cases[] = {
      {"(E10.4)", "       NaN", fio::IO_ERR}, {"(E10.4)", "  Infinity", fio::IO_ERR}, {"(E10.4)", "      -Inf", fio::IO_ERR},
      {"(E10.4)", "   1.0E400", fio::IO_ERR}, {"(F5.0)", "1e999", fio::IO_ERR},       {"(E10.4)", "1.797E+308", fio::IO_OK},
      {"(E10.4)", "  1.0E-400", fio::IO_OK},  // below the range: reads as 0
  };
  for (const Case& c : cases) {
    double x = -1;
    EXPECT_EQ(fio::read_text(c.record, c.layout, {&x}), c.status) << c.record;
    if (c.status == fio::IO_ERR) {
      EXPECT_NE(fio::last_error().find(c.record.substr(c.record.find_first_not_of(' '))), std::string::npos)
          << fio::last_error();
      EXPECT_EQ(x, -1) << "the variable keeps its value";
    }
  }
  double x = -1;
  ASSERT_EQ(fio::read_text("  1.0E-400", "(E10.4)", {&x}), fio::IO_OK);
  EXPECT_EQ(x, 0.0);
}

TEST(FortioReadErrors, FreeFormRepeatCountsAndSpecialValues) {
  struct Case {
    std::string record;
    int status;
  };
  const Case cases[] = {
      {"99999999999999999999*1 2", fio::IO_ERR},  // a repeat count that does not fit
      {"0*5 2", fio::IO_ERR},                     // and one of zero
      {"9223372036854775807*", fio::IO_OK},       // the largest: all values left unchanged
      {"NaN 2", fio::IO_ERR},
      {"1 inf", fio::IO_ERR},
      {"1e400 2", fio::IO_ERR},
      {"2*3", fio::IO_OK},
  };
  for (const Case& c : cases) {
    double v[2] = {-1, -1};
    EXPECT_EQ(fio::read_list_text(c.record, {fio::In::reals(v, 2)}), c.status) << c.record;
    if (c.status == fio::IO_ERR) EXPECT_NE(fio::last_error().find(c.record), std::string::npos) << fio::last_error();
  }
}

}  // namespace test_fortio_faults
