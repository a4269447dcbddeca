/// Secondary parameters of the water-NaCl-CO2 module: the words of one set of PAR in each
/// phase state from the property routines, and the listing of the results (MOP(5) >= 7).
#include <algorithm>
#include <array>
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

/// The words of one phase block (w7, w8 only with NB = 8).
struct Block {
  double sat, krel, vis, den, enth, pcap, w7, w8, xw, xs, xc;
};

void put_block(i64 off, i64 ip, const Block& b) {
  auto& par = SECPAR.PAR;
  const i64 o = par_phase(off, ip);
  par(o + PW_SAT) = b.sat;
  par(o + PW_KREL) = b.krel;
  par(o + PW_VIS) = b.vis;
  par(o + PW_DEN) = b.den;
  par(o + PW_ENTH) = b.enth;
  par(o + PW_PCAP) = b.pcap;
  if (DIMS.NB == 8) {
    par(o + PW_DIFS) = b.w7;
    par(o + PW_DIFF) = b.w8;
  }
  par(o + pw_mass(1)) = b.xw;
  par(o + pw_mass(2)) = b.xs;
  par(o + pw_mass(3)) = b.xc;
}

/// The solid block (the same in every state) and the two closing words of set k.
void put_solid_and_tail(const ElemCtx& c, i64 k, const SetVars& v, double ss, double last) {
  const i64 off = par_set(c.n, k);
  put_block(off, IPSOL, {ss, 0.0, AKREL(1.0 - ss), DHAL(v.T, v.P), HHAL(v.T), 0.0, 0.0, 0.0, 0.0, 1.0, 0.0});
  SECPAR.PAR(par_temp(off)) = v.T;
  SECPAR.PAR(par_pres(off)) = last;
}

/// Scaling of the capillary pressure of the element (PCSCALE when MOPR(6) > 0).
double pc_scale(i64 n) { return OPTIONS.MOPR(6) > 0 ? ELEMTAB.PCSCALE(n) : 1.0; }

/// Temperature factor of the gas diffusivity ((T + 273.15)/273.15)^TEXP.
double theta(double t) {
  return PARAMS.TEXP != 0.0 ? std::pow((t + 273.15) / 273.15, PARAMS.TEXP) : 1.0;
}

/// Relative permeabilities at gas saturation s (for the tortuosity of the diffusion words).
double krel_liquid(double s, i64 m) {
  double krl = 0, krg = 0;
  RELP(s, krl, krg, m);
  return krl;
}
double krel_gas(double s, i64 m) {
  double krl = 0, krg = 0;
  RELP(s, krl, krg, m);
  return krg;
}

/// Aqueous density from the CO2-free brine density dlb and the CO2 mass fraction w.
double aqueous_density(double t, double dlb, double w) {
  if (OPTIONS.IE(13) != 0) return dlb;
  double vomo = 0, rho2 = 0;
  MOVO(t, vomo, rho2);
  return 1.0 / ((1.0 - w) / dlb + w / rho2);
}

/// Specific enthalpy of dissolved CO2 from the CO2 enthalpy hg and the heat of dissolution;
/// below the critical temperature and at or above the saturation pressure (liquid-like CO2)
/// the heat of condensation is added. The saturation pressure is that of set 1.
double hco2(ElemCtx& c, double t, double p, double hg, double hsol) {
  if (t >= CO2GRID.TCRCO2) return hg + hsol;
  if (!c.psco2_set) {
    PSCO2(t, c.psco2);
    c.psco2_set = true;
  }
  if (c.psco2 > p) return hg + hsol;
  double dl = 0, vl = 0, hl = 0, dg = 0, vg = 0, hgs = 0;
  CO2SAT(t, dl, vl, hl, dg, vg, hgs);
  return hg + hgs - hl + hsol;
}

/// Vapour pressure of brine; on a failure its lines to flow.out.
bool brine_vapour(double t, double p, double xs, double& psatb) {
  if (SATB(t, xs, psatb)) return true;
  fio::write_list(UNIT_OUT, {F::TXT_SATB_FAIL});
  fio::write(UNIT_OUT, F::FMT_SATB_FAIL, {"P= ", p, " Tx= ", t, " PSAT= ", psatb});
  return false;
}

}  // namespace

