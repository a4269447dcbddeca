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
#include "common/couplestate.hpp"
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

namespace test_coupled_checks {

using namespace cycitcase;
using kfix::row;
using kfix::water;

/// The controls of solute.inp that the cases change.
struct Controls {
  int icoupl = 2, irsfa = 0, itrsolv = 5, igastr = 0, iporop = 0, mxittr = 1;
  double toltr = 1e-4, tolch = 1e-10, tolmb = 1e-14, difun = 1e-9;
  std::string db = "kinetics.dat";  ///< the database file name
  std::string defaults = "1 0 1 1 1 1 0 0 0";  ///< IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG
  std::string table;                             ///< zone-table records
};

std::string solute_inp(const Controls& c) {
  std::ostringstream s;
  s << "# controls\ncoupled checks\n"
    << "# ICOUPL IRSFA ITRSOLV NDHIT IGASTR ISPECP IPOROP IRXSRC IDENRX\n"
    << c.icoupl << " " << c.irsfa << " " << c.itrsolv << " 1 " << c.igastr << " 0 " << c.iporop << " 0 0\n"
    << "# SLMINC RCOUR stimax CPLSW\n1.0e-3 0.0 6.0 0.0\n"
    << c.db << "\niter.out\naqconc.tec\nminerals.tec\ngases.tec\ntimeser.out\n"
    << "# WTIME WUPC DIFUN DIFUNG\n1.0 1.0 " << c.difun << " 0.0\n"
    << "# MXITTR TOLTR MXITCH TOLCH TOLMB TOLSSC TOLSSR\n"
    << c.mxittr << " " << c.toltr << " 300 " << c.tolch << " " << c.tolmb << " 0 0\n"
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
kfix::Inp chemical_inp(bool kinetic_quartz, double area, double cec, const std::string& surface = "' '",
                       const std::string& quartz_zone = "'quartz' 0.5 1\n0.0 1.0e4 0\n") {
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
  in.minzones = kinetic_quartz ? "1\n1\n" + quartz_zone + "*\n" : "1\n1\n'quartz' 0.5 0\n*\n";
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
    put(n, "dliq", 1, FLOWCHEM.dliq_chem(n));
  }
  put(0, "dt", 1, STEPSTATE.DELTEX);
  put(0, "passes", 1, static_cast<double>(COUPLESTATE.ITSQ));
  put(0, "solved", 1, COUPLEWORK.nsolved);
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
  double delten = 1000, x3 = 0, t = 25, p = 1e6;
  Controls controls;
  kfix::Inp chem = chemical_inp(false, 1e6, 5.0);
  std::string db = testutil::slurp(testutil::source_path("tests/chemistry/data/kinetics.dat"));
  std::string react = "0001000400" + std::string(20, '0');  ///< mode 0, MOPR(4) 1, MOPR(8) 4: mass balance
  std::string gener;
};

RunResult coupled_run(const std::string& tag, const Case& c) {
  Inp in;
  in.nel = c.nel;
  in.mcyc = c.mcyc;
  in.mcypr = 1;
  in.delten = c.delten;
  in.deltmx = c.delten;
  in.timax = 1e12;
  in.react = c.react;
  in.gener = c.gener;
  in.p = c.p;
  in.xs = 0.0;
  in.x3 = c.x3;
  in.t = c.t;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"solute.inp", solute_inp(c.controls)}, {"chemical.inp", c.chem.text()}, {c.controls.db, c.db}};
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

