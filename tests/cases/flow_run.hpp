#pragma once
/// Whole runs of the program with its own flow equations (EOS, MULTI, LINEQ, QLOSS) in a
/// child process, observed at every balance: the time loop calls BALLA at the start of the
/// run and at every print-out step (every step with MCYPR 1); there the child records the
/// state the test asks for, in full precision, into "probe.bin" of the run directory.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/types.hpp"

namespace flowrun {

/// What the child records at one balance.
struct Sample {
  i64 kcyc = 0, iter = 0;
  double sumtim = 0, deltex = 0, ford = 0;
  std::map<std::string, std::vector<double>> v;
  void put(const std::string& key, std::vector<double> values) { v[key] = std::move(values); }
  /// The values of key (an empty list when not recorded).
  const std::vector<double>& operator[](const std::string& key) const;
};

/// Recorded at every balance besides what the probe adds:
///  "x"     the primary variables X of all elements (NK1 each);
///  "phi"   the porosities;
///  "tot"   water, salt, CO2 [kg] and heat [J] in place, summed over the elements BALLA
///          sums (active, not of a boundary domain, not held at a prescribed state): each
///          phase by porosity * volume * saturation * density (times its mass fractions; heat
///          by the specific enthalpy less P/density), the rock heat by
///          (1 - porosity) * volume * grain density * specific heat * T;
///  "res"   the residuals of the last assembly times the element volumes, summed over the
///          active elements (held ones left out), per equation: the change of the amount in
///          place over the step less what the sources brought, at the accepted iterate;
///  "acc"   the accumulation terms of the step start (ACCOLD) times the volumes, summed the
///          same way, per equation, and "accabs" the sums of their magnitudes, each at least
///          RE2: RE1 times it bounds "res" when every element converged.
using Probe = std::function<void(Sample&)>;

struct Options {
  bool listing = true;  ///< the program's own print-out (else OUT writes nothing)
  std::vector<std::pair<std::string, std::string>> files;  ///< further files of the run directory
  /// Run in this directory as it is (flow.inp written into it), instead of a new one.
  std::string dir;
  /// OpenMP threads of the run: two, so that the parallel loops run in parallel and several
  /// whole runs side by side (ctest -j) do not ask for more threads than the machine has
  /// (every parallel region of a step would wait for threads the scheduler has not run yet).
  int threads = 2;
};

struct Result {
  std::string dir;
  int status = -1;
  std::vector<Sample> samples;
  std::string file(const std::string& name) const;
  const Sample& last() const { return samples.back(); }
};

/// Run the program on the text of flow.inp in a new directory (holding CO2TAB).
Result run(const std::string& tag, const std::string& flow_inp, const Probe& probe = {},
           const Options& o = {});

// ---- helpers for probes (in the child) and tests ------------------------------------------

/// Word w of phase ip (IPGAS, IPLIQ, IPSOL) of the current set of every element.
std::vector<double> phase_words(i64 ip, i64 w);
/// Mass fraction of component k in phase ip of every element.
std::vector<double> mass_fractions(i64 ip, i64 k);
/// Temperatures of the current set of every element.
std::vector<double> temperatures();
/// Mass flow of phase ip over every connection (FLO, positive from the second element to
/// the first).
std::vector<double> phase_flows(i64 ip);

/// Value k (0-based) of element n (1-based) of a per-element list of m values each.
inline double of(const std::vector<double>& v, i64 n, i64 k = 0, i64 m = 1) {
  return v.at(static_cast<std::size_t>((n - 1) * m + k));
}

}  // namespace flowrun