bool par_gas(ElemCtx& c, i64 k, const SetVars& v, double ss, double xsg) {
  const i64 n = c.n, m = c.m;
  const double t = v.T, p = v.P;
  double pc = 0;
  PCAP(1e-6, t, pc, m);  // of the absent aqueous phase
  pc *= pc_scale(n);
  double dg = 0, vg = 0, hg = 0;
  bool ok = OPTIONS.IE(16) == 1 ? NCG(t, p, dg, vg, hg) : GASPROP(p, t, 1.0 - v.X3, dg, vg, hg, n);
  if (!ok) return false;
  double dla = 0, hla = 0, vomo = 0, rho = 0;
  if (!DENLIQ(t, p, xsg, 0.0, dla, hla, vomo, rho, OPTIONS.IE(13))) return false;
  const double phif = ELEMTAB.PHI(n) * (1.0 - ss);
  const double tort = ROCKTAB.TORT(m);
  double w7 = 0.0;
  if (DIMS.NB == 8) {
    double taug = tort == 0.0 ? std::cbrt(phif) : std::abs(tort) * krel_gas(1.0 - ss, m);
    w7 = dg * phif * taug;
  }
  const i64 off = par_set(n, k);
  put_block(off, IPGAS, {1.0 - ss, 1.0, vg, dg, hg, 0.0, w7, 1e5 / p * theta(t), 1.0 - v.X3 - xsg, xsg, v.X3});
  // The enthalpy word of the absent liquid holds the pressure of set 1.
  const double xlc = c.xl1;
  put_block(off, IPLIQ, {0.0, 0.0, 1.0, dla, c.XX[1], pc, 0.0, 1.0, 1.0 - xsg - xlc, xsg, xlc});
  put_solid_and_tail(c, k, v, ss, p);
  return true;
}

bool par_two(ElemCtx& c, i64 k, const SetVars& v, double sg, double ss, double xs) {
  const i64 n = c.n, m = c.m;
  const double t = v.T, p = v.P;
  const double sn = sg / (1.0 - ss);
  double psatb = 0, psat = 0;
  if (!brine_vapour(t, p, xs, psatb)) return false;
  if (!SAT(t, psat)) {
    fio::write_list(UNIT_OUT, {F::TXT_SAT_FAIL});
    fio::write_list(UNIT_OUT, {" Tx=", t, " PSATW=", psat});
    return false;
  }
  double krl = 0, krg = 0, pc = 0;
  RELP(sn, krl, krg, m);
  PCAP(1.0 - sn, t, pc, m);
  pc *= pc_scale(n);
  double dlb = 0, hlb = 0, vl = 0;
  if (!COBRI(t, p, psatb, psat, xs, dlb, hlb)) {
    fio::write_list(UNIT_OUT, {F::TXT_COBRI_FAIL});
    return false;
  }
  VISB(t, p, psatb, psat, xs, vl);
  double xl = 0, yg = 0;
  if (!PVTCX(t, p, xs, xl, yg, n)) return false;
  ELEMTAB.FUGCO2(n) = PHICO2;
  double dg = 0, vg = 0, hg = 0;
  if (OPTIONS.IE(16) == 1) {
    if (!NCG(t, p, dg, vg, hg)) return false;
    if (OPTIONS.IE(12) > 0) {  // evaporation model
      double dv = 0, uv = 0;
      SUPST(t, psatb, dv, uv);
      yg = dv / dg;
    }
  } else if (!GASPROP(p, t, yg, dg, vg, hg, n)) {
    return false;
  }
  double hsol = 0;
  SOLUT(t, hsol, xs);
  const double hc = hco2(c, t, p, hg, hsol);
  const double dl = aqueous_density(t, dlb, xl);
  const double phif = ELEMTAB.PHI(n) * (1.0 - ss);
  const double tort = ROCKTAB.TORT(m), tau0 = std::abs(tort);
  double w7g = 0.0, w7l = 0.0;
  if (DIMS.NB == 8) {
    double taug = tort == 0.0 ? sg * sg * sg * std::cbrt(phif * sg) : tau0 * krel_gas(sg, m);
    double s1 = 1.0 - sg;
    double taul = tort == 0.0 ? s1 * s1 * s1 * std::cbrt(phif * s1) : tau0 * krel_liquid(ss + sg, m);
    w7g = dg * phif * taug;
    w7l = dl * phif * taul;
  }
  const i64 off = par_set(n, k);
  put_block(off, IPGAS, {sg, krg, vg, dg, hg, 0.0, w7g, 1e5 / p * theta(t), yg, 0.0, 1.0 - yg});
  put_block(off, IPLIQ,
            {1.0 - sg - ss, krl, vl, dl, (1.0 - xl) * hlb + xl * hc, pc, w7l, 1.0, (1.0 - xl) - xs * (1.0 - xl),
             xs * (1.0 - xl), xl});
  put_solid_and_tail(c, k, v, ss, p);
  return true;
}

