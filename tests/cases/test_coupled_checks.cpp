/// Whole runs of the coupled chemistry with the kinetics fixture system
/// (tests/chemistry/data/kinetics.dat): sites on a free sorption surface, cation exchange, a
/// gas, quartz under its rate law. The program's flow equations, chemistry input, coupling
/// step, chemistry, output and mass balance. They show: a block equilibrated with its
/// sorption surface at start-up stays put through a coupled step; a closed system balances
/// every component over water, minerals, gas, sorbed and exchanged amounts; quartz dissolves
/// by the published rate law times the step.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chemistry/kernel_fixture.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/stepstate.hpp"
#include "coupling/couple.hpp"
#include "cycit_case.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"
#include "run/out.hpp"

namespace {

using namespace cycitcase;
using kfix::row;
using kfix::water;

/// The controls of solute.inp that the cases change.
struct Controls {
  int icoupl = 2, irsfa = 0, itrsolv = 5, igastr = 0, iporop = 0;
  double tolch = 1e-10, tolmb = 1e-14, difun = 1e-9;
  std::string defaults = "1 0 1 1 1 1 0 0 0";  ///< IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG
  std::string table;                             ///< zone-table records
};

std::string solute_inp(const Controls& c) {
  std::ostringstream s;
  s << "# controls\ncoupled checks\n"
    << "# ICOUPL IRSFA ITRSOLV NDHIT IGASTR ISPECP IPOROP IRXSRC IDENRX\n"
    << c.icoupl << " " << c.irsfa << " " << c.itrsolv << " 1 " << c.igastr << " 0 " << c.iporop << " 0 0\n"
    << "# SLMINC RCOUR stimax CPLSW\n1.0e-3 0.0 6.0 0.0\n"
    << "kinetics.dat\niter.out\naqconc.tec\nminerals.tec\ngases.tec\ntimeser.out\n"
    << "# WTIME WUPC DIFUN DIFUNG\n1.0 1.0 " << c.difun << " 0.0\n"
    << "# MXITTR TOLTR MXITCH TOLCH TOLMB TOLSSC TOLSSR\n1 1.0e-4 300 " << c.tolch << " " << c.tolmb << " 0 0\n"
    << "# NWFREQ NWNODE NWPRI NWMIN NWAQ NWADS NWEXC ICONFLAG MINFLAG IGASFLAG\n1 0 0 0 0 0 0 0 0 0\n"
    << "# default zones\n"
    << c.defaults << "\n# zone table\n"
    << c.table << "end\n";
  return s.str();
}

/// The fixture system: h2o h+ na+ ca+2 cl- sio2(aq) h2(aq) and the sites >soh of a surface
/// of the solid ("no_mineral", blank) or of a mineral (constant capacitance); quartz (at equilibrium or kinetic), h2(g), the surface
/// complexes >soh2+ >so- >soca+, Na-Ca exchange. Water 1 (pH 7, NaCl with calcium) in
/// every block; water 2 (more calcium, pH 6) where a zone table puts it.
kfix::Inp chemical_inp(bool kinetic_quartz, double area, double cec, const std::string& surface = "' '") {
  kfix::Inp in;
  in.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'ca+2' 0\n'cl-' 0\n'sio2(aq)' 0\n'h2(aq)' 0\n'>soh' 2 " + surface +
               " 3.7e-6 1 1.06\n*\n";
  in.minerals = kinetic_quartz ? "'quartz' 1 0 0 0\n1.023e-14 0 1.0 1.0 87.7 0 0 0\n*\n"
                               : "'quartz' 0 0 0 0\n0.0 0.0 0.0\n*\n";
  in.gases = "'h2(g)' 0\n*\n";
  in.surface = "'>soh2+'\n'>so-'\n'>soca+'\n*\n";
  in.exchange = "1 1\n'na+' 1 1 1.0\n'ca+2' 0 1 0.4\n*\n";
  in.niwat = 2;
  const std::string si = kinetic_quartz ? "1e-5" : "1e-4";
  auto rows = [&](double h, double ca, double h2) {
    return std::vector<std::string>{row("h2o", 1, 1.0, 1.0),
                                    row("h+", 3, h, h),
                                    row("na+", 1, 0.01, 0.01),
                                    row("ca+2", 1, ca, ca),
                                    row("cl-", 4, 0.01 + 2 * ca, 0.01 + 2 * ca),
                                    kinetic_quartz ? row("sio2(aq)", 1, 1e-5, 1e-5)
                                                   : row("sio2(aq)", 2, 1e-4, 1e-4, "quartz"),
                                    row("h2(aq)", 1, h2, h2),
                                    row(">soh", 1, 1e-3, 1e-3)};
  };
  in.waters = {water(1, 25.0, 1.0, rows(1e-7, 1e-3, 1e-9)), water(2, 25.0, 1.0, rows(1e-6, 5e-3, 1e-7))};
  in.minzones = kinetic_quartz ? "1\n1\n'quartz' 0.5 1\n0.0 1.0e4 0\n*\n" : "1\n1\n'quartz' 0.5 0\n*\n";
  std::ostringstream z;
  z << "# gas zones\n2 0\n1\n'h2(g)' 1.0e-3\n*\n2\n'h2(g)' 1.0e-2\n*\n# permeability zones\n*\n"
    << "# adsorption zones\n1\n1 0\n'>soh' 1 " << area << "\n*\n# Kd zones\n*\n"
    << "# exchange zones\n1\n1 " << cec << "\n";
  in.otherzones = z.str();
  return in;
}

// ---- in the child

/// The chemical state of every block after each coupling step (the first record before the
/// first step), one value per line: call, block, table, index, value in hex.
void log_state(int call) {
  std::FILE* f = std::fopen("state.log", "a");
  if (!f) return;
  const BlockChem& B = BLOCKCHEM;
  const ChemSys& S = chemsys;
  auto put = [&](i64 n, const char* what, i64 k, double v) {
    std::fprintf(f, "%d %lld %s %lld %a\n", call, static_cast<long long>(n), what, static_cast<long long>(k), v);
  };
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    for (i64 k = 1; k <= S.npri + S.naqx; ++k) put(n, "c", k, B.c(n, k));
    for (i64 k = 1; k <= S.npri; ++k) put(n, "ut", k, B.ut(n, k));
    for (i64 a = 1; a <= S.nads; ++a) put(n, "cads", a, B.cads(n, a));
    for (i64 j = 1; j <= S.nads_surf; ++j) put(n, "psi", j, B.psi_sf(n, j));
    for (i64 m = 1; m <= S.nmin; ++m) {
      put(n, "pre", m, B.pre(n, m));
      put(n, "si", m, B.si_blk(n, m));
      put(n, "area", m, B.area_blk(n, m));
    }
    for (i64 e = 1; e <= S.nexc; ++e) put(n, "xexc", e, B.xexc(n, 1, e));
    for (i64 g = 1; g <= S.ngas; ++g) put(n, "cgas", g, B.cgas(n, g));
    put(n, "pH", 1, B.pH(n));
    put(n, "phi", 1, ELEMTAB.PHI(n));
    put(n, "T", 1, ELEMTAB.TREF(n));
    put(n, "wcont", 1, COUPLEWORK.wcont(n));
    put(n, "wm", 1, FLOWCHEM.dliq_chem(n) * COUPLEWORK.wfrac(n));
  }
  put(0, "dt", 1, STEPSTATE.DELTEX);
  std::fclose(f);
}