TEST(CoupledChecks, ClosedSystemWithGasSorptionAndExchangeBalances) {
  // Two blocks of different waters joined by diffusion, two phases: the flow's gas holds the
  // chemistry's h2(g), at 1e-3 bar in block 1 and 1e-2 bar in block 2. Sites, an exchanger
  // and kinetic quartz; no sources, incompressible rock, IPOROP 0. After the first step (the
  // account opens at its end) hydrogen and calcium diffuse from block 2 into block 1's gas,
  // sites and exchanger and quartz dissolves; every component balances to the tolerances
  // of the chemistry (tightened: RelDiff% 1e-8 is 1e-10 of every total), in one pass per
  // step and in two and three passes of the iterative scheme (TOLTR 0: every pass runs),
  // where each pass starts again from the step's gas, sites and exchanger.
  for (int passes : {1, 2, 3}) {
    SCOPED_TRACE(passes);
    Case c;
    c.nel = 2;
    c.mcyc = 5;
    c.x3 = 10.2;
    c.chem = chemical_inp(true, 1e6, 0.5);
    c.controls.table = "A11 2 0 0 2 0 1 2 1 1 0 0 0 0\n";
    c.controls.difun = 1e-6;
    c.controls.icoupl = passes == 1 ? 2 : 0;
    c.controls.mxittr = passes;
    c.controls.toltr = 0.0;
    const RunResult r = coupled_run("closed-gas", c);
    ASSERT_EQ(r.status, 0) << r.file("console.txt") << r.file("runlog.out");
    State s = state_of(r);
    ASSERT_EQ(s.size(), 6u);
    const auto& one = s[1];
    const auto& last = s[5];
    EXPECT_EQ(last.at("passes").at(0).at(1), passes);
    EXPECT_GT(last.at("cgas").at(1).at(1), one.at("cgas").at(1).at(1)) << "block 1's gas takes up hydrogen";
    EXPECT_LT(last.at("cgas").at(2).at(1), one.at("cgas").at(2).at(1)) << "block 2's gas gives it";
    EXPECT_GT(last.at("cads").at(1).at(3), one.at("cads").at(1).at(3)) << "calcium on block 1's sites";
    EXPECT_GT(last.at("xexc").at(1).at(2), one.at("xexc").at(1).at(2)) << "and on its exchanger";
    EXPECT_LT(last.at("pre").at(1).at(1), one.at("pre").at(1).at(1)) << "quartz dissolves";
    const auto rel = relative_differences(r);
    ASSERT_EQ(rel.size(), 5u);
    for (const auto& [name, d] : rel) EXPECT_LT(std::fabs(d), 1e-8) << name << " RelDiff%";
  }
}

TEST(CoupledChecks, IterativeSchemesBalanceEveryMechanismOverTheirPasses) {
  // Four blocks in one liquid phase joined by diffusion, no sources: the calcium-rich acid
  // water 2 in block 4 beside water 1. Calcium and hydrogen move towards block 1 and the
  // mechanism of the case answers: the exchanger gives sodium for calcium, the sites take
  // calcium and hydrogen, kinetic quartz dissolves. A step of the iterative schemes runs
  // its transport-chemistry passes (ICOUPL 0, TOLTR 0: every pass of MXITTR; ICOUPL 1:
  // blocks that changed by no more than TOLTR are not solved again in the step). Every
  // pass, and the step, must keep what the step started with: every component balances
  // in mbalance.out to the chemistry's tolerance (RelDiff% 1e-8: 1e-10 of every total).
  struct Mechanism {
    const char* name;
    bool kinetic;
    double area, cec;
  };
  const Mechanism mechanisms[] = {{"exchange", false, 0.0, 0.5}, {"sorption", false, 1e6, 0.0},
                                  {"kinetic quartz", true, 0.0, 0.0}};
  struct Scheme {
    int icoupl, passes;
    double toltr;
  };
  const Scheme schemes[] = {{0, 1, 0.0}, {0, 2, 0.0}, {0, 3, 0.0}, {1, 3, 1e-5}};
  for (const Mechanism& m : mechanisms)
    for (const Scheme& k : schemes) {
      SCOPED_TRACE(std::string(m.name) + " ICOUPL " + std::to_string(k.icoupl) + " MXITTR " +
                   std::to_string(k.passes));
      Case c;
      c.nel = 4;
      c.mcyc = 5;
      c.chem = chemical_inp(m.kinetic, m.area, m.cec, "' '", "'quartz' 0.5 1\n0.0 1.0e6 0\n");
      if (m.kinetic) {
        std::string& w2 = c.chem.waters[1];
        const std::string sio2 = row("sio2(aq)", 1, 1e-5, 1e-5);
        ASSERT_NE(w2.find(sio2), std::string::npos);
        w2.replace(w2.find(sio2), sio2.size(), row("sio2(aq)", 1, 1e-7, 1e-7));
      }
      c.controls.table = "A11 4 0 0 2 0 1 0 1 1 0 0 0 0\n";
      c.controls.difun = 1e-5;
      c.controls.icoupl = k.icoupl;
      c.controls.mxittr = k.passes;
      c.controls.toltr = k.toltr;
      const RunResult r = coupled_run("passes", c);
      ASSERT_EQ(r.status, 0) << r.file("console.txt") << r.file("runlog.out");
      State s = state_of(r);
      ASSERT_EQ(s.size(), 6u);
      double solved = 0;
      for (int call = 1; call <= 5; ++call) {
        EXPECT_EQ(s[call].at("passes").at(0).at(1), k.passes) << call;
        solved += s[call].at("solved").at(0).at(1);
      }
      if (k.icoupl == 1) EXPECT_LT(solved, 5 * 4 * k.passes) << "converged blocks were left alone";
      const auto rel = relative_differences(r);
      ASSERT_EQ(rel.size(), 5u);
      for (const auto& [name, d] : rel) EXPECT_LT(std::fabs(d), 1e-8) << name << " RelDiff%";
    }
}

