/// The diagnostics of the chemistry of one grid block: the debug print of the kernel input,
/// the ionic-strength message, the speciation dumps and the convergence failures with the
/// abort after the 51st failure of one pass. Sequences of records are written under
/// PRTLOCK; the ionic-strength message is one record, written whole by the unit layer.
#include "chemistry/formats.hpp"
#include "chemout/chdump.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/prtlock.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "coupling/chempass.hpp"
#include "coupling/formats.hpp"

using namespace cpl_fmt;

namespace {

constexpr i64 MAX_FAILURES = 50;  ///< convergence failures of one pass that the run survives

/// The speciation dump of the block (the caller holds PRTLOCK).
void dump(BlockWork& w) {
  const double time = FLOWCHEM.TIMETOT;
  CHDUMP(w.iterch, w.ib, time, w.tc, w.si_eq.data(), w.qk.data(), w.rate.data(), w.pgas_w.data(),
         w.si_gas.data(), w.rxaq.data(), w.gamp.data(), w.gams.data(), w.phig.data(), w.cs.data(),
         w.U2.data(), w.cgas_w.data(), w.dmeq.data(), w.ut_blk.data(), w.cads_w.data(), w.psi_w.data(),
         w.cp.data(), w.P, w.Xh2o, w.nsa, w.logk_aqx.data(), w.logk_mineq.data(), w.logk_gas.data(),
         w.logk_ads.data(), w.logk_minkin.data());
}

/// The block is one of the chosen blocks of the time-series file.
bool chosen(i64 i) {
  const ChemZones& Z = chemzones;
  for (i64 k = 1; k <= Z.NWNODE; ++k)
    if (Z.IWNODE(k) == i) return true;
  return false;
}

}  // namespace

void chem_block_debug(i64 i, const BlockWork& w) {
  const ChemSys& S = chemsys;
  const i64 u = UNIT_RUNLOG;
  PRTLOCK section;
  fio::write_list(u, {TXT_DBG_GRID});
  fio::write(u, FMT_DBG_BLOCK, {i});
  // The labels of the kernel's own trace.
  fio::write_list(u, {MSG_TRACE_CP});
  fio::write(u, FMT_TRACE_5ES, {fio::Out::reals(w.cp.data(), S.npri)});
  fio::write_list(u, {MSG_TRACE_U2});
  fio::write(u, FMT_TRACE_5ES, {fio::Out::reals(w.U2.data(), S.npri)});
  fio::write_list(u, {MSG_TRACE_CS});
  if (S.naqx > 0) fio::write(u, FMT_DBG_CS, {fio::Out::reals(w.cs.data(), S.naqx)});
}

void chem_block_ionic_limit(i64 i, double Is) {
  fio::write(UNIT_RUNLOG, FMT_IONIC_LIMIT, {ELEMTAB.ELEM(i), TXT_IONIC_IS, Is, TXT_IONIC_STIMAX});
}

void chem_block_diagnostics(i64 i, BlockWork& w) {
  const SoluCtl& C = soluctl;
  if (C.ISPECP == 1) {
    PRTLOCK section;
    dump(w);
  } else if (C.ISPECP != 0) {
    // Chosen blocks at chosen steps (every value but 0 and 1, as the echo of solute.inp
    // tells the user); a writing frequency of 0 names no step.
    const i64 nf = C.NWFREQ;
    if (nf > 0 && STEPSTATE.KCYC % nf == 0 && chosen(i)) {
      PRTLOCK section;
      dump(w);
    }
  }
  if (w.iterch >= C.MXITCH || w.ib == 0) {
    PRTLOCK section;
    dump(w);
  }
  if (w.nonconv <= 0) return;
  {
    PRTLOCK section;
    if (++COUPLEWORK.nfail > MAX_FAILURES) {
      // The 51st failure of the pass: the messages, every unit flushed, the process ends
      // while the other threads may still be inside the kernel.
      dump(w);
      fio::write(UNIT_RUNLOG, FMT_ABORT_TIME, {FLOWCHEM.TIMETOT});
      fio::write(UNIT_RUNLOG, FMT_ABORT_LOG);
      fio::write(fio::STDOUT, FMT_ABORT_SCREEN);
      stop_run(EXIT_FAILED);
    }
  }
  w.nonconv = 0;
}
