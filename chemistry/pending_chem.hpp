#pragma once
/// Kernel services that come with later versions, in the least form their callers need
/// (chemistry/pending_chem.cpp, each dropped when its model lands):
/// - the initial surface complexation (surfequil): does nothing;
/// - the kinetic mineral rates (cr_cp), cation exchange (cx_ct, dcx_dcp), aqueous kinetics
///   (cr_cp_rx, dcr_dcp_rx) and surface complexation (admodel) inside a solve: stop the run
///   with a message naming the model; cr_cp_init, the saturation ratios of the kinetic
///   minerals of a water, is complete.
/// The stops write under PRTLOCK and end through stop_run, also from a chemistry thread.
#include "chemin/pending_chem.hpp"
#include "chemistry/kernel.hpp"

/// Equilibrates the sorption surfaces with the initial waters; work is the area init filled.
void surfequil(Arr1<i64, MIWORK>& work);

/// Saturation ratios Q/K of the kinetic minerals of a water (omega_kin = omega_dir).
void cr_cp_init(KMin& omega_kin, KMin& omega_dir, const KMin& logk_minkin_t, const KPri& cp,
                const KGam& lgamp);
/// Rates of the kinetic minerals of block ib, their sources rhs_kin and derivatives jac_kin.
void cr_cp(const i64& ib, const i64& iterch, const double& tk, KMin& omega_kin, KMin& omega_dir,
           KMin& rate_kin, KMin& pmech, KMin& dmech, const KMin& logk_minkin_t, const KMin& area_kin,
           const KMin& sswink_t, KPri& rhs_kin, KPriPri& jac_kin, const KGam& gamp, const KAqx& gams,
           const KAqx& cs, const KPri& cp, const double& Xh2o, KBlkMinI& sat_flips, KBlkMin& sat_prev,
           const double& tfac, const KGam& lgamp);
/// Exchanged concentrations of one site.
void cx_ct(KExc& xex, const KAq& caq, const KAq& gamaq, const double& phi, const double& sl,
           const double& phisl, const double& FACAREA, const KExc& kex_site, double& excap,
           const double& cec_site, const double& cecfac);
/// Their derivatives dxex(j, i) = d xex(j)/d cp(i).
void dcx_dcp(Arr2<double, MEXC, MPRI>& dxex, KExc& xex, KAq& caq, const KAq& gamaq, KPri& cp,
             const double& FACAREA, const double& phi, const double& sl, const double& phisl,
             const KExc& kex_site, double& excap, const double& cec_site, const double& cecfac);
/// Sources of the aqueous kinetic reactions and their derivatives.
void cr_cp_rx(const KGam& gamp, const KAqx& gams, const KAqx& cs, KAq& caq, const KPri& U2, KPri& rxaq,
              const KPri& cp, const double& Xh2o, const double& sl, const double& tfac,
              const double& temp_rx);
void dcr_dcp_rx(const KGam& gamp, const KAqx& gams, KAqx& cs, KAq& caq, KPri& U2, KPriPri& dtdc,
                const KPri& rxaq, KPriPri& drxaq, const KAqx& logk_aqx_t, KPri& cp, const double& Xh2o,
                const double& sl, const double& temp_rx, double& pH, const double& tfac, const KGam& lgamp,
                const KAqx& lgams);
/// Surface complexes, surface residuals and their derivatives.
void admodel(const double& tk, const double& ionstr, const KGam& gamp, const KAds& logk_ads_t, KSurfMat& dRdy,
             KSurfMat& dTdy, KSurfMat& dRdc, const KSurf& area_ads, KAds& cd, KAdsPri& dcd, const KSurf& ypot,
             KSurf& res, const KPri& cp, const double& Xh2o, const i64& nsa, const KSurfIdx& isa,
             const KAdsIdx& ksa);

/// Services of the coupling step that the kernel and the water speciation call, in their
/// least form until the coupling chemistry lands:
/// reactive surface area of the kinetic minerals of block ib (area_kin left as it is);
void rsfarea(const i64& ib, KMin& area_kin, const double& rsf_f1, const double& rsf_f2);
/// electrical conductivity of the solution of block n at T [deg C] into BLOCKCHEM.econd(n):
/// the sum over the records of electric_cond.dat with a species of the species' molality
/// times (a T^2 + b T + c - (d T^2 + e T + f) sqrt(I)/(1 + g sqrt(I))), I the block's ionic
/// strength; 0 without records.
void eleccond(const i64& n, const double& T);
