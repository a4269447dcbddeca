/// The gas-observation file GASOBS.DAT: a heading at the start of the run and one row per
/// converged step and observed element.
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/nameindex.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "props/props.hpp"
#include "run/cycit.hpp"

namespace {
constexpr std::string_view FMT_HEADING =
    "(1X,'ELEM',3X,' TIME(YRS)','    GAS PRES.','     GAS SAT.','    TEMPERATURE','   REL. HUM.','    CAP. PRES.','    H2O PRES.')";
constexpr std::string_view FMT_ROW = "(A5,1X,ES14.6,8(1X,ES12.5))";
constexpr std::string_view FMT_UNKNOWN =
    "(' WWWWW WARNING WWWWW: GAS-OBSERVATION ELEMENT *',A5,'* IS NOT IN THE MESH --- IT IS LEFT OUT OF',' *GASOBS.DAT*')";
constexpr double SECONDS_PER_YEAR = 31556900.0;

/// Water vapour pressure of element n with gas saturation s and saturation pressure psat:
/// single-phase liquid psat; single-phase gas the partial pressure of the water, P times its
/// mole fraction in the gas; two phases psat.
double vapour_pressure(i64 n, double s, double psat) {
  if (s != 1) return psat;
  const double x = par_word(n, 1, IPGAS, pw_mass(1));
  const double mw = x / AMH2O, mc = (1 - x) / AMCO2;
  const double y = mw + mc > 0 ? mw / (mw + mc) : 0;
  return PRIMVAR.X((n - 1) * DIMS.NK1 + 1) * y;
}
}  // namespace

void gasobs_start() {
  CycitState& C = CYST;
  C.NOBS = 0;
  if (!fio::is_open(UNIT_GASOBS)) return;
  fio::write(UNIT_GASOBS, FMT_HEADING);
  for (i64 k = 1; k <= PARAMS.NOBSEL; ++k) {
    const i64 n = ELEMINDEX.find(PARAMS.OBSEL(k));
    if (n == 0) {
      fio::write(UNIT_OUT, FMT_UNKNOWN, {PARAMS.OBSEL(k)});
      continue;
    }
    C.IOBS(++C.NOBS) = n;
  }
}

void gasobs_rows() {
  const CycitState& C = CYST;
  for (i64 k = 1; k <= C.NOBS; ++k) {
    const i64 n = C.IOBS(k);
    const i64 off = par_set(n, 1);
    const double s = SECPAR.PAR(off + 1), t = SECPAR.PAR(par_temp(off));
    // A temperature outside the range of SAT is reported by SAT; the row keeps going and the
    // flag of the flow calculation is left as it was.
    const i64 flag = STEPSTATE.IERFLG;
    double psat = 0;
    SAT(t, psat);
    STEPSTATE.IERFLG = flag;
    const double pv = vapour_pressure(n, s, psat);
    const double rh = psat > 0 ? pv / psat : 0;
    fio::write(UNIT_GASOBS, FMT_ROW,
               {ELEMTAB.ELEM(n), STEPSTATE.SUMTIM / SECONDS_PER_YEAR, PRIMVAR.X((n - 1) * DIMS.NK1 + 1), s, t,
                rh, par_word(n, 1, IPLIQ, PW_PCAP), pv});
  }
}
