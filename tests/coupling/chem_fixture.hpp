#pragma once
/// The chemistry of grid blocks as the coupling step runs it, on the fixture system of the
/// kernel tests (h2o h+ ca+2 hco3- na+ cl-, their complexes, calcite, halite, co2(g); the
/// database and oracle of tools/oracles/speciation.py): chemical.inp read and its waters
/// speciated into n blocks, then the state the coupling step leaves before a chemistry
/// pass (liquid-saturated blocks at rest, one pass per step).
#include <string>

#include "chemistry/kernel_fixture.hpp"
#include "coupling/chempass.hpp"

namespace cfix {

/// Calcite and CO2(g) at 25 deg C (log pCO2 logp): h+ by charge balance, hco3- by the gas,
/// ca+2 by calcite.
std::vector<std::string> calcite_water(double logp);
/// A near-pure water (1e-7 h+, tiny totals of the other species).
std::vector<std::string> pure_water();
/// chemical.inp of the fixture system with the given initial waters and calcite at the
/// volume fraction vf in mineral zone 1 (no zone when vf < 0).
kfix::Inp fixture_inp(const std::vector<std::vector<std::string>>& waters, double vf = 0.01);

/// A scratch run directory with the fixture system in n blocks.
struct Blocks {
  chemtest::RunDir run;
  explicit Blocks(const std::string& tag) : run(tag) {}
  ~Blocks();
  /// The chemistry input on n blocks (initial water IZIW of each block as set_flow_state
  /// gives it, unless izw names one per block), then at_rest.
  void load(const kfix::Inp& inp, int n, const std::vector<int>& izw = {});
  /// What runlog.out got since load.
  std::string runlog() const;
  std::size_t log_start = 0;
};

/// The coupling state of blocks 1..n before a chemistry pass: volume 1 m3, 1 bar, liquid
/// density 1 kg/L of pure water, water contents sl PHI, blkfac 1, the step-start amounts,
/// no reaction terms or sources; one pass per step (ICOUPL 2, MXITTR 1), step 1, pass 1.
void at_rest(i64 n);

/// Index of a primary species, secondary species or mineral by name.
using kfix::aqx;
using kfix::mineral;
using kfix::pri;

}  // namespace cfix
