/// admodel: the surface complexes of one Newton iteration with their electrostatic terms, the
/// charge-potential residual of each active surface, and the derivatives the Newton system
/// needs.
///
/// Models: 0 no electrostatic term; 1 constant capacitance C (sigma = C psi); 2 diffuse layer,
/// linear (C = eps/Debye length); 3 diffuse layer, Gouy-Chapman (sigma = sqrt(8000 eps R T I)
/// sinh(F psi/2RT)). With the potential variable y = -F psi/(R T) and the surface charge
/// sigma = F Q/A (Q in mol/kg water, A in m2/kg water) the residual is base(y) - (a/A) Q.
#include <cmath>

#include "chemistry/surface.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/rxtables.hpp"
#include "common/version.hpp"

namespace {
constexpr std::string_view FMT_VERS_ADMODEL =
    "(6X,'admodel  2.1      03 December  2013',6X,'To setup surface complexation model computations')";
constexpr std::string_view FMT_VERS_CD_CP =
    "(6X,'cd_cp    2.1      03 December  2013',6X,'Computes concentrations of derived surface complexes')";
constexpr std::string_view FMT_VERS_DCD_DCP =
    "(6X,'dcd_dcp  2.1      03 December  2013',6X,'Computes derivatives of surface complexes concentration')";

constexpr double FARADAY = 96485.0;
constexpr double F2 = 9309355225.0;                     ///< 96485^2
constexpr double EPS_R = 5.778832261599998e-09;         ///< 78.5 x 8.854e-12 F/m x 8.3144 J/(mol K)
constexpr double TWO_F2 = 18618710450000.0;             ///< 2000 x 96485^2
constexpr double EIGHT_EPS_R = 4.6230658092799984e-05;  ///< 8000 eps R
constexpr double NO_SITES = 1.0e-20;

/// Complex concentrations: mass action with the multidentate site terms and the potential.
void complexes(const KGam& gamp, const KAds& logk_ads_t, const KSurf& area_ads, KAds& cd, const KSurf& ypot,
               const KPri& cp, i64 nsa, const KSurfIdx& isa, const KAdsIdx& ksa) {
  QV_VERSION(FMT_VERS_CD_CP);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  const ChemProps& pr = chemprops;
  for (i64 i = 1; i <= s.nads; ++i) {
    double lg = -logk_ads_t(i);
    for (i64 k = 1; k <= t.ncomp_ads(i); ++k) {
      const i64 p = t.icomp_ads(i, k);
      const double nu = t.stq_ads(i, k);
      lg += nu * std::log10(cp(p) * gamp(p));
      if (p > s.npaq && s.trflag(p) >= 3 && nu > 1.0) {
        const i64 site = p - s.npaq;
        const double tot = std::fmax(area_ads(s.isurf_of(site)) * s.site_dens(site), NO_SITES);
        lg -= (nu - 1.0) * std::log10(tot);
        if (s.trflag(p) == 4) lg -= std::log10(nu);
      }
    }
    if (nsa > 0 && ksa(i) > 0 && ksa(i) <= nsa) lg += pr.zaq_ads(i) * ypot(isa(ksa(i))) / LN10;
    cd(i) = std::pow(10.0, lg);
  }
}

}  // namespace

void admodel(const double& tk, const double& ionstr, const KGam& gamp, const KAds& logk_ads_t, KSurfMat& dRdy,
             KSurfMat& dTdy, KSurfMat& dRdc, const KSurf& area_ads, KAds& cd, KAdsPri& dcd, const KSurf& ypot,
             KSurf& res, const KPri& cp, const double& Xh2o, const i64& nsa, const KSurfIdx& isa,
             const KAdsIdx& ksa) {
  QV_VERSION(FMT_VERS_ADMODEL);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  const ChemProps& pr = chemprops;
  const i64 npri = s.npri;
  complexes(gamp, logk_ads_t, area_ads, cd, ypot, cp, nsa, isa, ksa);
  if (nsa > 0) {
    const double I = ionstr;
    const double a1 = F2 / (8.3144 * tk);
    const double L2 = EPS_R * tk / (TWO_F2 * I);
    const double a3 = FARADAY / std::sqrt(EIGHT_EPS_R * tk * I);
    for (i64 k = 1; k <= nsa; ++k) {
      const i64 j = isa(k);
      const double A = area_ads(j), y = ypot(j);
      double a = 0.0, base = -y, dbase = -1.0;
      switch (s.surf_model(j)) {
        case 1:
          a = a1 / s.surf_cap(j);
          break;
        case 2:
          a = std::sqrt(L2) * F2 / (EPS_R * tk);
          break;
        default:  // 3
          a = a3;
          base = std::sinh(-0.5 * y);
          dbase = -0.5 * std::cosh(-0.5 * y);
          break;
      }
      const double aA = a / A;
      for (i64 m = 1; m <= nsa; ++m) dRdy(k, m) = 0.0;
      for (i64 p = 1; p <= npri; ++p) dTdy(p, k) = dRdc(k, p) = 0.0;
      dRdy(k, k) = dbase;
      double Q = 0.0, zz = 0.0;
      for (i64 i = 1; i <= s.nads; ++i) {
        if (ksa(i) != k) continue;
        Q += pr.z_ads(i) * cd(i);
        zz += pr.zaq_ads(i) * pr.z_ads(i) * cd(i);
        for (i64 c = 1; c <= t.ncomp_ads(i); ++c) {
          const i64 p = t.icomp_ads(i, c);
          const double nu = t.stq_ads(i, c);
          dTdy(p, k) += nu * pr.zaq_ads(i) * Xh2o * cd(i);
          dRdc(k, p) -= nu * aA * pr.z_ads(i) * cd(i);
        }
      }
      for (i64 site = 1; site <= s.npads; ++site) {
        const i64 p = s.npaq + site;
        if (s.isurf_of(site) != j || pr.z_aq(p) == 0.0) continue;
        Q += pr.z_aq(p) * cp(p);
        dRdc(k, p) -= aA * cp(p) * pr.z_aq(p);
      }
      res(k) = base - aA * Q;
      dRdy(k, k) -= aA * zz;
    }
  }
  QV_VERSION(FMT_VERS_DCD_DCP);
  for (i64 i = 1; i <= s.nads; ++i) {
    for (i64 p = 1; p <= npri; ++p) dcd(i, p) = 0.0;
    for (i64 c = 1; c <= t.ncomp_ads(i); ++c) {
      const i64 p = t.icomp_ads(i, c);
      if (p == s.nw)
        dcd(i, p) = cd(i) * Xh2o;
      else
        dcd(i, p) += t.stq_ads(i, c) * cd(i) * Xh2o;
    }
  }
}
