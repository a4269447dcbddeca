/// Heat conduction (saturation-weighted rock conductivity, the mixture models of THCOND,
/// the conductivity factors of sources), radiant heat exchange and diffusion of the
/// components, with the heat that diffusing water vapour carries, over one connection.
#include <cmath>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "flow/connflux.hpp"
#include "flow/formats.hpp"
#include "flow/ttab.hpp"
#include "props/props.hpp"

namespace {

using namespace flow_fmt;

constexpr double STEFAN_BOLTZMANN = 5.6687e-8;  ///< radiation constant of the heat term [W/m2/K4]
constexpr double TKELVIN = 273.15;

}  // namespace

/// Default conductivity of element n (domain m) with the set at offset off: dry to wet by
/// the liquid saturation (square root or linear, MOP(10)); with temperature- or
/// mineral-dependent rock conductivity the element's own wet value CWETE.
double side_conductivity(i64 n, i64 m, i64 off) {
  double sl = 1.0 - SECPAR.PAR(par_phase(off, IPGAS) + PW_SAT);
  double w;
  if (PARAMS.MOP(10) == 0)
    w = std::sqrt(sl < 0.0 ? 0.0 : sl);
  else
    w = sl;
  if ((ROCKTAB.KTHOPT(m) >= 1 && PARAMS.MOP(14) >= 2) || OPTIONS.MOPR(9) >= 2) {
    double phi = ELEMTAB.PHI(n), ls = ELEMTAB.CWETE(n);
    double ld = ROCKTAB.CDRY(m) * phi + (1.0 - phi) * ls;
    return ld + w * (ls - ld);
  }
  return ROCKTAB.CDRY(m) + w * (ROCKTAB.CWET(m) - ROCKTAB.CDRY(m));
}

namespace {

/// The conductivity factors of the sources in element n, at the end of the step.
void apply_factors(const CondFactors& f, i64 n, double& lam) {
  for (i64 j = 1; j <= f.n; ++j)
    if (f.elem(j) == n) GTFACT(f.src(j), f.off(j), f.t, lam);
}

/// Distance-weighted harmonic mean D d1 d2 / (D2 d1 + D1 d2), 0 when undefined.
double harmonic(const ConnWork& w, double d1, double d2) {
  double den = w.D2 * d1 + w.D1 * d2;
  return den != 0.0 ? w.D * d1 * d2 / den : 0.0;
}

/// Specific enthalpy of water vapour at T on the saturation line: U + P/rho of SUPST.
double vapour_enthalpy(double t) {
  double ps = 0.0, dv = 0.0, uv = 0.0;
  SAT(t, ps);
  SUPST(t, ps, dv, uv);
  return dv > 0.0 ? uv + ps / dv : uv;
}

/// Diffusive conductance of a phase block b of element n with coefficient d: d A7 A8 for
/// d >= 0 (vapour enhanced by BE: d BE rho A8), -d S phi rho for d < 0.
double conductance(i64 b, i64 n, double d, bool enhanced) {
  const auto& par = SECPAR.PAR;
  if (d < 0.0) return -d * par(b + PW_SAT) * ELEMTAB.PHI(n) * par(b + PW_DEN);
  if (enhanced) return d * PARAMS.BE * par(b + PW_DEN) * par(b + PW_DIFF);
  return d * par(b + PW_DIFS) * par(b + PW_DIFF);
}

}  // namespace

void conn_heat(ConnWork& w) {
  const i64 nk1 = DIMS.NK1, L = w.L;
  double t1 = w.s1->T, t2 = w.s2->T;
  double sigx = CONNTAB.SIGX(w.I);
  double coni = 0.0, f = 0.0;
  if (sigx >= 0.0) {
    double lam1 = w.s1->lam, lam2 = w.s2->lam;
    // The fluid mixture models serve the energy balance, which isothermal runs do not solve
    // (the property module sets them up for non-isothermal runs only). Without a mixture
    // model the first flux set's call alone is made (its version record and check).
    if (DIMS.NEQ == DIMS.NK1 && (L == 1 || thcond_mixes()))
      THCOND(w.off1 + 1, w.off2 + 1, w.m1, w.m2, ELEMTAB.PHI(w.N1), ELEMTAB.PHI(w.N2), w.P1, w.P2, lam1,
             lam2);
    if (w.facs->n > 0) {
      apply_factors(*w.facs, w.N1, lam1);
      apply_factors(*w.facs, w.N2, lam2);
    }
    if (w.D2 == 0.0)
      coni = lam1;
    else if (w.D1 == 0.0)
      coni = lam2;
    else {
      double den = w.WT * lam1 + (1.0 - w.WT) * lam2;
      coni = den != 0.0 ? lam1 * lam2 / den : 0.0;
    }
    f = w.AREA * coni * (t2 - t1) / w.D;
  }
  if (sigx != 0.0) {
    double a1 = t1 + TKELVIN, a2 = t2 + TKELVIN;
    f += w.AREA * STEFAN_BOLTZMANN * std::abs(sigx) * (a2 * a2 * a2 * a2 - a1 * a1 * a1 * a1);
  }
  w.F(nk1, L) = f;
  i64 mop3 = PARAMS.MOP(3);
  if ((mop3 >= 6 && L == 1) || mop3 >= 8) {
    fio::write(UNIT_OUT, FMT_FLUX_NO, {L, w.off1, w.off2, w.P1, w.P2, w.DPX});
    fio::write(UNIT_OUT, FMT_FLUX_CON, {coni, t1, t2, (t2 - t1) / w.D, f});
  }
}

