/*
 * Runs a flow case in a child process and returns samples of the program's state to the test. The
 * balance call is replaced by a probe that gathers the common tables into a Sample, lets the
 * test's own probe see it, and appends it to a binary file. Once the child has ended, run() reads
 * that file back. The accessors at the end read the live tables, so they belong inside a probe,
 * where the child's state exists.
 */
#include "flow_run.hpp"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowres.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow_double.hpp"
#include "run/flowcalls.hpp"
#include "run/out.hpp"
#include "support/testutil.hpp"

namespace flowrun {

namespace {

// Relative to the child's working directory; the parent puts the run directory in front.
constexpr char PROBE_FILE[] = "probe.bin";

/// The probe and options of the run in this (child) process.
Probe PROBE;
// False silences both the balance print and the print-out, while samples are still taken.
bool LISTING = true;

/// Balance totals: water, salt, CO2, heat over the elements the balances count.
std::vector<double> totals() {
  std::vector<double> t(4, 0.0);
  const ElemTab& E = ELEMTAB;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    const i64 m = E.EMAT(n);
    // Leaves out elements of very large heat capacity or volume, whose content would swamp the
    // sums and hide small balance errors.
    if (ROCKTAB.SPHEAT(m) >= 1e4 || E.EVOL(n) > 1e50) continue;
    const double pore = E.PHI(n) * E.EVOL(n), p = PRIMVAR.X((n - 1) * DIMS.NK1 + 1);
    for (i64 ip = 1; ip <= DIMS.NPH; ++ip) {
      const double s = par_word(n, 1, ip, PW_SAT), rho = par_word(n, 1, ip, PW_DEN);
      // Skipping an absent phase also avoids dividing by its density, which may be zero.
      if (s == 0) continue;
      const double mass = pore * s * rho;
      // Components fill the slots from 0, so NK may be at most 3 before it reaches the heat slot
      // t[3].
      for (i64 k = 1; k <= DIMS.NK; ++k)
        t[static_cast<std::size_t>(k - 1)] += mass * par_word(n, 1, ip, pw_mass(k));
      // Internal energy is enthalpy less p / rho: 2e5 J/kg at 1e7 Pa and 1000 kg/m3 leaves 1.9e5.
      t[3] += mass * (par_word(n, 1, ip, PW_ENTH) - p / rho);
    }
    const double temp = SECPAR.PAR(par_temp(par_set(n, 1)));
    t[3] += (1 - E.PHI(n)) * E.EVOL(n) * E.SPHEATE(n) * ROCKTAB.DROK(m) * temp;
  }
  return t;
}

// Key and values are both preceded by their length as an i64, in the machine's own byte order.
// read_samples must read the fields in this same order.
void write_vector(std::FILE* f, const std::string& key, const std::vector<double>& v) {
  const i64 nk = static_cast<i64>(key.size()), nv = static_cast<i64>(v.size());
  std::fwrite(&nk, sizeof nk, 1, f);
  std::fwrite(key.data(), 1, key.size(), f);
  std::fwrite(&nv, sizeof nv, 1, f);
  std::fwrite(v.data(), sizeof(double), v.size(), f);
}

void record() {
  const StepState& S = STEPSTATE;
  Sample s;
  s.kcyc = S.KCYC;
  s.iter = S.ITER;
  s.sumtim = S.SUMTIM;
  s.deltex = S.DELTEX;
  s.ford = S.FORD;
  const i64 nx = DIMS.NEL * DIMS.NK1, neq = DIMS.NEQ;
  s.put("x", std::vector<double>(PRIMVAR.X.at(1), PRIMVAR.X.at(1) + nx));
  s.put("phi", std::vector<double>(ELEMTAB.PHI.at(1), ELEMTAB.PHI.at(1) + DIMS.NEL));
  s.put("tot", totals());
  std::vector<double> res(static_cast<std::size_t>(neq), 0.0), acc = res, accabs = res;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    // R and ACCOLD are per unit volume, so the volume turns them into amounts that can be summed
    // over elements.
    const double v = ELEMTAB.EVOL(n);
    if (v > 1e50) continue;
    for (i64 k = 1; k <= neq; ++k) {
      const std::size_t j = static_cast<std::size_t>(k - 1);
      res[j] += v * JACOBIAN.R((n - 1) * neq + k);
      acc[j] += v * JACOBIAN.ACCOLD((n - 1) * neq + k);
      // Uses the absolute value with RE2 as its floor, so this total can serve as a divisor even
      // where ACCOLD is near zero.
      accabs[j] += v * std::max(std::fabs(JACOBIAN.ACCOLD((n - 1) * neq + k)), PARAMS.RE2);
    }
  }
  s.put("res", res);
  s.put("acc", acc);
  s.put("accabs", accabs);
  // Runs before the entries are counted and written, so whatever it puts into s is stored as well.
  if (PROBE) PROBE(s);
  // Append mode collects the samples of successive balance calls in one file.
  std::FILE* f = std::fopen(PROBE_FILE, "ab");
  if (!f) return;
  const i64 head[2] = {s.kcyc, s.iter};
  const double times[3] = {s.sumtim, s.deltex, s.ford};
  const i64 nv = static_cast<i64>(s.v.size());
  std::fwrite(head, sizeof(i64), 2, f);
  std::fwrite(times, sizeof(double), 3, f);
  std::fwrite(&nv, sizeof nv, 1, f);
  for (const auto& [k, v] : s.v) write_vector(f, k, v);
  std::fclose(f);
}

