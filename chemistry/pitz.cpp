/// PITZ: activity coefficients and water activity by the Pitzer equations in the
/// Harvie-Moller-Weare form (C. E. Harvie, N. Moller and J. H. Weare, Geochim. Cosmochim.
/// Acta 48 (1984) 723-751), with the neutral-ion terms lambda and zeta.
///
/// Outline: molalities of the counted species; Z; the pair terms B, B', B-phi; E-theta and
/// E-theta' of every like-sign entry of unequal charges; F and the sum of m_c m_a C; the psi
/// sums of the like-sign pairs; ln gamma of every cation, anion and neutral species; the
/// osmotic sum and the water activity.
#include <cmath>

#include "chemistry/pitzer.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/params.hpp"
#include "common/threadwork.hpp"

namespace {

constexpr double BPITZ = 1.2;  ///< b of the Debye-Hueckel term
constexpr double TWO_OVER_B = 1.666666666666667;
constexpr double I_MIX_MIN = 1e-12;  ///< below it (no charged species) no mixing terms are formed
constexpr double X_SERIES = 0.1;     ///< g(x), g'(x) by their series below this x

/// g(x) = 2 (1 - (1 + x) e^-x) / x^2 and g'(x) = ((2 + 2x + x^2) e^-x - 2) / x^2, by their
/// series for small x (the closed forms cancel there; at x = 0 g = 1, g' = 0).
void gfun(double x, double& g, double& gp) {
  if (x >= X_SERIES) {
    const double e = std::exp(-x), x2 = x * x;
    g = 2.0 * (1.0 - (1.0 + x) * e) / x2;
    gp = ((2.0 + 2.0 * x + x2) * e - 2.0) / x2;
    return;
  }
  // g = 2 sum_{n>=2} (-1)^n (n-1) x^(n-2)/n!, g' = 2 sum_{n>=3} (-1)^n (1 - n + n(n-1)/2) x^(n-2)/n!
  g = gp = 0.0;
  double fact = 1.0, xp = 1.0;  // n!, x^(n-2)
  for (int n = 2; n <= 14; ++n) {
    fact *= n;
    const double sgn = (n % 2) ? -1.0 : 1.0;
    g += 2.0 * sgn * (n - 1) * xp / fact;
    if (n >= 3) gp += 2.0 * sgn * (1.0 - n + 0.5 * n * (n - 1)) * xp / fact;
    xp *= x;
  }
}

/// The per-call scratch of PITZ on the thread: molalities, the mixing terms of the like-sign
/// entries and the psi sums of the like-sign pairs (by positions in the cation or anion list).
struct PitzScratch {
  Arr1<double, MAQ> m;
  Arr1<double, mpair> eth_cc, ethp_cc, eth_aa, ethp_aa;
  Arr2<double, MPAIRROW, MPAIRROW> psum;  ///< (i, j): sum of m_k psi over the psi entries of pair (i, j)
};

/// The species whose molalities enter the sums: all but water, the electron and the surface
/// species (their molality is no solute's).
bool counted(i64 i) {
  const ChemSys& s = chemsys;
  return i != s.nw && i != s.ne && (i > s.npri || s.trflag(i) < 2);
}

void set_gamma(i64 i, double lng, KGam& gamp, KAqx& gams, KGam& lgamp, KAqx& lgams) {
  const i64 npri = chemsys.npri;
  if (i <= npri)
    lgamp(i) = lng / LN10, gamp(i) = std::exp(lng);
  else
    lgams(i - npri) = lng / LN10, gams(i - npri) = std::exp(lng);
}

/// Mixing terms of the like-sign entries (pos1, pos2 in list) of unequal charges.
template <class Idx>
void mixing_terms(i64 n, const Idx& i1, const Idx& i2, const Arr1<i64, MAQ>& list, double I, double sqrtI,
                  Arr1<double, mpair>& eth, Arr1<double, mpair>& ethp) {
  const ChemProps& p = chemprops;
  const bool mix = OPTIONS.MOPR(23) == 0 && I > I_MIX_MIN;
  for (i64 k = 1; k <= n; ++k) {
    const double zi = p.z_aq(list(i1(k))), zj = p.z_aq(list(i2(k)));
    eth(k) = ethp(k) = 0.0;
    if (mix && std::abs(zi - zj) > 0.1) PITZ_MIX(zi, zj, I, sqrtI, eth(k), ethp(k));
  }
}

}  // namespace

