/// Mass action: secondary species, totals and their derivatives (cs_cp), saturation indices
/// of minerals and gases in a grid block (cmq_cp) and in a water (cmq_cp_init).
#include <cmath>

#include "chemistry/formats.hpp"
#include "chemistry/kernel.hpp"
#include "common/chemsys.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/version.hpp"

namespace {

/// log10 of the activity of every primary species (cp(nw) = 1 stands for the solvent, its
/// activity in lgamp(nw)).
void log_activities(const KPri& cp, const KGam& lgamp, double* la) {
  for (i64 i = 1; i <= chemsys.npri; ++i) la[i - 1] = std::log10(cp(i)) + lgamp(i);
}

/// Sum of stq x log10(activity) over the slots of a reaction.
template <class Icomp, class Stq>
double log_iap(i64 r, i64 ncomp, const Icomp& icomp, const Stq& stq, const double* la) {
  double q = 0.0;
  for (i64 k = 1; k <= ncomp; ++k) q += stq(r, k) * la[icomp(r, k) - 1];
  return q;
}

/// log10(Q/K) of the equilibrium minerals; the old values into si_prev.
void mineral_si(KMin& si_min, KMin& si_prev, const KMin& logk_mineq_t, const double* la) {
  const RxTables& t = rxtables;
  for (i64 m = 1; m <= chemsys.nmequ; ++m) {
    si_prev(m) = si_min(m);
    si_min(m) = log_iap(m, t.ncomp_min(m), t.icomp_min, t.stq_min, la) - logk_mineq_t(m);
  }
}

}  // namespace

void cs_cp(KAqx& cs, KPri& U2, KPriPri& dtdc, const KGam& gamp, const KAqx& gams, const KAqx& logk_aqx_t,
           const KPri& cp, const double& Xh2o, double& pH, const KGam& lgamp, const KAqx& lgams) {
  QV_VERSION(FMT_VERS_CS_CP);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  const i64 npri = s.npri, nw = s.nw;
  double la[MPRI];
  log_activities(cp, lgamp, la);
  const double emax = soluctl.logstimax, cap = soluctl.stimax;
  for (i64 j = 1; j <= s.naqx; ++j) {
    double e = log_iap(j, t.ncomp_aqx(j), t.icomp_aqx, t.stq_aqx, la) - logk_aqx_t(j) - lgams(j);
    e = std::fmin(e, emax);
    // At the cap the molality is stimax itself: its power could round above it.
    cs(j) = e >= emax ? cap : (e < -300.0 ? 1.0e-300 : ten_to(e));
  }
  for (i64 k = 1; k <= npri; ++k) {
    for (i64 i = 1; i <= npri; ++i) dtdc(i, k) = 0.0;
    U2(k) = dtdc(k, k) = Xh2o * cp(k);
  }
  if (nw > 0) U2(nw) = dtdc(nw, nw) = H2O_MOL_PER_KG * Xh2o;
  for (i64 j = 1; j <= s.naqx; ++j) {
    const i64 nc = t.ncomp_aqx(j);
    for (i64 k = 1; k <= nc; ++k) {
      const i64 i = t.icomp_aqx(j, k);
      const double f = Xh2o * cs(j) * t.stq_aqx(j, k);
      U2(i) += f;
      for (i64 l = 1; l <= nc; ++l) {
        const i64 c = t.icomp_aqx(j, l);
        dtdc(i, c) += c == nw ? f : t.stq_aqx(j, l) * f;
      }
    }
  }
  if (s.nh > 0) pH = -std::log10(gamp(s.nh) * cp(s.nh));
}

void cmq_cp(KMin& si_min, KMin& si_prev, KGas& CG, KGas& cmg, KGas& si_gas, const KPri& cp, const KGam& gamp,
            const KGas& fugc, const KMin& logk_mineq_t, const KGas& logk_gas_t, const double& sg2,
            const double& sl, const KGam& lgamp, KGasPri& dgas, const double& gasfac) {
  QV_VERSION(FMT_VERS_CMQ_CP);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  double la[MPRI];
  log_activities(cp, lgamp, la);
  mineral_si(si_min, si_prev, logk_mineq_t, la);
  if (s.ngas <= 0) return;
  // gas amount per unit partial pressure (none without liquid: no division by zero)
  const double h = sl * gasfac > 0.0 ? sg2 / (sl * gasfac) : 0.0;
  for (i64 g = 1; g <= s.ngas; ++g) {
    for (i64 i = 1; i <= s.npri; ++i) dgas(g, i) = 0.0;
    const double q = log_iap(g, t.ncomp_gas(g), t.icomp_gas, t.stq_gas, la);
    for (i64 k = 1; k <= t.ncomp_gas(g); ++k) dgas(g, t.icomp_gas(g, k)) = t.stq_gas(g, k) / LN10;
    const double d = q - logk_gas_t(g);
    if (s.gas_skip(g) != 0) {
      si_gas(g) = d - std::log10(CG(g) * fugc(g));
      for (i64 i = 1; i <= s.npri; ++i) dgas(g, i) = 0.0;
    } else {
      CG(g) = ten_to(d) / fugc(g);
      si_gas(g) = 0.0;
      cmg(g) = CG(g) * h;
      for (i64 i = 1; i <= s.npri; ++i) dgas(g, i) *= h * CG(g) * LN10;
    }
    if (s.nw > 0) dgas(g, s.nw) = 0.0;
  }
}

void cmq_cp_init(KMin& si_min, KMin& si_prev, KGas& CG, KGas& si_gas, const KPri& cp, const KGam&,
                 const KGas& fugc, const KMin& logk_mineq_t, const KGas& logk_gas_t, const KGam& lgamp) {
  QV_VERSION(FMT_VERS_CMQ_CP_INIT);
  const RxTables& t = rxtables;
  double la[MPRI];
  log_activities(cp, lgamp, la);
  mineral_si(si_min, si_prev, logk_mineq_t, la);
  for (i64 g = 1; g <= chemsys.ngas; ++g) {
    const double q = log_iap(g, t.ncomp_gas(g), t.icomp_gas, t.stq_gas, la);
    CG(g) = ten_to(q - logk_gas_t(g)) / fugc(g);
    si_gas(g) = q - std::log10(CG(g)) - std::log10(fugc(g)) - logk_gas_t(g);
  }
}
