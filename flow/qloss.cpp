/// Semi-analytical heat exchange with confining beds (Vinsome and Westerveld, J. Can. Pet.
/// Tech. 19 (1980) 87-90) and the history file TABLE.
#include "flow/qloss.hpp"

#include <cmath>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/heatexch.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "flow/formats.hpp"

QlossTab QLOSSTAB;

namespace {

using namespace flow_fmt;

/// Load AI(1..NELA) from TABLE, four values a record; reading ends quietly at the end of
/// the file or at a record that does not read, leaving the rest at 0.
void load_histories() {
  i64 nela = DIMS.NELA;
  for (i64 n = 1; n <= nela; ++n) HEATEXCH.AI(n) = 0.0;
  if (!fio::is_open(UNIT_TABLE)) return;
  fio::rewind(UNIT_TABLE);
  for (i64 done = 0; done < nela; done += 4) {
    double v[4] = {};
    i64 cnt = nela - done < 4 ? nela - done : 4;
    if (fio::read(UNIT_TABLE, FMT_TABLE_READ, {fio::In::reals(v, cnt)}) != fio::IO_OK) break;
    for (i64 j = 0; j < cnt; ++j) HEATEXCH.AI(done + j + 1) = v[j];
  }
}

void first_call() {
  QlossTab& Q = QLOSSTAB;
  load_histories();
  i64 last = DIMS.NEL, m = ELEMTAB.EMAT(last);
  Q.T0 = ELEMTAB.TREF(last);
  Q.COND = ROCKTAB.CWET(m);
  Q.DROK = ROCKTAB.DROK(m);
  Q.SPHEAT = ROCKTAB.SPHEAT(m);
  Q.KAPPA = Q.COND / (Q.DROK * Q.SPHEAT);
  fio::write(UNIT_OUT, FMT_QLOSS_PARAMS, {Q.T0, Q.COND, Q.DROK, Q.SPHEAT, Q.KAPPA});
  Q.STARTED = 1;
}

}  // namespace

void QLOSS() {
  QV_VERSION(FMT_VERS_QLOSS);
  if (DIMS.NEQ != DIMS.NK1) {
    fio::write(UNIT_OUT, FMT_QLOSS_NEQ);
    PARAMS.MOP(15) = 0;
    return;
  }
  QlossTab& Q = QLOSSTAB;
  if (Q.STARTED == 0) first_call();
  const StepState& S = STEPSTATE;
  i64 mop = PARAMS.MOP(15);
  if (mop > 1) fio::write(UNIT_OUT, FMT_QLOSS_HEAD, {S.KCYC, S.ITER});
  const double kap = Q.KAPPA, dt = S.DELTEX, cond = std::abs(Q.COND);
  const double kdt = kap * dt;
  const double d = std::sqrt(kap * (S.SUMTIM + S.DELTEX)) / 2.0;  // penetration depth [m]
  const double den = 3.0 * d * d + kdt;
  const double a = (kdt / d - d * d * d / kdt) / den;  // d p / d T
  const bool converged = S.KON == 2;
  const i64 neq = DIMS.NEQ;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    double aht = ELEMTAB.AHT(n);
    if (!(aht > 0.0)) continue;
    double t = SECPAR.PAR(par_temp(par_set(n, 1)));
    double th = t - Q.T0, dth = t - ELEMTAB.TREF(n);
    double hist = S.KCYC > 1 ? HEATEXCH.AI(n) : 0.0;
    double p = (kdt * th / d - d * d * d * dth / kdt + hist) / den;
    double q = (dth / kdt - th / (d * d) + 2.0 * p / d) / 2.0;
    double e = cond * (th / d - p) * dt;  // heat lost through 1 m2 over the step [J/m2]
    double dqdt = 0.0;
    if (converged) {
      HEATEXCH.AI(n) = th * d + p * d * d + 2.0 * q * d * d * d;
    } else {
      // The heat of the step weighted like the flow terms: FORD in place of DELTEX.
      double ev = ELEMTAB.EVOL(n);
      JACOBIAN.R(neq * n) += aht * cond * (th / d - p) * S.FORD / ev;
      dqdt = cond * dt * (1.0 / d - a);
      JACOBIAN.CO(neq * neq * n) -= aht * cond * S.FORD * (1.0 / d - a) / ev;
    }
    if (mop > 1) {
      fio::write(UNIT_OUT, FMT_QLOSS_ELEM, {ELEMTAB.ELEM(n), -aht * e / dt, e, HEATEXCH.AI(n), t, dqdt});
      if (mop > 2) fio::write(UNIT_OUT, FMT_QLOSS_PQ, {p, q, converged ? 0.0 : a});
    }
  }
}

void write_qloss_table() {
  if (PARAMS.MOP(15) <= 0 || QLOSSTAB.STARTED == 0 || !fio::is_open(UNIT_TABLE)) return;
  fio::rewind(UNIT_TABLE);
  if (DIMS.NELA > 0)
    fio::write(UNIT_TABLE, FMT_TABLE_WRITE, {fio::Out::reals(HEATEXCH.AI.data(), DIMS.NELA)});
  fio::endfile(UNIT_TABLE);
}
