#pragma once
/// Helpers of the property tests: flow.out on a scratch file, the failure flag, the console.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "props/props_state.hpp"
#include "support/testutil.hpp"

namespace proptest {

/// flow.out connected to a fresh scratch file for the life of the object.
struct FlowOut {
  std::string path;
  FlowOut() {
    path = testutil::scratch_dir("flowout") + "/flow.out";
    fio::open(UNIT_OUT, path, fio::Status::Replace);
  }
  ~FlowOut() {
    if (fio::is_open(UNIT_OUT)) fio::close(UNIT_OUT);
  }
  /// The records written so far (closes the file).
  std::vector<std::string> lines() {
    fio::close(UNIT_OUT);
    return testutil::lines(path);
  }
};

/// Relative difference |a - b| / |b|.
inline double rel(double a, double b) { return std::abs(a - b) / std::abs(b); }

/// Clear the failure flag and the options the property routines read.
inline void reset_flags() {
  STEPSTATE.IERFLG = 0;
  for (i64 i = 1; i <= MIE; ++i) OPTIONS.IE(i) = 0;
}

/// One row of the committed IAPWS reference values (tests/props/data/water_iapws.txt).
struct RefRow {
  std::string kind;
  double t, p, v;
};

/// The rows of one kind (psat, liq_rho, liq_h, liq_u, vap_rho, vap_u, liq_mu, liq_k).
inline std::vector<RefRow> iapws_rows(const std::string& kind) {
  std::ifstream f(testutil::source_path("tests/props/data/water_iapws.txt"));
  std::vector<RefRow> out;
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    RefRow r;
    s >> r.kind >> r.t >> r.p >> r.v;
    if (r.kind == kind) out.push_back(r);
  }
  return out;
}

/// Load the shipped CO2 table (data/CO2TAB) into CO2GRID with its critical point.
inline void load_real_co2tab();

}  // namespace proptest

#include "props/props.hpp"

inline void proptest::load_real_co2tab() {
  fio::open(UNIT_CO2TAB, testutil::source_path("data/CO2TAB"), fio::Status::Old,
            fio::Action::Read);
  RCO2TAB(UNIT_CO2TAB);
  fio::close(UNIT_CO2TAB);
  CO2GRID.TCRCO2 = CO2GRID.TSATL(CO2GRID.NSAT);
  CO2GRID.PCRCO2 = CO2GRID.PSATL(CO2GRID.NSAT);
}
