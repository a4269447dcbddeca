/// Dry-out: the map of the blocks whose liquid vanished in the step, with the solutes it
/// left and those the liquid carried in from wet neighbours (DRY_MAP, before the chemistry),
/// and the precipitation of the salt minerals from them (DRY_MIN, after the chemistry).
#include <algorithm>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/rxtables.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"
#include "coupling/medium.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr double A_START = 1e10;  ///< start value of the limiting amount of a salt

/// Block n at the end of the step: marked and its store from the water that vanished.
void dried_in_step(i64 n, double smin) {
  const FlowChem& F = FLOWCHEM;
  const BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  const i64 npri = chemsys.npri;
  for (i64 k = 1; k <= npri; ++k) W.drystore(n, k) = 0;
  W.drymark(n) = 0;
  if (!(F.SLOLD(n) > smin && F.sl_chem(n) <= smin)) return;
  W.drymark(n) = 1;
  const double v = (F.SLOLD(n) - F.sl_chem(n)) * ELEMTAB.PHIOLD(n);
  for (i64 k = 1; k <= npri; ++k) W.drystore(n, k) = B.utold(n, k) * v;
}

/// What the liquid carries over connection j into its dry side (exactly one side dry).
void carried_in(i64 j, double smin) {
  const FlowChem& F = FLOWCHEM;
  const BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  const i64 i1 = CONNTAB.NEX1(j), i2 = CONNTAB.NEX2(j);
  const bool dry1 = F.sl_chem(i1) <= smin, dry2 = F.sl_chem(i2) <= smin;
  if (dry1 == dry2) return;
  const i64 dry = dry1 ? i1 : i2, wet = dry1 ? i2 : i1;
  W.drymark(dry) = 1;
  const double q = ADVFAC(j) * CONNTAB.AREA(j) * STEPSTATE.DELTEX * VDARCY(IPLIQ, j);
  // Only inflow adds; a dry side without volume holds nothing.
  const double in = dry1 ? q : -q;
  const double v = ELEMTAB.EVOL(dry);
  if (!(in > 0) || !(v > 0)) return;
  for (i64 k = 1; k <= chemsys.npri; ++k) W.drystore(dry, k) += B.ut(wet, k) * in / v;
}

/// The salt minerals of dried block n from its available amounts a.
void precipitate(i64 n, Arr1<double, MPRI>& a, Arr2<double, MNEL, MPRI>& dryres,
                 Arr2<double, MNEL, mmin>& drymin) {
  const ChemSys& S = chemsys;
  const RxTables& T = rxtables;
  for (i64 s = 1; s <= S.nsalt; ++s) {
    const i64 m = S.isalt_list(s);
    double A = A_START;
    bool absent = false;
    for (i64 r = 1; r <= T.ncomp_min(m) && !absent; ++r) {
      const i64 c = T.icomp_min(m, r);
      const double nu = T.stq_min(m, r);
      // A product of the salt (coefficient not positive) does not limit it.
      if (c == S.nw || c == S.nh || !(nu > 0)) continue;
      if (a(c) <= 0)
        absent = true;
      else
        A = std::min(A, a(c) / nu);
    }
    if (absent) continue;
    if (A < A_START) drymin(n, m) += A;
    if (!(A > 0 && A < A_START)) continue;
    for (i64 r = 1; r <= T.ncomp_min(m); ++r) {
      const i64 c = T.icomp_min(m, r);
      if (c == S.nw || c == S.nh) continue;
      a(c) -= A * T.stq_min(m, r);
      dryres(n, c) -= A * T.stq_min(m, r);
    }
  }
}

}  // namespace

void DRY_MAP() {
  QV_VERSION(FMT_VERS_DRY_MAP);
  const i64 nel = DIMS.NEL;
  const double smin = soluctl.SLMINC;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) dried_in_step(n, smin);
  // Different connections write to the same blocks: on the calling thread.
  for (i64 j = 1; j <= DIMS.NCON; ++j) carried_in(j, smin);
}

void DRY_MIN(Arr2<double, MNEL, MPRI>& dryres, const Arr2<double, MNEL, MPRI>& dryresold,
             Arr2<double, MNEL, mmin>& drymin) {
  QV_VERSION(FMT_VERS_DRY_MIN);
  const ChemSys& S = chemsys;
  const CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  const i64 nel = DIMS.NEL, npri = S.npri, nmin = S.nmin;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    Arr1<double, MPRI> a;
    for (i64 k = 1; k <= npri; ++k) {
      dryres(n, k) = dryresold(n, k) + W.drystore(n, k);
      a(k) = W.drystore(n, k);
    }
    for (i64 m = 1; m <= nmin; ++m) drymin(n, m) = 0;
    if (W.drymark(n) != 1) continue;
    precipitate(n, a, dryres, drymin);
    for (i64 m = 1; m <= nmin; ++m) B.pre(n, m) += drymin(n, m);
  }
}
