/// Density and enthalpy of the aqueous phase: vapour pressure of brine (SATB), CO2-free brine
/// (COBRI), partial molar volume of dissolved CO2 (MOVO) combined by DENLIQ.
#include <cmath>

#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "props/formats.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {
/// Lowest equivalent water temperature [deg C] of SATB. Salt lowers the vapour pressure, so
/// cold concentrated brine has an equivalent water temperature below its own (about -2 deg C
/// for halite-saturated brine at 3.5 deg C, the lowest temperature of a primary variable);
/// there the saturation line of water is continued into supercooled liquid (it stays within
/// 0.1 % of the published supercooled-water vapour pressure down to -20 deg C).
constexpr double TE_MIN = -20.0;
}  // namespace

/// Vapour pressure PSB [Pa] of brine of NaCl mass fraction XS at T, from the water saturation
/// pressure at an equivalent temperature; IE(14) not 0 ignores the salt.
bool SATB(const double& T, const double& XS, double& PSB) {
  QV_VERSION("(6X,'SATB     1.0      26 MARCH     1992',6X,'VAPOR PRESSURE OF BRINE AS FUNCTION OF T, P AND SALT',' MASS FRACTION')");
  PropMemo* memo = prop_memo();
  const double key[2] = {T, XS};
  if (memo && memo->satb.recall(key, PSB)) return true;
  double te = T;
  if (OPTIONS.IE(14) == 0) {
    double tk = T + 273.15;
    if (!(tk > 0.0) || !(XS < 1.0)) {
      STEPSTATE.IERFLG = 2;
      fio::write(UNIT_OUT, props_fmt::FMT_SATB_RANGE, {tk, XS});
      return false;
    }
    double m = XS / AMNACL / (1.0 - XS) * 1000.0;
    double m2 = m * m, m3 = m2 * m, m4 = m3 * m, m5 = m4 * m;
    double f = 1.0 + 5.93582e-6 * m - 5.19386e-5 * m2 + 1.23156e-5 * m3 +
               tk * (1.1542e-6 * m + 1.41254e-7 * m2 - 1.92476e-8 * m3 - 1.70717e-9 * m4 +
                     1.0539e-10 * m5);
    te = std::exp(std::log(tk) / f) - 273.15;
  }
  if (!(te >= TE_MIN && te <= 500.0)) {
    STEPSTATE.IERFLG = 2;
    fio::write(UNIT_OUT, props_fmt::FMT_SATB_RANGE, {te, XS});
    return false;
  }
  double psb = 0;
  if (te >= 1.0) {
    if (!SAT(te, psb)) return false;
  } else {
    psb = psat_ifc67(te);
  }
  PSB = psb;
  if (memo) memo->satb.put(key, {psb});
  return true;
}

/// Partial molar volume VOMO [cm3/mol] and partial density RHOCO2 [kg/m3] of dissolved CO2.
void MOVO(const double& T, double& VOMO, double& RHOCO2) {
  QV_VERSION("(6X,'MOVO     1.0      25 March     2005',6X,'PARTIAL MOLAR VOLUME OF DISSOLVED CO2 AS FUNCTION OF TEMPERATURE')");
  VOMO = 37.51 - 0.09585 * T + 0.000874 * T * T - 5.044e-7 * T * T * T;
  RHOCO2 = 44.0 * 1000.0 / VOMO;
}

/// Density DL and enthalpy HL of the aqueous phase (brine with CO2 mass fraction XL).
/// Keeps IERFLG as it finds it; a failure of a step leaves it at 2 and DL unwritten.
bool DENLIQ(const double& T, const double& P, const double& XS, const double& XL, double& DL,
            double& HL, double& VOMO, double& RHOCO2, const i64& ICO2) {
  double psw = 0.0, psb = 0.0, db = 0.0;
  if (!SAT(T, psw)) {
    fio::write_list(fio::STDOUT, {props_fmt::TXT_DENLIQ_SAT});
    fio::write_list(fio::STDOUT, {"P=", P, " Tx=", T, " PSATw=", psw});
    return false;
  }
  if (!SATB(T, XS, psb)) {
    fio::write_list(fio::STDOUT, {props_fmt::TXT_DENLIQ_SATB});
    fio::write_list(fio::STDOUT, {"P=", P, " Tx=", T, " PSAT=", psb});
    return false;
  }
  if (!COBRI(T, P, psb, psw, XS, db, HL)) {
    fio::write_list(fio::STDOUT, {props_fmt::TXT_DENLIQ_COBRI});
    return false;
  }
  if (ICO2 != 0) {
    DL = db;
    return true;
  }
  MOVO(T, VOMO, RHOCO2);
  DL = 1.0 / ((1.0 - XL) / db + XL / RHOCO2);
  return true;
}
