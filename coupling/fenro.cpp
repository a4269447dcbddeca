/// Get_FENRO_HT_Variables: the flow state of every element into flowchem (temperature,
/// liquid density, saturations); from the second call on also the dissolved CO2 of the flow
/// into the chemistry's totals, the water this frees or binds as a water source, and the
/// CO2 partial pressure from the gas composition.
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/rxfeed.hpp"
#include "common/rxtables.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/version.hpp"
#include "coupling/couple.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr double MW_CO2_G = 44.0;    ///< g/mol
constexpr double MW_H2O_G = 18.015;  ///< g/mol
constexpr i64 MAX_CO2_MODULE = 14;   ///< module numbers above it bring no state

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
/// CO2 gas ig.
void co2_transfer(i64 n, i64 ic, i64 ig) {
  const FlowChem& F = FLOWCHEM;
  BlockChem& B = BLOCKCHEM;
  const ChemSys& S = chemsys;
  const double slmin = soluctl.SLMINC;
  const bool gas = F.sg_chem(n) > slmin;
  const double x = par_word(n, 1, IPLIQ, pw_mass(3));
  const double delta = 1000 * F.dliq_chem(n) * x / MW_CO2_G - B.utold(n, ic);
  if (gas || delta > 0) {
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
}

}  // namespace

void Get_FENRO_HT_Variables() {
  QV_VERSION(FMT_VERS_FENRO);
  ++COUPLEWORK.NCALL_IMPORT;
  if (DIMS.IEOS > MAX_CO2_MODULE) return;
  const i64 nel = DIMS.NEL;
#pragma omp parallel for schedule(static, 10) if (nel >= MIN_PARALLEL)
  for (i64 n = 1; n <= nel; ++n) copy_state(n);
  if (COUPLEWORK.NCALL_IMPORT == 1) return;
  // Without the carbonate species or the CO2 gas there is nothing to reconcile.
  const i64 ic = chemsys.ico2_pri, ig = chemsys.igas_co2;
  if (ic < 1 || ig < 1 || DIMS.NK < 3) return;
#pragma omp parallel for schedule(static, 10) if (nel >= MIN_PARALLEL)
  for (i64 n = 1; n <= nel; ++n) co2_transfer(n, ic, ig);
}
