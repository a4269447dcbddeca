/// Synthetic transport problems for the tests of the coupling step.
#include "transport_fixture.hpp"

#include <gtest/gtest.h>
#include <omp.h>
#include <unistd.h>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/conntab.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowres.hpp"
#include "common/flowview.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couplesteps.hpp"
#include "coupling/transport.hpp"
#include "support/testutil.hpp"

namespace tfix {

// Builds small transport problems by writing straight into the global tables that the coupling
// step reads, and offers short calls to run parts of the step and read the totals back. reset
// comes first and gives separate blocks of liquid-saturated water; chain then joins them in a row,
// and flow_along, water, gas and liquid_density adjust the result. chain clears the velocities, so
// flow_along has to follow it. Other helpers capture the output files and load expected texts.
// This shared instance holds the arguments of COUPLE between calls.
CoupleArgs ARGS;

void CoupleArgs::call() {
  COUPLE(icpl, itch, itchmx, itchtot, swfrac, ionstr_sw, swcrit, swmax, rtgas_old, elem, reserved);
}
// The arrays swfrac, ionstr_sw and rtgas_old keep their contents here, and reset does not call
// this, so a test that depends on them has to fill them.
void CoupleArgs::clear() {
  icpl = itch = itchmx = itchtot = reserved = 0;
  swcrit = swmax = 0;
  elem = "";
}

Files::Files(const std::string& tag) {
  dir = testutil::scratch_dir(tag);
  fio::open(UNIT_OUT, dir + "/flow.out", fio::Status::Replace);
  fio::open(UNIT_RUNLOG, dir + "/runlog.out", fio::Status::Replace);
  fio::open(UNIT_LINEQ, dir + "/LINEQ", fio::Status::Replace);
}
Files::~Files() {
  // Checking first lets a test close one of the units itself before the object goes out of scope.
  for (i64 u : {UNIT_OUT, UNIT_RUNLOG, UNIT_LINEQ})
    if (fio::is_open(u)) fio::close(u);
}
std::string Files::runlog() const {
  // The text is read back through the file path, so lines still held in the unit's buffer would be
  // missing without the flush.
  fio::flush(UNIT_RUNLOG);
  return testutil::slurp(dir + "/runlog.out");
}
std::string Files::flow_out() const {
  fio::flush(UNIT_OUT);
  return testutil::slurp(dir + "/flow.out");
}
std::string Files::lineq() const {
  fio::flush(UNIT_LINEQ);
  return testutil::slurp(dir + "/LINEQ");
}

namespace {

/// Every word of the current set of element n: liquid-saturated water at 1000 kg/m3.
void plain_water_set(i64 n) {
  const i64 off = par_set(n, 1);
  // Clearing the whole set first removes words left by an earlier test; the assignments below must
  // therefore come after it.
  for (i64 w = 1; w <= DIMS.NSEC; ++w) SECPAR.PAR(off + w) = 0;
  par_word(n, 1, IPLIQ, PW_SAT) = 1;
  par_word(n, 1, IPLIQ, PW_DEN) = 1000;
  par_word(n, 1, IPLIQ, pw_mass(1)) = 1;
  par_word(n, 1, IPGAS, pw_mass(1)) = 1;
  SECPAR.PAR(par_temp(off)) = 25;
}

}  // namespace

void reset(i64 nel, i64 npri, double dt, double phi) {
  // Small problems: a few threads are plenty, and the machine is shared.
  omp_set_num_threads(2);
  DimsTab& D = DIMS;
  D.NK = 3;
  D.NPH = 3;
  D.NEQ = 4;
  D.NB = 6;
  D.IEOS = 14;
  derive_dims();
  D.NEL = D.NELA = nel;
  // No connections yet: the blocks stay isolated until chain is called.
  D.NCON = D.NOGN = 0;
  ROCKTAB.NM = 1;
  ROCKTAB.MAT(1) = "ROCK1";

  ChemSys& S = chemsys;
  // Assigning a fresh object drops minerals, gases, groups and species numbers left by an earlier
  // test in the same process.
  S = ChemSys{};
  S.npri = S.npaq = npri;
  for (i64 j = 1; j <= npri; ++j) S.trflag(j) = 0;
  for (i64 j = 1; j <= MPRI; ++j) chemprops.diff_d0(j) = chemprops.diff_ea(j) = 0;

  SoluCtl& C = soluctl;
  C.ICOUPL = 2;
  C.ITRSOLV = 5;
  C.IGASTR = 0;
  C.IPOROP = 0;
  C.SLMINC = 1e-4;
  C.WUPC = 1;
  C.DIFUN = C.DIFUNEA = C.DIFUNG = 0;
  C.MEMFAC = C.DIFADD = 0;
  C.MEMEXP = 1;
  C.MXITTR = 1;
  C.TOLTR = 1e-4;
  C.TOLSSC = C.TOLSSR = 0;
  C.NWFREQ = 1;
  C.ITERALL = 0;

  for (i64 k = 1; k <= MMOPR; ++k) OPTIONS.MOPR(k) = 0;
  OPTIONS.MOPR(1) = 5;
  LinSolver& L = LSOLV;
  L.CLOSUR = 1e-14;
  L.NMAXIT = 1000;
  L.ZPROCS = "Z0";
  L.OPROCS = "O0";
  PARAMS.TEXP = 1.8;
  PARAMS.TIMAX = 0;
  STEPSTATE.KCYC = 1;
  STEPSTATE.ITER = 1;
  STEPSTATE.IPRNT = 0;
  COUPLESTATE.IFROZEN = 0;
  COUPLESTATE.ITSQ = 0;

  FlowChem& F = FLOWCHEM;
  F.nel = nel;
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  ElemTab& E = ELEMTAB;
  for (i64 n = 1; n <= nel; ++n) {
    // Adding 10000 and cutting the first digit pads the number with zeros: block 1 gives 10001,
    // then 0001, and the name B0001.
    E.ELEM(n) = "B" + std::to_string(10000 + n).substr(1);
    E.EMAT(n) = 1;
    E.EVOL(n) = 1;
    E.PHI(n) = E.PHIOLD(n) = phi;
    E.TREF(n) = 25;
    E.PREF(n) = 1e5;
    E.PERM(1, n) = E.PERM(2, n) = E.PERM(3, n) = 1e-12;
    F.sl_chem(n) = F.SLOLD(n) = 1;
    F.sg_chem(n) = F.SGOLD(n) = 0;
    F.dliq_chem(n) = 1;
    F.tc_chem(n) = 25;
    F.tk_chem(n) = 298.15;
    plain_water_set(n);
    W.wcont(n) = W.wcont_old(n) = phi;
    W.gcont(n) = W.gcont_old(n) = 0;
    W.wfrac(n) = 1;
    W.tort_blk(n) = W.tortg_blk(n) = 1;
    W.rtgas(n) = 1;
    B.phit0(n) = phi;
    chemzones.IZBW(n) = chemzones.IZKD(n) = chemzones.IZBG(n) = 0;
    for (i64 j = 1; j <= MPRI; ++j) {
      B.ut(n, j) = B.utold(n, j) = B.rsource(n, j) = B.rsource2(n, j) = W.utprev(n, j) = 0;
      W.dsp(j, n) = W.deff(j, n) = 0;
    }
    B.aw(n) = 1;
    B.osm_fac(n) = 1;
  }
  // Comes last because it divides by the volumes set in the loop.
  set_dt(dt);
}

// Stores the step and the step per volume for each block. Whoever changes EVOL afterwards has to
// call it again, since dtvol is not recomputed by itself; a volume of 0 counts as 1000.
void set_dt(double dt) {
  STEPSTATE.DELTEX = dt;
  for (i64 n = 1; n <= DIMS.NEL; ++n)
    COUPLEWORK.dtvol(n) = dt / (ELEMTAB.EVOL(n) == 0 ? 1000.0 : ELEMTAB.EVOL(n));
}

void chain(double dx, double area) {
  const i64 nel = DIMS.NEL;
  DIMS.NCON = nel - 1;
  ConnTab& C = CONNTAB;
  for (i64 c = 1; c < nel; ++c) {
    C.NEX1(c) = c;
    C.NEX2(c) = c + 1;
    // Each block centre lies half a spacing from the interface, so neighbouring centres are dx
    // apart.
    C.DEL1(c) = C.DEL2(c) = dx / 2;
    C.AREA(c) = area;
    C.ISOX(c) = 1;
    ADVFAC(c) = DIFFAC(c) = 1;
    for (i64 p = 1; p <= 3; ++p) VDARCY(p, c) = VPORE(p, c) = 0;
  }
  for (i64 n = 1; n <= nel; ++n) ELEMTAB.EVOL(n) = dx * area;
  // The volumes have just changed, so dtvol must be renewed with the same step: for dx 2, area 1
  // and a step of 10 it goes from 10 to 5.
  set_dt(STEPSTATE.DELTEX);
}

void flow_along(double q) {
  // The sign is turned, so a positive q is stored as a negative liquid velocity on every
  // connection. The gas velocity and the pore velocities stay as they were.
  for (i64 c = 1; c <= DIMS.NCON; ++c) VDARCY(IPLIQ, c) = -q;
}

void water(i64 n, double phi, double sl, double phi_old, double sl_old) {
  ELEMTAB.PHI(n) = phi;
  ELEMTAB.PHIOLD(n) = phi_old;
  FLOWCHEM.sl_chem(n) = sl;
  FLOWCHEM.SLOLD(n) = sl_old;
  // The contents are porosity times saturation and must match the two factors above, for example
  // 0.3 x 0.5 = 0.15. The gas saturation and content are not adjusted.
  COUPLEWORK.wcont(n) = phi * sl;
  COUPLEWORK.wcont_old(n) = phi_old * sl_old;
  par_word(n, 1, IPLIQ, PW_SAT) = sl;
}

// Sets the current state only; the old saturations and contents stay, so a test of a changing gas
// phase sets them separately. The gas is a mixture of components 1 and 3 whose mass fractions add
// up to 1.
void gas(i64 n, double sg, double rho_gas, double xw_gas, double pref) {
  FLOWCHEM.sg_chem(n) = sg;
  FLOWCHEM.sl_chem(n) = 1 - sg;
  par_word(n, 1, IPGAS, PW_SAT) = sg;
  par_word(n, 1, IPLIQ, PW_SAT) = 1 - sg;
  par_word(n, 1, IPGAS, PW_DEN) = rho_gas;
  par_word(n, 1, IPGAS, pw_mass(1)) = xw_gas;
  par_word(n, 1, IPGAS, pw_mass(3)) = 1 - xw_gas;
  ELEMTAB.PREF(n) = pref;
  // The porosity is taken as it stands, so a call of water that changes it has to come before this
  // one.
  const double phi = ELEMTAB.PHI(n);
  COUPLEWORK.wcont(n) = phi * (1 - sg);
  COUPLEWORK.gcont(n) = phi * sg;
}

void liquid_density(i64 n, double d) {
  FLOWCHEM.dliq_chem(n) = d;
  // The flow tables hold kg/m3 and the chemistry kg/L, so both copies are written together to
  // agree.
  par_word(n, 1, IPLIQ, PW_DEN) = 1000 * d;
}

void assemble() { assemble_advective_system(); }
void transport() { aqueous_pass(); }

double& ut(i64 n, i64 j) { return BLOCKCHEM.ut(n, j); }
double& utold(i64 n, i64 j) { return BLOCKCHEM.utold(n, j); }

// Sums volume x water content x total concentration over the blocks, using the current water
// content: a block of volume 2 with content 0.3 and concentration 1 adds 0.6. Useful for balance
// checks before and after a step.
double dissolved(i64 j) {
  double s = 0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) s += ELEMTAB.EVOL(n) * COUPLEWORK.wcont(n) * BLOCKCHEM.ut(n, j);
  return s;
}

std::string death_file(const std::string& tag, bool in_child) {
  // The child process of a death test has its own process id, so it uses its parent's id; both
  // sides then arrive at the same file name.
  return testing::TempDir() + "qv-" + tag + "-" + std::to_string(in_child ? getppid() : getpid());
}

std::vector<std::string> data_block(const std::string& file, const std::string& name) {
  std::vector<std::string> block;
  bool in = false;
  for (const std::string& l : testutil::lines(testutil::source_path("tests/coupling/data/" + file))) {
    if (!l.empty() && l[0] == '@') {
      // The next line starting with @ ends the wanted block, whatever its name. A name that does
      // not occur gives an empty result.
      if (in) break;
      in = l.substr(1) == name;
      continue;
    }
    if (in) block.push_back(l);
  }
  return block;
}

std::string oracle(const std::string& name) {
  std::string text;
  // The lines come without their ends, so each gets a newline back, the last one included.
  for (const std::string& l : data_block("transport_texts.txt", name)) text += l + "\n";
  return text;
}

}  // namespace tfix
