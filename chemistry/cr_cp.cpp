/// cr_cp: the rates of the kinetic minerals of one grid block and their sources, with the
/// derivatives of the sources; cr_cp_init: the saturation ratios of the kinetic minerals of a
/// water.
///
/// Outline of cr_cp: oscillation memory reset; saturation ratios Omega = Q/K; solid solutions;
/// per mineral the oscillation damping, the dissolution law (Omega below 1) or the
/// precipitation law (beyond the window), the window, the solid-solution terms, the window
/// again and the availability limit over DELTEX; the sources and their derivatives.
///
/// Every quantity that a rate depends on is carried with its derivatives with respect to the
/// solver's unknowns (ln c of each primary species, ln Xh2o at the position of water), so the
/// Jacobian is the derivative of the sources as computed, through the saturation ratios, the
/// pH factor, the mechanism species, the solid-solution ratio and the water amount, in every
/// branch of the laws (activity coefficients held).
#include <cmath>

#include "chemistry/kinetics.hpp"
#include "common/blockchem.hpp"
#include "common/couplework.hpp"
#include "common/chemsys.hpp"
#include "common/minkin.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/threadwork.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS_CR_CP =
    "(6X,'cr_cp    2.5      19 January  2019',6X,'Calculate mineral reaction rates and their derivatives')";
constexpr std::string_view FMT_VERS_CR_CP_INIT =
    "(6X,'cr_cp_init    1.0      12 April  2016',6X,'Calculate initial kinetic mineral mineral saturation indices')";
constexpr std::string_view FMT_VERS_RATE_SPECIES =
    "(6X,'rate_species 2.1  17 September  2013',6X,'Calculate part of rate constant contributed from',' dependent species')";

// ---- values with their derivatives d/d(unknown), over the first NV unknowns -----------------


struct Dv {
  double v;
  double d[MPRI];
};

/// The unknowns whose derivatives the values carry (this thread's solve).
thread_local i64 NV;

/// The rate laws' values of one solve (static, one per thread: common/threadwork.hpp).
struct KinWork {
  Dv lnom[mmin];  ///< ln Omega of each kinetic mineral from its own ion activity product
  Dv omk[mmin];   ///< saturation ratio of the rate law
  Dv lnk[mmin];   ///< its natural logarithm
  Dv omd[mmin];   ///< saturation ratio of the direction (solid solutions)
};
KinWork& kin_work() { return thread_work<KinWork>("cr_cp"); }

Dv cst(double v) {
  Dv r;
  r.v = v;
  for (i64 l = 0; l < NV; ++l) r.d[l] = 0.0;
  return r;
}
Dv operator+(const Dv& a, const Dv& b) {
  Dv r;
  r.v = a.v + b.v;
  for (i64 l = 0; l < NV; ++l) r.d[l] = a.d[l] + b.d[l];
  return r;
}
Dv operator-(const Dv& a, const Dv& b) {
  Dv r;
  r.v = a.v - b.v;
  for (i64 l = 0; l < NV; ++l) r.d[l] = a.d[l] - b.d[l];
  return r;
}
Dv operator*(const Dv& a, const Dv& b) {
  Dv r;
  r.v = a.v * b.v;
  for (i64 l = 0; l < NV; ++l) r.d[l] = a.d[l] * b.v + a.v * b.d[l];
  return r;
}
Dv operator*(double s, const Dv& a) {
  Dv r;
  r.v = s * a.v;
  for (i64 l = 0; l < NV; ++l) r.d[l] = s * a.d[l];
  return r;
}
Dv operator/(const Dv& a, const Dv& b) {
  Dv r;
  r.v = a.v / b.v;
  for (i64 l = 0; l < NV; ++l) r.d[l] = (a.d[l] - r.v * b.d[l]) / b.v;
  return r;
}
/// f(a) with f'(a) given.
Dv chain(const Dv& a, double f, double df) {
  Dv r;
  r.v = f;
  for (i64 l = 0; l < NV; ++l) r.d[l] = df * a.d[l];
  return r;
}
Dv exp_dv(const Dv& a) {
  const double e = std::exp(a.v);
  return chain(a, e, e);
}
/// a^e for a >= 0 (a itself when e is 1; no slope at 0).
Dv pow_dv(const Dv& a, double e) {
  if (e == 1.0) return a;
  const double p = std::pow(a.v, e);
  return chain(a, p, a.v > 0.0 ? e * p / a.v : 0.0);
}
/// Omega^e from ln Omega (Omega itself when e is 1): e ln Omega keeps its slope where Omega
/// underflows.
Dv pow_om(const Dv& om, const Dv& lnom, double e) {
  if (e == 1.0) return om;
  const double p = std::pow(om.v, e);
  return chain(lnom, p, e * p);
}
Dv abs_dv(const Dv& a) { return a.v < 0.0 ? -1.0 * a : a; }
/// sign(a) |a|^e: the power law carried over to a negative base by symmetry (a itself when e
/// is 1), where a plain power of a negative base has no value.
Dv signed_pow(const Dv& a, double e) {
  if (a.v >= 0.0) return pow_dv(a, e);
  return -1.0 * pow_dv(-1.0 * a, e);
}

