/// Log K temperature fits and checks: chklogk, fitlogk, chkfit, and the temperature function
/// log K(T) = a ln T + b + c T + d/T + e/T^2 they share with every evaluation of log K.
#include <algorithm>
#include <cmath>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/rxtables.hpp"
#include "common/stop.hpp"
#include "thermodb/formats.hpp"
#include "thermodb/thermodb.hpp"

extern "C" {
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
             const int* ipiv, double* b, const int* ldb, int* info, std::size_t trans_len);
}

namespace {

constexpr double TK0 = 273.15;
constexpr int MTERM = 5;

bool missing(double v) { return std::fabs(v - 500.0) < 1e-20; }
bool unusable(double v) { return v == 500.0 || v == 999.0; }

/// Term j (0-based) of the sequence ln T, 1, T, 1/T, 1/T^2.
double term(int j, double tk) {
  switch (j) {
    case 0: return std::log(tk);
    case 1: return 1.0;
    case 2: return tk;
    case 3: return 1.0 / tk;
    default: return 1.0 / (tk * tk);
  }
}

/// A grid line of up to eight values on the head layout, further values eight to a line.
void write_grid_line(std::string_view head, const Name20* name, const double* v, i64 n) {
  i64 first = std::min<i64>(n, 8);
  if (name)
    fio::write(UNIT_RUNLOG, head, {*name, fio::Out::reals(v, first)});
  else
    fio::write(UNIT_RUNLOG, head, {fio::Out::reals(v, first)});
  for (i64 k = first; k < n; k += 8)
    fio::write(UNIT_RUNLOG, FMT_LOGK_MORE, {fio::Out::reals(v + k, std::min<i64>(8, n - k))});
}

}  // namespace

double logk_tfun(const double* coef, double t) {
  t = std::clamp(t, rxtables.tdbmin, rxtables.tdbmax);
  double tk = t + TK0;
  return coef[0] * std::log(tk) + coef[1] + coef[2] * tk + coef[3] / tk + coef[4] / (tk * tk);
}

void chklogk(double* vals, const i64& ngrid, const i64& ntemp, const double* temps,
             const Name20& name) {
  (void)ngrid;
  (void)temps;
  write_grid_line(FMT_LOGK_LINE, &name, vals, ntemp);
  i64 nmiss = 0, kept = -1;
  for (i64 k = 0; k < ntemp; ++k) {
    if (missing(vals[k])) ++nmiss;
    else kept = k;
  }
  if (nmiss == ntemp) {
    fio::write_list(fio::STDOUT, {MSG_NO_LOGK, name});
    fio::write_list(UNIT_RUNLOG, {MSG_NO_LOGK, name});
    stop_run(EXIT_FAILED);
  }
  if (nmiss == ntemp - 1) {
    fio::write(UNIT_RUNLOG, FMT_CAUTION_CONST, {name});
    for (i64 k = 0; k < ntemp; ++k) vals[k] = vals[kept];
  } else if (nmiss > 0) {
    fio::write(UNIT_RUNLOG, FMT_INCOMPLETE, {name});
  }
}

