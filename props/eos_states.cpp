/// Phase states of the water-NaCl-CO2 module: the state of each element, the switching of
/// primary variables when a fluid phase evolves or disappears and when salt precipitates or
/// dissolves, the increments DELX of the numerical Jacobian, and the restore call.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "props/eos_formats.hpp"
#include "props/eos_internal.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {

namespace F = eos_fmt;

enum class Phase { Aqueous, Gas, Two };
/// What a pass over the sets ended with: all sets written, a fluid-phase transition (the
/// element is evaluated anew in the next state), or a failure.
enum class Pass { Done, Again, Failed };

/// Entry of variable k of element n in X, DX and DELX.
i64 pv(i64 n, i64 k) { return (n - 1) * DIMS.NK1 + k; }

/// Switch XX(k) to v; the Newton increment follows, so that X + DX equals it.
void set_var(ElemCtx& c, i64 k, double v) {
  c.XX[k] = v;
  PRIMVAR.DX(pv(c.n, k)) = v - PRIMVAR.X(pv(c.n, k));
}

SetVars base(const ElemCtx& c) { return {c.XX[1], c.XX[2], c.XX[3], c.XX[4]}; }

double solid_saturation(double x2) { return x2 > 1.5 ? x2 - 10.0 : 0.0; }

double& delx(const ElemCtx& c, i64 iv) { return PRIMVAR.DELX(pv(c.n, iv)); }

/// The increment of P (iv 1) or T (iv 4): DFAC times the value plus 1e-10, reversed where the
/// range ends.
void increment_pt(const ElemCtx& c, i64 iv, SetVars& v) {
  double& d = delx(c, iv);
  if (iv == 1) {
    d = PARAMS.DFAC * v.P + 1e-10;
    v.P = PVINCCHK(1, v.P, d);
  } else {
    d = PARAMS.DFAC * v.T + 1e-10;
    v.T = PVINCCHK(10, v.T, d);
  }
}

/// A fluid-phase transition: fatal at KC = 0 (message, then the start-up stop); otherwise
/// the message at MOP(5) >= 3.
void phase_change(std::string_view fmt, std::initializer_list<fio::Out> items) {
  std::span<const fio::Out> s(items.begin(), items.size());
  if (STEPSTATE.KC == 0) {
    fio::write(UNIT_OUT, fmt, s);
    eos_init_stop();
  }
  if (PARAMS.MOP(5) >= 3) fio::write(UNIT_OUT, fmt, s);
}

void salt_message(std::string_view fmt, const ElemCtx& c, double xs, double xeq) {
  if (PARAMS.MOP(5) >= 3) fio::write(UNIT_OUT, fmt, {ELEMTAB.ELEM(c.n), xs, xeq});
}

/// Mutual solubility at the set's state; FUGCO2 keeps the fugacity coefficient.
bool solubility(const ElemCtx& c, const SetVars& v, double xs, double& xl, double& yg) {
  if (!PVTCX(v.T, v.P, xs, xl, yg, c.n)) return false;
  ELEMTAB.FUGCO2(c.n) = PHICO2;
  return true;
}

/// Salt of the two-phase and aqueous states: solid saturation ss and salt fraction xs of the
/// set; in set 1 precipitation starts above XEQ and the solid disappears below 10.
void liquid_salt(ElemCtx& c, i64 k, SetVars& v, double& ss, double& xs) {
  double xeq = 0;
  HALITE(v.T, xeq);
  if (v.X2 <= 1.5) {
    ss = 0.0;
    xs = v.X2;
    if (k == 1 && v.X2 > xeq) {
      salt_message(F::FMT_PRECIP, c, v.X2, xeq);
      set_var(c, 2, 10.000001);
      v.X2 = c.XX[2];
      ss = 1e-6;
      xs = xeq;
    }
  } else {
    ss = v.X2 - 10.0;
    xs = xeq;
    if (k == 1 && v.X2 < 10.0) {
      salt_message(F::FMT_DISSOLVE, c, xeq, xeq);
      set_var(c, 2, xeq - 1e-6);
      v.X2 = c.XX[2];
      ss = 0.0;
      xs = xeq - 1e-6;
    }
  }
}

