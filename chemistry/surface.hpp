#pragma once
/// Surface complexation on up to five sorption surfaces: the sorption areas and site totals of
/// a block (surface_conc.cpp), the complexes with their electrostatic terms, the charge
/// residuals and derivatives of one Newton iteration (admodel.cpp). The potential variable of
/// a surface is y = -F psi/(R T).
#include "chemistry/kernel.hpp"

/// Sorption area [m2/kg water] of each surface in block n: F1 turns an area per m3 of medium
/// into one per kg of water, F2 is the solid fraction 1 - porosity. Reads ads_area_in, pre,
/// vmol_blk of block n.
void ads_area(const i64& n, KSurf& area, const double& F1, const double& F2);
/// Site totals of block n (area x site density, 1e-20 for none) into ctot, ut, utold (times
/// Xh2o) and the site entries of cp; the active surfaces (model > 0, an area, and for a mineral
/// surface at least 1e-10 of the mineral) with their start potentials from psi_sf (-0.1 for 0).
void surface_conc(const i64& n, i64& nsa, KSurfIdx& isa, KAdsIdx& ksa, const KSurf& area_ads, KSurf& ypot,
                  KPri& cp, const double& Xh2o);
/// Surface complexes cd [mol/kg water], the charge residual res(k) of each active surface and
/// the derivatives dRdy(k, m), dTdy(p, k), dRdc(k, p) and dcd(i, p) = d(Xh2o cd(i))/d ln c(p),
/// at temperature tk [K] and ionic strength ionstr [mol/kg] (activity coefficients held).
void admodel(const double& tk, const double& ionstr, const KGam& gamp, const KAds& logk_ads_t, KSurfMat& dRdy,
             KSurfMat& dTdy, KSurfMat& dRdc, const KSurf& area_ads, KAds& cd, KAdsPri& dcd, const KSurf& ypot,
             KSurf& res, const KPri& cp, const double& Xh2o, const i64& nsa, const KSurfIdx& isa,
             const KAdsIdx& ksa);
