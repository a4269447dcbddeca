/// MATRIXC_Kdd and matrixg_decay: linear equilibrium sorption and first-order decay on the
/// diagonal of one component's system (and, for sorption, its right-hand side), by the
/// Kd-and-decay entry of the species and the Kd zone of each block.
#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/jacobian.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport.hpp"

using namespace cpl_fmt;

double decay_rate(i64 k, double tc) {
  const ChemSys& S = chemsys;
  if (S.decay_k(k) >= 0) return S.decay_k(k);
  return std::exp(S.decay_ta(k) - S.decay_tb(k) / (tc + 273.15)) / 86400.0;
}

void MATRIXC_Kdd(i64 i) {
  QV_VERSION(FMT_VERS_KDD);
  const i64 k = chemsys.ikd_pri(i);
  if (k < 1) return;
  const CoupleWork& W = COUPLEWORK;
  const ElemTab& E = ELEMTAB;
  const BlockChem& U = BLOCKCHEM;
  auto& CO = JACOBIAN.CO;
  auto& R = JACOBIAN.R;
  const double dt = STEPSTATE.DELTEX;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    const i64 z = chemzones.IZKD(n);
    double s = 0, d = 1, lam = 0;
    if (z > 0) {
      s = chemzonetab.kdz_sden(z, k);
      d = chemzonetab.kdz_kd(z, k);
    }
    if (z >= 0) lam = decay_rate(k, E.TREF(n));
    const double uo = U.utold(n, i);
    if (s == 0 && d >= 1) {
      // Retardation factor: storage and decay of the component both times d.
      R(n) += W.wcont_old(n) * uo * (d - 1);
      CO(n) += W.wcont(n) * (d * (1 + lam * dt) - 1);
    } else if (s > 0 && d >= 0) {
      // Kd: the sorbed amount (solid volume x density x Kd x concentration) is stored and
      // decays like the dissolved amount.
      R(n) += (1 - E.PHIOLD(n)) * s * d * uo;
      CO(n) += W.wcont(n) * lam * dt + (1 - E.PHI(n)) * s * d * (1 + lam * dt);
    }
  }
}

void matrixg_decay(i64 g) {
  QV_VERSION(FMT_VERS_GDECAY);
  const i64 k = chemsys.ikd_gas(g);
  if (k < 1) return;
  const CoupleWork& W = COUPLEWORK;
  auto& CO = JACOBIAN.CO;
  const double dt = STEPSTATE.DELTEX;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    if (chemzones.IZKD(n) < 0) continue;
    // The storage term of the gas is gcont / rtgas: decay acts on the same moles.
    if (W.rtgas(n) > 0) CO(n) += W.gcont(n) * dt * decay_rate(k, ELEMTAB.TREF(n)) / W.rtgas(n);
  }
}
