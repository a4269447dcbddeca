/// The small flow problems of the flow tests and the closed-form double of the property
/// module. The double's properties are smooth in every primary variable inside a phase
/// state, so that difference quotients of the residuals are meaningful; they are not meant
/// to be physical beyond their signs and orders of magnitude.
#include "flow/flow_fixture.hpp"

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/rxfeed.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/multi.hpp"
#include "flow/qloss.hpp"
#include "flow/qu.hpp"
#include "props/props.hpp"
#include "support/testutil.hpp"

namespace ff {

namespace {
// One-shot flag: fail_next_eos() sets it, and fake_eos() clears it on reaching element 2, so with
// a single element it stays set until reset().
bool FAIL_NEXT = false;
i64 GT_STORED = 0;  // time-table points stored so far

// One-based position of variable k of element n. The stride is NK1 rather than NEQ, so isothermal
// runs still keep a temperature slot; with NK1 = 4, element 2 starts at 5.
inline i64 xp(i64 n, i64 k) { return DIMS.NK1 * (n - 1) + k; }

/// Derivative increments of element n: relative for P and T, absolute for X2 and X3.
void delx_of(i64 n, double rel) {
  for (i64 k = 1; k <= DIMS.NK1; ++k) {
    double v = PRIMVAR.X(xp(n, k)) + PRIMVAR.DX(xp(n, k));
    // The added 1e-10 keeps the increment nonzero when P or T is zero. At P = 1e7 and rel = 1e-7
    // the increment is about 1 Pa.
    PRIMVAR.DELX(xp(n, k)) = (k == 1 || k == 4) ? rel * std::abs(v) + 1e-10 : rel;
  }
}

/// Scale of primary variable k of element n for the difference checks.
double scale(i64 n, i64 k) {
  double v = std::abs(PRIMVAR.X(xp(n, k)) + PRIMVAR.DX(xp(n, k)));
  // These floors keep the difference step from vanishing at a zero variable: X3 = 0 counts as
  // 0.01, so rel = 1e-4 gives a step of 1e-6.
  static constexpr double FLOOR[4] = {1e5, 0.01, 0.01, 1.0};
  return std::max(v, FLOOR[k - 1]);
}

/// Fill set s of element n from primary variables x.
void fill_set(i64 n, i64 s, const double* x) {
  auto& par = SECPAR.PAR;
  const i64 nb = DIMS.NB;
  double p = x[0];
  // Temperature is a primary variable only when NEQ equals NK1; otherwise x[3] is ignored and the
  // element's TREF is used.
  double t = DIMS.NEQ == DIMS.NK1 ? x[3] : ELEMTAB.TREF(n);
  // An offset of 10 marks a changed phase state. X2 = 10.05 means solid saturation 0.05 with the
  // dissolved salt fixed at 0.26, and X3 = 10.3 means gas saturation 0.3.
  bool solid = x[1] >= 10.0, two = x[2] >= 10.0;
  double ss = solid ? x[1] - 10.0 : 0.0, xs = solid ? 0.26 : x[1];
  double sg = two ? x[2] - 10.0 : 0.0;
  // Dissolved CO2 fraction in the presence of gas, 0.04 at 1e7 Pa, 20 deg C and no salt. In
  // two-phase states it replaces X3, which then carries the gas saturation.
  double xl = 0.04 * std::pow(p / 1e7, 0.7) / (1.0 + 0.015 * (t - 20.0)) * (1.0 - xs);
  double xc = two ? xl : x[2];
  // sgr is the gas share of the space the solid leaves open, so ss must stay below 1. With sg =
  // 0.3 and ss = 0.05, sl is 0.65, open 0.95 and sgr about 0.316.
  double sl = 1.0 - sg - ss, open = 1.0 - ss, sgr = sg / open;
  double phi = ELEMTAB.PHI(n);
  double rhol =
      1000.0 * (1.0 + 4.5e-10 * (p - 1e5)) * (1.0 - 3e-4 * (t - 20.0)) * (1.0 + 0.7 * xs) * (1.0 + 0.25 * xc);
  double mul = 1e-3 * (1.0 + 0.8 * xs) / (1.0 + 0.025 * (t - 20.0));
  double hl = 4180.0 * t * (1.0 - 0.3 * xs) + 2e5 * xc + (p - 1e5) / 1000.0;
  double rhog = p * 0.044 / (8.314 * (t + 273.15)) * (1.0 + 2e-8 * (p - 1e5));
  double mug = 1.6e-5 * (1.0 + 0.003 * (t - 20.0)) + 3e-13 * p;
  double hg = 850.0 * t + 4.5e5 - 1.5e-3 * (p - 1e5);
  double yw = 0.002 * (1.0 + 0.03 * (t - 20.0)) * (1e7 / p);
  i64 off = par_set(n, s);
  i64 g = par_phase(off, IPGAS), l = par_phase(off, IPLIQ), so = par_phase(off, IPSOL);
  par(g + PW_SAT) = sg;
  // Without gas, the relative permeability, density and enthalpy are zero, while the viscosity
  // stays positive so that dividing by it remains defined.
  par(g + PW_KREL) = two ? sgr * sgr : 0.0;
  par(g + PW_VIS) = mug;
  par(g + PW_DEN) = two ? rhog : 0.0;
  par(g + PW_ENTH) = two ? hg : 0.0;
  par(g + PW_PCAP) = 0.0;
  par(l + PW_SAT) = sl;
  par(l + PW_KREL) = (1.0 - sgr) * (1.0 - sgr) * (1.0 - sgr);
  par(l + PW_VIS) = mul;
  par(l + PW_DEN) = rhol;
  par(l + PW_ENTH) = hl;
  // Proportional to sgr, so the capillary pressure goes to zero as the gas disappears; at sgr =
  // 0.5 it is -1e4 Pa.
  par(l + PW_PCAP) = -2e4 * sgr;
  par(so + PW_SAT) = ss;
  par(so + PW_KREL) = 0.0;
  // The solid does not flow, and its viscosity slot carries the square of the open fraction
  // instead: 0.9025 for a solid saturation of 0.05.
  par(so + PW_VIS) = open * open;
  par(so + PW_DEN) = 2165.0;
  par(so + PW_ENTH) = 900.0 * t;
  par(so + PW_PCAP) = 0.0;
  if (nb == 8) {
    par(g + PW_DIFS) = two ? phi * sg * rhog * 0.5 : 0.0;
    par(g + PW_DIFF) = 1e5 / p;
    par(l + PW_DIFS) = phi * sl * rhol * 0.5;
    par(l + PW_DIFF) = 1.0;
    par(so + PW_DIFS) = 0.0;
    par(so + PW_DIFF) = 0.0;
  }
  // The three mass fractions of each phase add up to one. For xc = 0.04 and xs = 0.1 the liquid
  // gets 0.864 water, 0.096 salt and 0.04 CO2.
  par(g + pw_mass(1)) = yw;
  par(g + pw_mass(2)) = 0.0;
  par(g + pw_mass(3)) = 1.0 - yw;
  par(l + pw_mass(1)) = (1.0 - xc) * (1.0 - xs);
  par(l + pw_mass(2)) = (1.0 - xc) * xs;
  par(l + pw_mass(3)) = xc;
  par(so + pw_mass(1)) = 0.0;
  par(so + pw_mass(2)) = 1.0;
  par(so + pw_mass(3)) = 0.0;
  par(par_temp(off)) = t;
  par(par_pres(off)) = p;
}

}  // namespace

Listing::Listing(const std::string& tag) {
  dir = testutil::scratch_dir(tag);
  out = dir + "/flow.out";
  fio::open(UNIT_OUT, out, fio::Status::Replace);
}
Listing::~Listing() {
  fio::close(UNIT_OUT);
  // The table name is filled only by open_table(), so it tells whether that unit was connected.
  if (!table.empty()) fio::close(UNIT_TABLE);
}
/// Characters of flow.out that the start-up of the thermal conductivities wrote in reset()
/// (its option listing), left out of Listing::text().
std::size_t STARTUP_AT = 0, STARTUP_LEN = 0;

// Flushes first, since buffered output would be missing from the file. The span cut out is the one
// measured by the last reset(), so it fits this file only if the listing was already open at that
// call.
std::string Listing::text() const {
  fio::flush(UNIT_OUT);
  std::string t = testutil::slurp(out);
  if (STARTUP_AT + STARTUP_LEN <= t.size()) t.erase(STARTUP_AT, STARTUP_LEN);
  return t;
}
void Listing::open_table(const std::string& text) {
  table = dir + "/TABLE";
  // The file has to be written before the open, which uses status Old and expects it to exist.
  testutil::spit(table, text);
  fio::open(UNIT_TABLE, table, fio::Status::Old);
}
std::string Listing::table_text() const {
  fio::flush(UNIT_TABLE);
  return testutil::slurp(table);
}

void reset(i64 neq, i64 nb) {
  DIMS.NK = 3;
  DIMS.NPH = 3;
  DIMS.NEQ = neq;
  DIMS.NB = nb;
  DIMS.IEOS = 14;
  // Derived dimensions such as NK1 and NEQ1 depend on the values just set, and the index helpers
  // rely on them, so this precedes any use of the tables.
  derive_dims();
  DIMS.NEL = DIMS.NELA = DIMS.NCON = DIMS.NOGN = 0;
  for (i64 k = 1; k <= MMOP; ++k) PARAMS.MOP(k) = 0;
  for (i64 k = 1; k <= MMOPR; ++k) OPTIONS.MOPR(k) = 0;
  for (i64 k = 1; k <= MIE; ++k) OPTIONS.IE(k) = 0;
  OPTIONS.MOPR(1) = 2;
  OPTIONS.MOPR(4) = 1;
  for (i64 p = 1; p <= MNPH; ++p)
    for (i64 k = 1; k <= MNK; ++k) OPTIONS.DIFCO(p, k) = 0.0;
  PARAMS.RE1 = 1e-5;
  PARAMS.RE2 = 1.0;
  PARAMS.WUP = 1.0;
  PARAMS.GF = 9.80665;
  PARAMS.FOR = 1.0;
  PARAMS.WNR = 1.0;
  PARAMS.BE = 0.0;
  PARAMS.TEXP = 0.0;
  PMODE = 0;
  soluctl.IRXSRC = 0;
  soluctl.SLMINC = 0.0;
  StepState& S = STEPSTATE;
  S.KCYC = 3;
  S.KC = 3;
  S.ITER = 5;
  S.SUMTIM = 1000.0;
  S.DELTEX = 100.0;
  S.FORD = 100.0;
  S.KON = 1;
  S.IERFLG = 0;
  S.RESMAX = 0.0;
  S.NER = 1;
  S.KER = 1;
  MULTISTATE.NCALL = 0;
  // Points the property hook of the flow assembly at the double, so no real property module is
  // needed.
  MULTI_EOS = fake_eos;
  QUTAB.STARTED = 0;
  QLOSSTAB.STARTED = 0;
  GENTAB.NFTAB = 0;
  GENTAB.NWTAB = 0;
  GT_STORED = 0;
  FAIL_NEXT = false;
  STARTUP_AT = STARTUP_LEN = 0;
  if (fio::is_open(UNIT_OUT)) {
    fio::flush(UNIT_OUT);
    // The size counts only flushed bytes, hence the flush before each measurement. If the file
    // holds 1200 bytes before the start-up and 1500 after, the span is 300 bytes from offset 1200.
    STARTUP_AT = std::filesystem::file_size(fio::file_name(UNIT_OUT));
    thcond_init();
    fio::flush(UNIT_OUT);
    STARTUP_LEN = std::filesystem::file_size(fio::file_name(UNIT_OUT)) - STARTUP_AT;
  } else {
    thcond_init();
  }
  ROCKTAB.NM = 0;
  rock(1, 2600.0, 0.2, 1e-13, 2.5, 920.0);
}

void rock(i64 m, double drok, double por, double perm, double cwet, double spheat, double compr, double expan,
          double cdry) {
  RockTab& R = ROCKTAB;
  // Taking the maximum lets domains be defined in any order and redefined without shrinking the
  // count.
  R.NM = std::max(R.NM, m);
  R.MAT(m) = "ROCK" + std::to_string(m);
  R.DROK(m) = drok;
  R.POR(m) = por;
  for (i64 j = 1; j <= 3; ++j) R.PER(j, m) = perm;
  R.CWET(m) = cwet;
  // A negative dry conductivity, the default argument, stands for "same as the wet one".
  R.CDRY(m) = cdry < 0 ? cwet : cdry;
  R.SPHEAT(m) = spheat;
  R.COMPR(m) = compr;
  R.EXPAN(m) = expan;
  R.RKGK(m) = 0.0;
  R.KTHOPT(m) = 0;
  R.ICP(m) = 1;
  for (i64 j = 1; j <= 7; ++j) R.RP(j, m) = R.CP(j, m) = 0.0;
}

i64 element(const Prim& xv, double vol, double phi, i64 m) {
  i64 n = ++DIMS.NEL;
  // A new element becomes active only if all earlier ones are. With NEL = 3 and NELA = 2 a fourth
  // stays inactive; with NELA = 3 it becomes active.
  if (DIMS.NELA == n - 1) DIMS.NELA = n;
  ElemTab& E = ELEMTAB;
  // Names run E1001, E1002 and so on, and keep to five characters up to n = 8999.
  E.ELEM(n) = "E" + std::to_string(1000 + n);
  E.EMAT(n) = m;
  E.EVOL(n) = vol;
  E.AHT(n) = 0.0;
  E.PMX(n) = 1.0;
  E.XC(n) = E.YC(n) = E.ZC(n) = 0.0;
  // Permeability, conductivity and specific heat are copied from the domain here, so a later
  // rock() call does not reach existing elements.
  for (i64 j = 1; j <= 3; ++j) E.PERM(j, n) = ROCKTAB.PER(j, m);
  E.PHI(n) = E.PHIOLD(n) = phi;
  E.PREF(n) = xv[0];
  E.TREF(n) = xv[3];
  E.CWETE(n) = ROCKTAB.CWET(m);
  E.SPHEATE(n) = ROCKTAB.SPHEAT(m);
  E.PCSCALE(n) = 1.0;
  E.KVERT(n) = ROCKTAB.PER(3, m);
  // All four variables are stored even when NEQ is 3.
  for (i64 k = 1; k <= 4; ++k) {
    PRIMVAR.X(xp(n, k)) = xv[k - 1];
    PRIMVAR.DX(xp(n, k)) = 0.0;
  }
  RXFEED.rsrc_gas(n) = RXFEED.rsrc_h2o(n) = RXFEED.rxheat(n) = 0.0;
  for (i64 k = 1; k <= DIMS.NEQ; ++k) JACOBIAN.ACCOLD(DIMS.NEQ * (n - 1) + k) = 0.0;
  // Must follow the storing of X and DX, because the P and T increments are computed from them.
  delx_of(n, 1e-7);
  return n;
}

void set_active(i64 n) { DIMS.NELA = n; }

i64 connect(i64 n1, i64 n2, double d1, double d2, double area, double beta, i64 isox, double sigx) {
  i64 i = ++DIMS.NCON;
  ConnTab& C = CONNTAB;
  // A nonpositive index borrows the name of element 1, while NEX1 and NEX2 keep the index as
  // given; a test can thus set up a connection with an unresolved end.
  C.ELEM1(i) = ELEMTAB.ELEM(n1 > 0 ? n1 : 1);
  C.ELEM2(i) = ELEMTAB.ELEM(n2 > 0 ? n2 : 1);
  C.NEX1(i) = n1;
  C.NEX2(i) = n2;
  C.ISOX(i) = isox;
  C.DEL1(i) = d1;
  C.DEL2(i) = d2;
  C.AREA(i) = area;
  C.BETA(i) = beta;
  C.SIGX(i) = sigx;
  for (i64 p = 1; p <= DIMS.NPH; ++p) FLOWRES.VELD(p + (i - 1) * DIMS.NPH) = 0.0;
  FLOWRES.REYNUM(i) = FLOWRES.FRICT(i) = 0.0;
  return i;
}

i64 source(i64 n, const std::string& type, double gx, double ex, double hx, i64 ltab) {
  i64 s = ++DIMS.NOGN;
  GenTab& G = GENTAB;
  G.ELEG(s) = n > 0 ? ELEMTAB.ELEM(n) : FStr<5>::of("XXXXX");
  G.SOURCE(s) = "S" + std::to_string(1000 + s);
  G.NEXG(s) = n;
  G.LTAB(s) = ltab;
  G.GTYPE(s) = type;
  // Only the first four characters select the code, so the option letter in the fifth does not
  // matter here. With NK1 = 4, HEAT gives 4, DELV 5, a word starting with F 6, VOL. 7, and an
  // unknown word 0.
  std::string w = type.substr(0, 4);
  i64 code = 0;
  if (w == "COM1")
    code = 1;
  else if (w == "COM2")
    code = 2;
  else if (w == "COM3")
    code = 3;
  else if (w == "HEAT")
    code = DIMS.NK1;
  else if (w == "DELV")
    code = DIMS.NK1 + 1;
  else if (w[0] == 'F')
    code = DIMS.NK1 + 2;
  else if (w == "VOL.")
    code = DIMS.NK1 + 3;
  G.ITYPG(s) = code;
  G.GX(s) = gx;
  G.EX(s) = G.EXREAD(s) = ex;
  G.HX(s) = hx;
  G.GPI(s) = gx;
  // For the DELV code the argument ex also serves as the well pressure; other types get zero.
  G.PWB(s) = code == DIMS.NK1 + 1 ? ex : 0.0;
  G.GRATE(s) = 0.0;
  for (i64 p = 1; p <= MNPH; ++p) G.FF(p, s) = 0.0;
  G.NTABF(s) = 0;
  G.GTOFF(s) = GT_STORED;
  G.IWTAB(s) = 0;
  return s;
}

void time_table(i64 n, const std::vector<double>& t, const std::vector<double>& q,
                const std::vector<double>& h) {
  GenTab& G = GENTAB;
  // The offset is the number of points already stored: after a three-point table the next one has
  // offset 3 and fills positions 4 onward. Rates, and enthalpies if given, need at least as many
  // values as times.
  G.GTOFF(n) = GT_STORED;
  G.LTAB(n) = static_cast<i64>(t.size());
  for (std::size_t k = 0; k < t.size(); ++k) {
    G.TIMTAB(GT_STORED + 1 + static_cast<i64>(k)) = t[k];
    G.RATTAB(GT_STORED + 1 + static_cast<i64>(k)) = q[k];
    G.ENTTAB(GT_STORED + 1 + static_cast<i64>(k)) = h.empty() ? 0.0 : h[k];
  }
  GT_STORED += static_cast<i64>(t.size());
}

void factor_table(i64 n, const std::vector<double>& t, const std::vector<double>& f) {
  GenTab& G = GENTAB;
  // Only the count is kept per source, not an offset, so the position of its points in the shared
  // store follows from the order of the calls.
  G.NTABF(n) = static_cast<i64>(t.size());
  for (std::size_t k = 0; k < t.size(); ++k) {
    G.FTIM(G.NFTAB + 1 + static_cast<i64>(k)) = t[k];
    G.FFAC(G.NFTAB + 1 + static_cast<i64>(k)) = f[k];
  }
  G.NFTAB += static_cast<i64>(t.size());
}

void well_table(i64 n, const std::vector<double>& g, const std::vector<double>& h,
                const std::vector<std::vector<double>>& p) {
  GenTab& G = GENTAB;
  i64 k = ++G.NWTAB;
  // Each table takes its rates, its enthalpies and their product in pressures. Three rates and two
  // enthalpies occupy 3 + 2 + 6 = 11 values, so the next table has offset 11.
  i64 off = k == 1 ? 0 : G.WTOFF(k - 1) + G.NGW(k - 1) + G.NHW(k - 1) + G.NGW(k - 1) * G.NHW(k - 1);
  G.WTOFF(k) = off;
  G.NGW(k) = static_cast<i64>(g.size());
  G.NHW(k) = static_cast<i64>(h.size());
  // The table is named after the type word of the source, so source() must have been called for n
  // before.
  G.WTNAME(k) = G.GTYPE(n).str();
  i64 pos = off;
  for (double v : g) G.WTAB(++pos) = v;
  for (double v : h) G.WTAB(++pos) = v;
  // Pressures are stored with the enthalpy index running fastest. p needs one row per rate and one
  // value per enthalpy in each row, or the offset of the next table no longer matches.
  for (const auto& row : p)
    for (double v : row) G.WTAB(++pos) = v;
  G.IWTAB(n) = k;
}

void set_delx(double rel) {
  for (i64 n = 1; n <= DIMS.NEL; ++n) delx_of(n, rel);
}

void fake_eos() {
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    // Element 1 has already been refilled when the failure strikes. Clearing the flag first makes
    // the following call succeed, but IERFLG is left for the caller to handle.
    if (FAIL_NEXT && n == 2) {
      FAIL_NEXT = false;
      STEPSTATE.IERFLG = 2;
      return;
    }
    for (i64 s = 1; s <= DIMS.NEQ1; ++s) {
      double xv[4];
      for (i64 k = 1; k <= 4; ++k) xv[k - 1] = PRIMVAR.X(xp(n, k)) + PRIMVAR.DX(xp(n, k));
      // Set 1 is the unperturbed state and set s shifts variable s - 1 alone: set 2 shifts P, and
      // with NEQ = 4 set 5 shifts T.
      if (s >= 2) xv[s - 2] += PRIMVAR.DELX(xp(n, s - 1));
      fill_set(n, s, xv);
    }
  }
}