bool par_aqueous(ElemCtx& c, i64 k, const SetVars& v, double ss, double xs) {
  const i64 n = c.n, m = c.m;
  const double t = v.T, p = v.P, x3 = v.X3;
  double dlb = 0, hlb = 0, vomo = 0, rho = 0, vl = 0;
  if (!DENLIQ(t, p, xs, c.xl1, dlb, hlb, vomo, rho, 1)) return false;
  VISB(t, p, 0.0, 0.0, xs, vl);
  double hsol = 0;
  SOLUT(t, hsol, xs);
  // The absent gas phase is evaluated where an energy balance or the diffusion needs it.
  double dg = 0, vg = 0, hg = 0, last = 0, hc = 0;
  const bool gas_needed = DIMS.NEQ == DIMS.NK1 || DIMS.NB == 8;
  if (gas_needed) {
    if (!NCG(t, p, dg, vg, hg)) return false;
    hg = COSFAC(hg, x3, c.xl1);
    last = p;
  }
  double yga = 1.0;
  if (OPTIONS.IE(12) != 0 && dg != 0.0) {
    double psatb = 0, dv = 0, uv = 0;
    if (!brine_vapour(t, p, xs, psatb)) return false;
    SUPST(t, psatb, dv, uv);
    yga = dv / dg;
  }
  double pc = 0;
  PCAP(1.0, t, pc, m);  // not scaled
  if (gas_needed) hc = hco2(c, t, p, hg, hsol);
  const double dl = aqueous_density(t, dlb, x3);
  const double phif = ELEMTAB.PHI(n) * (1.0 - ss);
  const double tort = ROCKTAB.TORT(m);
  double w7 = 0.0;
  if (DIMS.NB == 8) {
    double taul = tort == 0.0 ? std::cbrt(phif) : std::abs(tort) * krel_liquid(ss, m);
    w7 = dl * phif * taul;
  }
  const i64 off = par_set(n, k);
  put_block(off, IPLIQ,
            {1.0 - ss, 1.0, vl, dl, (1.0 - x3) * hlb + x3 * hc, pc, w7, 1.0, 1.0 - (1.0 - x3) * xs - x3,
             (1.0 - x3) * xs, x3});
  put_block(off, IPGAS, {0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, yga, 0.0, 1.0 - yga});
  put_solid_and_tail(c, k, v, ss, last);
  return true;
}

void eos_dump(i64 nlast) {
  fio::write(UNIT_OUT, F::FMT_DUMP_HEAD);
  const i64 nsec = DIMS.NSEC;
  const i64 mop5 = PARAMS.MOP(5);
  std::array<double, MNPH * (MNB + MNK) + 2> q{};
  for (i64 n = 1; n <= nlast; ++n) {
    const i64 off1 = par_set(n, 1);
    const double sl = par_word(n, 1, IPLIQ, PW_SAT), dl = par_word(n, 1, IPLIQ, PW_DEN);
    const double xnl = par_word(n, 1, IPLIQ, pw_mass(2)), xcl = par_word(n, 1, IPLIQ, pw_mass(3));
    const double sg = par_word(n, 1, IPGAS, PW_SAT), dg = par_word(n, 1, IPGAS, PW_DEN);
    const double xcg = par_word(n, 1, IPGAS, pw_mass(3));
    const double ss = par_word(n, 1, IPSOL, PW_SAT), ds = par_word(n, 1, IPSOL, PW_DEN);
    const double dsalt = sl * dl * (1.0 - xcl) + ss * ds;
    const double salt = dsalt > 0.0 ? (ss * ds + xnl * sl * dl) / dsalt : 0.0;
    const double dfluid = sg * dg + sl * dl;
    const double co2 = dfluid > 0.0 ? (xcg * sg * dg + xcl * sl * dl) / dfluid : 0.0;
    const double* set1 = SECPAR.PAR.at(off1 + 1);
    fio::write(UNIT_OUT, F::FMT_DUMP_ELEM, {ELEMTAB.ELEM(n), salt, co2, fio::Out::reals(set1, nsec)});
    if (mop5 < 8) continue;
    for (i64 k = 2; k <= DIMS.NEQ1; ++k) {
      const double* setk = SECPAR.PAR.at(par_set(n, k) + 1);
      if (mop5 == 8) {
        fio::write(UNIT_OUT, F::FMT_DUMP_SET, {fio::Out::reals(setk, nsec)});
        continue;
      }
      const double d = PRIMVAR.DELX((n - 1) * DIMS.NK1 + k - 1);
      for (i64 w = 0; w < nsec; ++w) q[static_cast<std::size_t>(w)] = (setk[w] - set1[w]) / d;
      fio::write(UNIT_OUT, F::FMT_DUMP_SET, {fio::Out::reals(q.data(), nsec)});
    }
  }
}
