/// phichg: the swelling of the swelling minerals and the porosity change from the mineral
/// dissolution and precipitation of one coupling step.
#include <algorithm>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"
#include "coupling/medium.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr double PHI_FLOOR = 1e-30;  ///< smallest porosity

/// The swelling minerals: their names begin "swell" or "SWELL" (these two forms only).
using MineralMask = Arr1<bool, mmin>;
void swelling_minerals(MineralMask& sw) {
  for (i64 m = 1; m <= chemsys.nmin; ++m) {
    const Name20& n = chemsys.name_min(m);
    bool lower = true, upper = true;
    for (std::size_t k = 0; k < 5; ++k) {
      lower = lower && n.at(k) == "swell"[k];
      upper = upper && n.at(k) == "SWELL"[k];
    }
    sw(m) = lower || upper;
  }
}

/// Swelling of block n by the critical ionic strength Ic and largest fraction Smax of its
/// own rock domain; no swelling where the domain's values give none (Ic <= 0, Smax >= 1).
void swell_block(i64 n, const MineralMask& sw, Arr1<double, MNEL>& ionstr_sw,
                 Arr2<double, MNEL, MSWMIN>& swfrac) {
  const BlockChem& B = BLOCKCHEM;
  const i64 d = ELEMTAB.EMAT(n);
  const double ic = ROCKTAB.DROK(d), smax = ROCKTAB.POR(d), is = B.ionstr(n);
  if (!(ic > is) || !(ic > 0) || !(smax < 1)) return;
  const double inc = (std::min(ic, ionstr_sw(n)) - is) * smax / ic;
  for (i64 m = 1; m <= chemsys.nmin; ++m) {
    if (!sw(m)) continue;
    ionstr_sw(n) = is;
    // A fraction that shrinks as the ionic strength rises stops at 0.
    swfrac(n, m) = std::clamp(swfrac(n, m) + inc, 0.0, smax);
    BLOCKCHEM.vmol_blk(n, m) = chemprops.vmol_min(m) / (1 - swfrac(n, m));
  }
}

/// The porosity of block n from its mineral changes, the minerals of out left out.
void porosity(i64 n, const MineralMask& out) {
  const BlockChem& B = BLOCKCHEM;
  const ChemSys& S = chemsys;
  if (ROCKTAB.MAT(ELEMTAB.EMAT(n)) == "NoPor") return;
  double s = 0;
  for (i64 m = 1; m <= S.nmin; ++m) {
    if (out(m)) continue;
    s += (B.pre(n, m) - B.preold(n, m)) * B.vmol_blk(n, m);
  }
  ELEMTAB.PHI(n) = std::max(ELEMTAB.PHI(n) - s, PHI_FLOOR);
}

}  // namespace

void phichg(const double*, Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac, double&,
            double&) {
  QV_VERSION(FMT_VERS_PHICHG);
  const i64 nel = FLOWCHEM.nel;
  if (COUPLEWORK.swell_flag == 1) {
    MineralMask sw;
    swelling_minerals(sw);
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
    for (i64 n = 1; n <= nel; ++n) swell_block(n, sw, ionstr_sw, swfrac);
  }
  // The salt "halite" (the whole name) is left out with IE(11) >= 1.
  MineralMask out;
  const bool halite = OPTIONS.IE(11) >= 1;
  for (i64 m = 1; m <= chemsys.nmin; ++m) out(m) = halite && chemsys.name_min(m) == "halite";
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) porosity(n, out);
}
