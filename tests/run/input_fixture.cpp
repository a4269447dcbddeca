/*
 * Drives the flow-input reader on text supplied by a test. Each runner clears the global tables,
 * writes flow.inp into a directory, changes into it, opens the units by relative name, reads the
 * title and hands over to the reader. The units are closed before the old working directory is
 * restored, and the directory is remembered so that later look-ups need only a file name. Tables,
 * units and working directory belong to the whole process, so two runs must not overlap.
 */
#include "run/input_fixture.hpp"

#include <unistd.h>

#include <cstdio>

#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/stepstate.hpp"
#include "common/elemtab.hpp"
#include "run/input.hpp"
#include "run/io.hpp"
#include "run/pending.hpp"
#include "run/inputstate.hpp"
#include "support/testutil.hpp"

namespace inputfix {

namespace {
std::string last_dir;
}

// Right-justified; a number too wide for the field becomes asterisks, as in Fortran: I(42, 5)
// gives three blanks and 42, I(12345, 4) gives four asterisks.
std::string I(long long v, int w) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string E(double x, int w) {
  // Drops digits until the text fits: 1e5 in width 10 needs 12 characters with six decimals and
  // fits with four, as 1.0000E+05. A minus sign costs one more decimal, so the value read back can
  // be rounded.
  for (int d = 6; d >= 0; --d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", d, x);
    std::string s(buf);
    if (static_cast<int>(s.size()) <= w) return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
  }
  return std::string(static_cast<std::size_t>(w), '*');
}

std::string A(const std::string& s, int w) {
  std::string t = s.substr(0, static_cast<std::size_t>(w));
  return t + std::string(static_cast<std::size_t>(w) - t.size(), ' ');
}

namespace {

void reset_tables() {
  // Static storage is zero-filled before use and keeps the tables off the stack.
  static ParamsTab zero_params;
  static OptionsTab zero_options;
  static RockTab zero_rocks;
  PARAMS = zero_params;
  OPTIONS = zero_options;
  ROCKTAB = zero_rocks;
  // Must follow the assignment of OPTIONS, which would overwrite it.
  OPTIONS.IVERS = 1;
  LSOLV.MATSLV = 0;
  LSOLV.RITMAX = LSOLV.CLOSUR = 0;
  STEPSTATE.KCYC = STEPSTATE.ITERC = 0;
  STEPSTATE.TZERO = 0;
  DIMS.NEL = DIMS.NCON = DIMS.NOGN = 0;
  PMODE = 0;
}

}  // namespace

std::string run_setup(const std::string& text, const std::vector<std::pair<std::string, std::string>>& extra,
                      const std::string& again) {
  reset_tables();
  std::string dir = again.empty() ? testutil::scratch_dir("setup") : again;
  last_dir = dir;
  testutil::spit(dir + "/flow.inp", "test title\n" + text);
  for (const auto& f : extra) testutil::spit(dir + "/" + f.first, f.second);
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
  if (chdir(dir.c_str()) != 0) return dir;
  fio::open(UNIT_INP, "flow.inp", fio::Status::Old, fio::Action::Read);
  fio::open(UNIT_OUT, "flow.out", fio::Status::Replace);
  IO();
  // Consumes the title record, so INPUT starts at the second record.
  fio::read(UNIT_INP, "(A80)", {&INPST.TITLE});
  INPUT();
  if (ERRCNT == 0) RFILE();
  for (i64 u : {UNIT_INP, UNIT_OUT, UNIT_MESH, UNIT_INCON, UNIT_GENER, UNIT_FIXPT, UNIT_SAVE, UNIT_LINEQ, UNIT_TABLE,
                UNIT_MINC, i64{9}, i64{12}, i64{13}, i64{14}, UNIT_GASOBS})
    fio::close(u);
  fio::open(UNIT_VERSFILE, dir + "/VERS.tests", fio::Status::Replace);
  if (chdir(cwd) != 0) return dir;
  return dir;
}

std::string run_input(const std::string& text, const std::string& again) {
  reset_tables();
  std::string dir = again.empty() ? testutil::scratch_dir("input") : again;
  last_dir = dir;
  testutil::spit(dir + "/flow.inp", "test title\n" + text);
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
  if (chdir(dir.c_str()) != 0) return dir;
  fio::open(UNIT_INP, "flow.inp", fio::Status::Old, fio::Action::Read);
  fio::open(UNIT_OUT, "flow.out", fio::Status::Replace);
  // IO() is not called on this path, so these units are opened here; Unknown accepts a file left
  // by an earlier run as well as none.
  fio::open(UNIT_MESH, "MESH", fio::Status::Unknown);
  fio::open(UNIT_INCON, "INCON", fio::Status::Unknown);
  fio::open(UNIT_GENER, "GENER", fio::Status::Unknown);
  FStr<80> title{};
  fio::read(UNIT_INP, "(A80)", {&title});
  INPUT();
  for (i64 u : {UNIT_INP, UNIT_OUT, UNIT_MESH, UNIT_INCON, UNIT_GENER, i64{12}, i64{13}, i64{14}, UNIT_GASOBS})
    fio::close(u);
  if (chdir(cwd) != 0) return dir;
  return dir;
}

std::string file(const std::string& name) { return testutil::slurp(last_dir + "/" + name); }
std::string file_path(const std::string& name) { return last_dir + "/" + name; }

}  // namespace inputfix
