/// cr_cp_rx: the sources of the aqueous kinetic reactions; dcr_dcp_rx: their derivatives by
/// forward differences over the primary molalities.
///
/// A reaction's rate is r = F S: F the equilibrium factor of log10(IAP/K) (forms 1 to 4), S the
/// sum of its mechanisms, each a rate constant (fixed, Arrhenius or cardinal-temperature) times
/// its product, Monod, inhibition and competitive terms. Each component gets Xh2o nu r as its
/// source (times the liquid saturation for "fe(ads)"); a reaction that would use up its first
/// component within the time step is slowed to what that component holds.
#include <cmath>

#include "chemistry/kinetics.hpp"
#include "common/aqkintab.hpp"
#include "common/chemsys.hpp"
#include "common/stepstate.hpp"
#include "common/threadwork.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS_CR_CP_RX =
    "(6X,'cr_cp_rx   2.2    10 March  2015',6X,'Calculates aqueous kinetic rates')";
constexpr std::string_view FMT_VERS_DCR_DCP_RX =
    "(6X,'dcr_dcp_rx 2.2    10 March  2015',6X,'Calculates derivatives of aqueous kinetic rates')";

/// Work storage of the rates and their derivatives (static, one per thread:
/// common/threadwork.hpp): the perturbed state, the activities.
struct RxWork {
  KPri cp, U2, rx;
  KAqx cs;
  KAq caq;
  KPriPri dtdc;
  double act[MAQ];
};

/// The species quantity of a term entry by its flag: 2 molality, 3 total, else activity.
double quantity(i64 flag, i64 idx, const double* act, const KAq& caq, const KPri& U2) {
  if (flag == 2) return caq(idx);
  if (flag == 3) return U2(idx);
  return act[idx - 1];
}

/// Product over a list of the entries' factors: power (product list), v/(K + v) (Monod),
/// K/(K + v) (inhibition).
enum class Kind { Product, Monod, Inhibition };
double list_factor(const RxTerms& L, Kind kind, i64 n, i64 j, const double* act, const KAq& caq,
                   const KPri& U2) {
  double f = 1.0;
  for (i64 e = 1; e <= L.count(n, j); ++e) {
    const double v = quantity(L.flag(n, j, e), L.idx(n, j, e), act, caq, U2), K = L.value(n, j, e);
    if (kind == Kind::Product)
      f *= std::pow(v, K);
    else if (kind == Kind::Monod)
      f *= v / (K + v);
    else
      f *= K / (K + v);
  }
  return f;
}

/// Competitive Monod factor of a list: (v_1/K_1)/(1 + sum v_i/K_i), 1 for an empty list.
double competitive(const RxTerms& L, i64 n, i64 j, const double* act, const KAq& caq, const KPri& U2) {
  const i64 q = L.count(n, j);
  if (q <= 0) return 1.0;
  double sum = 0.0, first = 0.0;
  for (i64 e = 1; e <= q; ++e) {
    const double r = quantity(L.flag(n, j, e), L.idx(n, j, e), act, caq, U2) / L.value(n, j, e);
    if (e == 1) first = r;
    sum += r;
  }
  return first / (1.0 + sum);
}

/// Equilibrium factor of reaction n from x = log10(IAP/K) over its transported components.
double equilibrium_factor(i64 n, const double* act) {
  const AqKinTab& t = aqkin_tab;
  const ChemSys& s = chemsys;
  if (t.eqf_rx(n) == 0) return 1.0;
  double x = -t.logk_rx(n);
  for (i64 i = 1; i <= t.ncomp_rx(n); ++i) {
    const i64 c = t.icomp_rx(n, i);
    if (s.trflag(c) != 1) x += t.stq_rx(n, i) * std::log10(act[c - 1]);
  }
  const double B = t.eqexp_rx(n);
  switch (t.eqf_rx(n)) {
    case 1:
      return 1.0 - std::pow(10.0, B * x);
    case 2:
      return x > 0.0 ? -std::pow(1.0 - std::pow(10.0, -B * x), B) : 1.0 - std::pow(10.0, B * x);
    case 3:
      return x > 0.0 ? x / (B + x) : x / (B - x);
    case 4:
      return x > 0.0 ? 0.0 : 1.0 - std::pow(10.0, B * x);
    default:
      return 1.0;
  }
}

/// Rate constant of mechanism j at the block temperature (deg C for the cardinal law).
double rate_constant(i64 n, i64 j, double tfac, double temp) {
  const AqKinTab& t = aqkin_tab;
  const double k = t.k_rx(n, j);
  if (k == -1.0) return t.kpar_rx(n, j, 1) * std::exp(-t.kpar_rx(n, j, 2) * tfac);
  if (k != -2.0) return k;
  const double kopt = t.kpar_rx(n, j, 1), tmax = t.kpar_rx(n, j, 2), tmin = t.kpar_rx(n, j, 3);
  const double topt = t.kpar_rx(n, j, 4);
  if (temp < tmin || temp > tmax) return 0.0;
  const double a = topt - tmin;
  const double den = a * (a * (temp - topt) - (topt - tmax) * (topt + tmin - 2.0 * temp));
  return den != 0.0 ? kopt * (temp - tmin) * (temp - tmin) * (temp - tmax) / den : 0.0;
}

