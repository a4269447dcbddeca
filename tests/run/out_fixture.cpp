/*
 * Fills the global tables of a flow run from short formulas in the element, connection and source
 * index, so a printed number can be traced back to its index. build() sets the dimensions first
 * because the fillers depend on them, then fills the tables, and finally sets the step state and
 * clears the output state. A few chosen indices break the pattern with zero, tiny or huge values.
 * RunDir supplies the directory in which output is written, and the text helpers compare that
 * output with stored results.
 */
#include "run/out_fixture.hpp"

#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/gridlists.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "run/inputstate.hpp"
#include "run/out.hpp"
#include "support/testutil.hpp"

namespace outfix {

namespace {

constexpr i64 NRING = 170;   ///< connections of the ring
constexpr i64 NSPOKE = 14;   ///< connections from element 1 to 22..35 (plot mesh)
constexpr double T0 = 7.8894e7;

void set_word(i64 n, i64 ip, i64 w, double v) { par_word(n, 1, ip, w) = v; }

// Stores one phase of element n: w goes to words 1 to 6 in order, x to the three mass fractions.
// The two diffusion words are written only when NB is 8, because w already takes six words.
void phase(i64 n, i64 ip, const double (&w)[6], const double (&diff)[2], const double (&x)[3]) {
  for (i64 j = 1; j <= 6; ++j) set_word(n, ip, j, w[j - 1]);
  if (DIMS.NB == 8) {
    set_word(n, ip, PW_DIFS, diff[0]);
    set_word(n, ip, PW_DIFF, diff[1]);
  }
  for (i64 k = 1; k <= 3; ++k) set_word(n, ip, pw_mass(k), x[k - 1]);
}

void elements() {
  static constexpr const char* MATS[] = {"SAND1", "SAND2", "DENSE", "BOUND"};
  static constexpr double DROK[] = {2600, 2650, 2700, 2600};
  static constexpr double SPHEAT[] = {920, 1000, 850, 1e4};
  ROCKTAB.NM = 4;
  for (i64 m = 1; m <= 4; ++m) {
    ROCKTAB.MAT(m) = MATS[m - 1];
    ROCKTAB.DROK(m) = DROK[m - 1];
    ROCKTAB.SPHEAT(m) = SPHEAT[m - 1];
  }
  ElemTab& E = ELEMTAB;
  const double base[] = {1e-12, 2e-12, 5e-13};
  for (i64 n = 1; n <= NEL; ++n) {
    E.ELEM(n) = elem_name(n);
    // Every 25th element goes to BOUND and the others cycle through the first three domains: 24
    // gives 1, 25 gives 4, 26 gives 3.
    i64 m = n % 25 == 0 ? 4 : 1 + n % 3;
    E.EMAT(n) = m;
    E.EVOL(n) = 1 + n % 7;
    // 7 % 7 is 0, so the volume here is 1 before scaling and 1e55 after.
    if (n == 7) E.EVOL(n) *= 1e55;  // held at a prescribed state
    E.PHI(n) = m == 3 ? 0 : 0.1 + 0.002 * (n % 50);
    for (i64 j = 1; j <= 3; ++j) E.PERM(j, n) = base[j - 1] * (1 + n % 4);
    E.PMX(n) = 0.5 + 0.1 * (n % 9);
    E.XC(n) = n - 0.5;
    E.YC(n) = 2.0 * (n % 3);
    E.ZC(n) = -1.5 * (n % 5);
    E.SPHEATE(n) = SPHEAT[m - 1];
    E.CWETE(n) = 2.0 + 0.01 * n;
    // The stride of 4 is written out and matches the NEQ of 4 set in build(); changing the number
    // of equations means changing it here too.
    double* x = PRIMVAR.X.data() + (n - 1) * 4;
    double* dx = PRIMVAR.DX.data() + (n - 1) * 4;
    x[0] = 1e5 + 1000.0 * n;
    x[1] = 0.01 * (n % 5);
    x[2] = 10.0 + 0.1 * (n % 4);
    x[3] = 20 + 0.25 * n;
    dx[0] = 12.5 * (n % 11 - 5);
    dx[1] = 1e-6 * (n % 3);
    dx[2] = -1e-5 * (n % 4);
    dx[3] = 1e-3 * (n % 7 - 3);
    // The 1e-120 of element 10, like the one for krg of element 3 below, has a three-digit
    // exponent.
    double ss = n == 10 ? 1e-120 : 0.01 * (n % 2);
    double sg = 0.1 * (n % 4), sl;
    // Multiples of 13 hold no liquid. In both branches the saturations sum to 1: element 13 has
    // gas 0.99 and solid 0.01, element 3 has gas 0.3, solid 0.01 and liquid 0.69.
    if (n % 13 == 0) {
      sg = 1 - ss;
      sl = 0;
    } else {
      sl = 1 - sg - ss;
    }
    double krg = n == 3 ? 1e-120 : sg * sg * sg;
    double xn = 0.05 + 1e-4 * n, xc = 0.02;
    phase(n, IPGAS, {sg, krg, 1.5e-5 + 1e-8 * n, 600.0 + n, 5e5 + 100.0 * n, 0}, {0.1, 1e-5}, {0.01, 0, 0.99});
    // Water takes the remainder, so the fractions sum to 1: element 100 has 0.06 NaCl, 0.02 CO2
    // and 0.92 water.
    phase(n, IPLIQ, {sl, sl * sl, 1e-3 - 1e-6 * n, 1000 + 0.1 * n, 1e5 + 50.0 * n, -1000.0 * (n % 6)}, {0.2, 2e-9},
          {1 - xn - xc, xn, xc});
    phase(n, IPSOL, {ss, 0, 1 - 0.5 * ss, 2165, 8e4, 0}, {0, 0}, {0, 1, 0});
    // Temperature and pressure repeat the primary variables, so the two tables agree.
    i64 off = par_set(n, 1);
    SECPAR.PAR(par_temp(off)) = x[3];
    SECPAR.PAR(par_pres(off)) = x[0];
  }
}

void connections(bool plot_mesh) {
  ConnTab& C = CONNTAB;
  DIMS.NCON = plot_mesh ? NRING + NSPOKE : NRING;
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    i64 a = c <= NRING ? c : 1;
    // Connection 170 returns to element 1 and closes the ring; spokes 171 to 184 reach elements 22
    // to 35.
    i64 b = c <= NRING ? c % NRING + 1 : c - NRING + 21;
    C.ELEM1(c) = elem_name(a);
    C.ELEM2(c) = elem_name(b);
    C.NEX1(c) = a;
    // Without the plot mesh, connection 111 keeps its second element name but has index 0.
    C.NEX2(c) = (c == 111 && !plot_mesh) ? 0 : b;
    C.AREA(c) = 1 + 0.5 * (c % 3);
    FlowRes& F = FLOWRES;
    F.FLO(1 + (c - 1) * 3) = 1e-4 * (c % 7 - 3);
    // At connection 24 the first flow is zero as well, since 24 % 7 is 3, so no phase flows there
    // while the heat flow is 1e-120.
    F.FLO(2 + (c - 1) * 3) = c == 24 ? 0 : -2e-3 * (1 + c % 5);
    F.FLO(3 + (c - 1) * 3) = 0;
    F.FLOH(c) = c == 24 ? 1e-120 : 50.0 * (c % 9 - 4);
    F.VEL(1 + (c - 1) * 3) = 1e-6 * (c % 7 - 3);
    F.VEL(2 + (c - 1) * 3) = 3e-7 * (c % 5 - 2);
    F.VEL(3 + (c - 1) * 3) = 0;
    // The component index runs fastest, then the phase: k = 2, p = 3, c = 1 lands on entry 8 with
    // the value -1.6e-8.
    for (i64 p = 1; p <= 3; ++p)
      for (i64 k = 1; k <= 3; ++k) F.FLOD(k + (p - 1) * 3 + (c - 1) * 9) = 1e-9 * (k + 10 * p) * (c % 4 - 1.5);
  }
}

void sources() {
  GenTab& G = GENTAB;
  DIMS.NOGN = NOGN;
  static constexpr i64 TYPES[] = {1, 2, 3, 4, 6};
  for (i64 s = 1; s <= NOGN; ++s) {
    // Stays within the 168 active elements and repeats after 24 sources, so elements are shared:
    // sources 1 and 25 both sit in element 8.
    i64 e = 1 + (7 * s) % 168;
    G.ELEG(s) = elem_name(e);
    G.NEXG(s) = s == 111 ? 0 : e;
    char name[8];
    std::snprintf(name, sizeof name, "S%04lld", static_cast<long long>(s));
    // Sources 1 to 3 share one name, so they can be taken together by name; from source 6 on each
    // name is unique.
    G.SOURCE(s) = s <= 3 ? "WEL 1" : s == 4 ? "DEL 1" : s == 5 ? "DEL 2" : name;
    G.ITYPG(s) = s <= 5 ? DIMS.NK1 + 1 : TYPES[s % 5];
    double sign = s % 2 == 0 ? 1 : -1;
    // The first five rates are negative, from -0.6 to -1.0. After them even sources are positive
    // and odd ones negative, with type 4 on a larger scale: source 8 has 1008, source 7 has
    // -0.007.
    G.GRATE(s) = s <= 5 ? -0.5 - 0.1 * s : G.ITYPG(s) == 4 ? sign * (1000.0 + s) : sign * 1e-3 * s;
    G.EX(s) = 1e5 + 1000.0 * s;
    G.FF(1, s) = s == 5 ? 0 : 0.1 * (s % 3);
    G.FF(2, s) = s == 5 ? 0 : 0.2 * (s % 4);
    G.GPI(s) = s <= 4 ? 1e-12 : 0;
    G.PWB(s) = 9e6 + 1e4 * s;
  }
}

// Each list has three entries with a 0 in the middle, and the count ending in K is that of the
// nonzero ones. Elements 3 and 10 and connection 24 are among those given a 1e-120 value.
void time_series() {
  InputState& I = INPST;
  I.NFOFT = 3;
  I.NFOFTK = 2;
  I.IFOFT(1) = 3;
  I.IFOFT(2) = 0;
  I.IFOFT(3) = 10;
  I.NCOFT = 3;
  I.NCOFTK = 2;
  I.ICOFT(1) = 5;
  I.ICOFT(2) = 0;
  I.ICOFT(3) = 24;
  I.NGOFT = 3;
  I.NGOFTK = 2;
  I.IGOFT(1) = 1;
  I.IGOFT(2) = 0;
  I.IGOFT(3) = 4;
}

}  // namespace

