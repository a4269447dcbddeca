#pragma once
/// Kernel services that come with later versions, in the least form their callers need
/// (chemistry/pending_chem.cpp, each dropped when its model lands):
/// - the Pitzer model (PITZ, PITZ_TRAN) and log K from the pressure-temperature grid
///   database (assign_high_PT): stop the run with a message (the chemistry input refuses
///   both options, so a run never gets here).
/// The stops write under PRTLOCK and end through stop_run, also from a chemistry thread.
#include "chemin/pending_chem.hpp"
#include "chemistry/kernel.hpp"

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

/// The services of the coupling step the kernel calls (rsfarea, eleccond) are
/// coupling/chemservices.hpp.
#include "coupling/chemservices.hpp"