void fail_next_eos() { FAIL_NEXT = true; }

void accold_now() {
  i64 ncon = DIMS.NCON, nogn = DIMS.NOGN, mop15 = PARAMS.MOP(15), mop3 = PARAMS.MOP(3);
  MultiState keep = MULTISTATE;
  // Without connections, sources and these two options, and with ACCOLD zeroed below, the residual
  // reduces to the accumulation term, which is then stored as the old value. The saved counts,
  // options and MULTISTATE are put back afterwards, but R keeps the values of this stripped
  // assembly.
  DIMS.NCON = DIMS.NOGN = 0;
  PARAMS.MOP(15) = PARAMS.MOP(3) = 0;
  for (i64 r = 1; r <= DIMS.NELA * DIMS.NEQ; ++r) JACOBIAN.ACCOLD(r) = 0.0;
  fake_eos();
  MULTI();
  for (i64 r = 1; r <= DIMS.NELA * DIMS.NEQ; ++r) JACOBIAN.ACCOLD(r) = JACOBIAN.R(r);
  DIMS.NCON = ncon;
  DIMS.NOGN = nogn;
  PARAMS.MOP(15) = mop15;
  PARAMS.MOP(3) = mop3;
  MULTISTATE = keep;
}

std::vector<double> residuals() {
  fake_eos();
  MULTI();
  std::vector<double> r(static_cast<std::size_t>(DIMS.NELA * DIMS.NEQ));
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = JACOBIAN.R(static_cast<i64>(i) + 1);
  return r;
}