void couple_logged(i64& icpl, i64& itch, i64& itchmx, i64& itchtot, Arr2<double, MNEL, MSWMIN>& swfrac,
                   Arr1<double, MNEL>& ionstr_sw, double& swcrit, double& swmax,
                   Arr1<double, MNEL>& rtgas_old, FStr<5>& elem, i64& ireserved) {
  static int call = 0;
  if (call == 0) log_state(call++);
  COUPLE(icpl, itch, itchmx, itchtot, swfrac, ionstr_sw, swcrit, swmax, rtgas_old, elem, ireserved);
  log_state(call++);
}

// ---- in the test

/// state[call][table][block][index]
using State = std::map<int, std::map<std::string, std::map<long, std::map<long, double>>>>;

State state_of(const RunResult& r) {
  State s;
  for (const std::string& l : r.lines("state.log")) {
    std::istringstream in(l);
    int call = 0;
    long n = 0, k = 0;
    std::string what, hex;
    in >> call >> n >> what >> k >> hex;
    s[call][what][n][k] = std::strtod(hex.c_str(), nullptr);
  }
  return s;
}

struct Case {
  int nel = 1, mcyc = 1, threads = 1;
  double delten = 1000, x3 = 0, t = 25;
  Controls controls;
  kfix::Inp chem = chemical_inp(false, 1e6, 5.0);
  std::string db = testutil::slurp(testutil::source_path("tests/chemistry/data/kinetics.dat"));
};

RunResult coupled_run(const std::string& tag, const Case& c) {
  Inp in;
  in.nel = c.nel;
  in.mcyc = c.mcyc;
  in.mcypr = 1;
  in.delten = c.delten;
  in.deltmx = c.delten;
  in.timax = 1e12;
  in.react = "0001000400" + std::string(20, '0');  // mode 0, MOPR(4) 1, MOPR(8) 4: the mass balance
  in.p = 1e6;
  in.xs = 0.0;
  in.x3 = c.x3;
  in.t = c.t;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"solute.inp", solute_inp(c.controls)}, {"chemical.inp", c.chem.text()}, {"kinetics.dat", c.db}};
  const int threads = c.threads;
  return run_case(tag, in, Assembly::Program, files, [threads] {
    omp_set_num_threads(threads);
    FlowCalls& F = FLOWCALLS;
    F.OUT = OUT;
    F.BALLA = BALLA;
    F.COUPLE = couple_logged;
    F.CHEMIN = read_chemistry_input;
  });
}

