/// The iteration file: heading, lines and closing records against the same layouts rendered
/// by the Fortran run-time library (data/write_iter_listing.txt, made by
/// data/write_iter_oracle.f90).
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string>

#include "chemout/chemout.hpp"
#include "common/couplestate.hpp"
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "support/testutil.hpp"

namespace test_write_iter {

/// The blocks of the oracle listing by name.
std::map<std::string, std::string> oracle() {
  std::map<std::string, std::string> blocks;
  std::istringstream in(testutil::slurp(testutil::source_path("tests/chemout/data/write_iter_listing.txt")));
  std::string line, name;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '@') {
      name = line.substr(1);
      continue;
    }
    blocks[name] += line + "\n";
  }
  return blocks;
}

/// The iteration file and runlog.out in a scratch directory, opened by their names there.
class IterationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::scratch_dir("iterfile");
    ASSERT_TRUE(getcwd(cwd_, sizeof cwd_));
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    fio::open(UNIT_ITER, "iterchem.out", fio::Status::Replace);
    fio::open(UNIT_RUNLOG, "runlog.out", fio::Status::Replace);
    ITERFILE.NCALL = 0;
    DIMS.IEOS = 14;
    // The pointer in runlog.out names the file as solute.inp gives it.
    soluctl.iter_file = "iterchem.out";
  }
  void TearDown() override {
    fio::close(UNIT_ITER);
    fio::close(UNIT_RUNLOG);
    ASSERT_EQ(chdir(cwd_), 0);
    OPTIONS.MOPR(1) = 0;
  }
  std::string iter_file() {
    fio::flush(UNIT_ITER);
    return testutil::slurp(dir_ + "/iterchem.out");
  }
  std::string runlog() {
    fio::flush(UNIT_RUNLOG);
    return testutil::slurp(dir_ + "/runlog.out");
  }
  static void line(i64 kcyc, double t, i64 itflo, i64 itsq, i64 mx, double av, double dt, const char* lab,
                   const char* el, i64* mx_after = nullptr) {
    STEPSTATE.ITFLO = itflo;
    COUPLESTATE.ITSQ = itsq;
    STEPSTATE.DELTEX = dt;
    STEPSTATE.DTLIMIT = lab;
    i64 m = mx;
    WRITE_ITER(kcyc, t, m, av, FStr<5>::of(el));
    if (mx_after) *mx_after = m;
  }
  std::string dir_;
  char cwd_[4096];
};

TEST_F(IterationFile, HeadingLinesAndPointerInRunlog) {
  const auto o = oracle();
  OPTIONS.MOPR(1) = 0;
  i64 mx = -1;
  line(0, 0.0, 0, 0, 7, 3.25, 0.0, "    ---", "InWat", &mx);
  EXPECT_EQ(mx, 0) << "the largest count is cleared";
  line(12345, 3.15569e7, 3, 2, 0, 0.0, 8.64e4, "Chem_iter0_dtinc", "A11 7");
  line(123456789, 1.5e300, 12345, 0, 1234567, 123456.789, 1e-4, "Vliq A11 1A11 2 ", "");
  EXPECT_EQ(iter_file(), o.at("heading") + o.at("line1") + o.at("line2") + o.at("line3"));
  EXPECT_EQ(runlog(), o.at("runlog"));
}

TEST_F(IterationFile, HeadingAtTheFirstCallAndAtStepZero) {
  const auto o = oracle();
  OPTIONS.MOPR(1) = 2;
  // A restarted run: the first call has a step above 0 and still gets the heading.
  line(12345, 3.15569e7, 3, 2, 0, 0.0, 8.64e4, "Chem_iter0_dtinc", "A11 7");
  line(0, 0.0, 0, 0, 7, 3.25, 0.0, "    ---", "InWat");
  line(0, 0.0, 0, 0, 7, 3.25, 0.0, "    ---", "InWat");
  EXPECT_EQ(iter_file(), o.at("heading") + o.at("line2") + o.at("heading") + o.at("line1") + o.at("heading") +
                             o.at("line1"));
  EXPECT_EQ(runlog(), "") << "the flow-only modes write nothing to runlog.out";
}

}  // namespace test_write_iter