void PITZ(const double& summ, const double& ionstr, const double& sqrti, const KAq& caq, KGam& gamp,
          KAqx& gams, KGam& lgamp, KAqx& lgams) {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  const PitzPairs& pp = pitzpairs;
  const PitzPar& par = pitzpar;
  PitzWork& w = PITZWK();
  PitzScratch& sc = thread_work<PitzScratch>("PITZ");
  const double I = ionstr, sq = sqrti;
  const i64 naq = s.npri + s.naqx;
  auto& m = sc.m;
  for (i64 i = 1; i <= naq; ++i) m(i) = counted(i) ? caq(i) : 0.0;
  auto mc = [&](i64 c) { return m(pp.icat(c)); };
  auto ma = [&](i64 a) { return m(pp.ian(a)); };
  auto mn = [&](i64 n) { return m(pp.ineu(n)); };

  // 1. Z
  double Z = 0.0;
  for (i64 i = 1; i <= naq; ++i) Z += p.absz_aq(i) * m(i);
  w.zsum = Z;

  // 2. pair terms
  for (i64 k = 1; k <= pp.npair_ca; ++k) {
    const double x1 = par.alpha1(k) * sq, x2 = par.alpha2(k) * sq;
    double g1, gp1, g2, gp2;
    gfun(x1, g1, gp1);
    gfun(x2, g2, gp2);
    w.bphi(k) = w.beta0(k) + w.beta1(k) * std::exp(-x1) + w.beta2(k) * std::exp(-x2);
    w.bmx(k) = w.beta0(k) + w.beta1(k) * g1 + w.beta2(k) * g2;
    w.bprime(k) = (w.beta1(k) * gp1 + w.beta2(k) * gp2) / I;
  }

  // 3. mixing terms of the like-sign entries
  mixing_terms(par.ntheta_cc, par.itheta_cc1, par.itheta_cc2, pp.icat, I, sq, sc.eth_cc, sc.ethp_cc);
  mixing_terms(par.ntheta_aa, par.itheta_aa1, par.itheta_aa2, pp.ian, I, sq, sc.eth_aa, sc.ethp_aa);

  // 4., 5. F and S_C
  const double bs = BPITZ * sq;
  double F = -w.aphi * (sq / (1.0 + bs) + TWO_OVER_B * std::log(1.0 + bs));
  double SC = 0.0;
  for (i64 c = 1; c <= pp.ncat; ++c)
    for (i64 a = 1; a <= pp.nan; ++a) {
      const i64 k = pp.ipair(c, a);
      const double mm = mc(c) * ma(a);
      F += mm * w.bprime(k);
      SC += mm * w.cmx(k);
    }
  for (i64 k = 1; k <= par.ntheta_cc; ++k) F += mc(par.itheta_cc1(k)) * mc(par.itheta_cc2(k)) * sc.ethp_cc(k);
  for (i64 k = 1; k <= par.ntheta_aa; ++k) F += ma(par.itheta_aa1(k)) * ma(par.itheta_aa2(k)) * sc.ethp_aa(k);
  w.work[0] = F;
  w.work[1] = SC;

  // psi sums of the like-sign pairs (both orders), read through their theta entries only;
  // cations at their list positions, anions at ncat + their list positions
  const i64 off = pp.ncat;
  auto clear = [&](i64 i, i64 j) { sc.psum(i, j) = sc.psum(j, i) = 0.0; };
  for (i64 k = 1; k <= par.ntheta_cc; ++k) clear(par.itheta_cc1(k), par.itheta_cc2(k));
  for (i64 k = 1; k <= par.ntheta_aa; ++k) clear(off + par.itheta_aa1(k), off + par.itheta_aa2(k));
  for (i64 k = 1; k <= par.npsi_cca; ++k) clear(par.ipsi_cca1(k), par.ipsi_cca2(k));
  for (i64 k = 1; k <= par.npsi_caa; ++k) clear(off + par.ipsi_caa2(k), off + par.ipsi_caa3(k));
  auto add = [&](i64 i, i64 j, double v) {
    sc.psum(i, j) += v;
    if (j != i) sc.psum(j, i) += v;
  };
  for (i64 k = 1; k <= par.npsi_cca; ++k)
    add(par.ipsi_cca1(k), par.ipsi_cca2(k), ma(par.ipsi_cca3(k)) * w.psi_cca(k));
  for (i64 k = 1; k <= par.npsi_caa; ++k)
    add(off + par.ipsi_caa2(k), off + par.ipsi_caa3(k), mc(par.ipsi_caa1(k)) * w.psi_caa(k));

  // 6. cations
  for (i64 c = 1; c <= pp.ncat; ++c) {
    const i64 i = pp.icat(c);
    double lng = p.zz_aq(i) * F + p.absz_aq(i) * SC;
    for (i64 a = 1; a <= pp.nan; ++a) {
      const i64 k = pp.ipair(c, a);
      lng += ma(a) * (2.0 * w.bmx(k) + Z * w.cmx(k));
    }
    for (i64 k = 1; k <= par.ntheta_cc; ++k) {
      const i64 i1 = par.itheta_cc1(k), i2 = par.itheta_cc2(k);
      if (i1 != c && i2 != c) continue;
      const i64 other = i1 == c ? i2 : i1;
      lng += mc(other) * (2.0 * (w.theta_cc(k) + sc.eth_cc(k)) + sc.psum(i1, i2));
    }
    for (i64 k = 1; k <= par.npsi_caa; ++k)
      if (par.ipsi_caa1(k) == c) lng += ma(par.ipsi_caa2(k)) * ma(par.ipsi_caa3(k)) * w.psi_caa(k);
    for (i64 n = 1; n <= pp.nneu; ++n) lng += mn(n) * w.lam2_nc((n - 1) * pp.ncat + c);
    set_gamma(i, lng, gamp, gams, lgamp, lgams);
  }

  // 7. anions
  for (i64 a = 1; a <= pp.nan; ++a) {
    const i64 i = pp.ian(a);
    double lng = p.zz_aq(i) * F + p.absz_aq(i) * SC;
    for (i64 c = 1; c <= pp.ncat; ++c) {
      const i64 k = pp.ipair(c, a);
      lng += mc(c) * (2.0 * w.bmx(k) + Z * w.cmx(k));
    }
    for (i64 k = 1; k <= par.ntheta_aa; ++k) {
      const i64 i1 = par.itheta_aa1(k), i2 = par.itheta_aa2(k);
      if (i1 != a && i2 != a) continue;
      const i64 other = i1 == a ? i2 : i1;
      lng += ma(other) * (2.0 * (w.theta_aa(k) + sc.eth_aa(k)) + sc.psum(off + i1, off + i2));
    }
    for (i64 k = 1; k <= par.npsi_cca; ++k)
      if (par.ipsi_cca3(k) == a) lng += mc(par.ipsi_cca1(k)) * mc(par.ipsi_cca2(k)) * w.psi_cca(k);
    for (i64 n = 1; n <= pp.nneu; ++n) lng += mn(n) * w.lam2_na((n - 1) * pp.nan + a);
    set_gamma(i, lng, gamp, gams, lgamp, lgams);
  }

  // 8. neutral species other than water
  for (i64 n = 1; n <= pp.nneu; ++n) {
    const i64 i = pp.ineu(n);
    if (i == s.nw) continue;
    double lng = 0.0;
    for (i64 c = 1; c <= pp.ncat; ++c) lng += mc(c) * w.lam2_nc((n - 1) * pp.ncat + c);
    for (i64 a = 1; a <= pp.nan; ++a) lng += ma(a) * w.lam2_na((n - 1) * pp.nan + a);
    for (i64 k = 1; k <= par.nzeta; ++k)
      if (par.izeta1(k) == n) lng += mc(par.izeta2(k)) * ma(par.izeta3(k)) * w.zeta(k);
    set_gamma(i, lng, gamp, gams, lgamp, lgams);
  }

  // 10. osmotic sum (lambda itself: PITZWK holds 2 lambda)
  double G = 0.0;
  for (i64 c = 1; c <= pp.ncat; ++c)
    for (i64 a = 1; a <= pp.nan; ++a) {
      const i64 k = pp.ipair(c, a);
      G += mc(c) * ma(a) * (w.bphi(k) + Z * w.cmx(k));
    }
  for (i64 k = 1; k <= par.ntheta_cc; ++k) {
    const i64 i1 = par.itheta_cc1(k), i2 = par.itheta_cc2(k);
    G += mc(i1) * mc(i2) * (w.theta_cc(k) + sc.eth_cc(k) + I * sc.ethp_cc(k) + sc.psum(i1, i2));
  }
  for (i64 k = 1; k <= par.ntheta_aa; ++k) {
    const i64 i1 = par.itheta_aa1(k), i2 = par.itheta_aa2(k);
    G += ma(i1) * ma(i2) * (w.theta_aa(k) + sc.eth_aa(k) + I * sc.ethp_aa(k) + sc.psum(off + i1, off + i2));
  }
  for (i64 n = 1; n <= pp.nneu; ++n) {
    for (i64 c = 1; c <= pp.ncat; ++c) G += mn(n) * mc(c) * 0.5 * w.lam2_nc((n - 1) * pp.ncat + c);
    for (i64 a = 1; a <= pp.nan; ++a) G += mn(n) * ma(a) * 0.5 * w.lam2_na((n - 1) * pp.nan + a);
  }
  for (i64 k = 1; k <= par.nzeta; ++k)
    G += mn(par.izeta1(k)) * mc(par.izeta2(k)) * ma(par.izeta3(k)) * w.zeta(k);

  // 11., 12. water
  if (s.nw > 0) {
    const double lnaw = -(summ + 2.0 * (G - w.aphi * I * sq / (1.0 + bs))) / H2O_MOL_PER_KG;
    const double aw = std::exp(lnaw);
    gamp(s.nw) = aw;
    lgamp(s.nw) = lnaw / LN10;
    gamp(s.npri + 1) = aw * (H2O_MOL_PER_KG + summ) / H2O_MOL_PER_KG;
  }
}
