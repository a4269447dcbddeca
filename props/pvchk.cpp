/// Range checks of the primary variables of the water-NaCl-CO2 module: the value after a
/// Newton update (PVCHK) and the value plus its increment for the numerical derivatives
/// (PVINCCHK).
#include "common/fortio.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "props/eos_internal.hpp"
#include "props/props_state.hpp"

namespace {

/// XV kept in [lo, hi]; moved values reset DXV so that XO + DXV is the result. Not a number:
/// IERFLG = 3 and 0.
double keep(double xv, double lo, double hi, double& dxv, double xo) {
  if (xv >= lo && xv <= hi) return xv;
  double r;
  if (xv > hi) {
    r = hi;
  } else if (xv < lo) {
    r = lo;
  } else {
    STEPSTATE.IERFLG = 3;
    return 0.0;
  }
  dxv = r - xo;
  return r;
}

}  // namespace

double PVCHK(const i64& ID, const double& XV, double& DXV, const double& XO) {
  switch (ID) {
    case 1:
      return keep(XV, 1000.0, 8e7, DXV, XO);
    case 2:
      if (XV > 1.5) return keep(XV, 9.999, 10.999, DXV, XO);
      if (XV <= 1.5) return keep(XV, 0.0, 0.999, DXV, XO);
      return keep(XV, 0.0, 0.0, DXV, XO);  // not a number
    case 3:
      if (XV > 5.0) return keep(XV, 9.999, 11.001, DXV, XO);
      if (XV <= 5.0) return keep(XV, 0.0, 1.0, DXV, XO);
      return keep(XV, 0.0, 0.0, DXV, XO);
    case 10:
      return keep(XV, 3.5, TMXEOS, DXV, XO);
    default:
      fio::write_list(fio::STDOUT, {"Invalid component ID:", ID, "in check primary vars"});
      stop_run(EXIT_FAILED);
  }
}

double PVINCCHK(const i64& ID, const double& XV, double& D) {
  const double y = XV + D;
  bool ok;
  switch (ID) {
    case 1:
      ok = y <= 7e7;
      break;
    case 2:
      ok = y > 5.0 ? y <= 10.999 : y <= 1.0;
      break;
    case 3:
      ok = y > 5.0 ? y <= 11.001 : y <= 1.0;
      break;
    case 10:
      ok = y <= TMXEOS;
      break;
    default:
      fio::write_list(fio::STDOUT, {"Invalid ID:", ID, " in checking primary variable range"});
      stop_run(EXIT_FAILED);
  }
  if (ok) return y;
  D = -D;
  return XV + D;
}
