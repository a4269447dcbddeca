/// Whole runs of the program with the chemistry of every grid block: a column of sand with
/// calcite, its water at calcite equilibrium under 0.01 bar CO2, fed at its first block by a
/// water under 0.1 bar CO2 that dissolves calcite. The program's own flow equations,
/// chemistry input, coupling step and chemistry. They show: modes 0 and 4 run to their end; calcite dissolves where
/// the water enters and the porosity grows by the volume it left, block by block; 1 and 4
/// threads write the same files; the 51st chemistry failure of a pass ends the run with its
/// messages and leaves the restart file alone.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couple.hpp"
#include "cycit_case.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"
#include "run/out.hpp"

namespace test_chemistry_runs {

using namespace cycitcase;

constexpr double INJ_RATE = 1e-4;  ///< kg/s of water into the first block

const char* CHEMICAL_INP = R"(# calcite and CO2
A column of calcite sand
'h2o' 0
'h+' 0
'ca+2' 0
'hco3-' 0
'na+' 0
'cl-' 0
*
*
*
'calcite' 0 0 0 0
0.0 0.0 0.0
*
'co2(g)' 0
*
*
*
*
1 1
# the water of the column
1 25.0 1.0
'h2o'   1 1.0    1.0    ' '       0.0
'h+'    4 1.0e-8 1.0e-8 ' '       0.0
'ca+2'  2 5.0e-4 5.0e-4 'calcite' 0.0
'hco3-' 2 1.0e-3 1.0e-3 'co2(g)'  -2.0
'na+'   1 1.0e-3 1.0e-3 ' '       0.0
'cl-'   1 1.0e-3 1.0e-3 ' '       0.0
*
# the injected water
1 25.0 1.0
'h2o'   1 1.0    1.0    ' '       0.0
'h+'    4 1.0e-6 1.0e-6 ' '       0.0
'ca+2'  1 1.0e-5 1.0e-5 ' '       0.0
'hco3-' 2 1.0e-3 1.0e-3 'co2(g)'  -1.0
'na+'   1 1.0e-3 1.0e-3 ' '       0.0
'cl-'   1 1.0e-3 1.0e-3 ' '       0.0
*
1
1
'calcite' 0.02 0
*
# no gas, permeability-porosity, adsorption, Kd or exchange zones
*
*
*
*
*
)";

/// solute.inp: ICOUPL 2 with IPOROP 1; the first block takes the injected water.
std::string solute_inp(int mxitch) {
  std::ostringstream s;
  s << "# controls\ncalcite column\n"
    << "# ICOUPL IRSFA ITRSOLV NDHIT IGASTR ISPECP IPOROP IRXSRC IDENRX\n2 0 5 1 0 0 1 0 0\n"
    << "# SLMINC RCOUR stimax CPLSW\n1.0e-3 0.0 6.0 0.0\n"
    << "thermok.dat\niter.out\naqconc.tec\nminerals.tec\ngases.tec\ntimeser.out\n"
    << "# WTIME WUPC DIFUN DIFUNG\n1.0 1.0 1.0e-9 0.0\n"
    << "# MXITTR TOLTR MXITCH TOLCH TOLMB TOLSSC TOLSSR\n1 1.0e-4 " << mxitch << " 1.0e-8 1.0e-10 0 0\n"
    << "# NWFREQ NWNODE NWPRI NWMIN NWAQ NWADS NWEXC ICONFLAG MINFLAG IGASFLAG\n1 0 0 0 0 0 0 0 0 0\n"
    << "# default zones: IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG\n1 0 1 0 0 0 0 0 0\n"
    << "# zone table\nA11 1 0 0 1 1 1 0 0 0 0 0 0 0\nend\n";
  return s.str();
}

/// The REACT record: run mode, MOPR(4) 1.
std::string react(int mode) { return std::to_string(mode) + "001" + std::string(26, '0'); }

// ---- in the child

