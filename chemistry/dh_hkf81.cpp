/// Activity coefficients by the extended Debye-Hueckel equation of Helgeson, Kirkham and
/// Flowers (1981, Am. J. Sci. 281, 1249-1516) for NaCl-dominated solutions: hkfpar (the
/// temperature functions of A, B and the two extended-term coefficients) and dh_hkf81.
#include <cmath>

#include "chemistry/formats.hpp"
#include "chemistry/kernel.hpp"
#include "chemistry/pitzer.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/params.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/version.hpp"

namespace {

/// X - 2 ln X - 1/X with X = 1 + u; for small u its series u^3/3 - u^4/2 + 3u^5/5 - ... (the
/// direct form loses every digit there).
double sigma_term(double u) {
  if (u > 1e-2) {
    const double x = 1.0 + u;
    return x - 2.0 * std::log(x) - 1.0 / x;
  }
  // coefficient of u^n: (-1)^(n+1) (1 - 2/n)
  double sum = 0.0;
  for (int n = 10; n >= 3; --n) sum = sum * u + ((n % 2) ? 1.0 : -1.0) * (1.0 - 2.0 / n);
  return u * u * u * sum;
}

/// The aqueous species whose molalities enter the sums: all but water, the electron and the
/// surface species.
bool counted(i64 i) {
  const ChemSys& s = chemsys;
  return i != s.nw && i != s.ne && s.trflag(i) < 2;
}

}  // namespace

void hkfpar(const double& T, const double& TK, double& agamma, double& bgamma, double& binacl, double& bil) {
  QV_VERSION(FMT_VERS_HKFPAR);
  const double t = T, t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  agamma = 0.49276542 + 3.1857945e-4 * t + 1.1628933e-5 * t2 - 5.2038832e-8 * t3 + 1.2633045e-10 * t4;
  bgamma = 0.32476341 + 1.2018502e-4 * t + 7.9530646e-7 * t2 - 3.0410531e-9 * t3 + 5.6931304e-12 * t4;
  binacl = (2.6538636 - 5.2889569e-3 * t - 1.1009615e-4 * t2 + 4.6820513e-7 * t3 - 1.1104895e-9 * t4) *
           0.001 / (4.57061 * TK);
  bil = (-14.769091 + 0.22563951 * t - 1.0225385e-3 * t2 + 3.034965e-6 * t3 - 3.5468531e-9 * t4) * 0.01;
}

