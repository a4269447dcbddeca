/// Start-up of the fluid-property module: CO2 table, highest temperature, header and option
/// list, rock-domain defaults and characteristic-curve constants, and the conversion and check
/// of the initial primary variables.
#include <algorithm>
#include <cmath>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "props/curves.hpp"
#include "props/eos_formats.hpp"
#include "props/eos_internal.hpp"
#include "props/props.hpp"

namespace {

namespace F = eos_fmt;

constexpr char FORM_FEED[] = "\f";

void write_header() {
  const auto& D = DIMS;
  fio::write(UNIT_OUT, F::FMT_HEAD_1, {FORM_FEED});
  fio::write(UNIT_OUT, F::FMT_HEAD_2, {D.NK, D.NEQ, D.NPH, D.NB});
  fio::write(UNIT_OUT, F::FMT_HEAD_3, {D.NK, D.NEQ, D.NPH, D.NB});
  for (auto fmt : {F::FMT_HEAD_4, F::FMT_HEAD_5, F::FMT_HEAD_6, F::FMT_HEAD_7, F::FMT_HEAD_8, F::FMT_HEAD_9})
    fio::write(UNIT_OUT, fmt);
}

void write_options() {
  const auto& IE = OPTIONS.IE;
  fio::write(UNIT_OUT, F::FMT_IE_HEAD);
  fio::write(UNIT_OUT, F::FMT_IE_1_11, {IE(1), IE(11)});
  fio::write(UNIT_OUT, F::FMT_IE_12, {IE(12)});
  fio::write(UNIT_OUT, F::FMT_IE_13, {IE(13)});
  fio::write(UNIT_OUT, F::FMT_IE_14, {IE(14)});
  fio::write(UNIT_OUT, F::FMT_IE_15, {IE(15)});
  fio::write(UNIT_OUT, F::FMT_IE_16, {IE(16)});
  fio::write(UNIT_OUT, F::FMT_IE_END);
}

/// The module is built for NK = 3 components, NPH = 3 phases, NEQ = 4 (or 3, isothermal)
/// and NB = 6 (or 8, with diffusion); other dimensions would misplace the words of PAR.
bool dims_supported() {
  const auto& D = DIMS;
  return D.NK == 3 && D.NPH == 3 && (D.NEQ == 4 || D.NEQ == 3) && (D.NB == 6 || D.NB == 8);
}

/// Domains without relative-permeability data take the whole RPCAP default set; then the
/// constants of both curves. False when a domain's curves cannot be evaluated.
bool prepare_domains() {
  auto& R = ROCKTAB;
  bool ok = true;
  for (i64 m = 1; m <= R.NM; ++m) {
    if (R.IRP(m) == 0) {
      R.IRP(m) = R.IRPD;
      R.ICP(m) = R.ICPD;
      for (i64 i = 1; i <= 7; ++i) {
        R.RP(i, m) = R.RPD(i);
        R.CP(i, m) = R.CPD(i);
      }
    }
    PCAPIN(m);
    RELPIN(m);
    // Both tests run, so that every refused function is listed.
    bool rel = relp_check(m), cap = pcap_check(m);
    ok = ok && rel && cap;
  }
  return ok;
}

/// Words of set 1 written by the conversion: the saturations and the last word.
void put_state(i64 n, double sg, double sl, double ss) {
  par_word(n, 1, IPGAS, PW_SAT) = sg;
  par_word(n, 1, IPLIQ, PW_SAT) = sl;
  par_word(n, 1, IPSOL, PW_SAT) = ss;
}
void put_last(i64 n, double v) { SECPAR.PAR(par_pres(par_set(n, 1))) = v; }

/// X3 (or X2) given exactly as 10 or 11 is moved just inside the saturation form.
double inside_saturation_form(double x) {
  if (x == 10.0) return 10.00000000001;
  if (x == 11.0) return 10.99999999999;
  return x;
}

enum class Conv { Kept, Converted, Erroneous };

/// A property failure during the conversion ends the run through the failure exit.
[[noreturn]] void conversion_fails(i64 n, const double* x) {
  eos_failure_exit(n, x);
  eos_init_stop();
}

/// Conversion and check of element n; a value written back goes to X at once.
Conv convert_element(i64 n, double* x) {
  double& P = x[0];
  double& X2 = x[1];
  double& X3 = x[2];
  double& T = x[3];
  X3 = inside_saturation_form(X3);
  X2 = inside_saturation_form(X2);
  // The saturation forms hold a saturation plus 10; their lower ends take the 0.001 that the
  // Newton updates may leave below 10 (a continued run starts from such states).
  const bool x2_bad = X2 > 1.5 && !(X2 >= 9.999 && X2 <= 11.0);
  const bool x3_bad = !(X3 >= 0.0) || (X3 >= 5.0 && !(X3 >= 9.999 && X3 <= 11.001));
  if (x2_bad) fio::write(UNIT_OUT, F::FMT_BAD_X2_RANGE, {X2, ELEMTAB.ELEM(n)});
  if (x3_bad) fio::write(UNIT_OUT, F::FMT_BAD_X3_RANGE, {X3, ELEMTAB.ELEM(n)});
  if (x2_bad || x3_bad) return Conv::Erroneous;
  ELEMTAB.PREF(n) = P;
  ELEMTAB.TREF(n) = T;
  double xeq = 0;
  HALITE(T, xeq);
  double ss = 0, xs = 0;
  if (X2 > 1.5) {
    ss = X2 - 10.0;
    xs = xeq;
  } else {
    if (X3 >= 1.0 && X3 < 5.0 && X2 > 0.0) {
      fio::write_list(fio::STDOUT, {F::TXT_GAS_SALT_1, ELEMTAB.ELEM(n), F::TXT_GAS_SALT_2});
      X2 = 0.0;
    }
    if (X2 < 0.0) {  // a NaCl molality [mol/kg water]
      double b = AMNACL * std::abs(X2);
      X2 = b / (b + 1000.0);
    }
    xs = std::min(xeq, X2);
    // A mass fraction of 1 or more (up to the 1.5 of the solid-saturation form) leaves no
    // water to hold the salt: no volume of solid per volume of liquid exists for it.
    if (xs == 1.0 || X2 >= 1.0) {
      fio::write(UNIT_OUT, F::FMT_BAD_XS, {ELEMTAB.ELEM(n), X2});
      return Conv::Erroneous;
    }
  }
  double xl = 0, yg = 0;
  if (!PVTCX(T, P, xs, xl, yg, n)) {
    fio::write_list(fio::STDOUT, {F::TXT_PVTCX_FAIL, T, P, xs, xl, yg, n});
    conversion_fails(n, x);
  }
  ELEMTAB.FUGCO2(n) = PHICO2;
  const double ds = DHAL(T, P);
  double dg = 0, vg = 0, hg = 0;
  bool ok = OPTIONS.IE(16) == 1 ? NCG(T, P, dg, vg, hg) : GASPROP(P, T, yg, dg, vg, hg, n);
  double dl = 0, hl = 0, vomo = 0, rho = 0;
  ok = ok && DENLIQ(T, P, xs, xl, dl, hl, vomo, rho, OPTIONS.IE(13));
  if (!ok) conversion_fails(n, x);
  bool converted = false;
  const bool excess = ss == 0.0 && X2 > xeq;  // more salt than dissolves
  double r = 0.0;
  if (excess) {
    converted = true;
    r = (1.0 - xl) * dl * (X2 - xeq) / ((1.0 - X2) * ds);
  }
  if (X3 >= 5.0) {  // two-phase, given by SG + 10
    double sg = X3 - 10.0;
    par_word(n, 1, IPGAS, PW_SAT) = sg;
    put_last(n, P);
    if (ss + sg > 1.0) {
      fio::write(UNIT_OUT, F::FMT_BAD_SUM, {ELEMTAB.ELEM(n), ss + sg});
      return Conv::Erroneous;
    }
    if (excess) {
      ss = r * (1.0 - sg) / (r + 1.0);
      X2 = ss + 10.0;
    }
    put_state(n, sg, 1.0 - sg - ss, ss);
  } else if (X3 < 1.0 - yg && X3 > xl) {  // two-phase, given by the overall CO2 fraction
    converted = true;
    double s = dl * (X3 - xl) / ((1.0 - yg - X3) * dg + dl * (X3 - xl));
    double sg;
    if (ss > 0.0 || X2 <= xeq) {
      sg = s * (1.0 - ss);
    } else {
      double d = 1.0 + r - r * s;
      ss = r * (1.0 - s) / d;
      sg = s / d;
      X2 = ss + 10.0;
    }
    X3 = sg + 10.0;
    put_state(n, sg, 1.0 - ss - sg, ss);
    put_last(n, P);
  } else if (X3 < 1.0 - yg) {  // single-phase aqueous
    if (excess) ss = r / (r + 1.0);
    put_state(n, 0.0, 1.0 - ss, ss);
    put_last(n, 0.0);
  } else {  // single-phase gas
    if (X2 <= 1.5 && X2 > 2e-8) {
      fio::write(UNIT_OUT, F::FMT_BAD_GAS_SALT, {X2, ELEMTAB.ELEM(n)});
      return Conv::Erroneous;
    }
    put_state(n, 1.0 - ss, 0.0, ss);
    put_last(n, P);
  }
  return converted ? Conv::Converted : Conv::Kept;
}

}  // namespace

