/// Gas fugacity coefficients: the choice of method per water or grid block (fugacomp) and
/// the correlations ln phi = (a/T^2 + b/T + c) P + (d/T^2 + e/T + f) P^2/2 (Gas_fuga_coe).
#include <cmath>

#include "chemistry/formats.hpp"
#include "chemistry/kernel.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/prtlock.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"

namespace {

struct FugSet {
  double a, b, c, d, e, f;
};
constexpr FugSet SET_CO2 = {-1430.87, 3.598, -0.00227376, 3.47644, -0.0104247, 8.46271e-06};
constexpr FugSet SET_CH4 = {-537.779, 1.54946, -0.000927827, 1.20861, -0.00370814, 3.33804e-06};
constexpr FugSet SET_H2 = {-12.5908, 0.259789, -7.2473e-05, 0.00471947, -2.69962e-05, 2.15622e-08};

/// phi of one coefficient set at P [bar] and T [K].
double gas_fug_function(const FugSet& s, double P, double T) {
  QV_VERSION(FMT_VERS_GASFUGFUNCTION);
  const double rT = 1.0 / T, rT2 = rT * rT;
  return std::exp((s.a * rT2 + s.b * rT + s.c) * P + (s.d * rT2 + s.e * rT + s.f) * P * P / 2.0);
}

}  // namespace

void Gas_fuga_coe(const double& P, const double& T, const i64& g, double& phi) {
  QV_VERSION(FMT_VERS_GAS_FUGA_COE);
  const ChemSys& s = chemsys;
  phi = 1.0;
  const FugSet* set = nullptr;
  if (g == s.igas_co2)
    set = &SET_CO2;
  else if (g == s.igas_ch4)
    set = &SET_CH4;
  else if (g == s.igas_h2)
    set = &SET_H2;
  else if (g == s.igas_h2s)
    set = &SET_CO2;
  if (set == nullptr) return;  // so2(g) and every other gas are ideal
  phi = gas_fug_function(*set, P, T);
  if (!(phi > 0.0)) {
    // Also on a chemistry thread: the message whole under the lock, then the one stop.
    PRTLOCK section;
    fio::write_list(UNIT_RUNLOG, {MSG_FUGACITY});
    stop_run(EXIT_FAILED);
  }
}

void fugacomp(const i64& n, const double& tk, const double& P, KGas& fugc, const Arr2<double, MNEL, mgas>&,
              const Arr1<double, MNEL>& fugco2_flow) {
  QV_VERSION(FMT_VERS_FUGACOMP);
  const ChemSys& s = chemsys;
  for (i64 g = 1; g <= s.ngas; ++g) {
    if (n == 0)
      Gas_fuga_coe(P, tk, g, fugc(g));
    else if (n < 0)
      fugc(g) = 1.0;
    else
      fugc(g) = g == s.igas_co2 ? fugco2_flow(n) : 1.0;
  }
}
