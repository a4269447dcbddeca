#pragma once
/// Test environment of the geochemical kernel: the fixture database and oracle values of
/// tools/oracles/speciation.py (tests/chemistry/data), a chemical.inp made of its blocks, the
/// flow state of a few grid blocks, the chemistry input run on them (which speciates the
/// waters), and the arguments of one block solve of newtoneq.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chemin/chemin.hpp"
#include "chemistry/block_solve.hpp"
#include "chemistry/kernel.hpp"
#include "common/blockchem.hpp"
#include "common/couplework.hpp"
#include "common/chemzones.hpp"
#include "common/elemcopy.hpp"
#include "common/flowchem.hpp"
#include "common/flowres.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "thermodb/chem_testenv.hpp"

namespace kfix {

/// A value of an oracle file ("key value" per line, "#" comments) of the source tree.
inline double oracle_in(const std::string& file, const std::string& key) {
  static std::map<std::string, std::map<std::string, double>> files;
  auto f = files.find(file);
  if (f == files.end()) {
    std::map<std::string, double> t;
    std::ifstream in(testutil::source_path(file));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream s(line);
      std::string k;
      double v;
      s >> k >> v;
      t[k] = v;
    }
    f = files.emplace(file, t).first;
  }
  auto it = f->second.find(key);
  EXPECT_NE(it, f->second.end()) << "no oracle value " << key << " in " << file;
  return it == f->second.end() ? NAN : it->second;
}
/// A value of an oracle file of tests/chemistry/data (oracle.txt of
/// tools/oracles/speciation.py unless named).
inline double oracle(const std::string& key, const std::string& file = "oracle.txt") {
  return oracle_in("tests/chemistry/data/" + file, key);
}

inline std::string fixture_db() {
  return testutil::slurp(testutil::source_path("tests/chemistry/data/fixture.dat"));
}
inline std::string shipped_db() {
  return testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat"));
}

/// The controls of solute.inp the kernel reads.
inline void controls(i64 mxitch = 300, double tolch = 1e-10, double tolmb = 1e-12) {
  SoluCtl& c = soluctl;
  c.MXITCH = mxitch;
  c.TOLCH = tolch;
  c.TOLMB = tolmb;
  c.NDHIT = 1;
  c.stimax = 6.0;
  c.logstimax = std::log10(c.stimax);
  c.SLMINC = 1e-3;
}

/// The chemical state of block n cleared (the tables live for the whole test program).
inline void clear_block(i64 n) {
  BlockChem& b = BLOCKCHEM;
  for (i64 k = 1; k <= MAQ; ++k) b.c(n, k) = b.cprev(n, k) = 0.0;
  for (i64 i = 1; i <= MPRI; ++i)
    b.ut(n, i) = b.utold(n, i) = b.ctot(n, i) = b.cfix_blk(n, i) = 0.0, b.icon_blk(n, i) = 0;
  for (i64 m = 1; m <= mmin; ++m) {
    b.pre(n, m) = b.pre0(n, m) = b.preold(n, m) = b.si_blk(n, m) = b.vmol_blk(n, m) = 0.0;
    b.grain_r(n, m) = b.grain_r3(n, m) = b.rsa_zone(n, m) = b.area_blk(n, m) = b.ngrain(n, m) = 0.0;
    b.min_off(n, m) = b.imflg_blk(n, m) = 0;
  }
  b.pre0(n, mmin + 1) = 0.0;
  b.pH(n) = b.aw(n) = b.ionstr(n) = 0.0;
  // the zones' state and the coupling step's values: no zones, one mineral per group
  for (i64 m = 1; m <= mmin; ++m)
    COUPLEWORK.ss_xfrac(n, m) = 1.0, COUPLEWORK.kin_avail(n, m) = b.sat_prev(n, m) = 0.0, b.sat_flips(n, m) = 0;
  for (i64 g = 1; g <= mgas; ++g) b.cgas(n, g) = b.hgas_blk(n, g) = 0.0;
  for (i64 a = 1; a <= mads; ++a) b.cads(n, a) = 0.0;
  for (i64 j = 1; j <= MSURF; ++j) b.psi_sf(n, j) = b.ads_area_in(n, j) = 0.0;
  for (i64 s = 1; s <= MXsites; ++s) {
    b.cec(n, s) = 0.0;
    for (i64 e = 1; e <= MEXC; ++e) b.xexc(n, s, e) = 0.0;
  }
  b.iequil_blk(n) = b.perm_law(n) = 0;
  b.perm_a(n) = b.perm_b(n) = b.twat_blk(n) = b.phisl(n) = 0.0;
}