Pass run_gas(ElemCtx& c, Phase& next) {
  const double dfac = PARAMS.DFAC;
  for (i64 k = 1; k <= DIMS.NEQ1; ++k) {
    SetVars v = base(c);
    if (k == 1) {
      if (v.X3 < 0.0) set_var(c, 3, 0.0);
      if (v.X3 > 1.0) set_var(c, 3, 1.0);
      v.X3 = c.XX[3];
      double xeq = 0;
      HALITE(v.T, xeq);
      const double xsol = v.X2 <= 1.5 ? std::min(v.X2, xeq) : xeq;
      c.cur = v;
      double xl = 0, yg = 0;
      // The element's own solubility also right after its liquid disappeared in this call
      // (then without the test for liquid evolving), so that its aqueous words depend on
      // nothing but the element.
      if (!solubility(c, v, xsol, xl, yg)) return Pass::Failed;
      c.xl1 = xl;
      if (c.liquid_gone) {
        c.liquid_gone = false;
      } else if (v.X3 < 1.0 - yg) {
        phase_change(F::FMT_LIQ_EVOLVES, {ELEMTAB.ELEM(c.n), v.X3, 1.0 - yg});
        set_var(c, 3, 10.999999 - solid_saturation(v.X2));
        next = Phase::Two;
        return Pass::Again;
      }
    } else if (k == 3) {
      double& d = delx(c, 2);
      d = v.X2 > 11.0 - dfac ? -dfac : dfac;
      v.X2 += d;
    } else if (k == 4) {
      double& d = delx(c, 3);
      d = v.X3 >= 1.0 - dfac ? -dfac : dfac;
      v.X3 += d;
    } else {
      increment_pt(c, k - 1, v);
    }
    double xeq = 0;
    HALITE(v.T, xeq);
    double ss = 0.0, xsg = 0.0;
    if (v.X2 <= 1.5) {
      xsg = v.X2;
      if (k == 1 && v.X2 > 2e-8) {
        salt_message(F::FMT_PRECIP, c, v.X2, xeq);
        set_var(c, 2, 10.00000000001);
        v.X2 = c.XX[2];
        ss = 1e-11;
        xsg = 0.0;
      }
    } else {
      ss = v.X2 - 10.0;
      if (k == 1 && v.X2 < 10.0) {
        salt_message(F::FMT_DISSOLVE, c, 0.0, xeq);
        set_var(c, 2, 0.0);
        v.X2 = 0.0;
        ss = 0.0;
      }
    }
    c.cur = v;
    if (!par_gas(c, k, v, ss, xsg)) return Pass::Failed;
  }
  return Pass::Done;
}

/// LIQUID PHASE DISAPPEARS: X3 becomes the previous CO2 fraction of the gas; salt dissolved
/// in the vanishing liquid stays as solid salt of the same mass.
void liquid_disappears(ElemCtx& c, const SetVars& v, double sg, double ss, double xs, double xeq) {
  const i64 n = c.n;
  phase_change(F::FMT_LIQ_GOES, {ELEMTAB.ELEM(n), sg});
  set_var(c, 3, std::min(1.0, par_word(n, 1, IPGAS, pw_mass(3))));
  if (ss <= 0.0) {
    const double phi = ELEMTAB.PHI(n);
    const double mass = par_word(n, 1, IPLIQ, PW_SAT) * phi * par_word(n, 1, IPLIQ, PW_DEN) *
                        par_word(n, 1, IPLIQ, pw_mass(2));
    if (mass >= PARAMS.RE1 * PARAMS.RE2) {
      set_var(c, 2, 10.0 + mass / (DHAL(v.T, v.P) * phi));
      salt_message(F::FMT_PRECIP, c, xs, xeq);
    } else {
      set_var(c, 2, 0.0);
    }
  }
  c.liquid_gone = true;
}

