/// The gas transport pass: partial pressures of the reactive gases into gas amounts, the
/// transport of every gas other than the one the flow carries (the CO2 gas of the built-in
/// module), solved for its partial pressure, and the rescaling of the gas amounts of every
/// block to the new gas content (the flow's CO2 gas keeps the amount the import gave it).
#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowco2.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "coupling/couplecalls.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr double P_NORMAL = 101325.0;  ///< Pa
constexpr double PG_FLOOR = 1e-40;     ///< partial pressure of a gas the solve leaves at or below 0 [bar]

/// The reactive gases, compared with the whole 20-character name.
constexpr std::string_view REACTIVE_GASES[] = {"CO2(g)", "co2(g)", "H2(g)", "h2(g)",  "H2S(g)",
                                               "h2s(g)", "N2(g)",  "n2(g)", "CH4(g)", "ch4(g)"};

bool reactive_gas(i64 j) {
  for (std::string_view s : REACTIVE_GASES)
    if (chemsys.name_gas(j) == s) return true;
  return false;
}

/// The modules that carry a gas of their own (the built-in module 14 among them).
bool module_class() {
  const i64 m = DIMS.IEOS;
  return m == 2 || m == 5 || (m >= 12 && m <= 16);
}

/// gconc of a gas amount referred to the liquid of block n: cgas / (water content x liquid
/// density x water fraction), 0 without liquid.
inline double per_kg_water(double cgas, double wc, i64 n) {
  const double q = wc * FLOWCHEM.dliq_chem(n) * COUPLEWORK.wfrac(n);
  return q > 0 ? cgas / q : 0.0;
}

/// The CO2 gas whose amount the flow-state import takes from the flow (0: none). The gas
/// passes leave its amount alone: the flow's gas is counted once, as the flow holds it.
i64 flow_gas() { return flow_sets_co2_gas() ? chemsys.igas_co2 : 0; }

/// Gas amounts of the reactive gases (parallel from 40 blocks).
void COUPLE_omp4() {
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  const i64 nel = FLOWCHEM.nel, ngas = chemsys.ngas, own = flow_gas();
  bool reactive[mgas] = {};
  for (i64 j = 1; j <= ngas; ++j) reactive[j - 1] = reactive_gas(j);
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n)
    for (i64 j = 1; j <= ngas; ++j) {
      if (!reactive[j - 1]) continue;
      if (j != own) B.cgas(n, j) = W.rtgas(n) > 0 ? B.pgas(n, j) * W.gcont_old(n) / W.rtgas(n) : 0.0;
      W.gconc(n, j) = per_kg_water(B.cgas(n, j), W.wcont_old(n), n);
    }
}

/// Step-start pressure, cleared right-hand side, gconc and diffusion coefficient of gas g
/// in every block (parallel from 40 blocks).
void COUPLE_omp5(i64 g) {
  CoupleWork& W = COUPLEWORK;
  const BlockChem& B = BLOCKCHEM;
  const FlowChem& F = FLOWCHEM;
  const i64 nel = F.nel;
  const double dg = soluctl.DIFUNG, texp = PARAMS.TEXP, mw = chemprops.mw_gas(g);
  const double d2 = chemprops.dm_gas(g) * chemprops.dm_gas(g);
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    W.pgas_cur(n) = W.pgas_start(n, g);
    W.rhandg(n) = 0;
    W.gconc(n, g) = W.wcont(n) > 0 ? per_kg_water(B.cgas(n, g), W.wcont(n), n) : 0.0;
    const double p = ELEMTAB.PREF(n);
    if (dg == 0 || !(p > 0))
      W.dgas(g, n) = 0;
    else if (dg > 0)
      W.dgas(g, n) = dg * (P_NORMAL / p) * std::pow(F.tk_chem(n) / 273.15, texp);
    else
      gasdiffus(F.tk_chem(n), p, mw, d2, W.dgas(g, n));
  }
}

/// The listings of the gas solve (MOPR(2) > 0 at print-out steps).
void listing_system() {
  dump_triplets(JACOBIAN.CO, JACOBIAN.IRN, JACOBIAN.ICN, JACOBIAN.NZ, true);
  fio::write_list(UNIT_RUNLOG, {TXT_GAS_RHS});
  for (i64 n = 1; n <= DIMS.NEL; ++n) fio::write(UNIT_RUNLOG, FMT_GAS_RHS, {COUPLEWORK.rhandg(n)});
}
void listing_state(i64 g) {
  fio::write_list(UNIT_RUNLOG, {TXT_GAS_STATE});
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n)
    fio::write(UNIT_RUNLOG, FMT_GAS_STATE,
               {n, FLOWCHEM.sg_chem(n), ELEMTAB.PHI(n), BLOCKCHEM.pgas(n, g), COUPLEWORK.pgas_cur(n)});
}

/// Transport of gas g.
void transport_gas(i64 g, const Arr1<double, MNEL>& rtgas_old) {
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  JacobianTab& J = JACOBIAN;
  const FlowChem& F = FLOWCHEM;
  const i64 nel = F.nel;
  const double slmin = soluctl.SLMINC;
  COUPLE_omp5(g);
  MATRIXG_IMPLICIT(g, J.CO, J.IRN, J.ICN, W.rhandg, W.rtgas, rtgas_old, W.gasinj, W.dtvol);
  if (chemsys.ikd_gas(g) > 0) matrixg_decay(g);
  const bool listed = OPTIONS.MOPR(2) > 0 && STEPSTATE.IPRNT == 1;
  if (listed) listing_system();
  for (i64 n = 1; n <= nel; ++n)
    J.R(n) = F.sg_chem(n) <= slmin || ELEMTAB.EVOL(n) == 0 ? 0.0 : W.wcont(n) * B.gsource(n, g) + W.rhandg(n);
  LINEQC(DIMS.NEL, J.R, J.CO, J.IRN, J.ICN);
  transport_solve_warning("gas", g);
  for (i64 n = 1; n <= nel; ++n) B.pgas(n, g) = J.R(n) > 0 ? J.R(n) : PG_FLOOR;
  if (listed) listing_state(g);
}

}  // namespace

void gas_pass(const Arr1<double, MNEL>& rtgas_old) {
  const i64 ngas = chemsys.ngas;
  const bool in_class = module_class();
  if (in_class) COUPLE_omp4();
  if (in_class && ngas < 2) return;
  if (soluctl.DIFUNG != 0) COUPLECALLS.TORTCALC(DIMS.NEL, FLOWCHEM.sg_chem, COUPLEWORK.tortg_blk);
  const i64 first = in_class ? 2 : 1;
  for (i64 g = first; g <= ngas; ++g)
    if (chemsys.gas_skip(g) != 1) transport_gas(g, rtgas_old);
}

void gas_rescale() {
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  const i64 nel = FLOWCHEM.nel, ngas = chemsys.ngas, own = flow_gas();
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    const double f = W.rtgas(n) > 0 ? W.gcont(n) / W.rtgas(n) : 0.0;
    for (i64 j = 1; j <= ngas; ++j)
      if (chemsys.gas_skip(j) == 0 && j != own) B.cgas(n, j) = B.pgas(n, j) * f;
  }
}
