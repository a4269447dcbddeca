/// Whole runs of the coupled program fed through its sinks and sources, with the program's
/// flow equations, chemistry input, coupling step, chemistry and mass balance. They show: a
/// column flushed with five pore volumes of its own water holds that water in every block,
/// per kg of water, at 25 and 150 C, for a dilute water and for a brine whose salt the flow
/// carries too, and the balance of mbalance.out closes with an input that the test forms
/// from the rates of the sources, the step lengths and the water's composition; the carbon
/// of CO2 injected by the flow balances, with and without transport.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chemistry/kernel_fixture.hpp"
#include "chemout/massbal.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/flowchem.hpp"
#include "common/stepstate.hpp"
#include "coupling/couple.hpp"
#include "cycit_case.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"
#include "run/out.hpp"

namespace test_source_balance {

using namespace cycitcase;
using kfix::row;
using kfix::water;

/// The transport controls of solute.inp that the cases change.
struct Controls {
  int itrsolv = 5, igastr = 0;
  int izbg = 0;  ///< injection-gas zone of block A11 1
};

/// solute.inp: one pass per step, tight chemistry tolerances, the mass balance of every
/// component; block A11 1 takes injection water 1.
std::string solute_inp(const std::string& db, const Controls& c) {
  std::ostringstream s;
  s << "# controls\nsource balance\n"
    << "# ICOUPL IRSFA ITRSOLV NDHIT IGASTR ISPECP IPOROP IRXSRC IDENRX\n2 0 " << c.itrsolv << " 1 " << c.igastr
    << " 0 0 0 0\n"
    << "# SLMINC RCOUR stimax CPLSW\n1.0e-3 0.0 8.0 0.0\n"
    << db << "\niter.out\naqconc.tec\nminerals.tec\ngases.tec\ntimeser.out\n"
    << "# WTIME WUPC DIFUN DIFUNG\n1.0 1.0 0.0 0.0\n"
    << "# MXITTR TOLTR MXITCH TOLCH TOLMB TOLSSC TOLSSR\n1 1.0e-4 300 1.0e-10 1.0e-14 0 0\n"
    << "# NWFREQ NWNODE NWPRI NWMIN NWAQ NWADS NWEXC ICONFLAG MINFLAG IGASFLAG\n1 0 0 0 0 0 0 0 0 0\n"
    << "# default zones: IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG\n1 0 0 0 0 0 0 0 0\n"
    << "# zone table\nA11 1 0 0 1 1 0 0 0 0 0 0 " << c.izbg << " 0\nend\n";
  return s.str();
}

// ---- in the child

/// After every coupling step one line per value: call, what, block or component, value.
void log_step() {
  static int call = 0;
  ++call;
  std::FILE* f = std::fopen("steps.log", "a");
  if (!f) return;
  auto put = [&](const char* what, i64 n, i64 k, double v) {
    std::fprintf(f, "%d %s %lld %lld %a\n", call, what, static_cast<long long>(n), static_cast<long long>(k), v);
  };
  const BlockChem& B = BLOCKCHEM;
  const MassAccount& a = MASSACCT;
  put("dt", 0, 0, STEPSTATE.DELTEX);
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    put("wm", n, 0, FLOWCHEM.dliq_chem(n) * COUPLEWORK.wfrac(n));
    for (i64 k = 1; k <= chemsys.npri; ++k) {
      put("ut", n, k, B.ut(n, k));
      put("ctot", n, k, B.ctot(n, k));
    }
  }
  for (i64 k = 1; k <= chemsys.npri; ++k) {
    put("aq_in", 0, k, a.aq_in(k));
    put("aq_out", 0, k, a.aq_out(k));
    put("gas_in", 0, k, a.gas_in(k));
    put("gas_out", 0, k, a.gas_out(k));
    put("init_aq", 0, k, a.init_aq(k));
    put("cur_aq", 0, k, a.cur_aq(k));
  }
  std::fclose(f);
}

