/// ads_area: the sorption areas of a block; surface_conc: its site totals, active surfaces and
/// start potentials. Both run before each solve of a block with surface complexes.
#include "chemistry/surface.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/version.hpp"

namespace {
constexpr std::string_view FMT_VERS_ADS_AREA =
    "(6X,'ads_area 2.2      03 December  2013',6X,'Calculate reactive surface area for sorption')";
constexpr std::string_view FMT_VERS_SURFACE_CONC =
    "(6X,'surface_conc 2.1  03 December  2013',6X,'Calculates total site concentrations for surface complexes')";

/// Least amount of the mineral of a mineral surface for the surface to take part [mol/dm3].
constexpr double MIN_SURFACE_MINERAL = 1.0e-10;
/// Site total of a surface without sites [mol/kg water] (keeps the logarithms finite).
constexpr double NO_SITES = 1.0e-20;
}  // namespace

void ads_area(const i64& n, KSurf& area, const double& F1, const double& F2) {
  QV_VERSION(FMT_VERS_ADS_AREA);
  const ChemSys& s = chemsys;
  const BlockChem& b = BLOCKCHEM;
  for (i64 j = 1; j <= s.nads_surf; ++j) {
    const i64 L = s.isurf_min(j);
    if (L == 0)
      area(j) = b.ads_area_in(n, j) * F2 * F1;
    else if (L < 0)
      area(j) = b.ads_area_in(n, j);
    else
      area(j) = b.ads_area_in(n, j) * F1 * b.pre(n, L) * b.vmol_blk(n, L);
  }
}

void surface_conc(const i64& n, i64& nsa, KSurfIdx& isa, KAdsIdx& ksa, const KSurf& area_ads, KSurf& ypot,
                  KPri& cp, const double& Xh2o) {
  QV_VERSION(FMT_VERS_SURFACE_CONC);
  const ChemSys& s = chemsys;
  BlockChem& b = BLOCKCHEM;
  for (i64 k = 1; k <= s.npads; ++k) {
    const i64 p = s.npaq + k;
    double tot = area_ads(s.isurf_of(k)) * s.site_dens(k);
    if (tot == 0.0) tot = NO_SITES;
    b.ctot(n, p) = tot;
    b.utold(n, p) = b.ut(n, p) = tot * Xh2o;
  }
  nsa = 0;
  for (i64 i = 1; i <= s.nads; ++i) ksa(i) = 0;
  for (i64 j = 1; j <= s.nads_surf; ++j) {
    isa(j) = 0;
    const i64 L = s.isurf_min(j);
    // A surface without area has no charge density to balance: it takes no part.
    const bool active =
        s.surf_model(j) > 0 && area_ads(j) > 0.0 && (L <= 0 || b.pre(n, L) >= MIN_SURFACE_MINERAL);
    if (!active) continue;
    isa(++nsa) = j;
    for (i64 i = 1; i <= s.nads; ++i)
      if (s.isurf_ads(i) == j) ksa(i) = nsa;
    ypot(j) = b.psi_sf(n, j) != 0.0 ? b.psi_sf(n, j) : -0.1;
  }
  for (i64 k = 1; k <= s.npads; ++k) {
    const i64 p = s.npaq + k;
    cp(p) = b.ctot(n, p) > NO_SITES ? b.c(n, p) : NO_SITES;
  }
}
