/// Wells on flowing wellbore-pressure tables: the bivariate table of bottomhole pressures
/// by rate and flowing enthalpy (WF), and the rate at which the inflow from the reservoir
/// matches the table (PHASF), by Newton iteration in the rate.
#include <array>
#include <cmath>

#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "flow/formats.hpp"
#include "flow/qu.hpp"

namespace {

using namespace flow_fmt;

constexpr i64 MAXIT_PWB = 20;        ///< Newton updates of the rate before giving up
constexpr double TOL_PWB = 1.0e-10;  ///< relative mismatch of well and reservoir rate

/// Interval i of the ascending values v(1..n) with v(i) < x <= v(i+1) (i = 1 for x = v(1)).
i64 bracket(const double* v, i64 n, double x) {
  i64 lo = 1, hi = n;
  while (hi - lo > 1) {
    i64 mid = (lo + hi) / 2;
    if (x <= v[mid - 1])
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

/// The "exceed" line of source n and the failure flag.
void exceed(i64 n) {
  STEPSTATE.IERFLG = 3;
  fio::write(UNIT_OUT, FMT_WF_EXCEED, {STEPSTATE.KCYC, GENTAB.ELEG(n), GENTAB.SOURCE(n)});
}

}  // namespace

bool WF(i64 k, double g, double h, double& pwb, double& dpdg) {
  QV_VERSION(FMT_VERS_WF);
  const GenTab& G = GENTAB;
  i64 ng = G.NGW(k), nh = G.NHW(k);
  const double* gv = G.WTAB.data() + G.WTOFF(k);
  const double* hv = gv + ng;
  const double* pv = hv + nh;  // row i (rate i) holds the nh pressures of the enthalpies
  bool inside = true;
  if (!(g >= gv[0] && g <= gv[ng - 1])) {
    fio::write(fio::STDOUT, FMT_WF_G_RANGE, {g, gv[0], gv[ng - 1]});
    inside = false;
  }
  if (!(h >= hv[0] && h <= hv[nh - 1])) {
    fio::write(fio::STDOUT, FMT_WF_H_RANGE, {h, hv[0], hv[nh - 1]});
    inside = false;
  }
  if (!inside) return false;
  i64 i = bracket(gv, ng, g), j = bracket(hv, nh, h);
  auto p = [&](i64 r, i64 c) { return pv[(r - 1) * nh + (c - 1)]; };
  double t = (g - gv[i - 1]) / (gv[i] - gv[i - 1]);
  double u = (h - hv[j - 1]) / (hv[j] - hv[j - 1]);
  pwb = (1 - t) * ((1 - u) * p(i, j) + u * p(i, j + 1)) + t * ((1 - u) * p(i + 1, j) + u * p(i + 1, j + 1));
  dpdg = ((1 - u) * (p(i + 1, j) - p(i, j)) + u * (p(i + 1, j + 1) - p(i, j + 1))) / (gv[i] - gv[i - 1]);
  return true;
}

void PHASF(const i64& n, const i64& xoff, const i64& poff, const double& fac) {
  QV_VERSION(FMT_VERS_PHASF);
  const auto& par = SECPAR.PAR;
  GenTab& G = GENTAB;
  const double g0 = QUTAB.GSTART(n);
  for (i64 s = 1; s <= DIMS.NEQ1; ++s) {
    for (i64 i = 1; i <= MNEQ; ++i) QUTAB.S(i, s) = 0.0;
    i64 off = par_set_from(poff, s);
    std::array<double, MNPH> w{};
    double lam = 0.0, wh = 0.0;
    for (i64 p = 1; p <= DIMS.NPH; ++p) {
      i64 b = par_phase(off, p);
      w[p - 1] = source_weight(b);
      lam += w[p - 1];
      wh += w[p - 1] * par(b + PW_ENTH);
      if (PARAMS.MOP(4) >= 5)
        fio::write(UNIT_OUT, FMT_PHASF_PHASE,
                   {s, p, par(b + PW_KREL), par(b + PW_VIS), par(b + PW_DEN), w[p - 1], lam, wh});
    }
    double h = lam != 0.0 ? wh / lam : wh;
    G.EX(n) = h;
    double pres = PRIMVAR.X(xoff + 1) + PRIMVAR.DX(xoff + 1) + (s == 2 ? PRIMVAR.DELX(xoff + 1) : 0.0);
    double g = g0, pwb = 0.0, dpdg = 0.0, gres = 0.0;
    for (i64 it = 1;; ++it) {
      if (!WF(G.IWTAB(n), g, h, pwb, dpdg)) {
        if (STEPSTATE.KC == 0) stop_run(EXIT_FAILED);
        exceed(n);
        return;
      }
      if (STEPSTATE.IERFLG != 0) {
        exceed(n);
        return;
      }
      gres = G.GPI(n) * lam * (pres - pwb);
      double rg = g - gres;
      if (PARAMS.MOP(4) >= 5) fio::write(UNIT_OUT, FMT_PHASF_ITER, {it, pwb, g, -gres, dpdg, rg});
      if (std::abs(rg) <= TOL_PWB * std::abs(g)) break;
      if (it > MAXIT_PWB) {
        STEPSTATE.IERFLG = 3;
        fio::write(UNIT_OUT, FMT_PHASF_NOCONV, {STEPSTATE.KCYC, G.ELEG(n), G.SOURCE(n), pwb, -gres, g});
        return;
      }
      g -= rg / (1.0 + G.GPI(n) * lam * dpdg);
    }
    if (s == 1) {
      G.PWB(n) = pwb;
      G.GX(n) = -gres;
      QUTAB.GSTART(n) = gres;
    }
    for (i64 p = 1; p <= DIMS.NPH; ++p) G.FF(p, n) = lam != 0.0 ? w[p - 1] / lam : 0.0;
    for (i64 p = 1; p <= DIMS.NPH; ++p) {
      i64 b = par_phase(off, p);
      for (i64 k = 1; k <= DIMS.NK; ++k) QUTAB.S(k, s) += fac * gres * G.FF(p, n) * par(b + pw_mass(k));
    }
    QUTAB.S(DIMS.NK1, s) += fac * gres * h;
  }
}