/// What each coupling step leaves: step, porosity, calcite, pH of blocks 1 and 2, the
/// calcite lost and porosity gained over all blocks, in hex.
void couple_logged(i64& icpl, i64& itch, i64& itchmx, i64& itchtot, Arr2<double, MNEL, MSWMIN>& swfrac,
                   Arr1<double, MNEL>& ionstr_sw, double& swcrit, double& swmax,
                   Arr1<double, MNEL>& rtgas_old, FStr<5>& elem, i64& ireserved) {
  COUPLE(icpl, itch, itchmx, itchtot, swfrac, ionstr_sw, swcrit, swmax, rtgas_old, elem, ireserved);
  std::FILE* f = std::fopen("couple.log", "a");
  if (!f) return;
  const BlockChem& B = BLOCKCHEM;
  double lost = 0, gained = 0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    lost += (B.preold(n, 1) - B.pre(n, 1)) * B.vmol_blk(n, 1);
    gained += ELEMTAB.PHI(n) - ELEMTAB.PHIOLD(n);
  }
  std::fprintf(f, "%lld %lld %a %a %a %a %a %a\n", static_cast<long long>(STEPSTATE.KCYC),
               static_cast<long long>(itch), ELEMTAB.PHI(1), B.pre(1, 1), B.pH(1), B.pH(2), lost, gained);
  std::fclose(f);
}

/// The program's coupling step with every block's totals moved off its water at the first
/// call and a single kernel iteration allowed: every block fails.
void couple_failing(i64& icpl, i64& itch, i64& itchmx, i64& itchtot, Arr2<double, MNEL, MSWMIN>& swfrac,
                    Arr1<double, MNEL>& ionstr_sw, double& swcrit, double& swmax,
                    Arr1<double, MNEL>& rtgas_old, FStr<5>& elem, i64& ireserved) {
  static bool first = true;
  if (first) {
    first = false;
    soluctl.MXITCH = 1;
    for (i64 n = 1; n <= DIMS.NEL; ++n)
      for (i64 k = 1; k <= chemsys.npri; ++k)
        if (k != chemsys.nw) BLOCKCHEM.ut(n, k) *= 1.3, BLOCKCHEM.utold(n, k) *= 1.3;
  }
  COUPLE(icpl, itch, itchmx, itchtot, swfrac, ionstr_sw, swcrit, swmax, rtgas_old, elem, ireserved);
}

// ---- in the test

struct RunSetup {
  int mode = 0, threads = 2, mcyc = 6, nel = 12, mxitch = 300;
  bool failing = false;
};

RunResult chemistry_run(const std::string& tag, const RunSetup& c) {
  Inp in;
  in.nel = c.nel;
  in.mcyc = c.mcyc;
  in.delten = 5000;
  in.react = react(c.mode);
  in.p = 1e6;
  in.xs = 0.0;
  in.t = 25;
  in.gener = runinp::gener_record("A11 1", "inj 1", "WATE", INJ_RATE, 1.05e5);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"solute.inp", solute_inp(c.mxitch)},
      {"chemical.inp", CHEMICAL_INP},
      {"thermok.dat", testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat"))},
      {"savechem", "the state saved by an earlier run\n"}};
  return run_case(tag, in, Assembly::Program, files, [c] {
    omp_set_num_threads(c.threads);
    FlowCalls& F = FLOWCALLS;
    F.OUT = OUT;
    F.BALLA = BALLA;
    F.COUPLE = c.failing ? couple_failing : couple_logged;
    F.CHEMIN = read_chemistry_input;
  });
}

struct Step {
  long long kcyc, itch;
  double phi1, pre1, ph1, ph2, lost, gained;
};