TEST(CoupledChecks, KineticQuartzDissolvesByItsRateLawTimesTheStep) {
  // One block, little quartz with a large area (1e9 m2 per m3 of quartz, IMFLG 1), far
  // below saturation; steps of 1e5 s. The rate law of the input (Rimstidt and Barnes: k25
  // 1.023e-14 mol/m2/s, theta = eta = 1, at 25 C no Arrhenius factor) applied as the kernel
  // does (backward Euler, end-of-step saturation): each step dissolves
  // k A (1 - 10^SI) dt per kg of water, A = F1 vf A_zone m2 per kg of water, F1 =
  // 1/(1000 rho phi). Under IRSFA 0 the area is that of the step's start amount; under
  // IRSFA 1 the kernel recomputes it in its iterations.
  constexpr double K25 = 1.023e-14, A_ZONE = 1e9, VMOL = 22.688e-3, DT = 1e5;  // vmol: kinetics.dat
  for (int irsfa : {0, 1}) {
    SCOPED_TRACE(irsfa);
    Case c;
    c.mcyc = 4;
    c.delten = DT;
    c.controls.irsfa = irsfa;
    c.chem = chemical_inp(true, 0.0, 0.0, "' '", "'quartz' 1.0e-5 1\n0.0 1.0e9 1\n");
    const RunResult r = coupled_run("kinetic-quartz", c);
    ASSERT_EQ(r.status, 0) << r.file("console.txt") << r.file("runlog.out");
    State s = state_of(r);
    ASSERT_EQ(s.size(), 5u);
    for (int step = 1; step <= 4; ++step) {
      SCOPED_TRACE(step);
      const auto& a = s[step - 1];
      const auto& b = s[step];
      const double pre0 = a.at("pre").at(1).at(1), pre1 = b.at("pre").at(1).at(1);
      const double F1 = 1.0 / (1000.0 * b.at("dliq").at(1).at(1) * b.at("phi").at(1).at(1));
      const double area = b.at("area").at(1).at(1), start = F1 * VMOL * pre0 * A_ZONE;
      if (irsfa == 0) {
        EXPECT_NEAR(area, start, 1e-9 * start);
      } else {
        // between the areas of the step's end and start amounts (the block's amount is the
        // start amount while the kernel iterates: see the closing note)
        EXPECT_GE(area, F1 * VMOL * pre1 * A_ZONE * (1 - 1e-9));
        EXPECT_LE(area, start * (1 + 1e-9));
      }
      const double wm = b.at("wm").at(1).at(1), wcont = b.at("wcont").at(1).at(1);
      const double dissolved = K25 * area * (1.0 - std::pow(10.0, b.at("si").at(1).at(1))) * DT * wm * wcont;
      EXPECT_NEAR(pre0 - pre1, dissolved, 1e-6 * dissolved);
      // the silica went into the water
      const double dsio2 = (b.at("ut").at(1).at(6) - a.at("ut").at(1).at(6)) * wcont;
      if (step > 1) EXPECT_NEAR(dsio2, pre0 - pre1, 1e-6 * (pre0 - pre1));
    }
    EXPECT_LT(s[4].at("pre").at(1).at(1), 0.99995 * s[0].at("pre").at(1).at(1)) << "a noticeable share dissolved";
  }
}