/// The flow state of n grid blocks at T [deg C]: liquid of 1000 kg/m3 without NaCl or CO2,
/// full liquid saturation, porosity 0.3, rock "ROCK1" (blocks 1..nrock1, then "ROCK2"),
/// solid density 2.65 kg/dm3; every block in initial water 1 and mineral zone 1.
inline void set_flow_state(int n, double T = 25.0, int nrock1 = -1) {
  std::vector<std::string> names;
  for (int k = 1; k <= n; ++k) {
    std::string d = std::to_string(k);
    names.push_back("K" + std::string(4 - std::min<std::size_t>(4, d.size()), '0') + d);
  }
  chemtest::set_grid(names);
  DIMS.NK = 3, DIMS.NEQ = 4, DIMS.NPH = 3, DIMS.NB = 6;
  derive_dims();
  ROCKTAB.MAT(1).set("ROCK1");
  ROCKTAB.MAT(2).set("ROCK2");
  FLOWCHEM.nel = n;
  for (i64 b = 1; b <= n; ++b) {
    for (i64 w = 1; w <= DIMS.NSEC; ++w) SECPAR.PAR(par_set(b, 1) + w) = 0.0;
    par_word(b, 1, IPLIQ, PW_DEN) = 1000.0;
    par_word(b, 1, IPLIQ, PW_SAT) = 1.0;
    FLOWCHEM.sl_chem(b) = 1.0, FLOWCHEM.sg_chem(b) = 0.0;
    FLOWCHEM.tc_chem(b) = T, FLOWCHEM.tk_chem(b) = T + 273.15;
    ELEMTAB.TREF(b) = T;
    ELEMTAB.PHI(b) = 0.3;
    ELEMTAB.PREF(b) = 1.0e5;
    FLOWRES.FACAREA(b) = 1.0;
    ELEMTAB.EMAT(b) = (nrock1 < 0 || b <= nrock1) ? 1 : 2;
    ELEMCOPY.rho_solid(b) = 2.65;
    BLOCKCHEM.phit0(b) = 0.3;
    chemzones.IZIW(b) = 1;
    chemzones.IZMI(b) = 1;
    clear_block(b);
    BLOCKCHEM.phisl(b) = 0.3;
  }
}

/// One composition record of a water.
inline std::string row(const std::string& name, int icon, double guess, double ctot,
                       const std::string& fix = "", double logqk = 0.0) {
  std::ostringstream s;
  s.precision(10);
  s << "'" << name << "' " << icon << " " << guess << " " << ctot << " '" << fix << "' " << logqk << "\n";
  return s.str();
}
/// A water: head record (with a rock name when given) and composition records (terminated).
inline std::string water(int number, double T, double P, const std::vector<std::string>& rows,
                         const std::string& rock = "") {
  std::ostringstream s;
  s << number << " " << T << " " << P << (rock.empty() ? "" : " " + rock) << "\n";
  for (const std::string& r : rows) s << r;
  s << "*\n";
  return s.str();
}