void couple_logged(i64& icpl, i64& itch, i64& itchmx, i64& itchtot, Arr2<double, MNEL, MSWMIN>& swfrac,
                   Arr1<double, MNEL>& ionstr_sw, double& swcrit, double& swmax,
                   Arr1<double, MNEL>& rtgas_old, FStr<5>& elem, i64& ireserved) {
  COUPLE(icpl, itch, itchmx, itchtot, swfrac, ionstr_sw, swcrit, swmax, rtgas_old, elem, ireserved);
  log_step();
}

// ---- in the test

/// steps[call][what][block or 0][component or 0]
using Steps = std::map<int, std::map<std::string, std::map<long, std::map<long, double>>>>;

Steps steps_of(const RunResult& r) {
  Steps s;
  for (const std::string& l : r.lines("steps.log")) {
    std::istringstream in(l);
    int call = 0;
    long n = 0, k = 0;
    std::string what, hex;
    in >> call >> what >> n >> k >> hex;
    s[call][what][n][k] = std::strtod(hex.c_str(), nullptr);
  }
  return s;
}

RunResult coupled_run(const std::string& tag, const Inp& in, const std::string& chemical, const Controls& c = {}) {
  const std::string db = "thermok.dat";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"solute.inp", solute_inp(db, c)},
      {"chemical.inp", chemical},
      {db, testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat"))}};
  return run_case(tag, in, Assembly::Program, files, [] {
    omp_set_num_threads(2);
    FlowCalls& F = FLOWCALLS;
    F.OUT = OUT;
    F.BALLA = BALLA;
    F.COUPLE = couple_logged;
    F.CHEMIN = read_chemistry_input;
  });
}

