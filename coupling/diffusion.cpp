/// DIFFUSION_LHS and DIFFUSION_LHS_EXT: molecular diffusion of one aqueous component added
/// to a fresh copy of the saved advective system. Between two blocks the coefficient is the
/// distance-weighted harmonic mean of the blocks' effective coefficients (0 when either is
/// not positive); g = DIFFAC AREA h / (DEL1 + DEL2), x = g dtvol of each block.
/// The extended form of the osmotic-membrane option adds a velocity term, lets species
/// cross membrane connections (ISOX 10) with their free coefficient and books the membrane
/// water flux on the water component's right-hand side.
#include <cmath>

#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr i64 ISOX_MEMBRANE = 10;
constexpr double R_BAR = 0.083144;  ///< gas constant [L bar/(mol K)]
constexpr double VW = 0.018;        ///< molar volume of water [L/mol]

/// h of two coefficients over distances d1, d2.
inline double harmonic(double q1, double q2, double d1, double d2) {
  return q1 > 0 && q2 > 0 ? (d1 + d2) * q1 * q2 / (d2 * q1 + d1 * q2) : 0.0;
}

/// Adds x1, x2 of connection c to its two rows (off-diagonals only in active rows).
inline void add_connection(Arr1<double, LICN + 1>& CO, i64 c, i64 k, i64 l, double x1, double x2) {
  const i64 nel = DIMS.NEL;
  const double slmin = soluctl.SLMINC;
  const FlowChem& F = FLOWCHEM;
  double& e1 = CO(nel + 2 * c - 1);
  double& e2 = CO(nel + 2 * c);
  e1 -= x1;
  if (!active_row(k, F.sl_chem(k), slmin)) e1 = 0;
  e2 -= x2;
  if (!active_row(l, F.sl_chem(l), slmin)) e2 = 0;
  CO(k) += x1;
  CO(l) += x2;
}

/// Diagonal 1 in every inactive row (the last step of both forms).
inline void inactive_rows(Arr1<double, LICN + 1>& CO) {
  const double slmin = soluctl.SLMINC;
  for (i64 j = 1; j <= DIMS.NEL; ++j)
    if (!active_row(j, FLOWCHEM.sl_chem(j), slmin)) CO(j) = 1;
}

/// Osmotic pressure [bar] of water activity a at T [K]; false when a <= 0 (no value).
inline bool osmotic_pressure(double a, double T, double& p) {
  if (!(a > 0)) return false;
  p = -R_BAR * T * std::log(a) / VW;
  return true;
}

}  // namespace

void DIFFUSION_LHS(i64 i, i64 NZ0, const Arr1<double, MNEL>& dtvol, const Arr2<double, MPRI, MNEL>& deff,
                   Arr1<double, LICN + 1>& CO) {
  QV_VERSION(FMT_VERS_DIFFUSION);
  const Arr1<double, MNZC>& S = COUPLEWORK.co_save;
  for (i64 k = 1; k <= NZ0; ++k) CO(k) = S(k);
  const ConnTab& C = CONNTAB;
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    const i64 k = C.NEX1(c), l = C.NEX2(c);
    const double d1 = C.DEL1(c), d2 = C.DEL2(c);
    const double h = harmonic(deff(i, k), deff(i, l), d1, d2);
    if (h == 0) continue;
    const double g = DIFFAC(c) * C.AREA(c) * h / (d1 + d2);
    add_connection(CO, c, k, l, g * dtvol(k), g * dtvol(l));
  }
  inactive_rows(CO);
}

void DIFFUSION_LHS_EXT(i64 i, i64 NZ0, const Arr1<double, MNEL>& dtvol, const Arr2<double, MPRI, MNEL>& deff,
                       Arr1<double, LICN + 1>& CO, const Arr1<double, MNEL>& aterm, i64 iwat, double c55,
                       const Arr1<double, MNEL>& aw, const Arr1<double, MNEL>& tk,
                       const Arr1<double, MNEL>& pref, Arr2<double, MNEL, MPRI>& ut,
                       const Arr1<double, MNEL>& wcont, const Arr1<double, MPRI>& diff_d0, double osmopar2,
                       const Arr1<double, MNEL>& phit0, double osmopar3) {
  QV_VERSION(FMT_VERS_DIFFUSION);  // a flag of its own: a run using both forms lists the line twice
  const i64 nel = DIMS.NEL;
  const bool water = iwat == 1;
  if (water) {
    // The water component has no advection; a block whose membrane term has no value adds
    // no storage change of its own beyond its water content.
    const i64 nd = nel < NZ0 ? nel : NZ0;
    for (i64 j = 1; j <= nd; ++j) CO(j) = aterm(j) > 0 ? wcont(j) / aterm(j) : wcont(j);
    for (i64 k = nd + 1; k <= NZ0; ++k) CO(k) = 0;
  } else {
    const Arr1<double, MNZC>& S = COUPLEWORK.co_save;
    for (i64 k = 1; k <= NZ0; ++k) CO(k) = S(k);
  }
  const ConnTab& C = CONNTAB;
  const CoupleWork& W = COUPLEWORK;
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    const i64 k = C.NEX1(c), l = C.NEX2(c);
    const double d1 = C.DEL1(c), d2 = C.DEL2(c);
    double q1 = deff(i, k), q2 = deff(i, l);
    if (osmopar2 > 0) {
      const double u = VDARCY(IPLIQ, c);
      q1 += W.tort_blk(k) * osmopar2 * u;
      q2 += W.tort_blk(l) * osmopar2 * u;
    }
    const bool membrane = C.ISOX(c) == ISOX_MEMBRANE;
    if (membrane) q1 = q2 = diff_d0(i);
    const double g = DIFFAC(c) * C.AREA(c) * harmonic(q1, q2, d1, d2) / (d1 + d2);
    double x1 = g * dtvol(k), x2 = g * dtvol(l);
    if (water && membrane && c55 > 0) {
      const i64 m = pref(l) > pref(k) ? l : k;
      double pk = 0, pl = 0;
      // A block without initial porosity or without a water activity gives the membrane
      // term no value: the connection then carries no osmotic water.
      if (phit0(m) > 0 && osmotic_pressure(aw(k), tk(k), pk) && osmotic_pressure(aw(l), tk(k), pl)) {
        const double r = std::pow(wcont(m) / phit0(m), osmopar3);
        const double x = ((pref(k) - pref(l)) * 1e-5 - pk + pl) * c55 * r;
        const double j = 0.001 * DIFFAC(c) * C.AREA(c) * x;
        ut(k, i) -= dtvol(k) * j;
        ut(l, i) += dtvol(l) * j;
      }
      x1 = x2 = 0;
    }
    add_connection(CO, c, k, l, x1, x2);
  }
  inactive_rows(CO);
}