/// A column of n blocks fed at its first block by injection water 1: the waters' rows given,
/// the mineral zone given, every block in initial water 1 and mineral zone 1.
Case column(int nel, const kfix::Inp& chem, const std::string& db_name, const std::string& db_path) {
  Case c;
  c.nel = nel;
  c.mcyc = 3;
  c.delten = 5000;
  c.chem = chem;
  c.controls.db = db_name;
  c.controls.defaults = "1 0 1 0 0 0 0 0 0";
  c.controls.table = "A11 1 0 0 1 1 1 0 0 0 0 0 0 0\n";
  c.db = testutil::slurp(testutil::source_path(db_path));
  c.gener = runinp::gener_record("A11 1", "inj 1", "WATE", 1e-4, 1.05e5);
  return c;
}

TEST(CoupledChecks, PitzerBrineWithKineticQuartzOnOneAndFourThreads) {
  // A 2 mol/kg NaCl brine at calcite saturation with kinetic quartz, Pitzer activities from
  // the section of the shipped Pitzer database (MOPR(21) 1), fed with an acid brine under
  // 0.1 bar CO2: 1 and 4 threads write the same files, byte for byte.
  kfix::Inp chem;
  chem.primary = "'h2o' 0\n'h+' 0\n'ca+2' 0\n'hco3-' 0\n'na+' 0\n'cl-' 0\n'sio2(aq)' 0\n*\n";
  chem.minerals = "'calcite' 0 0 0 0\n0.0 0.0 0.0\n'quartz' 1 0 0 0\n1.023e-14 0 1.0 1.0 87.7 0 0 0\n*\n";
  chem.gases = "'co2(g)' 0\n*\n";
  chem.nbwat = 1;
  auto rows = [](const std::string& ca, const std::string& hco3, double sio2) {
    return std::vector<std::string>{row("h2o", 1, 1.0, 1.0), row("h+", 4, 1e-7, 1e-7), ca, hco3,
                                    row("na+", 1, 2.0, 2.0), row("cl-", 1, 2.0, 2.0),
                                    row("sio2(aq)", 1, sio2, sio2)};
  };
  chem.waters = {water(1, 25.0, 1.0, rows(row("ca+2", 2, 1e-3, 1e-3, "calcite"), row("hco3-", 1, 2e-3, 2e-3), 1e-5)),
                 water(1, 25.0, 1.0, rows(row("ca+2", 1, 1e-5, 1e-5), row("hco3-", 2, 1e-3, 1e-3, "co2(g)", -1.0), 1e-6))};
  chem.minzones = "1\n1\n'calcite' 0.02 0\n'quartz' 0.5 1\n0.0 1.0e6 1\n*\n";
  Case c = column(24, chem, "thermok_pitzer.dat", "examples/chem-data/thermok_pitzer.dat");
  c.react[20] = '1';
  c.threads = 1;
  const RunResult one = coupled_run("pitzer-threads1", c);
  c.threads = 4;
  const RunResult four = coupled_run("pitzer-threads4", c);
  ASSERT_EQ(one.status, 0) << one.file("console.txt") << one.file("runlog.out");
  ASSERT_EQ(four.status, 0) << four.file("console.txt");
  EXPECT_TRUE(has(one.file("runlog.out"), "simulation finished"));
  EXPECT_TRUE(has(one.file("VERS"), "PITZ_PAIRS")) << "the Pitzer model set up";
  EXPECT_FALSE(has(one.file("runlog.out"), "Check results!"));
  for (const char* n : {"runlog.out", "iter.out", "SAVE", "savechem", "chemical.out", "solute.out", "state.log",
                        "aqconc.tec", "minerals.tec", "mbalance.out"})
    EXPECT_EQ(one.file(n), four.file(n)) << n;
  State s = state_of(one);
  ASSERT_EQ(s.size(), 4u);
  // quartz dissolves everywhere, calcite where the acid brine enters
  EXPECT_LT(s[3].at("pre").at(12).at(2), s[0].at("pre").at(12).at(2));
  EXPECT_LT(s[3].at("pre").at(1).at(1), s[0].at("pre").at(1).at(1));
}