// ---- the coupling step's values of block b that the laws read (one place names their table)

double ss_xfrac(i64 b, i64 m) { return COUPLEWORK.ss_xfrac(b, m); }
double kin_avail(i64 b, i64 k) { return COUPLEWORK.kin_avail(b, k); }
double phisl(i64 b) { return BLOCKCHEM.phisl(b); }

// ---- work storage of one call (per thread) --------------------------------------------


/// ln of the activity (mode 2) or of the concentration (mode 3) of aqueous species i with its
/// derivatives: a primary species moves with its own unknown, a secondary one with its
/// components (a molality at the cap or floor of cs_cp does not move); water's activity is held.
Dv ln_species(i64 i, bool activity, const KGam& gamp, const KAqx& gams, const KAqx& cs, const KPri& cp) {
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  if (i <= s.npri) {
    Dv r = cst(std::log(activity ? cp(i) * gamp(i) : cp(i)));
    if (i != s.nw) r.d[i - 1] = 1.0;
    return r;
  }
  const i64 n = i - s.npri;
  Dv r = cst(std::log(activity ? cs(n) * gams(n) : cs(n)));
  const bool held = cs(n) <= 1.0e-300 || cs(n) >= soluctl.stimax;
  if (!held)
    for (i64 k = 1; k <= t.ncomp_aqx(n); ++k) {
      const i64 c = t.icomp_aqx(n, k);
      if (c != s.nw) r.d[c - 1] += t.stq_aqx(n, k);
    }
  return r;
}

/// Sum over the mechanisms of a law of k_j exp(-Ea_j tfac) times its species factors
/// (idep 2: activity powers; 3: K/(K + C); other: 1).
template <class Law>
Dv mechanisms(i64 k, const Law& L, const KGam& gamp, const KAqx& gams, const KAqx& cs, const KPri& cp,
              double tfac) {
  QV_VERSION(FMT_VERS_RATE_SPECIES);
  Dv M = cst(0.0);
  for (i64 j = 1; j <= L.nmech(k); ++j) {
    Dv term = cst(L.kmech(k, j) * std::exp(-L.eamech(k, j) * tfac));
    for (i64 i = 1; i <= L.nsp(k, j); ++i) {
      const i64 sp = L.isp(k, j, i);
      const double e = L.expo(k, j, i);
      if (L.idep(k) == 2) {
        term = term * exp_dv(e * ln_species(sp, true, gamp, gams, cs, cp));
      } else if (L.idep(k) == 3) {
        const Dv C = exp_dv(ln_species(sp, false, gamp, gams, cs, cp));
        term = term * (cst(e) / (C + cst(e)));
      }
    }
    M = M + term;
  }
  return M;
}

