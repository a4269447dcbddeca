#pragma once
/// Tables for the flow-output tests, filled directly (the fluid-property module, the assembly
/// and the time loop are not needed): a ring of 170 grid blocks in four rock domains, 170
/// connections and 170 sinks and sources with known secondary parameters, flows and rates.
///
/// tools/out_oracle.py builds the same tables from the same formulas and renders what the
/// print-out, the plot files, the balances and the time series must hold with gfortran; the
/// rendered texts are in tests/run/data/out/. A change here needs the same change there.
#include <string>

#include "common/types.hpp"

namespace outfix {

constexpr i64 NEL = 170;   ///< elements of the ring
constexpr i64 NELA = 168;  ///< the last two are inactive
constexpr i64 NOGN = 170;  ///< sinks and sources

/// Variants of the fixture.
struct Config {
  i64 nb = 8;            ///< secondary parameters per phase besides the mass fractions
  i64 kdata = 3;         ///< print level
  i64 pmode = 0;         ///< permeability-modification mode
  i64 mop24 = 0;         ///< diffusive-flow option
  i64 kcyc = 12;         ///< time-step number
  i64 kon = 2;           ///< 2 converged, 1 iterating (P then adds its increment)
  bool plot_mesh = false;  ///< no skipped connection, and 14 more connections from element 1
  i64 ioutpt = 0, nxp = 0, nyp = 0, nzp = 0;  ///< OUTPT
};

/// Fill DIMS, ELEMTAB, CONNTAB, GENTAB, ROCKTAB, PRIMVAR, SECPAR, FLOWRES, STEPSTATE,
/// PARAMS, OPTIONS and the time-series lists; reset the state of the flow output.
void build(const Config& cfg);
/// The state of the next step: KCYC and SUMTIM advanced (values unchanged).
void next_step();
/// Element name of index n ("E0001" ...).
std::string elem_name(i64 n);

/// A scratch directory as working directory, with flow.out on its unit; restore() closes
/// the units of the flow output and returns to the previous working directory.
struct RunDir {
  std::string dir;
  std::string old;
  explicit RunDir(const std::string& tag);
  ~RunDir();
  /// Flush the units and return the text of a file of the directory.
  std::string file(const std::string& name) const;
};

/// Expected text rendered by the oracle (tests/run/data/out/<name>).
std::string expected(const std::string& name);
/// "" when a and b are equal, else the first differing line of each, for the failure message.
std::string first_difference(const std::string& got, const std::string& want);

}  // namespace outfix
