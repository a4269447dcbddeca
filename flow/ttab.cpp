/// Generation time tables: the interval search, linear and step-function interpolation of
/// source rates and enthalpies over a time step, and the generation-factor tables.
#include "flow/ttab.hpp"

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "flow/formats.hpp"

namespace {

/// Interval i of the ascending times T(1..L) holding t: T(i) <= t < T(i+1), i = L - 1 for
/// t = T(L) (t inside the table).
i64 findl(const double* T, i64 L, double t) {
  QV_VERSION(flow_fmt::FMT_VERS_FINDL);
  i64 lo = 1, hi = L;
  while (hi - lo > 1) {
    i64 mid = (lo + hi) / 2;
    if (t == T[mid - 1]) return mid == L ? L - 1 : mid;
    if (t < T[mid - 1])
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

/// Linear interpolation at t in the interval i of times T and values V.
double interpolate(const double* T, const double* V, i64 i, double t) {
  return V[i - 1] + (t - T[i - 1]) * (V[i] - V[i - 1]) / (T[i] - T[i - 1]);
}
double qinter(const double* T, const double* Q, i64 i, double t) {
  QV_VERSION(flow_fmt::FMT_VERS_QINTER);
  return interpolate(T, Q, i, t);
}
double hinter(const double* T, const double* H, i64 i, double t) {
  QV_VERSION(flow_fmt::FMT_VERS_HINTER);
  return interpolate(T, H, i, t);
}

/// Time t outside the table of source n: the two messages and IERFLG = 3.
bool outside(i64 n, const double* T, i64 L, double t) {
  if (t >= T[0] && t <= T[L - 1]) return false;
  fio::write(UNIT_OUT, flow_fmt::FMT_TTAB_RANGE, {t, T[0], T[L - 1]});
  STEPSTATE.IERFLG = 3;
  fio::write(UNIT_OUT, flow_fmt::FMT_TTAB_EXCEED, {STEPSTATE.KCYC, GENTAB.ELEG(n), GENTAB.SOURCE(n)});
  return true;
}

}  // namespace

void TTAB(const i64& n, const i64& L, const char& letter, double& rate, double& enth) {
  QV_VERSION(flow_fmt::FMT_VERS_TTAB);
  const GenTab& G = GENTAB;
  const double* T = G.TIMTAB.data() + G.GTOFF(n);
  const double* Q = G.RATTAB.data() + G.GTOFF(n);
  const double* H = G.ENTTAB.data() + G.GTOFF(n);
  bool with_h = letter != ' ';
  double t1 = STEPSTATE.SUMTIM, t2 = STEPSTATE.SUMTIM + STEPSTATE.DELTEX;
  if (outside(n, T, L, t1) || outside(n, T, L, t2)) return;
  i64 i = findl(T, L, t1), j = findl(T, L, t2);
  i64 mop = PARAMS.MOP(12);
  if (mop == 2) {
    if (i == j) {
      rate = Q[i - 1];
      if (with_h) enth = H[i - 1];
      return;
    }
    // Average of the step function over the step: each point's value holds until the next.
    double a = Q[i - 1] * (T[i] - t1), b = Q[i - 1] * H[i - 1] * (T[i] - t1);
    for (i64 k = i + 1; k <= j - 1; ++k) {
      a += Q[k - 1] * (T[k] - T[k - 1]);
      b += Q[k - 1] * H[k - 1] * (T[k] - T[k - 1]);
    }
    a += Q[j - 1] * (t2 - T[j - 1]);
    b += Q[j - 1] * H[j - 1] * (t2 - T[j - 1]);
    rate = a / STEPSTATE.DELTEX;
    if (with_h) enth = a != 0 ? b / a : 0.0;
    return;
  }
  double q1 = 0, q2 = 0, e1 = 0, e2 = 0;
  if (mop == 0) {
    q1 = qinter(T, Q, i, t1);
    q2 = qinter(T, Q, j, t2);
    if (with_h) {
      e1 = hinter(T, H, i, t1);
      e2 = hinter(T, H, j, t2);
    }
  } else if (mop == 1) {
    q1 = Q[i - 1];
    q2 = Q[j - 1];
    e1 = H[i - 1];
    e2 = H[j - 1];
  }
  rate = (q1 + q2) / 2.0;
  if (with_h) enth = (e1 + e2) / 2.0;
}

void GTFACT(const i64& n, const i64& off, const double& t, double& v) {
  i64 np = GENTAB.NTABF(n);
  if (np < 2) return;
  const double* T = GENTAB.FTIM.data() + off;
  const double* F = GENTAB.FFAC.data() + off;
  for (i64 k = 1; k <= np - 1; ++k) {
    bool inside = (T[k - 1] <= t && t < T[k]) || (k == np - 1 && t == T[k]);
    if (inside) {
      v *= interpolate(T, F, k, t);
      return;
    }
  }
}