std::vector<Step> steps_of(const RunResult& r) {
  std::vector<Step> v;
  for (const std::string& l : r.lines("couple.log")) {
    std::istringstream s(l);
    Step k{};
    std::string t[6];
    s >> k.kcyc >> k.itch >> t[0] >> t[1] >> t[2] >> t[3] >> t[4] >> t[5];
    double* x[] = {&k.phi1, &k.pre1, &k.ph1, &k.ph2, &k.lost, &k.gained};
    for (int j = 0; j < 6; ++j) *x[j] = std::strtod(t[j].c_str(), nullptr);
    v.push_back(k);
  }
  return v;
}

TEST(ChemistryRuns, ModesZeroAndFourDissolveCalciteWhereTheWaterEnters) {
  for (int mode : {0, 4}) {
    RunSetup c;
    c.mode = mode;
    const RunResult r = chemistry_run("calcite" + std::to_string(mode), c);
    ASSERT_EQ(r.status, 0) << "mode " << mode << "\n" << r.file("console.txt") << r.file("runlog.out");
    const std::vector<Step> s = steps_of(r);
    ASSERT_EQ(s.size(), mode == 0 ? 6u : 5u) << mode;
    EXPECT_TRUE(has(r.file("iter.out"), "simulation finished")) << mode;
    EXPECT_FALSE(has(r.file("runlog.out"), "Check results!")) << mode;
    EXPECT_FALSE(has(r.file("runlog.out"), "stimax")) << mode;
    double phi = 0.3, pre = s.front().pre1;
    for (const Step& k : s) {
      EXPECT_GT(k.itch, 0) << "step " << k.kcyc;
      // Calcite dissolves in the block the acid water enters; the porosity of every block
      // grows by the volume of calcite it lost in the step.
      EXPECT_LE(k.pre1, pre) << "step " << k.kcyc;
      EXPECT_GE(k.phi1, phi) << "step " << k.kcyc;
      if (mode == 0) EXPECT_NEAR(k.gained, k.lost, 1e-8 * std::fabs(k.lost)) << "step " << k.kcyc;
      pre = k.pre1, phi = k.phi1;
      EXPECT_LT(k.ph1, k.ph2 + 1e-9) << "the entering water is the more acid, step " << k.kcyc;
    }
    EXPECT_LT(s.back().pre1, s.front().pre1);
  }
}

TEST(ChemistryRuns, OneAndFourThreadsWriteTheSameFiles) {
  RunSetup c;
  c.nel = 60;
  c.mcyc = 4;
  c.threads = 1;
  const RunResult one = chemistry_run("chem-threads1", c);
  c.threads = 4;
  const RunResult four = chemistry_run("chem-threads4", c);
  ASSERT_EQ(one.status, 0) << one.file("console.txt");
  ASSERT_EQ(four.status, 0) << four.file("console.txt");
  for (const char* n : {"runlog.out", "iter.out", "SAVE", "savechem", "VERS", "chemical.out", "solute.out",
                        "couple.log", "chdump.out"})
    EXPECT_EQ(one.file(n), four.file(n)) << n;
  EXPECT_FALSE(one.file("couple.log").empty());
}

TEST(ChemistryRuns, TheFiftyFirstFailureEndsTheRun) {
  RunSetup c;
  c.nel = 60;
  c.failing = true;
  c.threads = 3;
  const RunResult r = chemistry_run("chem-abort", c);
  EXPECT_EQ(r.status, 1);
  const std::string log = r.file("runlog.out");
  EXPECT_TRUE(has(log,
                  "  Time (seconds) =  5.0000E+03\n\n  More than 50 chemistry convergence failures in one "
                  "time step\n  Abort\n"))
      << log.substr(log.size() > 400 ? log.size() - 400 : 0);
  EXPECT_TRUE(
      has(r.file("console.txt"),
          "\n  More than 50 chemistry convergence failures in one time step\n  Abort: see chdump.out\n"));
  EXPECT_EQ(r.file("savechem"), "the state saved by an earlier run\n") << "not rewritten";
  EXPECT_FALSE(has(r.file("iter.out"), "simulation finished"));
}

}  // namespace test_chemistry_runs