bool eos_convert() {
  const i64 nk1 = DIMS.NK1;
  i64 nconv = 0;
  bool ok = true;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    double* x = PRIMVAR.X.at((n - 1) * nk1 + 1);
    Conv c = convert_element(n, x);
    if (c == Conv::Erroneous) ok = false;
    if (c != Conv::Converted) continue;
    ++nconv;
    if (nconv <= 10)
      fio::write(UNIT_OUT, nconv == 1 ? F::FMT_CONV_FIRST : F::FMT_CONV_NEXT,
                 {ELEMTAB.ELEM(n), fio::Out::reals(x, nk1)});
  }
  if (nconv > 0) fio::write(UNIT_OUT, F::FMT_CONV_TOTAL, {nconv});
  return ok;
}

void eos_startup() {
  CO2TAB_INIT();
  TMAXSET(CO2GRID.TKV(CO2GRID.NTK), OPTIONS.IE(16));
  write_header();
  if (!dims_supported()) {
    fio::write(UNIT_OUT, F::FMT_BAD_DIMS, {DIMS.NK, DIMS.NEQ, DIMS.NPH, DIMS.NB});
    eos_init_stop();
  }
  write_options();
  if (!prepare_domains()) eos_init_stop();
  // The heat conduction of the assembly asks THCOND for the conductivities of non-isothermal
  // runs: its options and per-domain constants are set up (and listed) here, once.
  if (DIMS.NEQ == DIMS.NK1) thcond_init();
  if (!eos_convert()) {
    fio::write(UNIT_OUT, F::FMT_CHECK_PV);
    eos_init_stop();
  }
}
