/// Two formula routines of the coupling step: the free-gas diffusion coefficient from
/// kinetic theory (gasdiffus) and the Arrhenius temperature factor (arrhenius).
#include <cmath>
#include <string_view>

#include "common/version.hpp"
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