std::string elem_name(i64 n) {
  char b[8];
  std::snprintf(b, sizeof b, "E%04lld", static_cast<long long>(n));
  return b;
}

void build(const Config& cfg) {
  DIMS.NEL = NEL;
  DIMS.NELA = NELA;
  DIMS.NK = 3;
  DIMS.NEQ = 4;
  DIMS.NPH = 3;
  DIMS.NB = cfg.nb;
  // Has to follow the counts above and precede the fillers, which use derived values such as NK1.
  derive_dims();
  PMODE = cfg.pmode;
  PARAMS.KDATA = cfg.kdata;
  PARAMS.MOP(24) = cfg.mop24;
  OPTIONS.IOUTPT = cfg.ioutpt;
  OPTIONS.NXP = cfg.nxp;
  OPTIONS.NYP = cfg.nyp;
  OPTIONS.NZP = cfg.nzp;
  INPST.TITLE = "Fixture of the flow output: a ring of 170 grid blocks";
  elements();
  connections(cfg.plot_mesh);
  sources();
  time_series();
  StepState& S = STEPSTATE;
  S.KCYC = cfg.kcyc;
  S.KC = cfg.kcyc;
  S.ITER = 3;
  S.ITERC = 345;
  S.KON = cfg.kon;
  S.SUMTIM = T0;
  S.DELTEX = 8.64e4;
  S.RESMAX = 3.2e-6;
  S.NER = 17;
  S.KER = 2;
  // Clears what an earlier build in the same process left, so output starts afresh.
  OUTSTATE = FlowOutState{};
  static GridLists zero_lists;
  GRIDLISTS = zero_lists;
}

