#pragma once
/// Test environment of the chemistry input and database readers: a scratch run directory
/// that is the working directory while the object lives, the chemistry tables cleared, the
/// listings (runlog.out, chemical.out) connected as the readers expect them, and a grid of
/// named blocks. A run that stops is watched from a forked copy of the process, which sees
/// the same directory and units.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/minkin.hpp"
#include "common/nameindex.hpp"
#include "common/params.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"
#include "support/testutil.hpp"

namespace chemtest {

inline constexpr i64 CHEM_UNITS[] = {UNIT_SIDEFILE, UNIT_SOLU_INP, UNIT_SOLU_OUT, UNIT_RUNLOG_NEW, UNIT_CHEM_INP,
                                     UNIT_CHEM_OUT, UNIT_THERMO, UNIT_CHDUMP, UNIT_ITER, UNIT_PLOT_AQ,
                                     UNIT_TIMESERIES, UNIT_PLOT_MIN, UNIT_PLOT_GAS, UNIT_MIN_SI, UNIT_RCTN_RATE,
                                     UNIT_RCT_SFAREA, UNIT_CO2TRAP};

/// Clear every chemistry table and the options they read.
inline void clear_chemistry() {
  std::memset(static_cast<void*>(&chemsys), 0, sizeof chemsys);
  std::memset(static_cast<void*>(&chemprops), 0, sizeof chemprops);
  std::memset(static_cast<void*>(&rxtables), 0, sizeof rxtables);
  std::memset(static_cast<void*>(&minkin_tab), 0, sizeof minkin_tab);
  std::memset(static_cast<void*>(&soluctl), 0, sizeof soluctl);
  ChemZones& z = chemzones;
  z.NWNODE = z.NWPRI = z.NWMIN = z.NWAQ = z.NWADS = z.NWEXC = 0;
  z.VSED0 = 0.0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    z.IZIW(n) = z.IZBW(n) = z.IZMI(n) = z.IZGS(n) = z.IZAD(n) = z.IZEX(n) = 0;
    z.IZPP(n) = z.IZKD(n) = z.IZBG(n) = z.IZBOUT(n) = 0;
    z.VSED(n) = 0.0;
  }
  for (i64 k = 1; k <= MMOPR; ++k) OPTIONS.MOPR(k) = 0;
  DIMS.IEOS = 14;
}

/// A grid of blocks with the given names, in element order (ELEMTAB, ELEMINDEX, NEL).
inline void set_grid(const std::vector<std::string>& names) {
  DIMS.NEL = static_cast<i64>(names.size());
  ELEMINDEX.clear();
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    ELEMTAB.ELEM(n).set(names[static_cast<std::size_t>(n - 1)]);
    ELEMINDEX.add(ELEMTAB.ELEM(n), n);
  }
}

/// Names "B0001" .. of n blocks.
inline std::vector<std::string> block_names(int n) {
  std::vector<std::string> v;
  for (int k = 1; k <= n; ++k) {
    char b[12];
    std::snprintf(b, sizeof b, "B%04d", k);
    v.emplace_back(b);
  }
  return v;
}

struct RunDir {
  std::string dir, home;
  explicit RunDir(const std::string& tag) {
    dir = testutil::scratch_dir("chem-" + tag);
    char buf[4096];
    home = ::getcwd(buf, sizeof buf) ? buf : ".";
    EXPECT_EQ(::chdir(dir.c_str()), 0);
    set_grid({"A1  1", "A1  2", "A1  3"});
    clear_chemistry();
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  ~RunDir() {
    for (i64 u : CHEM_UNITS) fio::close(u);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(::chdir(home.c_str()), 0);
  }
  void put(const std::string& name, const std::string& text) const { testutil::spit(dir + "/" + name, text); }
  std::string text(const std::string& name) const {
    fio::flush_all();
    return testutil::slurp(dir + "/" + name);
  }
  std::vector<std::string> lines(const std::string& name) const {
    fio::flush_all();
    return testutil::lines(dir + "/" + name);
  }
  bool has(const std::string& name, const std::string& piece) const {
    return text(name).find(piece) != std::string::npos;
  }
  /// runlog.out and chemical.out connected as during the chemistry input.
  void open_listings() const {
    fio::open(UNIT_RUNLOG, dir + "/runlog.out", fio::Status::Replace);
    fio::open(UNIT_CHEM_OUT, dir + "/chemical.out", fio::Status::Replace);
  }
};

/// The routine stops the run with the failure status (the units flushed first, so that the
/// forked copy does not write their buffers a second time).
#define EXPECT_STOPS(call)                                                   \
  do {                                                                       \
    fio::flush_all();                                                        \
    EXPECT_EXIT((call), ::testing::ExitedWithCode(EXIT_FAILED), "");         \
  } while (0)

/// Primary species of a test system (names as chemical.inp gives them, normalised later).
inline void set_primaries(const std::vector<std::string>& names, i64 npads = 0) {
  ChemSys& cs = chemsys;
  cs.npri = static_cast<i64>(names.size());
  cs.npads = npads;
  cs.npaq = cs.npri - npads;
  for (i64 i = 1; i <= cs.npri; ++i) cs.name_pri(i).set(names[static_cast<std::size_t>(i - 1)]);
}

}  // namespace chemtest
