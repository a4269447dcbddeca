/// The fluid-property module of water, NaCl and CO2: the driver of every call and its
/// failure exit.
#include "props/eos.hpp"

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "props/eos_formats.hpp"
#include "props/eos_internal.hpp"

/// Every call: module identity, trace line (MOP(5) >= 4), the start-up at KC = 0, then every
/// element (1..NEL at KC = 0, 1..NELA later; the fixed-state elements above NELA keep their
/// start-up sets) from its primary variables X (plus DX when ITER > 0) to its NEQ1 sets of
/// PAR, DELX and FUGCO2. A failure leaves the later elements unevaluated and IERFLG set for
/// the time loop; at KC = 0 it ends the run. MOP(5) >= 7 lists the results.
void EOS() {
  namespace F = eos_fmt;
  DIMS.IEOS = 14;
  QV_VERSION(F::FMT_VERSION);
  const i64 mop5 = PARAMS.MOP(5);
  if (mop5 >= 4) fio::write(UNIT_OUT, F::FMT_TRACE, {STEPSTATE.KCYC, STEPSTATE.ITER});
  if (STEPSTATE.KC == 0) eos_startup();
  if (mop5 >= 7) fio::write(UNIT_OUT, F::FMT_PV_HEAD);
  const i64 nlast = STEPSTATE.KC == 0 ? DIMS.NEL : DIMS.NELA;
  if (!eos_elements(nlast)) return;
  if (mop5 >= 7) eos_dump(nlast);
}

bool EOS_ELEMENT(i64 n) { return eos_element(n); }

bool eos_failure_exit(i64 n, const double* xx) {
  fio::write(UNIT_OUT, eos_fmt::FMT_CANNOT, {ELEMTAB.ELEM(n), fio::Out::reals(xx, DIMS.NK1)});
  if (STEPSTATE.KC == 0) eos_init_stop();
  return false;
}

void eos_init_stop() {
  fio::write(UNIT_OUT, eos_fmt::FMT_ERR_INIT);
  stop_run(EXIT_FAILED);
}