void next_step() {
  ++STEPSTATE.KCYC;
  ++STEPSTATE.KC;
  STEPSTATE.SUMTIM += STEPSTATE.DELTEX;
}

RunDir::RunDir(const std::string& tag) : dir(testutil::scratch_dir(tag)) {
  char cwd[4096];
  old = getcwd(cwd, sizeof cwd) ? cwd : ".";
  if (chdir(dir.c_str()) != 0) dir.clear();
  fio::open(UNIT_OUT, "flow.out", fio::Status::Replace);
}

RunDir::~RunDir() {
  // Closed before leaving the directory, so the units are free for the next RunDir.
  for (i64 u : {UNIT_OUT, UNIT_FLOWVEC, UNIT_FLOWDATA, UNIT_FOFT, UNIT_COFT, UNIT_GOFT}) fio::close(u);
  if (chdir(old.c_str()) != 0) return;
}

std::string RunDir::file(const std::string& name) const {
  // The units are still open, so buffered text must reach the disk before the file is read.
  fio::flush_all();
  return testutil::slurp(dir + "/" + name);
}

std::string expected(const std::string& name) {
  return testutil::slurp(testutil::source_path("tests/run/data/out/" + name));
}

std::string first_difference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  std::istringstream g(got), w(want);
  std::string lg, lw;
  for (int line = 1;; ++line) {
    bool eg = !std::getline(g, lg), ew = !std::getline(w, lw);
    // Reaching the end of either text also stops the loop. Texts that differ only in a final
    // newline have equal lines and are reported as <end> on both sides.
    if (eg || ew || lg != lw) {
      std::ostringstream m;
      m << "line " << line << ":\n  got:  [" << (eg ? "<end>" : lg) << "]\n  want: [" << (ew ? "<end>" : lw) << "]";
      return m.str();
    }
  }
}

}  // namespace outfix