/// One law (dissolution or precipitation) of minkin_tab by reference.
struct Law {
  const Arr1<double, mmin>&rk25, &eta, &theta, &ea;
  const Arr1<i64, mmin>& idep;
  const Arr2<double, mmin, 3>& alog;
  const Arr2<double, mmin, 4>& pterm;
  const Arr1<i64, mmin>& nmech;
  const Arr2<double, mmin, MMECH>&kmech, &eamech;
  const Arr2<i64, mmin, MMECH>& nsp;
  const Arr3<i64, mmin, MMECH, MMECHSP>& isp;
  const Arr3<double, mmin, MMECH, MMECHSP>& expo;
};
Law dissolution_law() {
  const MinKinTab& t = minkin_tab;
  return {t.rk25_d,  t.eta_d,   t.theta_d,  t.ea_d,      t.idep_d,    t.alog_d,   t.pterm_d,
          t.nmech_d, t.kmech_d, t.eamech_d, t.nspmech_d, t.ispmech_d, t.expmech_d};
}
Law precipitation_law() {
  const MinKinTab& t = minkin_tab;
  return {t.rk25_p,  t.eta_p,   t.theta_p,  t.ea_p,      t.idep_p,    t.alog_p,   t.pterm_p,
          t.nmech_p, t.kmech_p, t.eamech_p, t.nspmech_p, t.ispmech_p, t.expmech_p};
}

/// Neutral rate constant of a law at the block temperature.
double neutral_constant(const Law& L, i64 k, double tk, double tfac) {
  double kn = L.rk25(k);
  if (L.ea(k) != 0.0) kn *= std::exp(-L.ea(k) * tfac);
  if (L.alog(k, 1) != 0.0) kn *= std::pow(10.0, L.alog(k, 1) + L.alog(k, 2) * tk + L.alog(k, 3) / tk);
  return kn;
}

/// pH factor of a law (idep 1): (a_H/a1)^y1 at or above a1, (a_H/a2)^(-y2) below a2, else 1.
Dv ph_factor(const Law& L, i64 k, const Dv& lnah) {
  const double ah = std::exp(lnah.v);
  if (ah >= L.pterm(k, 1)) return exp_dv(L.pterm(k, 2) * (lnah - cst(std::log(L.pterm(k, 1)))));
  if (ah < L.pterm(k, 3)) return exp_dv(-L.pterm(k, 4) * (lnah - cst(std::log(L.pterm(k, 3)))));
  return cst(1.0);
}

/// Step 3: the ratio of each solid solution from the members' ratios and mole fractions.
void solid_solutions(i64 b) {
  const ChemSys& s = chemsys;
  KinWork& w = kin_work();
  for (i64 ss = 1; ss <= s.nss; ++ss) {
    Dv S = cst(0.0);
    double amax = 0.0;
    for (i64 e = 1; e <= s.ss_nend(ss); ++e) {
      const i64 k = s.ss_member(ss, e) - s.nmequ;
      S = S + w.omk[k - 1];
      amax = std::fmax(amax, kin_avail(b, k));
    }
    if (amax == 0.0) {
      for (i64 e = 1; e <= s.ss_nend(ss); ++e) w.omd[s.ss_member(ss, e) - s.nmequ - 1] = S;
      continue;
    }
    Dv lnss = cst(0.0);
    for (i64 e = 1; e <= s.ss_nend(ss); ++e) {
      const i64 m = s.ss_member(ss, e), k = m - s.nmequ;
      const double X = ss_xfrac(b, m);
      if (X > 0.0) lnss = lnss + X * (w.lnom[k - 1] - cst(std::log(X)));
    }
    const Dv om = exp_dv(lnss);
    for (i64 e = 1; e <= s.ss_nend(ss); ++e) {
      const i64 k = s.ss_member(ss, e) - s.nmequ;
      w.omd[k - 1] = om;
      if (om.v < 1.0) w.omk[k - 1] = om, w.lnk[k - 1] = lnss;
    }
  }
}

}  // namespace

void cr_cp_init(KMin& omega_kin, KMin& omega_dir, const KMin& logk_minkin_t, const KPri& cp,
                const KGam& lgamp) {
  QV_VERSION(FMT_VERS_CR_CP_INIT);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  for (i64 k = 1; k <= s.nmkin; ++k) {
    const i64 m = s.nmequ + k;
    double L = 0.0;
    for (i64 j = 1; j <= t.ncomp_min(m); ++j) {
      const i64 i = t.icomp_min(m, j);
      L += t.stq_min(m, j) * (std::log10(cp(i)) + lgamp(i));
    }
    omega_kin(k) = omega_dir(k) = std::pow(10.0, L - logk_minkin_t(k));
  }
}

