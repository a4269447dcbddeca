/// tds_update: the dissolved-solids mass fraction of every element from the chemistry's
/// species concentrations, for the density feedback of the flow.
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/dims.hpp"
#include "common/primvar.hpp"
#include "common/solucontrol.hpp"
#include "coupling/medium.hpp"

namespace {

constexpr double SOLID_SALT = 10.0;  ///< the salt variable holds a solid saturation + 10 from here on

/// Grams of dissolved species per kg water in element n; the species of skip (water,
/// hydrogen ion, hydroxide, electron, dissolved oxygen) are left out.
double dissolved_grams(i64 n, const Arr1<bool, MAQ>& skip) {
  const i64 nsp = chemsys.npri + chemsys.naqx;
  double s = 0;
  for (i64 j = 1; j <= nsp; ++j)
    if (!skip(j)) s += BLOCKCHEM.c(n, j) * chemprops.mw_aq(j);
  return s;
}

}  // namespace

void tds_update() {
  // The fraction changes nothing outside the routine unless IDENRX is 1.
  if (soluctl.IDENRX != 1) return;
  const ChemSys& S = chemsys;
  Arr1<bool, MAQ> skip;
  for (i64 j = 1; j <= S.npri + S.naqx; ++j) skip(j) = false;
  for (i64 j : {S.nw, S.nh, S.noh, S.ne, S.no2aq})
    if (j > 0) skip(j) = true;
  const i64 nk1 = DIMS.NK1;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    double& x = PRIMVAR.X((n - 1) * nk1 + 2);
    // Where salt has precipitated the variable is a solid saturation: it stays.
    if (x >= SOLID_SALT) continue;
    const double s = dissolved_grams(n, skip);
    x = s / (1000.0 + s);
  }
}
