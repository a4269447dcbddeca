/// eleccond: the electrical conductivity of a block's pore water from per-ion coefficients.
#include "chemistry/eleccond.hpp"

#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"

void eleccond(const i64& n, const double& T) {
  const ChemProps& p = chemprops;
  BlockChem& b = BLOCKCHEM;
  // Needs an ionic strength that is already set and not negative: a negative one makes s, and then
  // the whole sum, NaN.
  const double s = std::sqrt(b.ionstr(n));
  double ec = 0.0;
  for (i64 r = 1; r <= p.nec; ++r) {
    const i64 m = p.iec_aq(r);
    // Species indices start at 1, so a record without a species must be dropped before c(n, m) is
    // read.
    if (m <= 0) continue;
    const double a = p.ec_coef(r, 1), bb = p.ec_coef(r, 2), c0 = p.ec_coef(r, 3);
    const double d = p.ec_coef(r, 4), e = p.ec_coef(r, 5), f0 = p.ec_coef(r, 6), g = p.ec_coef(r, 7);
    ec += (a * T * T + bb * T + c0 - (d * T * T + e * T + f0) * s / (1.0 + g * s)) * b.c(n, m);
  }
  b.econd(n) = ec;
}