/// chemical.inp of the fixture system: the blocks (each replaceable) and the lower part.
struct Inp {
  std::string primary = "'h2o' 0\n'h+' 0\n'ca+2' 0\n'hco3-' 0\n'na+' 0\n'cl-' 0\n*\n";
  std::string complexes = "*\n";
  std::string minerals = "'calcite' 0 0 0 0\n0.0 0.0 0.0\n*\n";
  std::string gases = "'co2(g)' 0\n*\n";
  std::string aqkin = "*\n", surface = "*\n", kd = "*\n", exchange = "*\n";
  int niwat = 1, nbwat = 0;
  std::vector<std::string> waters;
  std::string minzones = "*\n";
  std::string otherzones =
      "# gas zones\n*\n# permeability zones\n*\n# adsorption zones\n*\n# Kd zones\n*\n# exchange zones\n*\n";
  std::string text() const {
    std::ostringstream s;
    s << "# kernel test\nA water of the kernel tests\n# primary species\n"
      << primary << "# aqueous kinetics\n"
      << aqkin << "# complexes\n"
      << complexes << "# minerals\n"
      << minerals << "# gases\n"
      << gases << "# surface complexes\n"
      << surface << "# Kd and decay\n"
      << kd << "# exchange\n"
      << exchange << "# waters\n";
    if (waters.empty()) {
      s << "*\n";
    } else {
      s << niwat << " " << nbwat << "\n";
      for (const std::string& w : waters) s << "# a water\n" << w;
    }
    s << "# mineral zones\n" << minzones << otherzones;
    return s.str();
  }
};

/// The rows of a water of the fixture system with the given h+ and hco3- rows and tiny
/// totals of the other species.
inline std::vector<std::string> fixture_rows(const std::string& h, const std::string& ca,
                                             const std::string& hco3, double na = 1e-10, double cl = 1e-10) {
  return {row("h2o", 1, 1.0, 1.0), h, ca, hco3, row("na+", 1, na, na), row("cl-", 1, cl, cl)};
}

struct InitCounts {
  i64 itch_max = 0, itch_last = 0, avitch = 0;
};

/// init on inp with the database text db, in run's directory (thermok.dat).
inline InitCounts run_init(const chemtest::RunDir& run, const Inp& inp, const std::string& db) {
  run.put("chemical.inp", inp.text());
  run.put("thermok.dat", db);
  run.put("runlog.out", "");
  soluctl.dbname(1).set("thermok.dat");
  static Arr1<double, mmin> area, par1;
  static Arr1<i64, MPRI> icon;
  InitCounts c;
  init(area, par1, c.itch_max, c.itch_last, c.avitch, icon);
  return c;
}

/// The near-pure water of the fixture system (pH by charge balance, traces of the rest).
inline std::string near_pure_water() {
  return water(1, 25.0, 1.0,
               fixture_rows(row("h+", 4, 1e-7, 1e-7), row("ca+2", 1, 1e-12, 1e-12), row("hco3-", 1, 1e-12, 1e-12)));
}

/// The fixture system loaded through the speciation of a near-pure water (n blocks).
inline void load_fixture_system(const chemtest::RunDir& run, int n = 1) {
  controls();
  set_flow_state(n);
  Inp inp;
  inp.waters = {near_pure_water()};
  run_init(run, inp, fixture_db());
}

/// The same system from the grid twin of the fixture database (tools/oracles/ptgrid.py),
/// MOPR(17) = 1 (left set).
inline void load_grid_twin(const chemtest::RunDir& run) {
  controls();
  set_flow_state(1);
  OPTIONS.MOPR(17) = 1;
  Inp inp;
  inp.waters = {near_pure_water()};
  run_init(run, inp, testutil::slurp(testutil::source_path("tests/chemistry/data/ptgrid_fixture.dat")));
}

/// Index of a primary species, secondary species, mineral or gas by name (0 none).
inline i64 pri(const char* n) {
  for (i64 i = 1; i <= chemsys.npri; ++i)
    if (chemsys.name_pri(i) == n) return i;
  return 0;
}
inline i64 aqx(const char* n) {
  for (i64 j = 1; j <= chemsys.naqx; ++j)
    if (chemsys.name_aqx(j) == n) return j;
  return 0;
}
inline i64 mineral(const char* n) {
  for (i64 m = 1; m <= chemsys.nmin; ++m)
    if (chemsys.name_min(m) == n) return m;
  return 0;
}

}  // namespace kfix