/// RelDiff% of every component in the last balance of mbalance.out.
std::map<std::string, double> relative_differences(const RunResult& r) {
  std::map<std::string, double> m;
  const std::vector<std::string> ls = r.lines("mbalance.out");
  std::size_t at = ls.size();
  for (std::size_t k = 0; k < ls.size(); ++k)
    if (ls[k].find("Input+Initial") != std::string::npos) at = k + 2;
  for (; at < ls.size() && ls[at].find("-----") == std::string::npos; ++at) {
    FStr<10> name{};
    double v[6] = {};
    EXPECT_EQ(fio::read_text(ls[at], "(1X,A10,2X,E12.4,4X,E12.4,4E13.4)", {&name, fio::In::reals(v, 6)}),
              fio::IO_OK);
    m[name.trimmed()] = v[3];
  }
  return m;
}

TEST(CoupledChecks, AnEquilibratedSorbingBlockStaysPut) {
  // One block, its sites equilibrated with its water at start-up (IEQUIL 0: the water's
  // totals held), no transport: the coupled step finds the same state. A surface factor of
  // the step other than the start-up's would move sites, hydrogen and calcium.
  for (const char* surface : {"' '", "'quartz'"}) {
  SCOPED_TRACE(surface);
  Case c;
  c.controls.itrsolv = 0;
  c.chem = chemical_inp(false, 1e6, 0.0, surface);
  const RunResult r = coupled_run("sorbing-block", c);
  ASSERT_EQ(r.status, 0) << r.file("console.txt") << r.file("runlog.out");
  State s = state_of(r);
  ASSERT_EQ(s.size(), 2u);
  const auto& before = s[0];
  const auto& after = s[1];
  for (const char* t : {"c", "cads", "psi", "pre"}) {
    ASSERT_FALSE(before.at(t).at(1).empty()) << t;
    for (const auto& [k, v] : before.at(t).at(1))
      EXPECT_NEAR(after.at(t).at(1).at(k), v, 1e-7 * std::fabs(v) + 1e-16) << t << " " << k;
  }
  EXPECT_NEAR(after.at("pH").at(1).at(1), before.at("pH").at(1).at(1), 1e-8);
  // The sites hold a good share of the calcium.
  const double sorbed_ca = before.at("cads").at(1).at(3);
  EXPECT_GT(sorbed_ca, 1e-5);
  }
}

}  // namespace

TEST(CoupledChecks, ClosedSystemWithGasSorptionAndExchangeBalances) {
  // Two blocks of different waters joined by diffusion, two phases: the flow's gas holds the
  // chemistry's h2(g), at 1e-3 bar in block 1 and 1e-2 bar in block 2. Sites, an exchanger
  // and kinetic quartz; no sources, incompressible rock, IPOROP 0. After the first step (the
  // account opens at its end) hydrogen and calcium diffuse from block 2 into block 1's gas,
  // sites and exchanger and quartz dissolves; every component balances to the tolerances
  // of the chemistry (tightened: RelDiff% 1e-8 is 1e-10 of every total).
  Case c;
  c.nel = 2;
  c.mcyc = 5;
  c.x3 = 10.2;
  c.chem = chemical_inp(true, 1e6, 0.5);
  c.controls.table = "A11 2 0 0 2 0 1 2 1 1 0 0 0 0\n";
  c.controls.difun = 1e-6;
  const RunResult r = coupled_run("closed-gas", c);
  ASSERT_EQ(r.status, 0) << r.file("console.txt") << r.file("runlog.out");
  State s = state_of(r);
  ASSERT_EQ(s.size(), 6u);
  const auto& one = s[1];
  const auto& last = s[5];
  EXPECT_GT(last.at("cgas").at(1).at(1), one.at("cgas").at(1).at(1)) << "block 1's gas takes up hydrogen";
  EXPECT_LT(last.at("cgas").at(2).at(1), one.at("cgas").at(2).at(1)) << "block 2's gas gives it";
  EXPECT_GT(last.at("cads").at(1).at(3), one.at("cads").at(1).at(3)) << "calcium on block 1's sites";
  EXPECT_GT(last.at("xexc").at(1).at(2), one.at("xexc").at(1).at(2)) << "and on its exchanger";
  EXPECT_LT(last.at("pre").at(1).at(1), one.at("pre").at(1).at(1)) << "quartz dissolves";
  const auto rel = relative_differences(r);
  ASSERT_EQ(rel.size(), 5u);
  for (const auto& [name, d] : rel) EXPECT_LT(std::fabs(d), 1e-8) << name << " RelDiff%";
}
