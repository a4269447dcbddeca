/// Three formula routines of the coupling step: the free-gas diffusion coefficient from
/// kinetic theory (gasdiffus), the Arrhenius temperature factor (arrhenius) and the
/// electrical conductivity of a block's pore water from per-ion coefficients (eleccond).
#include <cmath>
#include <string_view>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/version.hpp"
#include "coupling/chemservices.hpp"
#include "coupling/transport.hpp"

namespace {

constexpr std::string_view FMT_VERS_GASDIFFUS =
    "(6X,'gasdiffus 2.0     20 December  2011',6X,'Calculate gaseous species diffusion coefficient')";

}  // namespace

void gasdiffus(const double& T, const double& P, const double& M, const double& d2, double& D) {
  QV_VERSION(FMT_VERS_GASDIFFUS);
  // One third of the mean free path k_B T / (sqrt(2) pi d2 P) times the mean molecular speed
  // sqrt(8 R T / (pi M)), k_B = 1.3806578e-23 J/K, R = 8314.51 J/(kmol K), M in g/mol.
  D = 1.03585728603761e-24 * T / (P * d2) * std::sqrt(21172.7258541919 * T / M);
}

void arrhenius(const double& T, const double& k0, const double& Ea, double& k) {
  k = k0 * std::exp(-Ea / (8.3144 * T));
}

void eleccond(const i64& n, const double& T) {
  const ChemProps& p = chemprops;
  BlockChem& b = BLOCKCHEM;
  const double s = std::sqrt(b.ionstr(n));
  double ec = 0.0;
  for (i64 r = 1; r <= p.nec; ++r) {
    const i64 m = p.iec_aq(r);
    if (m <= 0) continue;
    const double a = p.ec_coef(r, 1), bb = p.ec_coef(r, 2), c0 = p.ec_coef(r, 3);
    const double d = p.ec_coef(r, 4), e = p.ec_coef(r, 5), f0 = p.ec_coef(r, 6), g = p.ec_coef(r, 7);
    ec += (a * T * T + bb * T + c0 - (d * T * T + e * T + f0) * s / (1.0 + g * s)) * b.c(n, m);
  }
  b.econd(n) = ec;
}