void balla_probe() {
  if (LISTING) BALLA();
  record();
}
void no_out() {}

std::vector<Sample> read_samples(const std::string& path) {
  std::vector<Sample> out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  for (;;) {
    Sample s;
    i64 head[2];
    double times[3];
    i64 nv = 0;
    // Running out of data here is the normal end of the file.
    if (std::fread(head, sizeof(i64), 2, f) != 2) break;
    if (std::fread(times, sizeof(double), 3, f) != 3 || std::fread(&nv, sizeof nv, 1, f) != 1) break;
    s.kcyc = head[0];
    s.iter = head[1];
    s.sumtim = times[0];
    s.deltex = times[1];
    s.ford = times[2];
    // An entry cut short ends this loop, but the sample is still returned with the entries read
    // before it.
    for (i64 j = 0; j < nv; ++j) {
      i64 nk = 0, n = 0;
      if (std::fread(&nk, sizeof nk, 1, f) != 1) break;
      std::string key(static_cast<std::size_t>(nk), ' ');
      if (std::fread(key.data(), 1, key.size(), f) != key.size() || std::fread(&n, sizeof n, 1, f) != 1)
        break;
      std::vector<double> v(static_cast<std::size_t>(n));
      if (std::fread(v.data(), sizeof(double), v.size(), f) != v.size()) break;
      s.v[key] = std::move(v);
    }
    out.push_back(std::move(s));
  }
  std::fclose(f);
  return out;
}

}  // namespace

// An unknown key gives a shared empty vector and adds nothing to the map, so check the size before
// indexing.
const std::vector<double>& Sample::operator[](const std::string& key) const {
  static const std::vector<double> none;
  auto it = v.find(key);
  return it == v.end() ? none : it->second;
}

std::string Result::file(const std::string& name) const { return testutil::slurp(dir + "/" + name); }

Result run(const std::string& tag, const std::string& flow_inp, const Probe& probe, const Options& o) {
  Result r;
  // Passing an existing directory lets a run use the files an earlier one left there.
  r.dir = o.dir.empty() ? testutil::run_dir(tag) : o.dir;
  testutil::spit(r.dir + "/flow.inp", flow_inp);
  for (const auto& f : o.files) testutil::spit(r.dir + "/" + f.first, f.second);
  // Samples are appended, so a file from an earlier run in the same directory would mix its
  // samples with the new ones.
  std::remove((r.dir + "/" + PROBE_FILE).c_str());
  // Setup happens in the child, which leaves the test's own thread count and call table unchanged.
  // The flow equations stay as the table has them.
  r.status = dbl::run_in_child(r.dir, [&probe, &o] {
    omp_set_num_threads(o.threads);
    PROBE = probe;
    LISTING = o.listing;
    FLOWCALLS.BALLA = balla_probe;
    if (!o.listing) FLOWCALLS.OUT = no_out;
  });
  r.samples = read_samples(r.dir + "/" + PROBE_FILE);
  return r;
}

// Covers inactive elements too; element n is at index n - 1.
std::vector<double> phase_words(i64 ip, i64 w) {
  std::vector<double> v;
  for (i64 n = 1; n <= DIMS.NEL; ++n) v.push_back(par_word(n, 1, ip, w));
  return v;
}

std::vector<double> mass_fractions(i64 ip, i64 k) { return phase_words(ip, pw_mass(k)); }

std::vector<double> temperatures() {
  std::vector<double> v;
  for (i64 n = 1; n <= DIMS.NEL; ++n) v.push_back(SECPAR.PAR(par_temp(par_set(n, 1))));
  return v;
}

std::vector<double> phase_flows(i64 ip) {
  std::vector<double> v;
  // Flows are stored phase by phase within a connection: with three phases, phase 2 of connection
  // 4 is at 2 + 3 * 3 = 11.
  for (i64 c = 1; c <= DIMS.NCON; ++c) v.push_back(FLOWRES.FLO(ip + (c - 1) * DIMS.NPH));
  return v;
}

}  // namespace flowrun
