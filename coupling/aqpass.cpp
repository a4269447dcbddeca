/// The aqueous transport pass: the totals before the solves (accumulation and injection
/// part of the assembled system plus the reaction sources of the last chemistry pass), then
/// every transported primary species solved on a fresh copy of the saved advective system
/// with its own diffusion, sorption and decay; the solution is the new total of every wet
/// block, a dry block keeps its old total.
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/sinktotals.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "coupling/couplesteps.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr double WATER_MOLAL = 55.50929781;  ///< moles of water per kg
constexpr double RHS_ZERO = 1e-90;           ///< a total of exactly 0 as it enters the solver

/// Component j is transported (trflag 0 or negative).
inline bool transported(i64 j) { return chemsys.trflag(j) < 1; }

/// Totals of every element before the solves (parallel from 40 elements).
void COUPLE_omp3() {
  const ChemSys& S = chemsys;
  const CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  const i64 nel = DIMS.NEL, npri = S.npri, nw = S.nw;
  const bool osmosis = OPTIONS.MOPR(25) != 0;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    for (i64 j = 1; j <= npri; ++j) {
      if (j == S.nxoh || !transported(j)) continue;
      B.ut(n, j) =
          j == nw ? W.rhand(n, j) : W.rhand(n, j) + (B.rsource(n, j) + B.rsource2(n, j)) * W.wcont(n);
    }
    if (!osmosis && nw > 0) B.ut(n, nw) = W.wfrac(n) * WATER_MOLAL * FLOWCHEM.dliq_chem(n);
  }
}

/// The listing before the solves (MOPR(3) > 0).
void listing_before() {
  const i64 u = UNIT_RUNLOG, nel = DIMS.NEL, npri = chemsys.npri;
  fio::write_list(u, {TXT_STEP_HEAD});
  fio::write(u, FMT_STEP_TIME, {STEPSTATE.KCYC, FLOWCHEM.TIMETOT});
  fio::write_list(u, {TXT_RSOURCE});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW7, {row_of(BLOCKCHEM.rsource, n, npri)});
  fio::write_list(u, {TXT_RHAND_COUPLE});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW7, {row_of(COUPLEWORK.rhand, n, npri)});
  fio::write_list(u, {TXT_UT_BEFORE});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW7, {row_of(BLOCKCHEM.ut, n, npri)});
}

/// The listing after the solves (MOPR(3) > 0).
void listing_after() {
  const ChemSys& S = chemsys;
  const BlockChem& B = BLOCKCHEM;
  const i64 u = UNIT_RUNLOG, nel = FLOWCHEM.nel;
  fio::write_list(u, {TXT_COUNTS});
  fio::write(u, FMT_COUNTS,
             {S.npri, S.naqx, S.nmin, S.ngas, S.nads, S.nexc, S.ne, S.nw, S.nh, S.ns, DIMS.NEL});
  fio::write_list(u, {TXT_UTOLD});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW5, {row_of(B.utold, n, S.npri)});
  fio::write_list(u, {TXT_UT});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW5, {row_of(B.ut, n, S.npri)});
  fio::write_list(u, {TXT_C});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW5, {row_of(B.c, n, S.npri + S.naqx)});
  fio::write_list(u, {TXT_PRE});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW5, {row_of(B.pre, n, S.nmin)});
}

/// The system of species j: diffusion on the saved advective matrix, right-hand side,
/// triplet pattern, sorption and decay.
void component_system(i64 j) {
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  JacobianTab& J = JACOBIAN;
  const SoluCtl& C = soluctl;
  const i64 nel = DIMS.NEL, nz0 = W.NZ0;
  if (OPTIONS.MOPR(25) == 0)
    DIFFUSION_LHS(j, nz0, W.dtvol, W.deff, J.CO);
  else
    DIFFUSION_LHS_EXT(j, nz0, W.dtvol, W.deff, J.CO, W.aterm, j == chemsys.nw ? 1 : 0, W.c55, B.aw,
                      FLOWCHEM.tk_chem, ELEMTAB.PREF, B.ut, W.wcont, chemprops.diff_d0, C.DIFADD, B.phit0,
                      C.MEMEXP);
  // A block without volume has no total; a total of exactly 0 enters as RHS_ZERO.
  for (i64 n = 1; n <= nel; ++n) {
    const double u = B.ut(n, j);
    J.R(n) = ELEMTAB.EVOL(n) == 0 ? 0.0 : (u == 0 ? RHS_ZERO : u);
  }
  J.NZ = nz0;
  for (i64 k = 1; k <= nz0; ++k) {
    J.IRN(k) = W.irn_save(k);
    J.ICN(k) = W.icn_save(k);
  }
  if (OPTIONS.MOPR(18) == 0 && C.DIFUN == 0)
    for (i64 k = 1; k <= nz0; ++k) J.CO(k) = W.co_save(k);
  if (chemsys.ikd_pri(j) > 0) MATRIXC_Kdd(j);
}

/// The transported totals of every source's block, as the transport withdrew them through
/// its sinks this step (SINKTOTALS, read by the mass balance before the chemistry changes ut).
void keep_sink_totals() {
  SinkTotals& K = SINKTOTALS;
  const i64 npri = chemsys.npri;
  for (i64 s = 1; s <= DIMS.NOGN; ++s) {
    const i64 n = GENTAB.NEXG(s);
    for (i64 j = 1; j <= npri; ++j) K.ut(s, j) = n >= 1 && n <= DIMS.NEL ? BLOCKCHEM.ut(n, j) : 0.0;
  }
  K.fresh = 1;
}

}  // namespace

void transport_solve_warning(const char* what, i64 index) {
  const i64 ierr = LINEQCST.IERR;
  if (ierr == 0 || ierr == 4) return;
  fio::write(UNIT_RUNLOG, FMT_SOLVE_WARN, {what, index, STEPSTATE.KCYC, ierr});
}

void aqueous_pass() {
  const ChemSys& S = chemsys;
  BlockChem& B = BLOCKCHEM;
  JacobianTab& J = JACOBIAN;
  const i64 nel = DIMS.NEL;
  const double slmin = soluctl.SLMINC;
  const bool osmosis = OPTIONS.MOPR(25) != 0;
  if (osmosis) osmosis_restore();
  COUPLE_omp3();
  if (OPTIONS.MOPR(3) > 0) listing_before();
  for (i64 j = 1; j <= S.npri; ++j) {
    if (j == S.ns) {
      for (i64 n = 1; n <= nel; ++n) B.ut(n, j) = B.utold(n, j);
      continue;
    }
    if (!transported(j)) continue;
    component_system(j);
    if (DIMS.NCON == 0 && nel > 1) {
      LINEQC_DIAG(nel, DIMS.NCON, J.NZ, J.IRN, J.ICN, J.CO, J.R);
    } else {
      LINEQC(nel, J.R, J.CO, J.IRN, J.ICN);
      transport_solve_warning("component", j);
    }
    for (i64 n = 1; n <= nel; ++n) B.ut(n, j) = FLOWCHEM.sl_chem(n) > slmin ? J.R(n) : B.utold(n, j);
  }
  if (osmosis) osmosis_balance();
  keep_sink_totals();
  if (OPTIONS.MOPR(3) > 0) listing_after();
}
