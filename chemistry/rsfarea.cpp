/// rsfarea: the reactive surface area of every kinetic mineral of one grid block, from its
/// current amount, the area input of the block's mineral zone and the grain number; the
/// members of a mineral group then share one area.
#include <algorithm>
#include <cmath>

#include "chemistry/formats.hpp"
#include "chemistry/kinetics.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/minkin.hpp"
#include "common/version.hpp"
namespace {

constexpr double VF_SEED = 1e-15;         ///< seed volume fraction when the input gives 0
constexpr double HALF_PI = 1.5707963268;  ///< pi/2 of the grain term, as the program holds it
constexpr double GRAIN_SHARE = 0.125;     ///< volume share of the grain term

/// Area of kinetic mineral k (mineral m) of block n before the groups.
double mineral_area(i64 n, i64 k, i64 m, double f1, double f2) {
  BlockChem& B = BLOCKCHEM;
  const double vf0 = minkin_tab.vf0_p(k);
  const double low = vf0 == 0 ? VF_SEED : vf0;
  const double g = f2 == 0 ? low : f2 * vf0;
  const double v = std::max(B.vmol_blk(n, m) * B.pre(n, m), std::max(g, low));
  double o = 0;
  // The grain term needs a grain volume: without one (grain_r3 0) there is no term.
  if (B.grain_r(n, k) > 0 && B.ngrain(n, k) > 1 && B.grain_r3(n, k) > 0) {
    const double u = GRAIN_SHARE * v;
    if (B.pre(n, m) <= 0) B.ngrain(n, k) = u / B.grain_r3(n, k);
    const double per_grain = u / B.ngrain(n, k);
    if (per_grain > 0) o = HALF_PI / std::cbrt(per_grain);
  }
  const double a = B.rsa_zone(n, k);
  return B.imflg_blk(n, k) == 3 ? f1 * (v * o + a) : f1 * v * (o + a);
}

}  // namespace

void rsfarea(const i64& ib, KMin& area_kin, const double& rsf_f1, const double& rsf_f2) {
  QV_VERSION(FMT_VERS_RSFAREA);
  const ChemSys& S = chemsys;
  const BlockChem& B = BLOCKCHEM;
  const i64 nmequ = S.nmequ;
  for (i64 k = 1; k <= S.nmkin; ++k) {
    const i64 m = nmequ + k;
    if (B.min_off(ib, m) != 0 || B.imflg_blk(ib, k) == 4) continue;
    area_kin(k) = mineral_area(ib, k, m, rsf_f1, rsf_f2);
  }
  for (i64 g = 1; g <= S.nss; ++g) {
    double all = 0, present = 0;
    for (i64 j = 1; j <= S.ss_nend(g); ++j) {
      const i64 m = S.ss_member(g, j);
      if (m <= nmequ) continue;
      all += area_kin(m - nmequ);
      if (B.pre(ib, m) > 0) present += area_kin(m - nmequ);
    }
    const double shared = present != 0 ? present : all;
    for (i64 j = 1; j <= S.ss_nend(g); ++j) {
      const i64 m = S.ss_member(g, j);
      if (m > nmequ) area_kin(m - nmequ) = shared;
    }
  }
}
