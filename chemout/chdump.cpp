/// CHDUMP, the frame of the speciation dump: call count, first-call opening of chdump.out,
/// the limit of 1000 grid-block dumps, and the header of a water or grid block. The species,
/// balance, mineral and gas tables of a dump are written by the full reactive-transport
/// output.
#include "chemout/chdump.hpp"

#include "common/fileunits.hpp"
#include "common/chemsys.hpp"
#include "common/elemtab.hpp"
#include "common/fortio.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS = "(6X,'CHDUMP   2.2      2 May 2016',6X,'Write chemical speciation data')";
constexpr std::string_view MSG_BANNER = " QUARVENTIS V4.13omp ";
constexpr std::string_view MSG_FILE = ": chdump.out";
constexpr std::string_view FMT_LIMIT =
    "(' Calls to chdump reached limit of 1000',' at node: ',A5,' - printout is skipped')";
constexpr std::string_view FMT_INITIAL = "(2X,'INITIAL WATER NUMBER:',I5)";
constexpr std::string_view FMT_INJECTION = "(2X,'INJECTION WATER NUMBER:',I5)";
constexpr std::string_view FMT_TIME_ZERO = "(2X,'TIME t = 0')";
constexpr std::string_view FMT_WATER_STATE = "(2X,'SPECIATION TEMPERATURE (C): ',F10.3,'    PRESSURE (bar): ',F10.3)";
constexpr std::string_view FMT_ELEMENT = "(2X,'ELEMENT:         ',A5)";
constexpr std::string_view FMT_TIME = "(2X,'TIME (s/d/yr)    ',2(ES12.5,'/'),ES12.5)";
constexpr std::string_view FMT_STEP = "(2X,'TIME STEP (s) :  ',ES12.5)";
constexpr std::string_view FMT_TEMPERATURE = "(2X,'TEMPERATURE (C): ',F10.3)";
constexpr std::string_view FMT_PRESSURE = "(2X,'PRESSURE (Pa):   ',ES12.5)";
constexpr std::string_view FMT_ITERATIONS = "(2X,'CHEM.ITERATIONS: ',I5)";
constexpr i64 LIMIT = 1000;

i64 CALLS = 0;

struct IoLock {
  IoLock() { fio::lock(); }
  ~IoLock() { fio::unlock(); }
};

}  // namespace

i64 chdump_calls() {
  IoLock g;
  return CALLS;
}

void CHDUMP(const i64& iterch, const i64& n, const double& time, const double& temp, const double* si_min,
            const double* qk_kin, const double* rate_kin, const double* CG, const double* si_gas,
            const double* rxaq, const double* gamp, const double* gams, const double* fugc, const double* cs,
            double* U2, const double* cmg, double* dmin, double* utin, const double* cd, const double* ypot,
            const double* cp, const double& pres, const double& Xh2o, const i64& nsa, const double* logk_aqx_t,
            const double* logk_mineq_t, const double* logk_gas_t, const double* logk_ads_t,
            const double* logk_minkin_t) {
  (void)si_min, (void)qk_kin, (void)rate_kin, (void)CG, (void)si_gas, (void)rxaq, (void)gamp, (void)gams;
  (void)fugc, (void)cs, (void)U2, (void)cmg, (void)dmin, (void)utin, (void)cd, (void)ypot, (void)cp;
  (void)Xh2o, (void)nsa, (void)logk_aqx_t, (void)logk_mineq_t, (void)logk_gas_t, (void)logk_ads_t;
  (void)logk_minkin_t;
  IoLock g;
  QV_VERSION(FMT_VERS);
  // Opened at the first call; also again should the unit have been closed since (the
  // program keeps it open for the run, a test harness may not).
  if (++CALLS == 1 || !fio::is_open(UNIT_CHDUMP)) {
    fio::open(UNIT_CHDUMP, "chdump.out", fio::Status::Replace);
    fio::write_list(UNIT_CHDUMP, {MSG_BANNER, MSG_FILE});
    fio::write_list(UNIT_CHDUMP, {});
  }
  if (CALLS > LIMIT && n != 0) {
    fio::write(UNIT_RUNLOG, FMT_LIMIT, {ELEMTAB.ELEM(n)});
    return;
  }
  if (n == 0) {
    const ChemSys& s = chemsys;
    if (s.iwat_pos > s.niwat)
      fio::write(UNIT_CHDUMP, FMT_INJECTION, {s.iwat_num});
    else
      fio::write(UNIT_CHDUMP, FMT_INITIAL, {s.iwat_num < 0 ? -s.iwat_num : s.iwat_num});
    fio::write(UNIT_CHDUMP, FMT_TIME_ZERO);
    fio::write(UNIT_CHDUMP, FMT_WATER_STATE, {temp, pres});
  } else {
    fio::write(UNIT_CHDUMP, FMT_ELEMENT, {ELEMTAB.ELEM(n)});
    fio::write(UNIT_CHDUMP, FMT_TIME, {time, time / 86400.0, time / 86400.0 / 365.24});
    fio::write(UNIT_CHDUMP, FMT_STEP, {STEPSTATE.DELTEX});
    fio::write(UNIT_CHDUMP, FMT_TEMPERATURE, {temp});
    fio::write(UNIT_CHDUMP, FMT_PRESSURE, {ELEMTAB.PREF(n)});
  }
  fio::write(UNIT_CHDUMP, FMT_ITERATIONS, {iterch});
}
