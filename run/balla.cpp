/// BALLA: volume, mass and heat in place per phase, component and rock domain, and for the
/// whole system, summed over the active elements. Heat is counted from 0 deg C: the fluid
/// phases by their internal energy h - P/rho, the rock by its grain heat capacity.
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "run/out.hpp"
#include "run/out_parts.hpp"

namespace {

constexpr std::string_view FMT_VERSION =
    "(/,6X,'BALLA    1.15      8 October     2013',6X,'PERFORM SUMMARY BALANCES FOR VOLUME, MASS, AND ENERGY')";
constexpr std::string_view FMT_HEAD1 = "(A1,/,' ********** VOLUME- AND MASS-BALANCES **',91('*'),/)";
constexpr std::string_view FMT_HEAD2 =
    "(' ********** [KCYC,ITER] = [',I7,',',I3,'] *****',32X,'THE TIME IS ',ES12.5,' SECONDS, OR ',ES12.5,' DAYS',/)";
constexpr std::string_view FMT_DOMAIN = "(/,' Balances for domain #',I3,', *',A5,'*')";
constexpr std::string_view FMT_SYSTEM = "(/,' Balances for entire system')";
constexpr std::string_view FMT_END = "(/,1X,130('*'),/)";
constexpr std::string_view FMT_TABLE =
    "(/,26X,'PHASES PRESENT',40X,'COMPONENT MASS IN PLACE (kg)',/,' ',57('*'),1X,72('*'),/,' PHASES     *      GAS          AQUEOUS        SOLID',7X,'COMPONENTS *     WATER          SALT             CO2','           HEAT',/,' ',57('*'),1X,72('*'),/,12X,'*',46X,'PHASES',5X,'*',/,' VOL. (m^3) *',3(1X,ES14.7),1X,'GAS PHASE  *',4(1X,ES14.7),/,' MASS (kg)  *',3(1X,ES14.7),1X,'AQUEOUS    *',4(1X,ES14.7),/,' ',57('*'),1X,'SOLID SALT *',4(1X,ES14.7),/,59X,'ROCK       *',4(1X,ES14.7),/,59X,'TOTAL      *',4(1X,ES14.7),/,59X,72('*'))";

/// Domains whose grain specific heat is this or more are boundary domains outside the balance.
constexpr double SPHEAT_BOUNDARY = 1e4;
/// Elements above this volume are held at a prescribed state (the time loop multiplies
/// their volume by 1e55): they are boundaries too.
constexpr double EVOL_BOUNDARY = 1e50;

constexpr i64 ROCK = 4;  ///< the row of the rock (heat only)
constexpr i64 HEAT = 4;  ///< the column of heat

/// The sums of one domain (or of the whole system).
struct Balance {
  double volp[3];      ///< pore volume of each phase [m3]
  double massp[3];     ///< mass of each phase [kg]
  double pc[4][4];     ///< row (gas, aqueous, solid salt, rock) by component (water, NaCl, CO2, heat) [kg, J]
  double comp[4];      ///< totals of the components [kg] and of heat [J]
};

/// Scratch of one call: the sums of every domain.
Balance DOMSUM[MNROCK];

bool boundary_domain(i64 m) { return ROCKTAB.SPHEAT(m) >= SPHEAT_BOUNDARY; }

/// Add the fluids and the rock of element n to the sums of its domain.
void add_element(i64 n, Balance& b) {
  const ElemTab& E = ELEMTAB;
  double phi = E.PHI(n), v = E.EVOL(n);
  double p = PRIMVAR.X((n - 1) * DIMS.NK1 + 1);
  for (i64 ip = 1; ip <= 3; ++ip) {
    double s = state_word(n, ip, PW_SAT), rho = state_word(n, ip, PW_DEN);
    double vp = phi * v * s, mp = rho * vp;
    b.volp[ip - 1] += vp;
    b.massp[ip - 1] += mp;
    for (i64 k = 1; k <= DIMS.NK; ++k) {
      double m = mp * mass_frac(n, ip, k);
      b.pc[ip - 1][k - 1] += m;
      b.comp[k - 1] += m;
    }
    if (s > 0) {
      double h = mp * (state_word(n, ip, PW_ENTH) - p / rho);
      b.pc[ip - 1][HEAT - 1] += h;
      b.comp[HEAT - 1] += h;
    }
  }
  double rock = (1 - phi) * v * E.SPHEATE(n) * ROCKTAB.DROK(E.EMAT(n)) * temp_of(n);
  b.pc[ROCK - 1][HEAT - 1] += rock;
  b.comp[HEAT - 1] += rock;
}

void add_balance(Balance& to, const Balance& b) {
  for (i64 j = 0; j < 3; ++j) {
    to.volp[j] += b.volp[j];
    to.massp[j] += b.massp[j];
  }
  for (i64 r = 0; r < 4; ++r)
    for (i64 k = 0; k < 4; ++k) to.pc[r][k] += b.pc[r][k];
  for (i64 k = 0; k < 4; ++k) to.comp[k] += b.comp[k];
}

void balance_table(const Balance& b) {
  fio::write(UNIT_OUT, FMT_TABLE,
             {fio::Out::reals(b.volp, 3), fio::Out::reals(b.pc[0], 4), fio::Out::reals(b.massp, 3),
              fio::Out::reals(b.pc[1], 4), fio::Out::reals(b.pc[2], 4), fio::Out::reals(b.pc[ROCK - 1], 4),
              fio::Out::reals(b.comp, 4)});
  fio::write(UNIT_OUT, FMT_END);
}

}  // namespace

void BALLA() {
  QV_VERSION(FMT_VERSION);
  const StepState& S = STEPSTATE;
  fio::write(UNIT_OUT, FMT_HEAD1, {FORM_FEED});
  fio::write(UNIT_OUT, FMT_HEAD2, {S.KCYC, S.ITER, S.SUMTIM, S.SUMTIM / 86400});
  i64 nm = ROCKTAB.NM;
  for (i64 m = 1; m <= nm; ++m) DOMSUM[m - 1] = Balance{};
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    i64 m = ELEMTAB.EMAT(n);
    if (boundary_domain(m) || ELEMTAB.EVOL(n) > EVOL_BOUNDARY) continue;
    add_element(n, DOMSUM[m - 1]);
  }
  Balance total{};
  for (i64 m = 1; m <= nm; ++m) {
    if (boundary_domain(m)) continue;
    const Balance& b = DOMSUM[m - 1];
    add_balance(total, b);
    if (nm == 1 || (b.volp[0] == 0 && b.volp[1] == 0 && b.volp[2] == 0)) continue;
    fio::write(UNIT_OUT, FMT_DOMAIN, {m, ROCKTAB.MAT(m)});
    balance_table(b);
  }
  fio::write(UNIT_OUT, FMT_SYSTEM);
  balance_table(total);
}