void dh_hkf81(i64& flag, const double& tk, const double& agamma, const double& bgamma, const double& binacl,
              const double& bil, double& ionstr, KGam& gamp, KAqx& gams, const KAqx& cs, KAq& caq,
              const KPri& U2, const KPri& cp, const double& Xh2o, KGam& lgamp, KAqx& lgams, double& summ,
              double& sqrti) {
  QV_VERSION(FMT_VERS_DH_HKF81);
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  const i64 npri = s.npri, npaq = s.npaq, naqx = s.naqx;
  for (i64 i = 1; i <= npri + 1; ++i) gamp(i) = 1.0, lgamp(i) = 0.0;
  for (i64 j = 1; j <= naqx; ++j) gams(j) = 1.0, lgams(j) = 0.0;
  flag = 0;

  // Sums: molalities, z^2 m, the stoichiometric z^2 m, charged molalities, and the
  // stoichiometric molality M(i) of each counted primary species.
  double sm = 0.0, s2 = 0.0, su = 0.0, smc = 0.0;
  double M[MPRI] = {};
  for (i64 i = 1; i <= npaq; ++i) {
    caq(i) = cp(i);
    if (!counted(i)) continue;
    sm += cp(i);
    s2 += p.zz_aq(i) * cp(i);
    su += p.zz_aq(i) * U2(i) / Xh2o;
    if (p.z_aq(i) != 0.0) smc += cp(i);
    M[i - 1] = cp(i);
  }
  const RxTables& rx = rxtables;
  for (i64 j = 1; j <= naqx; ++j) {
    const i64 n = npri + j;
    caq(n) = cs(j);
    sm += cs(j);
    s2 += p.zz_aq(n) * cs(j);
    if (p.z_aq(n) == 0.0) continue;
    smc += cs(j);
    for (i64 k = 1; k <= rx.ncomp_aqx(j); ++k) M[rx.icomp_aqx(j, k) - 1] += rx.stq_aqx(j, k) * cs(j);
  }
  summ = sm;

  const double stimax = soluctl.stimax;
  double I = std::fmin(0.5 * std::fmax(s2, 0.0), stimax);
  if (!(I > 0.0)) I = 1.0e-20;
  ionstr = I;
  sqrti = std::sqrt(I);
  const double Is = su > 0.0 ? std::fmin(0.5 * su, stimax) : I;
  const double x18 = 0.018015 * sm;
  const double gam_mx = -std::log10(1.0 + x18);  // molality to mole-fraction scale

  if (OPTIONS.MOPR(21) > 0) {
    PITZ(summ, ionstr, sqrti, caq, gamp, gams, lgamp, lgams);
  } else {
    // log10 gamma of species idx (primary i, or npri + j) by charge and size.
    const double sq = sqrti;
    auto log_gamma = [&](i64 idx, double& lg) {
      if (p.z_aq(idx) != 0.0) {
        lg = gam_mx - agamma * p.zz_aq(idx) * sq / (1.0 + p.re_aq(idx) * bgamma * sq) +
             p.omega_aq(idx) * I * binacl + (bil - p.zfac_aq(idx)) * I;
        return true;
      }
      if (p.a0_aq(idx) > 100.0 && idx != s.nw) {
        lg = (p.a0_aq(idx) - 100.0) * I;  // salting-out coefficient coded as ion size + 100
        return true;
      }
      return false;
    };
    double lg;
    for (i64 i = 1; i <= npaq; ++i)
      if (log_gamma(i, lg)) lgamp(i) = lg, gamp(i) = ten_to(lg);
    for (i64 j = 1; j <= naqx; ++j)
      if (log_gamma(npri + j, lg)) lgams(j) = lg, gams(j) = ten_to(lg);
    // Water activity from the osmotic sum over the charged counted primary species.
    const double sqs = std::sqrt(Is);
    const double ratio = x18 > 0.0 ? gam_mx / x18 : -1.0 / LN10;
    const double b3 = bgamma * bgamma * bgamma;
    double S = 0.0;
    for (i64 i = 1; i <= npaq; ++i) {
      if (!counted(i) || p.z_aq(i) == 0.0) continue;
      const double u = p.re_aq(i) * bgamma * sqs;
      const double dh = agamma * p.zz_aq(i) / (p.re3_aq(i) * b3 * Is) * sigma_term(u);
      S += M[i - 1] * (ratio - 0.5 * (p.omega_aq(i) * Is * binacl + (bil - p.zfac_aq(i)) * smc / 2.0) + dh);
    }
    if (s.nw > 0) {
      const double lnaw = 2.303 * S / H2O_MOL_PER_KG;
      gamp(s.nw) = std::exp(lnaw);
      lgamp(s.nw) = lnaw / LN10;
    }
    // Dissolved gases (Drummond 1981).
    if (p.naqgas > 0) {
      const double T = tk;
      const double lng = (-1.0312 + 0.0012806 * T + 255.9 / T) * I - (0.4445 - 0.001606 * T) * I / (I + 1.0);
      const double g = std::exp(lng), lg = lng / LN10;
      for (i64 k = 1; k <= p.naqgas; ++k) {
        const i64 i = p.iaqgas(k);
        if (i <= npri)
          gamp(i) = g, lgamp(i) = lg;
        else
          gams(i - npri) = g, lgams(i - npri) = lg;
      }
    }
  }
  // The electron and "xoh" are ideal whatever the model.
  for (i64 i : {s.ne, s.nxoh}) {
    if (i <= 0) continue;
    if (i <= npri)
      gamp(i) = 1.0, lgamp(i) = 0.0;
    else
      gams(i - npri) = 1.0, lgams(i - npri) = 0.0;
  }
}

double true_ionic_strength(const KAq& caq) {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  double s2 = 0.0;
  for (i64 i = 1; i <= s.npaq; ++i)
    if (counted(i)) s2 += p.zz_aq(i) * caq(i);
  for (i64 j = 1; j <= s.naqx; ++j) s2 += p.zz_aq(s.npri + j) * caq(s.npri + j);
  return 0.5 * s2;
}