TEST(CoupledChecks, GridDatabaseStepEqualsItsNativeTwin) {
  // The kernel fixture system (calcite, CO2) in four blocks at 25 C and 1 bar, a node of the
  // grid: an acid water under 0.1 bar CO2 in block 1 beside calcite-saturated water, joined
  // by diffusion. Once with the native fixture database and once with its
  // pressure-temperature grid twin (MOPR(17) 1; the nodes hold the native fits' values):
  // the coupled steps (assign_high_PT in every block) find the same states.
  kfix::Inp chem;
  chem.niwat = 2;
  chem.waters = {
      water(1, 25.0, 1.0,
            kfix::fixture_rows(row("h+", 4, 1e-8, 1e-8), row("ca+2", 2, 5e-4, 5e-4, "calcite"),
                               row("hco3-", 2, 1e-3, 1e-3, "co2(g)", -2.0), 1e-3, 1e-3)),
      water(2, 25.0, 1.0,
            kfix::fixture_rows(row("h+", 4, 1e-6, 1e-6), row("ca+2", 1, 1e-5, 1e-5),
                               row("hco3-", 2, 1e-3, 1e-3, "co2(g)", -1.0), 1e-3, 1e-3))};
  chem.minzones = "1\n1\n'calcite' 0.02 0\n*\n";
  auto four_blocks = [&](const std::string& name, const std::string& path) {
    Case c;
    c.nel = 4;
    c.mcyc = 3;
    c.delten = 5000;
    c.p = 1e5;
    c.chem = chem;
    c.controls.db = name;
    c.controls.difun = 1e-6;
    c.controls.defaults = "1 0 1 0 0 0 0 0 0";
    c.controls.table = "A11 1 0 0 2 0 1 0 0 0 0 0 0 0\n";
    c.db = testutil::slurp(testutil::source_path(path));
    return c;
  };
  Case native = four_blocks("fixture.dat", "tests/chemistry/data/fixture.dat");
  Case grid = four_blocks("ptgrid.dat", "tests/chemistry/data/ptgrid_fixture.dat");
  grid.react[16] = '1';
  const RunResult a = coupled_run("native-db", native);
  const RunResult b = coupled_run("grid-db", grid);
  ASSERT_EQ(a.status, 0) << a.file("console.txt") << a.file("runlog.out");
  ASSERT_EQ(b.status, 0) << b.file("console.txt") << b.file("runlog.out");
  EXPECT_FALSE(has(b.file("runlog.out"), "Check results!"));
  State sa = state_of(a), sb = state_of(b);
  ASSERT_EQ(sa.size(), 4u);
  ASSERT_EQ(sb.size(), 4u);
  for (int call = 1; call <= 3; ++call)
    for (const char* t : {"c", "pre", "pH", "ut", "T"})
      for (const auto& [n, values] : sa[call].at(t))
        for (const auto& [k, v] : values)
          EXPECT_NEAR(sb[call].at(t).at(n).at(k), v, 1e-9 * std::fabs(v) + 1e-20)
              << call << " " << t << " " << n << " " << k;
  // the acid water dissolves calcite in the first block
  EXPECT_LT(sb[3].at("pre").at(1).at(1), sb[0].at("pre").at(1).at(1));
}

}  // namespace test_coupled_checks