Pass run_two(ElemCtx& c, Phase& next) {
  const double dfac = PARAMS.DFAC;
  for (i64 k = 1; k <= DIMS.NEQ1; ++k) {
    SetVars v = base(c);
    double sg = v.X3 - 10.0;
    if (k == 1) {
      double xeq = 0;
      HALITE(v.T, xeq);
      const double ss = solid_saturation(v.X2), xs = v.X2 > 1.5 ? xeq : v.X2;
      if (sg >= 1.0 - ss) {
        liquid_disappears(c, v, sg, ss, xs, xeq);
        next = Phase::Gas;
        return Pass::Again;
      }
      if (sg <= 0.0) {
        phase_change(F::FMT_GAS_GOES, {ELEMTAB.ELEM(c.n), sg});
        set_var(c, 1, 1.000001 * c.XX[1]);
        set_var(c, 3, par_word(c.n, 1, IPLIQ, pw_mass(3)));
        next = Phase::Aqueous;
        return Pass::Again;
      }
    } else if (k == 3) {
      double& d = delx(c, 2);
      if (v.X2 <= 5.0) {
        d = dfac;
        v.X2 = PVINCCHK(2, v.X2, d);
      } else {
        d = v.X2 - 10.0 > 1.0 - sg - dfac ? -dfac : dfac;
        v.X2 += d;
      }
    } else if (k == 4) {
      // Near a vanishing liquid the gas saturation steps down, so that gas and solid stay
      // within 1; the solid saturation is this set's own (its X2 is not incremented).
      double& d = delx(c, 3);
      d = sg > 1.0 - solid_saturation(v.X2) - dfac ? -dfac : dfac;
      sg += d;
      v.X3 = sg + 10.0;
    } else {
      increment_pt(c, k - 1, v);
    }
    double ss = 0, xs = 0;
    liquid_salt(c, k, v, ss, xs);
    c.cur = v;
    if (!par_two(c, k, v, sg, ss, xs)) return Pass::Failed;
  }
  return Pass::Done;
}

Pass run_aqueous(ElemCtx& c, Phase& next) {
  const double dfac = PARAMS.DFAC;
  for (i64 k = 1; k <= DIMS.NEQ1; ++k) {
    if (k == 1 && c.XX[3] <= 0.0) set_var(c, 3, 0.0);
    SetVars v = base(c);
    if (k == 1) {
      double xeq = 0;
      HALITE(v.T, xeq);
      const double xsol = v.X2 > 1.5 ? xeq : std::min(v.X2, 1.1 * xeq);
      c.cur = v;
      double xl = 0, yg = 0;
      if (!solubility(c, v, xsol, xl, yg)) return Pass::Failed;
      c.xl1 = xl;
      if (xl < v.X3) {
        phase_change(F::FMT_GAS_EVOLVES, {ELEMTAB.ELEM(c.n), v.X3, xl, v.P});
        set_var(c, 3, 10.000001);
        next = Phase::Two;
        return Pass::Again;
      }
    } else if (k == 3) {
      double& d = delx(c, 2);
      d = dfac;
      v.X2 = PVINCCHK(2, v.X2, d);
    } else if (k == 4) {
      double& d = delx(c, 3);
      d = dfac;
      v.X3 = PVINCCHK(3, v.X3, d);
      if (v.X3 > c.xl1) {  // the increment would make gas evolve
        d = -dfac;
        v.X3 = c.XX[3] - dfac;
      }
    } else {
      increment_pt(c, k - 1, v);
    }
    double ss = 0, xs = 0;
    liquid_salt(c, k, v, ss, xs);
    c.cur = v;
    if (!par_aqueous(c, k, v, ss, xs)) return Pass::Failed;
  }
  return Pass::Done;
}

