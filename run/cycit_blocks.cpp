/// Per-block work of a time step: the old-time accumulation terms, the per-step copy of the
/// porosity with the gas term for the coupling, the prescribed states, and the copy of a
/// converged step as it started.
#include <algorithm>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/gentab.hpp"
#include "common/heatexch.hpp"
#include "common/jacobian.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "common/steptarget.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"

namespace {
constexpr double VOL_FIXED = 1e50;  ///< volumes above this mark a fixed-state element
constexpr double VOL_SCALE = 1e55;  ///< factor that fixes the state of a prescribed element
}  // namespace

namespace {
/// The old-time accumulation terms of active element n from its current set of PAR.
void savacc_element(i64 n) {
  const i64 nph = DIMS.NPH, nk = DIMS.NK, neq = DIMS.NEQ, nk1 = DIMS.NK1;
  const ElemTab& E = ELEMTAB;
  const double phi = E.PHI(n);
  const double p = PRIMVAR.X((n - 1) * nk1 + 1);
  const i64 off = par_set(n, 1);
  double m[MNK1] = {};
  for (i64 j = 1; j <= nph; ++j) {
    const i64 ph = par_phase(off, j);
    const double s = SECPAR.PAR(ph + PW_SAT);
    if (s == 0) continue;
    const double d = phi * SECPAR.PAR(ph + PW_DEN) * s;
    for (i64 k = 1; k <= nk; ++k) m[k - 1] += SECPAR.PAR(ph + pw_mass(k)) * d;
    m[nk1 - 1] += SECPAR.PAR(ph + PW_ENTH) * d - s * p * phi;
  }
  m[nk1 - 1] += SECPAR.PAR(par_temp(off)) * E.SPHEATE(n) * ROCKTAB.DROK(E.EMAT(n)) * (1 - phi);
  for (i64 k = 1; k <= neq; ++k) JACOBIAN.ACCOLD((n - 1) * neq + k) = m[k - 1];
}
}  // namespace

void SAVACC() {
  for (i64 n = 1; n <= DIMS.NELA; ++n) savacc_element(n);
}

void CYCIT_omp1() {
  const i64 nel = FLOWCHEM.nel;
  ElemTab& E = ELEMTAB;
  const int nt = team_size(nel, TEAM_GRAIN_VECTOR);
#pragma omp parallel for schedule(static) num_threads(nt) if (nt > 1)
  for (i64 n = 1; n <= nel; ++n) E.PHIOLD(n) = E.PHI(n);
}

void prescribed_states() {
  const FixTab& F = FIXTAB;
  StepState& S = STEPSTATE;
  ElemTab& E = ELEMTAB;
  CycitState& C = CYST;
  const double t = S.SUMTIM + S.DELTEX;
  const i64 nk1 = DIMS.NK1;
  C.NHELD = 0;
  for (i64 i = 1; i <= F.NFIX; ++i) {
    const i64 e = F.IFIX(i), np = F.LFIX(i) < 0 ? -F.LFIX(i) : F.LFIX(i), off = F.FIXOFF(i);
    if (e < 1 || np < 1) continue;
    const double* times = F.FIXT.at(off + 1);
    if (t >= times[np - 1]) {
      // Past the table: the element is an ordinary element again (only a volume this table
      // scaled is given back).
      if (C.FIXON(i) != 0) {
        E.EVOL(e) = C.FIXVOL(i);
        C.FIXON(i) = 0;
      }
      continue;
    }
    const i64 j = std::upper_bound(times, times + np, t) - times;  // T(j) <= t < T(j+1)
    if (j < 1) continue;
    if (C.FIXON(i) == 0 && E.EVOL(e) < VOL_FIXED) {
      C.FIXVOL(i) = E.EVOL(e);
      E.EVOL(e) *= VOL_SCALE;
      C.FIXON(i) = 1;
    }
    const i64 o = (e - 1) * nk1;
    E.PREF(e) = PRIMVAR.X(o + 1) = F.FIXV1(off + j);
    PRIMVAR.X(o + 2) = F.FIXV2(off + j);
    PRIMVAR.DX(o + 1) = PRIMVAR.DX(o + 2) = 0;
    if (e <= DIMS.NELA) C.IHELD(++C.NHELD) = e;
  }
}

bool held_states() {
  CycitState& C = CYST;
  for (i64 k = 1; k <= C.NHELD; ++k) {
    const i64 e = C.IHELD(k);
    // The element's properties at the state it is given, and its old-time terms formed
    // from that state: a held element is a boundary whose content is whatever its state
    // makes it, so its own balance is closed at any state and only its neighbours respond.
    if (!FLOWCALLS.EOS_ELEMENT(e) || STEPSTATE.IERFLG != 0) return false;
    savacc_element(e);
  }
  return true;
}

namespace {
/// Copy the state of a converged step's start between the live tables and CYST: keep
/// (live to kept) or give back (kept to live).
void step_start_copy(bool keep) {
  CycitState& C = CYST;
  ElemTab& E = ELEMTAB;
  auto copy = [keep](double& live, double& kept) {
    if (keep)
      kept = live;
    else
      live = kept;
  };
  const i64 nx = DIMS.NELA * DIMS.NK1;
  for (i64 i = 1; i <= nx; ++i) {
    copy(PRIMVAR.X(i), C.X0(i));
    copy(PRIMVAR.DX(i), C.DX0(i));
  }
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    copy(E.PHI(n), C.PHI0(n));
    copy(E.PREF(n), C.PREF0(n));
    copy(E.TREF(n), C.TREF0(n));
    copy(HEATEXCH.AI(n), C.AI0(n));
  }
  copy(STEPSTATE.SUMTIM, C.SUMTIM0);
  copy(STEPTGT.DELT, C.TGTDELT0);
  copy(STEPTGT.TEND, C.TGTEND0);
}
}  // namespace

void keep_step_start() { step_start_copy(true); }
void restore_step_start() { step_start_copy(false); }