TEST(SourceBalance, ColumnFlushedWithItsOwnWaterHoldsItPerKgOfWater) {
  // Eight blocks of 1 m3 (porosity 0.3), water injected into the first block and the same
  // mass of fluid produced from the last, for five pore volumes. The column holds the
  // injection water from the start, so every block must keep its totals per kg of water
  // exactly. The brine is carried by the flow too (salt injected beside the water, at the
  // water's salt mass fraction): its liquid is 1.17 kg/L of which 77 % is water. Were the
  // injection taken per litre of liquid, the blocks would end at the injected totals
  // divided by the liquid density (+0.3 % at 25 C, +9 % at 150 C, -15 % for the brine).
  // Without transport (ITRSOLV 0) a stronger injection water changes nothing: the blocks
  // keep their water and the balance counts no input or output.
  constexpr int NEL = 8;
  constexpr double WATER_RATE = 1e-2;                      // kg/s
  constexpr double PORE_KG = NEL * 0.3 * 1000.0;           // kg of water in the pores, about
  constexpr double DT = 2e4;                               // s
  constexpr double M_NACL = 0.05844277;                    // kg/mol
  struct Case {
    const char* what;
    double t, enthalpy, salt_rate;  // C, J/kg, kg/s of NaCl beside the water
    int itrsolv = 5;                // 0: no transport, an injection water three times as strong
  };
  const Case cases[] = {{"dilute 25 C", 25, 1.05e5, 0},
                        {"dilute 150 C", 150, 6.35e5, 0},
                        {"brine 25 C", 25, 1.05e5, 3e-3},
                        {"brine 150 C", 150, 6.35e5, 3e-3},
                        {"no transport", 25, 1.05e5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // mol per kg of water of Na and Cl: the flow's salt, or a dilute water
    const double molal = c.salt_rate > 0 ? c.salt_rate / WATER_RATE / M_NACL : 2e-3;
    kfix::Inp chem;
    chem.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'cl-' 0\n*\n";
    chem.minerals = "*\n";
    chem.gases = "*\n";
    chem.nbwat = 1;
    auto rows = [](double m) {
      return std::vector<std::string>{row("h2o", 1, 1.0, 1.0), row("h+", 4, 1e-7, 1e-7), row("na+", 1, m, m),
                                      row("cl-", 1, m, m)};
    };
    const double injected = c.itrsolv == 0 ? 3 * molal : molal;
    chem.waters = {water(1, c.t, 1.0, rows(molal)), water(1, c.t, 1.0, rows(injected))};
    Inp in;
    in.nel = NEL;
    in.mcyc = static_cast<int>(5 * PORE_KG / WATER_RATE / DT) + 1;
    in.mcypr = 1;
    in.delten = in.deltmx = DT;
    in.timax = 1e12;
    in.re1 = 1e-10;  // the flow's water balance well below the tolerance of the test
    in.react = "0001000400" + std::string(20, '0');  // mode 0, MOPR(4) 1, MOPR(8) 4: the balance
    in.p = 5e6;
    in.t = c.t;
    in.xs = c.salt_rate / (WATER_RATE + c.salt_rate);
    in.x3 = 0;
    in.gener = runinp::gener_record("A11 1", "inj 1", "WATE", WATER_RATE, c.enthalpy);
    if (c.salt_rate > 0) in.gener += runinp::gener_record("A11 1", "inj 2", "NACL", c.salt_rate, c.enthalpy);
    in.gener += runinp::gener_record("A11 8", "pro 1", "WATE", -(WATER_RATE + c.salt_rate), c.enthalpy);
    Controls ctl;
    ctl.itrsolv = c.itrsolv;
    const RunResult r = coupled_run("flushed", in, chem.text(), ctl);
    ASSERT_EQ(r.status, 0) << r.file("console.txt") << r.file("runlog.out");
    const Steps s = steps_of(r);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(in.mcyc));
    const auto& last = s.rbegin()->second;
    const i64 na = 3, cl = 4;
    // Five pore volumes went through.
    double t = 0;
    for (const auto& [call, v] : s) t += v.at("dt").at(0).at(0);
    EXPECT_GT(WATER_RATE * t, 5 * PORE_KG);
    for (long n = 1; n <= NEL; ++n)
      for (i64 k : {na, cl}) {
        if (c.itrsolv == 0) {
          // The solutes stay where they are (per litre of the unchanged pore water; the
          // water the flow presses in dilutes them per kg).
          const double first = s.begin()->second.at("ut").at(n).at(k);
          EXPECT_NEAR(last.at("ut").at(n).at(k), first, 1e-12 * first) << "block " << n << " component " << k;
          continue;
        }
        const double per_kg = last.at("ut").at(n).at(k) / last.at("wm").at(n).at(0);
        EXPECT_NEAR(per_kg, molal, 1e-6 * molal) << "block " << n << " component " << k;
        EXPECT_NEAR(last.at("ctot").at(n).at(k), molal, 1e-6 * molal) << "block " << n << " component " << k;
      }
    if (c.salt_rate > 0) EXPECT_LT(last.at("wm").at(1).at(0), 0.95) << "the flow's salt takes a share of the liquid";
    // The balance: its input is the water's totals times the water the source brought after
    // the account opened (at the end of the first step); without transport the sources carry
    // nothing.
    double kg = 0;
    for (const auto& [call, v] : s)
      if (call > 1) kg += WATER_RATE * v.at("dt").at(0).at(0);
    if (c.itrsolv == 0) kg = 0;
    for (i64 k : {na, cl}) {
      EXPECT_NEAR(last.at("aq_in").at(0).at(k), kg * injected, 1e-9 * kg * injected) << k;
      const double in_init = last.at("aq_in").at(0).at(k) + last.at("init_aq").at(0).at(k);
      const double out_cur = last.at("aq_out").at(0).at(k) + last.at("cur_aq").at(0).at(k);
      EXPECT_NEAR(out_cur, in_init, 1e-8 * in_init) << k;
      if (c.itrsolv != 0)
        EXPECT_GT(last.at("aq_out").at(0).at(k), 4 * last.at("cur_aq").at(0).at(k)) << "most of it left again";
      else
        EXPECT_EQ(last.at("aq_out").at(0).at(k), 0.0);
    }
    const auto rel = relative_differences(r);
    ASSERT_EQ(rel.size(), 2u);
    for (const auto& [name, d] : rel) EXPECT_LT(std::fabs(d), 1e-6) << name << " RelDiff%";
  }
}

