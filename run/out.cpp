/// OUT: the flow print-out of a time step. The print level is the last digit of KDATA:
/// 0, 1 header, summary line, element table 1, source table; 2 adds the connection table and
/// the diffusive flows; 3 adds element table 2; 4 to 9 (plot mode) write the plot files,
/// then the diffusive flows and the source table, and nothing else to flow.out.
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/stepstate.hpp"
#include "run/inputstate.hpp"
#include "run/out.hpp"
#include "run/out_formats.hpp"
#include "run/out_parts.hpp"

FlowOutState OUTSTATE;

namespace {

/// Largest magnitude of the Newton increment of each primary variable over all elements.
void largest_increments(double dxm[MNK1]) {
  i64 nk1 = DIMS.NK1;
  for (i64 k = 0; k < MNK1; ++k) dxm[k] = 0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    const double* dx = PRIMVAR.DX.data() + (n - 1) * nk1;
    for (i64 k = 0; k < nk1; ++k) {
      double a = dx[k] < 0 ? -dx[k] : dx[k];
      if (a > dxm[k]) dxm[k] = a;
    }
  }
}

/// Time-step header and the summary line of the Newton iteration, each closed by a rule.
void step_header() {
  const StepState& S = STEPSTATE;
  fio::write(UNIT_OUT, FMT_STEP_HEAD, {FORM_FEED, INPST.TITLE, S.KCYC, S.ITER, S.KON, S.SUMTIM / 86400});
  out_rule();
  double dxm[MNK1];
  largest_increments(dxm);
  fio::write(UNIT_OUT, FMT_SUMMARY,
             {S.SUMTIM, S.KCYC, S.ITER, S.ITERC, S.KON, dxm[0], dxm[1], dxm[2], S.RESMAX, S.NER, S.KER, S.DELTEX});
  out_rule();
}

bool diffusion_on() { return DIMS.NK != 1 && DIMS.NB >= 8; }

}  // namespace

bool run_continues_restart() { return STEPSTATE.KCYC - STEPSTATE.KC > 0; }

void out_rule() { fio::write(UNIT_OUT, FMT_RULE, {" "}); }

void out_page_head() {
  const StepState& S = STEPSTATE;
  fio::write(UNIT_OUT, FMT_PAGE_HEAD, {FORM_FEED, INPST.TITLE, S.KCYC, S.ITER, S.SUMTIM});
}

void OUT() {
  i64 level = PARAMS.KDATA % 10;
  bool plot = level >= 4;
  if (++OUTSTATE.NOUT == 1 && plot) plot_files_open();
  if (plot) {
    plot_files_zone();
    if (diffusion_on()) OUTDF();
  } else {
    step_header();
    out_element_table1();
    if (level >= 2) {
      out_connection_table();
      if (diffusion_on()) OUTDF();
    }
    if (level >= 3) out_element_table2();
  }
  if (DIMS.NOGN == 0) return;
  out_source_table();
  if (!plot) out_rule();
}
