/// The element loop of the fluid-property module on several threads, with the results,
/// messages and failures of the loop on one thread.
///
/// Elements go in waves of WAVE consecutive elements; within a wave each thread takes one
/// range of consecutive elements. Each element keeps what its evaluation overwrites (its sets of
/// PAR, DX, DELX, FUGCO2) before it starts, and writes its messages into a hold
/// (common/outhold.hpp). A wave that ends without a failure and without a change of IERFLG
/// writes the held messages in element order. Otherwise the wave is given back as it was
/// and evaluated again element by element, which makes the messages, the failure exit and
/// IERFLG exactly those of the loop on one thread, and leaves the elements after a failure
/// unevaluated.
#include <omp.h>

#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/outhold.hpp"
#include "common/primvar.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "props/eos_internal.hpp"

namespace {

constexpr i64 WAVE = 4096;        ///< elements evaluated between two checks
constexpr i64 KEEP = MNEQ1 * MNSEC + 2 * MNK1 + 1;  ///< values an element keeps

/// What the elements of a wave overwrite, kept before their evaluation.
struct WaveKeep {
  Arr1<double, WAVE * KEEP> v;
};
WaveKeep WKEEP;

/// Element n's sets of PAR, DX, DELX and FUGCO2 to or from s (back: from s).
void exchange(i64 n, double* s, bool back) {
  const i64 npar = DIMS.NEQ1 * DIMS.NSEC, nk1 = DIMS.NK1;
  double* par = SECPAR.PAR.at(par_set(n, 1) + 1);
  double* dx = PRIMVAR.DX.at((n - 1) * nk1 + 1);
  double* delx = PRIMVAR.DELX.at((n - 1) * nk1 + 1);
  double& fug = ELEMTAB.FUGCO2(n);
  auto move = [back](double& a, double& b) {
    if (back) a = b;
    else b = a;
  };
  for (i64 w = 0; w < npar; ++w) move(par[w], s[w]);
  for (i64 k = 0; k < nk1; ++k) {
    move(dx[k], s[npar + k]);
    move(delx[k], s[npar + nk1 + k]);
  }
  move(fug, s[npar + 2 * nk1]);
}

/// Elements a..b (at most WAVE) on the threads of the team; false when one failed (the
/// loop on one thread then stopped there).
bool wave(i64 a, i64 b) {
  StepState& S = STEPSTATE;
  const i64 flag0 = S.IERFLG;
  bool failed = false;
  const int nt = team_size(b - a + 1, TEAM_GRAIN_ELEMENT);
#pragma omp parallel num_threads(nt)
  {
    fio::OutHold hold;
#pragma omp for schedule(static) reduction(|| : failed)
    for (i64 n = a; n <= b; ++n) {
      fio::out_hold_item(n);
      exchange(n, WKEEP.v.at((n - a) * KEEP + 1), false);
      if (!eos_element(n)) failed = true;
    }
  }
  if (!failed && S.IERFLG == flag0) {
    fio::out_hold_replay();
    return true;
  }
  fio::out_hold_discard();
  for (i64 n = a; n <= b; ++n) exchange(n, WKEEP.v.at((n - a) * KEEP + 1), true);
  S.IERFLG = flag0;
  for (i64 n = a; n <= b; ++n)
    if (!eos_element(n)) return false;
  return true;
}

}  // namespace

bool eos_elements(i64 nlast) {
  if (STEPSTATE.KC == 0 || team_size(nlast, TEAM_GRAIN_ELEMENT) == 1) {
    for (i64 n = 1; n <= nlast; ++n)
      if (!eos_element(n)) return false;
    return true;
  }
  for (i64 a = 1; a <= nlast; a += WAVE)
    if (!wave(a, a + WAVE - 1 < nlast ? a + WAVE - 1 : nlast)) return false;
  return true;
}
