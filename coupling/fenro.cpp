/// Get_FENRO_HT_Variables: the flow state of every element into flowchem (temperature,
/// liquid density, saturations); from the second call on also the dissolved CO2 of the flow
/// into the chemistry's totals, the water this frees or binds as a water source, the CO2
/// partial pressure from the gas composition and the flow's gas-phase CO2 as the block's
/// CO2 gas.
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowco2.hpp"
#include "common/rxfeed.hpp"
#include "common/rxtables.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "coupling/couple.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr double MW_CO2_G = 44.0;    ///< g/mol
constexpr double MW_H2O_G = 18.015;  ///< g/mol

/// The state copy of element n.
void copy_state(i64 n) {
  FlowChem& F = FLOWCHEM;
  const double d = F.dliq_chem(n);
  const double t = ELEMTAB.TREF(n);
  RXFEED.rsrc_h2o(n) = 0;
  F.tc_chem(n) = t;
  F.dliq_chem(n) = 0.001 * par_word(n, 1, IPLIQ, PW_DEN);
  F.sl_chem(n) = par_word(n, 1, IPLIQ, PW_SAT);
  F.sg_chem(n) = par_word(n, 1, IPGAS, PW_SAT);
  F.dliq_old(n) = d > 0 && d <= 2 ? d : 1.0;
  F.tk_chem(n) = t + 273.15;
}

/// The dissolved-CO2 transfer of element n, for the carbonate species ic and the
/// CO2 gas ig; the CO2 gas of the block becomes the flow's. What this moves into the block
/// [mol] goes to FLOWCO2 for the mass balance.
void co2_transfer(i64 n, i64 ic, i64 ig) {
  const FlowChem& F = FLOWCHEM;
  BlockChem& B = BLOCKCHEM;
  const ChemSys& S = chemsys;
  const double slmin = soluctl.SLMINC;
  const bool gas = F.sg_chem(n) > slmin;
  const double x = par_word(n, 1, IPLIQ, pw_mass(3));
  const double delta = 1000 * F.dliq_chem(n) * x / MW_CO2_G - B.utold(n, ic);
  const double litres = 1000.0 * ELEMTAB.EVOL(n);
  double moved = 0;
  if (gas || delta > 0) {
    // The transport stores the old totals with the old water content.
    moved = litres * F.SLOLD(n) * ELEMTAB.PHIOLD(n) * delta;
    double f = 0;
    for (i64 k = 1; k <= rxtables.ncomp_gas(ig); ++k) {
      const i64 i = rxtables.icomp_gas(ig, k);
      const double s = rxtables.stq_gas(ig, k);
      B.utold(n, i) += s * delta;
      B.ut(n, i) = B.utold(n, i);
      if (i == S.nw) f = s * delta;
    }
    RXFEED.rsrc_h2o(n) = ELEMTAB.PHI(n) * MW_H2O_G * F.sl_chem(n) * f;
  }
  double p = B.pgas(n, ig);
  if (gas) {
    const double y = par_word(n, 1, IPGAS, pw_mass(3)), w = par_word(n, 1, IPGAS, pw_mass(1));
    const double moles = w / MW_H2O_G + y / MW_CO2_G;
    if (moles > 0) p = (y / MW_CO2_G) / moles * ELEMTAB.PREF(n) / 1e5;
  }
  if (p > B.pgas(n, ig) || chemzonetab.ngz_co2 != 1) B.pgas(n, ig) = p;
  // The flow's gas-phase CO2 per litre of medium (kg/m3 as g/L); none where the chemistry
  // sees no gas phase (its kernel would dissolve it step after step).
  const double cgas = gas ? ELEMTAB.PHI(n) * F.sg_chem(n) * par_word(n, 1, IPGAS, PW_DEN) *
                                par_word(n, 1, IPGAS, pw_mass(3)) / MW_CO2_G
                          : 0.0;
  moved += litres * (cgas - B.cgas(n, ig));
  B.cgas(n, ig) = cgas;
  FLOWCO2.moved(n) = moved;
}

}  // namespace

void Get_FENRO_HT_Variables() {
  QV_VERSION(FMT_VERS_FENRO);
  ++COUPLEWORK.NCALL_IMPORT;
  if (DIMS.IEOS > MAX_CO2_MODULE) return;
  const i64 nel = DIMS.NEL;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) copy_state(n);
  if (COUPLEWORK.NCALL_IMPORT == 1) return;
  // Without the carbonate species or the CO2 gas there is nothing to reconcile.
  if (!flow_sets_co2_gas()) return;
  const i64 ic = chemsys.ico2_pri, ig = chemsys.igas_co2;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) co2_transfer(n, ic, ig);
  FLOWCO2.fresh = 1;
}