void conn_diffusion(ConnWork& w, i64 np, i64 k) {
  const auto& par = SECPAR.PAR;
  const i64 mop24 = PARAMS.MOP(24), L = w.L;
  const bool be = PARAMS.BE != 0.0;
  double fd = 0.0;
  if (mop24 == 0) {
    if (np != IPLIQ) return;
    double dl = OPTIONS.DIFCO(IPLIQ, k), dg = OPTIONS.DIFCO(IPGAS, k);
    if (dl == 0.0 && dg == 0.0) return;
    i64 l1 = par_phase(w.off1, IPLIQ), l2 = par_phase(w.off2, IPLIQ);
    i64 g1 = par_phase(w.off1, IPGAS), g2 = par_phase(w.off2, IPGAS);
    double dxl = par(l2 + pw_mass(k)) - par(l1 + pw_mass(k));
    double r = dxl != 0.0 ? (par(g2 + pw_mass(k)) - par(g1 + pw_mass(k))) / dxl : 0.0;
    double grad = dxl / w.D;
    double d1l = conductance(l1, w.N1, dl, false), d2l = conductance(l2, w.N2, dl, false);
    bool enh = be && k == 1;
    double d1g = conductance(g1, w.N1, dg, enh), d2g = conductance(g2, w.N2, dg, enh);
    double d1 = r * d1g + d1l, d2 = r * d2g + d2l;
    double dico = harmonic(w, d1, d2);
    fd = w.AREA * grad * dico;
    if (L == 1 && PARAMS.MOP(3) >= 7)
      fio::write(UNIT_OUT, FMT_DIFF_COMBINED, {k, d1l, d2l, d1g, d2g, r, d1, d2, dico, grad});
  } else if (mop24 == 1) {
    double d = OPTIONS.DIFCO(np, k);
    if (d == 0.0) return;
    i64 b1 = par_phase(w.off1, np), b2 = par_phase(w.off2, np);
    double grad = (par(b2 + pw_mass(k)) - par(b1 + pw_mass(k))) / w.D;
    bool enh = be && k == 1 && np == IPGAS;
    double d1 = conductance(b1, w.N1, d, enh), d2 = conductance(b2, w.N2, d, enh);
    double dico = harmonic(w, d1, d2);
    fd = w.AREA * grad * dico;
    if (L == 1 && PARAMS.MOP(3) >= 7) fio::write(UNIT_OUT, FMT_DIFF_PHASE, {np, k, d1, d2, dico, grad});
  } else {
    return;
  }
  w.F(k, L) += fd;
  if (L == 1) FLOWRES.FLOD(k + (np - 1) * DIMS.NK + (w.I - 1) * DIMS.NK * DIMS.NPH) = fd;
  // Diffusing water vapour carries its enthalpy at the upstream element's temperature.
  if (be && k == 1 && (mop24 == 0 || np == IPGAS)) {
    double sg1 = par(par_phase(w.off1, IPGAS) + PW_SAT), sg2 = par(par_phase(w.off2, IPGAS) + PW_SAT);
    double h = 0.0;
    if (fd > 0.0 && sg2 != 0.0)
      h = vapour_enthalpy(par(par_temp(w.off2))) * fd;
    else if (fd < 0.0 && sg1 != 0.0)
      h = vapour_enthalpy(par(par_temp(w.off1))) * fd;
    w.F(DIMS.NK1, L) += h;
  }
}
