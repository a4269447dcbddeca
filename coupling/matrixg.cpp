/// MATRIXG_IMPLICIT: the implicit system of one gas species in the gas phase, solved for its
/// partial pressure p [bar]; each row is the balance of the species in moles per litre of
/// bulk volume, with the moles gcont p / rtgas of a block.
///
/// Outline: 1. per block (parallel from 40): storage and old amount, effective diffusion
/// coefficient; 2. injection by the injection-gas zones, withdrawal with the water;
/// 3. advection and diffusion over the connections; 4. inactive rows.
/// Fluxes carry the molar concentration p / rtgas of the block they leave (advection,
/// upstream weighted by WUPC) or of each side (diffusion), so that what one block loses its
/// neighbour gains: a closed system keeps its moles whatever the rtgas of its blocks.
#include "common/chemzones.hpp"
#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr double MW_WATER = 0.018015;  ///< kg/mol
constexpr double MW_CO2 = 0.044;       ///< kg/mol
constexpr i64 ITYPG_WATER = 1;
constexpr i64 ITYPG_CO2 = 3;

/// Effective gas diffusion coefficient of the species in each block (one call's values).
Arr1<double, MNEL> DEFFG;

inline double inverse(double x) { return x > 0 ? 1 / x : 0.0; }

/// Injection and withdrawal of gas g by the sinks and sources.
void sources(i64 g, Arr1<double, LICN + 1>& CO, Arr1<double, MNEL>& rhandg, const Arr1<double, MNEL>& rtgas,
             Arr2<double, MNOGN, mgas>& gasinj) {
  const GenTab& G = GENTAB;
  const FlowChem& F = FLOWCHEM;
  const double dt = STEPSTATE.DELTEX;
  for (i64 s = 1; s <= DIMS.NOGN; ++s) {
    const i64 n = G.NEXG(s);
    gasinj(s, g) = 0;
    if (n < 1 || n > DIMS.NEL) continue;
    const double v = block_litres(n);
    double t = 0;
    const i64 z = chemzones.IZBG(n);
    if (G.GX(s) > 0 && z >= 1 && z <= MINJGAS) {
      const double l = G.GX(s) * dt / v;  // kg per litre
      const double f = chemzonetab.inj_gas_x(z, g);
      if (G.ITYPG(s) == ITYPG_WATER && G.EX(s) > STEAM_ENTHALPY)
        t = f * l / MW_WATER;
      else if (G.ITYPG(s) == ITYPG_CO2)
        t = f * l / MW_CO2;
      rhandg(n) += t;
    } else if (G.GX(s) < 0 && G.ITYPG(s) == ITYPG_WATER) {
      const double rg = par_word(n, 1, IPGAS, PW_DEN) / 1000, rl = par_word(n, 1, IPLIQ, PW_DEN) / 1000;
      const double mass = F.sl_chem(n) * rl + F.sg_chem(n) * rg;
      if (rg > 0 && mass > 0 && rtgas(n) > 0) {
        const double x = F.sg_chem(n) * rg / mass;  // gas share of the mass withdrawn
        CO(n) -= G.GX(s) * dt * x / (v * rtgas(n) * rg);
      }
    }
    gasinj(s, g) = v * t;
  }
}

}  // namespace

void MATRIXG_IMPLICIT(i64 g, Arr1<double, LICN + 1>& CO, Arr1<i64, LIRN>& IRN, Arr1<i64, LICN + 2>& ICN,
                      Arr1<double, MNEL>& rhandg, const Arr1<double, MNEL>& rtgas,
                      const Arr1<double, MNEL>& rtgas_old, Arr2<double, MNOGN, mgas>& gasinj,
                      const Arr1<double, MNEL>& dtvol) {
  QV_VERSION(FMT_VERS_MATRIXG);
  const CoupleWork& W = COUPLEWORK;
  const FlowChem& F = FLOWCHEM;
  const i64 nel = DIMS.NEL, ncon = DIMS.NCON;
  const double slmin = soluctl.SLMINC, wupc = soluctl.WUPC;
  JACOBIAN.NZ = 0;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 j = 1; j <= nel; ++j) {
    IRN(j) = j;
    ICN(j) = j;
    CO(j) = W.gcont(j) * inverse(rtgas(j));
    rhandg(j) = W.gcont_old(j) * inverse(rtgas_old(j)) * W.pgas_cur(j);
    DEFFG(j) = W.gcont(j) * W.tortg_blk(j) * W.dgas(g, j);
  }
  sources(g, CO, rhandg, rtgas, gasinj);

  const ConnTab& C = CONNTAB;
  for (i64 c = 1; c <= ncon; ++c) {
    const i64 k = C.NEX1(c), l = C.NEX2(c);
    const double d1 = C.DEL1(c), d2 = C.DEL2(c), a = C.AREA(c) * VDARCY(IPGAS, c);
    const bool gas_both = F.sg_chem(k) > slmin && F.sg_chem(l) > slmin;
    const double q1 = DEFFG(k), q2 = DEFFG(l);
    const double h = gas_both && q1 > 0 && q2 > 0 ? (d1 + d2) * q1 * q2 / (d2 * q1 + d1 * q2) : 0.0;
    const double y = h * C.AREA(c) / (d1 + d2);
    const double w1 = a >= 0 ? 1 - wupc : wupc;
    const double w2 = a >= 0 ? wupc : 1 - wupc;
    const double rk = inverse(rtgas(k)), rl = inverse(rtgas(l));
    const i64 e1 = nel + 2 * c - 1, e2 = nel + 2 * c;
    IRN(e1) = k;
    ICN(e1) = l;
    CO(e1) = active_row(k, F.sg_chem(k), slmin) ? ((w1 - 1) * a - y) * rl * dtvol(k) : 0.0;
    IRN(e2) = l;
    ICN(e2) = k;
    CO(e2) = active_row(l, F.sg_chem(l), slmin) ? (-(w2 - 1) * a - y) * rk * dtvol(l) : 0.0;
    CO(k) += (y - w1 * a) * rk * dtvol(k);
    CO(l) += (y + w2 * a) * rl * dtvol(l);
  }
  JACOBIAN.NZ = nel + 2 * ncon;
  for (i64 j = 1; j <= nel; ++j)
    if (!active_row(j, F.sg_chem(j), slmin)) CO(j) = 1;
}