/// The sources of every reaction into rxaq, from the activities act and caq, U2.
void sources(const double* act, const KAq& caq, const KPri& U2, KPri& rxaq, const KPri& cp, double Xh2o,
             double sl, double tfac, double temp) {
  QV_VERSION(FMT_VERS_CR_CP_RX);
  const AqKinTab& t = aqkin_tab;
  const ChemSys& s = chemsys;
  const double dt = STEPSTATE.DELTEX;
  for (i64 i = 1; i <= s.npri; ++i) rxaq(i) = 0.0;
  for (i64 n = 1; n <= s.ntrx; ++n) {
    const double F = equilibrium_factor(n, act);
    const bool terms = !(t.model_rx(n) == 3 && F <= 0.0);
    double S = 0.0;
    for (i64 j = 1; j <= t.nmech_rx(n); ++j) {
      double R = rate_constant(n, j, tfac, temp) * list_factor(t.prod_rx, Kind::Product, n, j, act, caq, U2);
      if (terms) {
        const bool comp = t.monod_rx.count(n, j) == -1;
        if (!comp) R *= list_factor(t.monod_rx, Kind::Monod, n, j, act, caq, U2);
        R *= list_factor(t.inhib_rx, Kind::Inhibition, n, j, act, caq, U2);
        if (comp)
          R *= competitive(t.compa_rx, n, j, act, caq, U2) * competitive(t.compb_rx, n, j, act, caq, U2);
      }
      S += R;
    }
    double r = F * S;
    if (t.ncomp_rx(n) < 1) continue;
    auto share = [&](i64 i) { return t.name_rx(n, i) == "fe(ads)" ? sl : 1.0; };
    // The first component: not more than it holds [mol/L liquid] may go within the step.
    const i64 i1 = t.icomp_rx(n, 1);
    const double nu1 = t.stq_rx(n, 1), s1 = share(1);
    const double W = rxaq(i1), next = W + Xh2o * nu1 * r * s1, held = cp(i1) * Xh2o;
    const double f1 = Xh2o * nu1 * s1;
    if (f1 != 0.0 && dt > 0.0 && held + dt * next <= 0.0) {
      const double d = 1.0e-30 - held / dt;
      rxaq(i1) = W + d;
      r = d / f1;
    } else {
      rxaq(i1) = next;
    }
    for (i64 i = 2; i <= t.ncomp_rx(n); ++i) rxaq(t.icomp_rx(n, i)) += Xh2o * t.stq_rx(n, i) * r * share(i);
  }
}

/// Molalities of all species (cp, then cs) and their activities.
void all_species(const KGam& gamp, const KAqx& gams, const KAqx& cs, const KPri& cp, KAq& caq, double* act) {
  const ChemSys& s = chemsys;
  for (i64 i = 1; i <= s.npri; ++i) caq(i) = cp(i), act[i - 1] = gamp(i) * cp(i);
  for (i64 m = 1; m <= s.naqx; ++m) caq(s.npri + m) = cs(m), act[s.npri + m - 1] = gams(m) * cs(m);
}

}  // namespace

void cr_cp_rx(const KGam& gamp, const KAqx& gams, const KAqx& cs, KAq& caq, const KPri& U2, KPri& rxaq,
              const KPri& cp, const double& Xh2o, const double& sl, const double& tfac,
              const double& temp_rx) {
  double* act = thread_work<RxWork>("cr_cp_rx").act;
  all_species(gamp, gams, cs, cp, caq, act);
  sources(act, caq, U2, rxaq, cp, Xh2o, sl, tfac, temp_rx);
}

void dcr_dcp_rx(const KGam& gamp, const KAqx& gams, KAqx& cs, KAq& caq, KPri& U2, KPriPri& dtdc,
                const KPri& rxaq, KPriPri& drxaq, const KAqx& logk_aqx_t, KPri& cp, const double& Xh2o,
                const double& sl, const double& temp_rx, double& pH, const double& tfac, const KGam& lgamp,
                const KAqx& lgams) {
  QV_VERSION(FMT_VERS_DCR_DCP_RX);
  (void)cs, (void)caq, (void)U2, (void)dtdc;
  const ChemSys& s = chemsys;
  RxWork& w = thread_work<RxWork>("cr_cp_rx");
  const i64 npri = s.npri;
  for (i64 i = 1; i <= npri; ++i) w.cp(i) = cp(i);
  for (i64 i = 1; i <= npri; ++i) {
    const double d = fd_step(cp(i));
    w.cp(i) = cp(i) + d;
    double ph = pH;
    cs_cp(w.cs, w.U2, w.dtdc, gamp, gams, logk_aqx_t, w.cp, Xh2o, ph, lgamp, lgams);
    all_species(gamp, gams, w.cs, w.cp, w.caq, w.act);
    sources(w.act, w.caq, w.U2, w.rx, w.cp, Xh2o, sl, tfac, temp_rx);
    for (i64 k = 1; k <= npri; ++k) drxaq(k, i) = (w.rx(k) - rxaq(k)) / d;
    w.cp(i) = cp(i);
  }
}