TEST(SourceBalance, CarbonOfTheFlowsCo2Balances) {
  // CO2 injected by the flow (a CO2 source beside the water) into the first of eight blocks
  // of a column of dilute water, the fluid produced from the last by a well on
  // deliverability: a gas phase spreads and reaches the production block. The flow carries the CO2; the chemistry takes
  // the flow's dissolved and gaseous CO2 at every step. The carbon balance closes to the
  // chemistry's tolerance, with the gas transport off and on (an injection-gas zone at the
  // source) and without any transport; its gas input is the CO2 the flow injected, up to
  // what the chemistry's own transport of the dissolved CO2 moves otherwise than the flow
  // (here within 1 %), and the gas the production took leaves as gas output.
  constexpr double WATER_RATE = 1e-2, CO2_RATE = 1e-3, DT = 4e3, T_END = 4e5;  // kg/s, s
  constexpr double M_CO2 = 0.044;                                              // kg/mol
  kfix::Inp chem;
  chem.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'cl-' 0\n'hco3-' 0\n*\n";
  chem.minerals = "*\n";
  chem.gases = "'co2(g)' 0\n*\n";
  chem.nbwat = 1;
  const std::vector<std::string> rows = {row("h2o", 1, 1.0, 1.0), row("h+", 4, 1e-6, 1e-6),
                                         row("na+", 1, 1e-2, 1e-2), row("cl-", 1, 1e-2, 1e-2),
                                         row("hco3-", 1, 1e-5, 1e-5)};
  chem.waters = {water(1, 25.0, 1.0, rows), water(1, 25.0, 1.0, rows)};
  chem.otherzones =
      "# gas zones\n1 1\n1\n'co2(g)' 1.0e-4\n*\n1\n'co2(g)' 1.0\n*\n# permeability zones\n*\n"
      "# adsorption zones\n*\n# Kd zones\n*\n# exchange zones\n*\n";
  Inp in;
  in.nel = 8;
  in.mcyc = 1000;
  in.mcypr = 1;
  in.mop = runinp::mop_with({{16, 4}});  // the step doubles after a quick convergence
  in.delten = 100;
  in.deltmx = DT;
  in.timax = T_END;
  in.react = "0001000400" + std::string(20, '0');
  in.p = 2e6;
  in.t = 25;
  in.xs = 0;
  in.x3 = 0;
  in.gener = runinp::gener_record("A11 1", "inj 1", "WATE", WATER_RATE, 1.05e5) +
             runinp::gener_record("A11 1", "inj 2", "COM3", CO2_RATE, 5e5) +
             runinp::gener_record("A11 8", "pro 1", "DELV", 1e-12, 2e6);  // held near 2 MPa
  struct Case {
    const char* what;
    Controls c;
  };
  const Case cases[] = {{"no gas transport", {5, 0, 0}}, {"gas transport", {5, 1, 1}}, {"no transport", {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = coupled_run("flow-co2", in, chem.text(), c.c);
    ASSERT_EQ(r.status, 0) << r.file("console.txt") << r.file("runlog.out");
    const Steps s = steps_of(r);
    ASSERT_GT(s.size(), 10u);
    const auto& last = s.rbegin()->second;
    double t = 0;  // after the account opened
    for (const auto& [call, v] : s)
      if (call > 1) t += v.at("dt").at(0).at(0);
    EXPECT_NEAR(t + s.begin()->second.at("dt").at(0).at(0), T_END, 1.0) << "the run reached its end";
    const i64 hco3 = 5;
    const double injected = CO2_RATE * t / M_CO2;
    EXPECT_GT(last.at("gas_out").at(0).at(hco3), 0.01 * injected) << "gas reached the production";
    if (c.c.itrsolv != 0) {
      EXPECT_NEAR(last.at("gas_in").at(0).at(hco3), injected, 0.01 * injected);
    } else {
      // The dissolved CO2 the flow produced leaves the chemistry's blocks where the import
      // takes the flow's: the flow's input less that; the water carries nothing.
      EXPECT_LT(last.at("gas_in").at(0).at(hco3), injected);
      EXPECT_GT(last.at("gas_in").at(0).at(hco3), 0.5 * injected);
      for (const char* f : {"aq_in", "aq_out"})
        for (i64 k = 3; k <= 5; ++k) EXPECT_EQ(last.at(f).at(0).at(k), 0.0) << f << " " << k;
    }
    const auto rel = relative_differences(r);
    ASSERT_EQ(rel.size(), 3u);
    for (const auto& [name, d] : rel) EXPECT_LT(std::fabs(d), 1e-6) << name << " RelDiff%";
  }
}

}  // namespace test_source_balance
