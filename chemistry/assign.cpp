/// Log K of every reaction at the temperature and pressure of one block or water (assign) and
/// the six-term temperature function of the fits (tfun6).
#include <atomic>
#include <cmath>

#include "chemistry/formats.hpp"
#include "chemistry/kernel.hpp"
#include "chemistry/pitzer.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/minkin.hpp"
#include "common/params.hpp"
#include "common/prtlock.hpp"
#include "common/rxtables.hpp"
#include "common/version.hpp"

namespace {

/// Powers of the (clamped) temperature in K, formed once per call.
struct TPow {
  double T, lnT, rT, rT2, rT3, T2;
};

/// log K of a reaction from its fit coefficients (row r of a (reaction, coefficient) table).
template <class Tab>
double fitted(const Tab& c, i64 r, const TPow& p) {
  double co[MLOGK];
  const i64 nfit = rxtables.nfit > 0 ? rxtables.nfit : 5;
  for (i64 k = 1; k <= MLOGK; ++k) co[k - 1] = k <= nfit ? c(r, k) : 0.0;
  return tfun6(co, p.T, p.lnT, p.rT, p.rT2, MLOGK);
}

/// The pressure correction -dV(T) fP of a reaction; none when w1 is 0.
template <class Tab>
double pressure_term(const Tab& w, i64 r, const TPow& p, double fP) {
  if (w(r, 1) == 0.0) return 0.0;
  return -(w(r, 1) + w(r, 2) * p.T + w(r, 3) * p.T2 + w(r, 4) * p.rT + w(r, 5) * p.rT2) * fP;
}

/// Whether every reaction has been warned of a temperature below (0) or above (1) the range
/// of the database fits: the range is the same for all reactions, so one call warns them
/// all, once per run and side.
std::atomic<bool> RANGE_WARNED[2];

/// The warning of every reaction (secondary species, minerals, gases, surface complexes) that
/// its log K is taken at tc, the nearer end of the range, to runlog.out and chemical.out.
/// Under the lock, so the lines of one side come together and only once, on any thread.
void warn_range(int side, double tc) {
  PRTLOCK section;
  if (RANGE_WARNED[side].load(std::memory_order_relaxed)) return;
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  const std::string_view where = side == 1 ? "above" : "below";
  auto line = [&](const Name20& name) {
    for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT})
      if (fio::is_open(u)) fio::write(u, FMT_LOGK_RANGE, {name, where, t.tdbmin, t.tdbmax, tc});
  };
  for (i64 j = 1; j <= s.naqx; ++j) line(s.name_aq(s.npri + j));
  for (i64 m = 1; m <= s.nmequ + s.nmkin; ++m) line(s.name_min(m));
  for (i64 g = 1; g <= s.ngas; ++g) line(s.name_gas(g));
  for (i64 a = 1; a <= s.nads; ++a) line(s.name_ads(a));
  RANGE_WARNED[side].store(true, std::memory_order_release);
}

/// Van 't Hoff reaction enthalpy [J/mol] from the first five coefficients:
/// R ln 10 T^2 dlogK/dT with R = 8.3144 J/(mol K).
template <class Tab>
double enthalpy(const Tab& c, i64 r, const TPow& p) {
  return 19.14461349718969 * p.T * p.T * (c(r, 1) * p.rT + c(r, 3) - c(r, 4) * p.rT2 - 2.0 * c(r, 5) * p.rT3);
}

}  // namespace

void clear_logk_range_warnings() {
  for (std::atomic<bool>& w : RANGE_WARNED) w.store(false);
}

double sswin_at(double w, double sst1, double sst2, double T) {
  if (T > sst1 && sst1 != 0.0 && sst2 != 0.0) return w * std::exp(-4.61 * (T - sst1) / (sst2 - sst1));
  return w;
}

double tfun6(const double* c, const double& T, const double& lnT, const double& rT, const double& rT2,
             const i64&) {
  return c[0] * lnT + c[1] + c[2] * T + c[3] * rT + c[4] * rT2 + c[5] * T * T;
}

void assign(const double& T, const double& TK, const double& P, const double& Pref, double& agamma,
            double& bgamma, double& binacl, double& bil, KAqx& logk_aqx_t, KMin& logk_mineq_t,
            KGas& logk_gas_t, KAds& logk_ads_t, KMin& logk_minkin_t, KMin& sswin_t, KMin& sswink_t,
            KAqx& hrx_aqx, KMin& hrx_mineq, KMin& hrx_minkin, KGas& hrx_gas) {
  QV_VERSION(FMT_VERS_ASSIGN);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  const MinKinTab& kin = minkin_tab;
  hkfpar(T, TK, agamma, bgamma, binacl, bil);
  if (OPTIONS.MOPR(21) > 0) PITZ_TRAN(T);

  const double tc = T > t.tdbmax ? t.tdbmax : std::fmax(T, t.tdbmin);
  if (tc != T) {
    const int side = T > t.tdbmax ? 1 : 0;
    if (!RANGE_WARNED[side].load(std::memory_order_acquire)) warn_range(side, tc);
  }
  TPow p;
  p.T = tc + 273.15;
  p.lnT = std::log(p.T);
  p.rT = 1.0 / p.T;
  p.rT2 = p.rT * p.rT;
  p.rT3 = p.rT2 * p.rT;
  p.T2 = p.T * p.T;
  const double fP = (P - Pref) / 0.083144 / 1000.0 / p.T / 2.302585;
  const i64 heat = OPTIONS.MOPR(12);

  for (i64 i = 1; i <= s.naqx; ++i) {
    logk_aqx_t(i) = fitted(t.logk_aqx, i, p) + pressure_term(t.dv_aqx, i, p, fP);
    hrx_aqx(i) = heat >= 2 ? enthalpy(t.logk_aqx, i, p) : 0.0;
  }
  for (i64 i = 1; i <= s.nmequ; ++i) {
    sswin_t(i) = sswin_at(s.sswin(i), s.sst1(i), s.sst2(i), T);
    logk_mineq_t(i) = fitted(t.logk_min, i, p) + pressure_term(t.dv_min, i, p, fP);
    hrx_mineq(i) = heat >= 1 ? enthalpy(t.logk_min, i, p) : 0.0;
  }
  for (i64 k = 1; k <= s.nmkin; ++k) {
    const i64 m = s.nmequ + k;
    sswink_t(k) = sswin_at(kin.sswink(k), kin.sstk1(k), kin.sstk2(k), T);
    logk_minkin_t(k) = fitted(t.logk_min, m, p) + pressure_term(t.dv_min, m, p, fP);
    hrx_minkin(k) = heat >= 1 ? enthalpy(t.logk_min, m, p) : 0.0;
  }
  for (i64 i = 1; i <= s.ngas; ++i) {
    hrx_gas(i) = 0.0;
    logk_gas_t(i) = fitted(t.logk_gas, i, p) + pressure_term(t.dv_gas, i, p, fP);
  }
  for (i64 i = 1; i <= s.nads; ++i) logk_ads_t(i) = fitted(t.logk_ads, i, p);
}