void cr_cp(const i64& ib, const i64& iterch, const double& tk, KMin& omega_kin, KMin& omega_dir,
           KMin& rate_kin, KMin& pmech, KMin& dmech, const KMin& logk_minkin_t, const KMin& area_kin,
           const KMin& sswink_t, KPri& rhs_kin, KPriPri& jac_kin, const KGam& gamp, const KAqx& gams,
           const KAqx& cs, const KPri& cp, const double& Xh2o, KBlkMinI& sat_flips, KBlkMin& sat_prev,
           const double& tfac, const KGam& lgamp) {
  QV_VERSION(FMT_VERS_CR_CP);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  const MinKinTab& kin = minkin_tab;
  BlockChem& bc = BLOCKCHEM;
  KinWork& w = kin_work();
  const i64 b = ib, npri = s.npri, nw = s.nw, nh = s.nh;
  NV = npri;
  for (i64 l = 1; l <= npri; ++l) {
    rhs_kin(l) = 0.0;
    for (i64 i = 1; i <= npri; ++i) jac_kin(i, l) = 0.0;
  }
  // 1. oscillation memory
  if (iterch <= 1)
    for (i64 k = 1; k <= s.nmin; ++k) sat_flips(b, k) = 0, sat_prev(b, k) = 1.0;
  // 2. saturation ratios from the ion activity products
  for (i64 k = 1; k <= s.nmkin; ++k) {
    const i64 m = s.nmequ + k;
    double L = 0.0;
    Dv lnom = cst(0.0);
    for (i64 j = 1; j <= t.ncomp_min(m); ++j) {
      const i64 i = t.icomp_min(m, j);
      L += t.stq_min(m, j) * (std::log10(cp(i)) + lgamp(i));
      if (i != nw) lnom.d[i - 1] += t.stq_min(m, j);
    }
    bc.si_blk(b, m) = L - logk_minkin_t(k);
    lnom.v = LN10 * (L - logk_minkin_t(k));
    w.lnom[k - 1] = w.lnk[k - 1] = lnom;
    w.omk[k - 1] = w.omd[k - 1] = chain(lnom, std::pow(10.0, L - logk_minkin_t(k)), std::exp(lnom.v));
  }
  // 3. solid solutions
  solid_solutions(b);

  const Law dis = dissolution_law(), pre = precipitation_law();
  Dv water = cst(Xh2o);
  if (nw > 0) water.d[nw - 1] = Xh2o;
  Dv lnah = cst(0.0);
  if (nh > 0) {
    lnah.v = std::log(cp(nh) * gamp(nh));
    lnah.d[nh - 1] = 1.0;
  }
  const double dt = STEPSTATE.DELTEX;
  for (i64 k = 1; k <= s.nmkin; ++k) {
    const i64 m = s.nmequ + k;
    Dv& omk = w.omk[k - 1];
    Dv& lnomk = w.lnk[k - 1];
    const Dv& omd = w.omd[k - 1];
    const double omc = std::pow(10.0, sswink_t(k)), area = area_kin(k);
    // 4.1 oscillation damping: from the sixth flip into supersaturation the ratio moves a
    // fixed part of the way towards 1 each iteration (it no longer follows the unknowns).
    if (s.idispre(m) == 1 || (sswink_t(k) != 0.0 && s.iss(m) == 0)) {
      if (omk.v >= 1.0 && sat_prev(b, k) < 1.0) ++sat_flips(b, k);
      if (sat_flips(b, k) > 5) {
        const double P = sat_prev(b, k);
        omk = cst(P + (1.0 - P) / 1.1);
        lnomk = cst(std::log(omk.v));
      }
      sat_prev(b, k) = omk.v;
    }
    // 4.2 work values of the mineral
    Dv rate = cst(0.0), F = cst(0.0);
    const Dv& om = omk;
    // 4.3 dissolution side
    if (omd.v < 1.0) {
      if (s.idispre(m) != 2) {
        Dv kappa = cst(neutral_constant(dis, k, tk, tfac));
        if (kin.idep_d(k) >= 2) {
          const Dv M = kin.nmech_d(k) > 0 ? mechanisms(k, dis, gamp, gams, cs, cp, tfac) : cst(0.0);
          dmech(k) = M.v;
          kappa = kappa + M;
        }
        if (s.ikin(m) == 1) {
          F = signed_pow(cst(1.0) - pow_om(om, lnomk, kin.theta_d(k)), kin.eta_d(k));
        } else if (s.ikin(m) == 2) {
          const Dv alnom = abs_dv(lnomk);
          F = cst(1.0) - exp_dv(-kin.eta_d(k) * pow_dv(alnom, kin.theta_d(k)));
        }
        rate = area * (kappa * F);
        if (kin.idep_d(k) == 1 && nh > 0) rate = rate * ph_factor(dis, k, lnah);
      }
    }
    // 4.4 precipitation side
    if (omd.v > omc) {
      if (s.ikin_eqtwin(k) > 0 || s.idispre(m) == 1) {
        rate = cst(0.0), F = cst(0.0);
      } else {
        Dv kappa = cst(0.0);
        if (kin.idep_p(k) == 5) {
          kappa = cst(neutral_constant(dis, k, tk, tfac) / std::pow(10.0, logk_minkin_t(k)));
        } else {
          kappa = cst(neutral_constant(pre, k, tk, tfac));
          if (kin.idep_p(k) >= 2) {
            const Dv M = kin.nmech_p(k) > 0 ? mechanisms(k, pre, gamp, gams, cs, cp, tfac) : cst(0.0);
            pmech(k) = M.v;
            kappa = kappa + M;
          }
        }
        bool set = true;
        if (kin.iplaw_p(k) == 1) {
          const Dv x = pow_om(om, lnomk, kin.theta_p(k));
          F = x;
          rate = -area * (kappa * (x - cst(1.0) / (x * x)));
          set = false;
        } else if (kin.iplaw_p(k) == 0) {
          F = cst(0.0);
          if (s.ikin(m) == 1) {
            // A ratio beyond the window whose law ratio x = Omega^theta is not (theta below 1)
            // gives no precipitation (nor dissolution in supersaturated water).
            const Dv x = pow_om(om, lnomk, kin.theta_p(k));
            if (!(om.v > omc && x.v <= omc)) F = signed_pow(x - cst(omc), kin.eta_p(k));
          } else if (s.ikin(m) == 2) {
            F = cst(1.0) - exp_dv(-kin.eta_p(k) * signed_pow(lnomk, kin.theta_p(k)));
          }
        } else {
          set = false;  // only laws 0 and 1 are defined: the rate stays as it was
        }
        if (set) rate = -area * (kappa * F);
        if (kin.idep_p(k) == 1 && nh > 0 && kin.iplaw_p(k) <= 1) rate = rate * ph_factor(pre, k, lnah);
      }
    }
    // 4.5 window
    if (omk.v >= 1.0 && omk.v <= omc) rate = cst(0.0);
    // 5. solid-solution members (a law factor of 0 leaves the rate at 0 below)
    if (s.iss(m) > 0 && std::fabs(F.v) >= 1.0e-100) {
      if (omd.v >= 1.0 && s.idispre(m) >= 2)
        rate = rate + (omk / omd - cst(1.0)) * abs_dv(rate / F);
      else if (omd.v < 1.0 && kin_avail(b, k) > 0.0 && s.idispre(m) != 2)
        rate = ss_xfrac(b, m) * rate;
    }
    // 6. window and availability: no more than the available amount within the step, and
    // nothing at all without liquid
    if (omd.v >= 1.0 && omd.v <= omc) rate = cst(0.0);
    if (rate.v > 0.0) {
      const double avail = kin_avail(b, k) * ss_xfrac(b, m), per = phisl(b) * Xh2o;
      double rmax = 0.0;
      if (per > 0.0) rmax = dt > 0.0 ? avail / (dt * per) : HUGE_VAL;
      if (rate.v > rmax) {
        rate = cst(rmax);
        if (nw > 0) rate.d[nw - 1] = -rmax;  // rmax varies as 1/Xh2o
      }
    }
    // 7. sources and their derivatives
    if (std::fabs(F.v) < 1.0e-100) rate = cst(0.0);
    rate_kin(k) = rate.v;
    omega_kin(k) = omk.v;
    omega_dir(k) = omd.v;
    const Dv Rw = rate * water;
    for (i64 j = 1; j <= t.ncomp_min(m); ++j) {
      const i64 i = t.icomp_min(m, j);
      const double nu = t.stq_min(m, j);
      rhs_kin(i) += Rw.v * nu;
      for (i64 l = 1; l <= npri; ++l) jac_kin(i, l) += nu * Rw.d[l - 1];
    }
  }
}
