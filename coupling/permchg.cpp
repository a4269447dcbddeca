/// permchg: the permeabilities of every grid block from its current porosity by the law of
/// its permeability-porosity zone, always from the block's initial state (phit0, permt0).
#include <algorithm>
#include <cmath>

#include "common/blockchem.hpp"
#include "common/couplework.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"
#include "coupling/medium.hpp"

using namespace cpl_fmt;

namespace {

constexpr double KMIN = 1e-80;         ///< smallest permeability a law writes [m2]
constexpr i64 NLAWS = 6;
constexpr double THIRD = 0.333333333333333;

/// The law's parameters give no value in block n (a division by 0, a negative root or a
/// negative square), whatever the porosity.
bool no_value(i64 n) {
  const BlockChem& B = BLOCKCHEM;
  const double a = B.perm_a(n), b = B.perm_b(n), phi0 = B.phit0(n);
  switch (B.perm_law(n)) {
    case 1:
      return a >= 1;
    case 2:
      return phi0 > 0 && a * b <= 0;
    case 4:
      return phi0 > 0 && b <= 0;
    case 5:
      return a == 1 || phi0 == 0;
    default:
      return false;
  }
}

/// Direction d of block n gets k when it is a number.
void put(i64 d, i64 n, double k) {
  if (std::isfinite(k)) ELEMTAB.PERM(d, n) = k;
}

/// Laws 1 and 3: the porosity cubed (law 1 with the Kozeny-Carman factor).
void cubic(i64 n, bool kozeny, double phi, double phi0, double a) {
  const double w = std::max(phi, a);
  const double f = phi0 > 0 ? std::pow(w / phi0, 3) : 1.0;
  const double g = kozeny && phi < 1 ? std::pow((1 - phi0) / (1 - w), 2) : 1.0;
  for (i64 d = 1; d <= 3; ++d) {
    const double k0 = BLOCKCHEM.permt0(n, d);
    if (k0 > 0) put(d, n, std::max(f * g * k0, KMIN));
  }
}

/// Law 2: grain and pore-throat geometry.
void throats(i64 n, double phi, double phi0, double a, double b) {
  if (!(phi0 > 0)) return;
  const double c = 0.0245436926061703 * a * b;
  const double b15 = std::pow(b, 1.5);
  for (i64 d = 1; d <= 3; ++d) {
    const double k0 = BLOCKCHEM.permt0(n, d);
    if (!(k0 > KMIN)) continue;
    const double d0 = std::pow(k0 / c, 0.25);
    const double h = d0 / 2;
    // A negative bracket has no real root: E has no value and the throat stays D0.
    const double r = std::pow((phi0 - 9.42477796076938 * b * h * h) / b15 * 0.238732414637843, THIRD);
    const double e =
        9.42477796076938 * b * d0 + 12.5663706143592 * b15 * r * r - 18.8495559215388 * b15 * h * h;
    const double dd = e > 0 ? d0 + (phi - phi0) / e : d0;
    put(d, n, dd > 0 ? std::max(c * std::pow(dd, 4), KMIN) : KMIN);
  }
}

/// Law 4: fracture aperture, cubic law.
void aperture(i64 n, double phi, double phi0, double a, double b) {
  if (!(phi0 > 0)) return;
  const double l = 12 * b, change = (phi - phi0) / phi0 * a;
  for (i64 d = 1; d <= 3; ++d) {
    const double k0 = BLOCKCHEM.permt0(n, d);
    if (!(k0 > 0)) continue;
    const double h = std::pow(l * k0, THIRD) + change;
    put(d, n, h > 0 ? std::max(h * h * h / l, KMIN) : KMIN);
  }
}

/// Laws 5 and 6: the critical-porosity and the two-branch power laws.
void power(i64 n, i64 law, double phi, double phi0, double a, double b) {
  double f;
  if (law == 5) {
    const double phic = a * phi0;
    if (!(phi > phic)) {
      for (i64 d = 1; d <= 3; ++d) ELEMTAB.PERM(d, n) = KMIN;
      return;
    }
    f = std::pow((phi - phic) / (phi0 - phic), b);
  } else {
    if (phi0 == 0) return;
    f = std::pow(phi / phi0, phi <= 0.1 ? a : b);
  }
  for (i64 d = 1; d <= 3; ++d) put(d, n, std::max(BLOCKCHEM.permt0(n, d) * f, KMIN));
}

/// The permeabilities of block n.
void block_perm(i64 n) {
  const BlockChem& B = BLOCKCHEM;
  ElemTab& E = ELEMTAB;
  const i64 law = B.perm_law(n);
  if (law == 0) {
    for (i64 d = 1; d <= 3; ++d) E.PERM(d, n) = PERMSTART(d, n);
    return;
  }
  // Clogged in every direction: stays clogged.
  if (!(E.PERM(1, n) > KMIN || E.PERM(2, n) > KMIN || E.PERM(3, n) > KMIN)) return;
  if (no_value(n)) return;
  const double phi = E.PHI(n), phi0 = B.phit0(n), a = B.perm_a(n), b = B.perm_b(n);
  switch (law) {
    case 1:
    case 3:
      cubic(n, law == 1, phi, phi0, a);
      break;
    case 2:
      throats(n, phi, phi0, a, b);
      break;
    case 4:
      aperture(n, phi, phi0, a, b);
      break;
    case 5:
    case 6:
      power(n, law, phi, phi0, a, b);
      break;
    default:
      break;
  }
}

/// One warning per law and run for the first block whose parameters give no value.
void warn_no_value(i64 nel) {
  CoupleWork& W = COUPLEWORK;
  const BlockChem& B = BLOCKCHEM;
  for (i64 n = 1; n <= nel; ++n) {
    const i64 law = B.perm_law(n);
    if (law < 1 || law > NLAWS || W.permwarn(law) != 0 || !no_value(n)) continue;
    W.permwarn(law) = 1;
    fio::write(UNIT_RUNLOG, FMT_PERM_NOVALUE, {law, B.perm_a(n), B.perm_b(n), ELEMTAB.ELEM(n)});
  }
}

}  // namespace

void permchg() {
  QV_VERSION(FMT_VERS_PERMCHG);
  const i64 nel = FLOWCHEM.nel;
  warn_no_value(nel);
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) block_perm(n);
}