void fitlogk(const double* temps, const double* vals, const i64& m, const i64& ntemp,
             const i64& ngrid, double* coef, const Name20& name) {
  (void)ngrid;
  for (i64 j = 0; j < m; ++j) coef[j] = 0.0;
  i64 use[MTEMP];
  i64 n = 0;
  for (i64 k = 0; k < ntemp; ++k)
    if (!unusable(vals[k])) use[n++] = k;
  bool all_equal = true;
  for (i64 k = 1; k < ntemp; ++k)
    if (vals[k] != vals[k - 1]) all_equal = false;
  if (all_equal && ntemp > 0) {
    if (m >= 2) coef[1] = vals[0];
  } else if (n == 0) {
    fio::write(fio::STDOUT, FMT_NO_FIT_DATA, {name});
    stop_run(EXIT_FAILED);
  } else if (n == 1) {
    // The one usable value (the other grid values are 999 markers) is the constant.
    if (m >= 2) coef[1] = vals[use[0]];
  } else {
    // Least squares through the normal equations, solved by LU with partial pivoting. The
    // columns are scaled to unit length first, and two refinement steps on the residual
    // recover what the rounding of the normal matrix loses; the fitted function is the same.
    int k = static_cast<int>(std::min<i64>(std::min<i64>(m, n), MTERM));
    double a[MTEMP][MTERM], scale[MTERM] = {};
    for (i64 p = 0; p < n; ++p)
      for (int j = 0; j < k; ++j) {
        a[p][j] = term(j, temps[use[p]] + TK0);
        scale[j] += a[p][j] * a[p][j];
      }
    for (int j = 0; j < k; ++j) scale[j] = scale[j] > 0 ? 1.0 / std::sqrt(scale[j]) : 1.0;
    for (i64 p = 0; p < n; ++p)
      for (int j = 0; j < k; ++j) a[p][j] *= scale[j];
    double nrm[MTERM * MTERM];
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < k; ++j) {
        double s = 0.0;
        for (i64 p = 0; p < n; ++p) s += a[p][i] * a[p][j];
        nrm[j * k + i] = s;
      }
    int ipiv[MTERM], info = 0, one = 1;
    dgetrf_(&k, &k, nrm, &k, ipiv, &info);
    if (info != 0) {
      fio::write(UNIT_RUNLOG, FMT_SINGULAR_FIT, {name});
      fio::write(fio::STDOUT, FMT_SINGULAR_FIT, {name});
      stop_run(EXIT_FAILED);
    }
    double x[MTERM] = {};
    for (int pass = 0; pass < 3; ++pass) {
      double rhs[MTERM];
      for (int j = 0; j < k; ++j) {
        double s = 0.0;
        for (i64 p = 0; p < n; ++p) {
          double r = vals[use[p]];
          for (int i = 0; i < k; ++i) r -= a[p][i] * x[i];
          s += a[p][j] * r;
        }
        rhs[j] = s;
      }
      dgetrs_("N", &k, &one, nrm, &k, ipiv, rhs, &k, &info, 1);
      for (int j = 0; j < k; ++j) x[j] += rhs[j];
    }
    for (int j = 0; j < k; ++j) coef[j] = x[j] * scale[j];
  }
  double fitted[MTEMP];
  double c5[MTERM] = {};
  for (i64 j = 0; j < std::min<i64>(m, MTERM); ++j) c5[j] = coef[j];
  for (i64 p = 0; p < ntemp; ++p) fitted[p] = logk_tfun(c5, temps[p]);
  write_grid_line(FMT_FITTED_LINE, nullptr, fitted, ntemp);
}

void chkfit(const double* coef, const i64& ngrid, const i64& ntemp, const double* temps,
            const Name20& name) {
  (void)ngrid;
  (void)ntemp;
  (void)temps;
  (void)name;
  const double tmin_db = rxtables.tdbmin, tmax_db = rxtables.tdbmax;
  // 1. range scan in steps of 2 deg C
  double vmin = 1e10, vmax = -1e10, tmin = 1e10, tmax = -1e10;
  double t = tmin_db;
  do {
    double v = logk_tfun(coef, t);
    if (v <= vmin) { vmin = v; tmin = t; }
    if (v >= vmax) { vmax = v; tmax = t; }
    t += 2.0;
  } while (t < tmax_db);
  // 2. mean slope and tolerance
  if (tmax == tmin) return;
  double slope = (vmax - vmin) / std::fabs(tmax - tmin);
  double tol = 0.08 * slope;
  // 3. curvature scan in steps of 5 K
  const double a = coef[0], c = coef[2], d = coef[3], e = coef[4];
  double tk = tmin_db + TK0;
  double d1p = 0.0, d2p = 0.0, tosc = 0.0, dev = 0.0;
  bool osc = false;
  i64 steps = 0;
  do {
    tk += 5.0;
    double d1 = a / tk + c - d / (tk * tk) - 2.0 * e / (tk * tk * tk);
    double d2 = 6.0 * e / (tk * tk * tk * tk) + 2.0 * d / (tk * tk * tk) - a / (tk * tk);
    if (steps == 0) {
      d1p = d1;
      d2p = d2;
    } else if (d1p != 0.0 && d2p != 0.0) {
      if (d2 / d2p < 0.0) {
        osc = true;
        tosc = tk - 273.0;
      } else if (osc) {
        dev = std::max(dev, std::fabs(d1 - d1p));
      }
      d1p = d1;
      d2p = d2;
    }
    ++steps;
  } while (tk <= tmax_db + 263.15 && steps < 1000);
  // 4. warning
  if (dev > tol)
    fio::write(UNIT_RUNLOG, FMT_OSCILLATE, {tosc, 100.0 * (dev - tol) / slope});
}
