#pragma once
/// Kernel services that come with later versions, in the least form their callers need
/// (chemistry/pending_chem.cpp, each dropped when its model lands):
/// - the initial surface complexation (surfequil): does nothing;
/// - the Pitzer model (PITZ, PITZ_TRAN) and log K from the pressure-temperature grid
///   database (assign_high_PT): stop the run with a message (the chemistry input refuses
///   both options, so a run never gets here);
/// - the kinetic mineral rates (cr_cp), cation exchange (cx_ct, dcx_dcp), aqueous kinetics
///   (cr_cp_rx, dcr_dcp_rx) and surface complexation (admodel) inside a solve: stop the run
///   with a message naming the model; cr_cp_init, the saturation ratios of the kinetic
///   minerals of a water, is complete.
/// The stops write under PRTLOCK and end through stop_run, also from a chemistry thread.
#include "chemin/pending_chem.hpp"
#include "chemistry/kernel.hpp"

/// Equilibrates the sorption surfaces with the initial waters; work is the area init filled.
void surfequil(Arr1<i64, MIWORK>& work);

/// Pitzer activity coefficients and water activity from the molalities caq.
void PITZ(const double& summ, const double& ionstr, const double& sqrti, const KAq& caq, KGam& gamp,
          KAqx& gams, KGam& lgamp, KAqx& lgams);
/// Pitzer parameters of the calling thread at T [deg C].
void PITZ_TRAN(const double& T);
/// Log K and Debye-Hueckel parameters from the pressure-temperature grid database.
void assign_high_PT(const double& T, const double& TK, const double& P, const double& Pref, double& agamma,
                    double& bgamma, double& binacl, double& bil, KAqx& logk_aqx_t, KMin& logk_mineq_t,
                    KGas& logk_gas_t, KAds& logk_ads_t, KMin& logk_minkin_t, KMin& sswin_t, KMin& sswink_t,
                    KAqx& hrx_aqx, KMin& hrx_mineq, KMin& hrx_minkin, KGas& hrx_gas);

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

/// The services of the coupling step the kernel calls (rsfarea) are coupling/chemservices.hpp.
#include "coupling/chemservices.hpp"