/// The state of the restore call, from the primary variables alone: X3 above 5 two-phase,
/// otherwise aqueous or gas by the solubility. False on a failure of the solubility.
bool restore_state(ElemCtx& c, Phase& phase) {
  const SetVars v = base(c);
  if (v.X3 > 5.0) {
    phase = Phase::Two;
    return true;
  }
  double xeq = 0;
  HALITE(v.T, xeq);
  const double ss = solid_saturation(v.X2);
  const double xs = v.X2 > 1.5 ? xeq : std::min(v.X2, 1.1 * xeq);
  double xl = 0, yg = 0;
  c.cur = v;
  if (!solubility(c, v, xs, xl, yg)) return false;
  const i64 n = c.n;
  if (v.X3 <= xl) {
    phase = Phase::Aqueous;
    par_word(n, 1, IPGAS, PW_SAT) = 0.0;
    par_word(n, 1, IPLIQ, PW_SAT) = 1.0 - ss;
    SECPAR.PAR(par_pres(par_set(n, 1))) = 0.0;
  } else {
    phase = Phase::Gas;
    par_word(n, 1, IPGAS, PW_SAT) = 1.0 - ss;
    par_word(n, 1, IPLIQ, PW_SAT) = 0.0;
  }
  return true;
}

bool fail(const ElemCtx& c) {
  const double xx[4] = {c.cur.P, c.cur.X2, c.cur.X3, c.cur.T};
  return eos_failure_exit(c.n, xx);
}

}  // namespace

bool eos_element(i64 n) {
  // The sets of one element share most of their states: each property state is evaluated
  // once per element.
  std::optional<PropReuse> reuse;
  if (PROP_REUSE) reuse.emplace();
  ElemCtx c;
  c.n = n;
  c.m = ELEMTAB.EMAT(n);
  const bool update = STEPSTATE.ITER != 0;
  bool nan = false;
  for (i64 k = 1; k <= DIMS.NK1; ++k) {
    const i64 i = pv(n, k);
    const double xv = PRIMVAR.X(i) + (update ? PRIMVAR.DX(i) : 0.0);
    nan = nan || std::isnan(xv);
    c.XX[k] = PVCHK(k <= DIMS.NK ? k : 10, xv, PRIMVAR.DX(i), PRIMVAR.X(i));
  }
  c.cur = base(c);
  if (nan) return fail(c);
  if (PARAMS.MOP(5) >= 7)
    fio::write(UNIT_OUT, F::FMT_PV_ELEM, {ELEMTAB.ELEM(n), fio::Out::reals(c.XX + 1, DIMS.NK1)});
  const double t = c.XX[4];
  if (t <= 1.0 || t > 400.0) {
    fio::write_list(fio::STDOUT, {F::TXT_T_STARS});
    fio::write_list(fio::STDOUT, {"tx=", t, "in eos from X", c.XX[1], c.XX[2], c.XX[3], c.XX[4], " at n=", n, TMXEOS});
    // Limited to the top of the property correlations, never raised.
    if (t > 400.0) set_var(c, 4, 400.0);
  }
  if (c.XX[2] <= 0.0) set_var(c, 2, 0.0);
  Phase phase;
  if (STEPSTATE.IRSTOR == 0) {
    if (STEPSTATE.KC != 0 && par_word(n, 1, IPSOL, PW_SAT) <= 0.0 && c.XX[2] >= 1.0) {
      // The update pushed the salt mass fraction into the solid-saturation form.
      if (PARAMS.MOP(5) >= 3) fio::write(UNIT_OUT, F::FMT_EXCESS_SALT, {c.XX[2], ELEMTAB.ELEM(n)});
      set_var(c, 2, 10.000001);
    }
    if (par_word(n, 1, IPGAS, PW_SAT) <= 0.0)
      phase = Phase::Aqueous;
    else if (par_word(n, 1, IPLIQ, PW_SAT) > 0.0)
      phase = Phase::Two;
    else
      phase = Phase::Gas;
  } else if (!restore_state(c, phase)) {
    return fail(c);
  }
  for (;;) {
    c.psco2_set = false;
    Phase next = phase;
    Pass p = phase == Phase::Gas ? run_gas(c, next) : phase == Phase::Two ? run_two(c, next) : run_aqueous(c, next);
    if (p == Pass::Done) return true;
    if (p == Pass::Failed) return fail(c);
    phase = next;
  }
}