std::vector<double> dense_jacobian() {
  i64 n = DIMS.NELA * DIMS.NEQ;
  std::vector<double> j(static_cast<std::size_t>(n * n), 0.0);
  // Summing matters because several triplets may address the same entry. Indices are one-based:
  // with n = 8, row 2 and column 3 land at position 10.
  for (i64 z = 1; z <= JACOBIAN.NZ; ++z)
    j[static_cast<std::size_t>((JACOBIAN.IRN(z) - 1) * n + JACOBIAN.ICN(z) - 1)] += JACOBIAN.CO(z);
  return j;
}

// Works on its own copies, so the caller's matrix and right-hand side survive. The matrix must be
// nonsingular, as each pivot is divided by.
std::vector<double> solve_dense(std::vector<double> a, std::vector<double> b) {
  std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::abs(a[r * n + c]) > std::abs(a[p * n + c])) p = r;
    for (std::size_t k = 0; k < n; ++k) std::swap(a[c * n + k], a[p * n + k]);
    std::swap(b[c], b[p]);
    for (std::size_t r = c + 1; r < n; ++r) {
      double f = a[r * n + c] / a[c * n + c];
      for (std::size_t k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  // The test-then-decrement form walks an unsigned index from n - 1 down to 0 without a negative
  // bound.
  for (std::size_t r = n; r-- > 0;) {
    double s = b[r];
    for (std::size_t k = r + 1; k < n; ++k) s -= a[r * n + k] * x[k];
    x[r] = s / a[r * n + r];
  }
  return x;
}

double jacobian_mismatch(std::string* what, double rel, i64 cd_iter) {
  const i64 n = DIMS.NELA * DIMS.NEQ, neq = DIMS.NEQ;
  fake_eos();
  MULTI();
  // Copied before the differences start, because every residuals() call below assembles again and
  // overwrites the triplets.
  std::vector<double> jac = dense_jacobian();
  const i64 iter = STEPSTATE.ITER;
  if (cd_iter > 0) STEPSTATE.ITER = cd_iter;
  std::vector<double> cd(static_cast<std::size_t>(n * n), 0.0), sc(static_cast<std::size_t>(n), 1.0);
  for (i64 e = 1; e <= DIMS.NELA; ++e) {
    for (i64 k = 1; k <= neq; ++k) {
      i64 c = neq * (e - 1) + k;
      // The step follows the variable's size: P = 1e7 with rel = 1e-4 moves by 1000 Pa either way.
      // A step must not carry X2 or X3 across 10, where the phase state changes.
      double s = scale(e, k), h = rel * s;
      sc[static_cast<std::size_t>(c - 1)] = s;
      double& dx = PRIMVAR.DX(xp(e, k));
      double keep = dx;
      dx = keep + h;
      std::vector<double> rp = residuals();
      dx = keep - h;
      std::vector<double> rm = residuals();
      // Restores the saved value instead of adding h back, so no rounding error builds up. The
      // quotient below is negated because the assembled entries are -dR/dx.
      dx = keep;
      for (i64 r = 1; r <= n; ++r)
        cd[static_cast<std::size_t>((r - 1) * n + c - 1)] = -(rp[r - 1] - rm[r - 1]) / (2.0 * h);
    }
  }
  residuals();  // leave the tables at the unperturbed state
  STEPSTATE.ITER = iter;
  double worst = 0.0;
  for (i64 r = 1; r <= n; ++r) {
    double rowscale = 0.0;
    // Multiplying by the variable's scale makes the columns of a row comparable although pressure
    // and mass fractions differ by many orders of magnitude.
    for (i64 c = 1; c <= n; ++c)
      rowscale = std::max(rowscale, std::abs(cd[static_cast<std::size_t>((r - 1) * n + c - 1)]) * sc[c - 1]);
    for (i64 c = 1; c <= n; ++c) {
      std::size_t ix = static_cast<std::size_t>((r - 1) * n + c - 1);
      // Keeps entries that are negligible in their row from dominating the result: a row scale of
      // 50 and a pressure scale of 1e7 give 5e-13. The 1e-300 below avoids 0/0 in a row of zeros.
      double floor = 1e-7 * rowscale / sc[c - 1];
      double m = std::abs(jac[ix] - cd[ix]) / (std::abs(cd[ix]) + floor + 1e-300);
      if (m > worst) {
        worst = m;
        if (what)
          *what = "row " + std::to_string(r) + " column " + std::to_string(c) + ": assembled " +
                  std::to_string(jac[ix]) + ", central difference " + std::to_string(cd[ix]);
      }
    }
  }
  return worst;
}

// Gives write access to X alone, without DX. The increments in DELX do not follow a change made
// here until set_delx() is called.
double& x(i64 n, i64 k) { return PRIMVAR.X(xp(n, k)); }

}  // namespace ff
