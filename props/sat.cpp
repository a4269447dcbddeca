/// Saturation pressure of water on the saturation line of the 1967 IFC Formulation for
/// Industrial Use (IFC-67; International Formulation Committee, VDI 1967, reprinted in the
/// ASME Steam Tables, Meyer et al., 1967; coefficients k1..k9 as tabulated there).
#include <algorithm>
#include <cmath>

#include "common/fortio.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "props/formats.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {
// IFC-67 saturation line: critical point and k1..k9.
constexpr double PC67 = 2.212e7;
constexpr double TC67 = 647.3;
constexpr double K1 = -7.691234564, K2 = -26.08023696, K3 = -168.1706546, K4 = 64.23285504,
                 K5 = -118.9646225, K6 = 4.167117320, K7 = 20.97506760, K8 = 1.0e9, K9 = 6.0;
}  // namespace

/// IFC-67 saturation pressure at T [deg C], evaluated as given (no range test).
double psat_ifc67(double T) {
  double theta = (T + 273.15) / TC67;
  double x = 1.0 - theta;
  double num = x * (K1 + x * (K2 + x * (K3 + x * (K4 + x * K5))));
  double den = theta * (1.0 + K6 * x + K7 * x * x);
  return PC67 * std::exp(num / den - x / (K8 * x * x + K9));
}

/// Saturation pressure PS [Pa] of water at T; below 1 deg C IERFLG = 2 and PS is kept,
/// above 500 deg C the value at 500 deg C. Reads only its argument: safe on worker threads.
bool SAT(const double& T, double& PS) {
  QV_VERSION("(6X,'SAT      1.0 S    17 SEPTEMBER 1990',6X,'steam-table equation for the saturation pressure as a function of temperature')");
  if (!(T >= 1.0)) {  // also a temperature that is not a number
    STEPSTATE.IERFLG = 2;
    fio::write(UNIT_OUT, props_fmt::FMT_SAT_RANGE, {" ", T});
    return false;
  }
  PropMemo* memo = prop_memo();
  const double key[1] = {T};
  if (memo && memo->sat.recall(key, PS)) return true;
  const double ps = psat_ifc67(std::min(T, 500.0));
  PS = ps;
  if (memo) memo->sat.put(key, {ps});
  return true;
}
