/// assign_high_PT and its interpolations on the pressure-temperature grid database.
///
/// Outline of one call: the Pitzer parameters at T (under the Pitzer option); the cell of
/// (T, P); the Debye-Hueckel parameters by bilinear interpolation; log K of every secondary
/// species, equilibrium mineral (with its window), kinetic mineral (with its window) and gas,
/// bilinear on the grid or along the liquid-vapour line by the reaction's designation; each
/// item outside the valid data warned once per run.
#include "chemistry/assign_high_pt.hpp"

#include <atomic>
#include <cmath>

#include "chemistry/pitzer.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/minkin.hpp"
#include "common/params.hpp"
#include "common/prtlock.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS_ASSIGN_HIGH_PT =
    "(6X,'assign_high_PT  1.0   11 November  2020',6X,'Assigns logK values to each reaction')";
constexpr std::string_view FMT_PT_RANGE =
    "(1X,A20,' point outside valid thermo P-T range ','(P=',F8.3,' T=',F8.3,'); Log(K) is taken at highest',' T available for the current P',F8.3)";
const Name20 DH_NAMES[4] = {Name20::of("Debye Huckle A-Gamma"), Name20::of("Debye Huckle B-Gamma"),
                            Name20::of("HKF BINACL"), Name20::of("HKF BIL")};

/// The warned-once flags: 4 Debye-Hueckel parameters, then the secondary species, the
/// equilibrium minerals, the kinetic minerals and the gases.
constexpr i64 W_DH = 0, W_AQX = 4, W_MEQ = W_AQX + MAQX, W_MKIN = W_MEQ + mmin, W_GAS = W_MKIN + mmin;
constexpr i64 NWARN = W_GAS + mgas;
std::atomic<bool> PTWARNED[NWARN];

bool missing(double v) { return v >= PT_NODATA; }

/// Cell index of x on the ascending grid g(1..n) by the binary search of the grid database:
/// a node within 1e-9 starts its cell; below the first node the index is 0.
i64 grid_search(const double* g, i64 n, double x) {
  i64 lo = 1, hi = n;
  for (;;) {
    const i64 mid = (lo + hi + 1) / 2;
    if (std::abs(g[mid - 1] - x) <= 1e-9) return mid;
    if (g[mid - 1] > x)
      hi = mid - 1;
    else
      lo = mid + 1;
    if (lo > hi) return hi;
  }
}

/// A(i, j) of a table or slab at base.
double at(const double* A, i64 i, i64 j) { return A[(j - 1) * MPTT + (i - 1)]; }

/// Warn item k once per run when flag is set.
void warn_once(i64 k, i64 flag, double T, double P, const Name20& name, double value) {
  if (flag != 0 && !PTWARNED[k].exchange(true)) warn_pt_range(T, P, name, value);
}

/// Log K of one slab: along the liquid-vapour line or on the grid.
double slab_logk(const PtCell& c, const double* slab, bool lv, double T, double P, i64& flag) {
  double v = 0.0;
  if (lv)
    interp_lv(slab, T, v, flag);
  else
    interp_pt(c, slab, T, P, v, flag);
  return v;
}

}  // namespace

PtCell pt_cell(double T, double P) {
  const PtGrid& g = ptgrid;
  PtCell c;
  const i64 it = grid_search(g.ptgrid_t.data(), g.ntemp, T);
  const i64 jp = grid_search(g.ptgrid_p.data(), g.npress, P);
  c.below = it < 1 || jp < 1;
  c.i = std::max<i64>(1, std::min(it, g.ntemp - 1));
  c.j = std::max<i64>(1, std::min(jp, g.npress - 1));
  return c;
}

void interp_pt(const PtCell& c, const double* A, double T, double P, double& value, i64& flag) {
  const PtGrid& g = ptgrid;
  const i64 i = c.i, j = c.j;
  double a = at(A, i, j), b = at(A, i + 1, j), cc = at(A, i, j + 1), d = at(A, i + 1, j + 1);
  if (missing(b)) {
    for (i64 k = j + 1; k <= g.npress; ++k)
      if (!missing(at(A, i + 1, k))) {
        b = d = at(A, i + 1, k);
        break;
      }
  }
  if (missing(a) || missing(b)) {
    // Outside the valid data: the highest temperature with a value in the cell's pressure column.
    value = 0.0;
    for (i64 k = i; k >= 1; --k)
      if (!missing(at(A, k, j))) {
        value = at(A, k, j);
        break;
      }
    flag = 1;
    return;
  }
  if (missing(cc)) cc = a;
  if (missing(d)) d = cc;
  const double Ti = g.ptgrid_t(i), Ti1 = g.ptgrid_t(i + 1), Pj = g.ptgrid_p(j), Pj1 = g.ptgrid_p(j + 1);
  value = ((a * (Pj1 - P) + cc * (P - Pj)) * (Ti1 - T) + (b * (Pj1 - P) + d * (P - Pj)) * (T - Ti)) /
          ((Ti1 - Ti) * (Pj1 - Pj));
  flag = c.below ? 1 : 0;
}

void interp_lv(const double* Y, double T, double& value, i64& flag) {
  const PtGrid& g = ptgrid;
  const i64 n = g.ntempLV;
  const double* X = g.ptgrid_tlv.data();
  if (n < 1 || missing(Y[0])) {
    value = 0.0;
    flag = 1;
    return;
  }
  i64 m = n;
  for (i64 k = 2; k <= n; ++k)
    if (missing(Y[k - 1])) {
      m = k - 1;
      break;
    }
  if (T > X[m - 1]) {
    value = Y[m - 1];
    flag = 1;
    return;
  }
  if (T < X[0]) {
    value = m >= 2 ? Y[0] + (T - X[0]) * (Y[1] - Y[0]) / (X[1] - X[0]) : Y[0];
    flag = 1;
    return;
  }
  double sum = 0.0;
  for (i64 j = 0; j < m; ++j) {
    double l = 1.0;
    for (i64 k = 0; k < m; ++k)
      if (k != j) l *= (T - X[k]) / (X[j] - X[k]);
    sum += Y[j] * l;
  }
  value = sum;
  flag = 0;
}

void warn_pt_range(double T, double P, const Name20& name, double value) {
  PRTLOCK section;
  fio::write(UNIT_RUNLOG, FMT_PT_RANGE, {name, P, T, value});
  if (fio::is_open(UNIT_CHEM_OUT)) fio::write(UNIT_CHEM_OUT, FMT_PT_RANGE, {name, P, T, value});
}

void clear_pt_warnings() {
  for (std::atomic<bool>& w : PTWARNED) w.store(false);
}

void assign_high_PT(const double& T, const double& TK, const double& P, double& agamma, double& bgamma,
                    double& binacl, double& bil, KAqx& logk_aqx_t, KMin& logk_mineq_t, KGas& logk_gas_t,
                    KMin& logk_minkin_t, KMin& sswin_t, KMin& sswink_t) {
  QV_VERSION(FMT_VERS_ASSIGN_HIGH_PT);
  const ChemSys& s = chemsys;
  const PtGrid& g = ptgrid;
  const MinKinTab& kin = minkin_tab;
  // The Pitzer parameters follow the block temperature with this database too.
  if (OPTIONS.MOPR(21) > 0) PITZ_TRAN(T);
  const PtCell c = pt_cell(T, P);
  i64 flag = 0;
  double v = 0.0;
  interp_pt(c, g.agamma_ptgrid.data(), T, P, agamma, flag);
  warn_once(W_DH + 0, flag, T, P, DH_NAMES[0], agamma);
  interp_pt(c, g.bgamma_ptgrid.data(), T, P, bgamma, flag);
  warn_once(W_DH + 1, flag, T, P, DH_NAMES[1], bgamma);
  interp_pt(c, g.binacl_ptgrid.data(), T, P, v, flag);
  binacl = v / (4.57061 * TK) * 0.001;
  warn_once(W_DH + 2, flag, T, P, DH_NAMES[2], v);
  interp_pt(c, g.bil_ptgrid.data(), T, P, v, flag);
  bil = v * 0.01;
  warn_once(W_DH + 3, flag, T, P, DH_NAMES[3], bil);

  for (i64 j = 1; j <= s.naqx; ++j) {
    logk_aqx_t(j) = slab_logk(c, &g.logk_ptgrid_aqx(1, 1, j), g.lv_aqx(j) != 0, T, P, flag);
    warn_once(W_AQX + j - 1, flag, T, P, s.name_aq(s.npri + j), logk_aqx_t(j));
  }
  for (i64 m = 1; m <= s.nmequ; ++m) {
    logk_mineq_t(m) = slab_logk(c, &g.logk_ptgrid_min(1, 1, m), g.lv_min(m) != 0, T, P, flag);
    warn_once(W_MEQ + m - 1, flag, T, P, s.name_min(m), logk_mineq_t(m));
    sswin_t(m) = sswin_at(s.sswin(m), s.sst1(m), s.sst2(m), T);
  }
  for (i64 k = 1; k <= s.nmkin; ++k) {
    const i64 m = s.nmequ + k;
    logk_minkin_t(k) = slab_logk(c, &g.logk_ptgrid_min(1, 1, m), g.lv_min(m) != 0, T, P, flag);
    warn_once(W_MKIN + k - 1, flag, T, P, s.name_min(m), logk_minkin_t(k));
    sswink_t(k) = sswin_at(kin.sswink(k), kin.sstk1(k), kin.sstk2(k), T);
  }
  for (i64 n = 1; n <= s.ngas; ++n) {
    logk_gas_t(n) = slab_logk(c, &g.logk_ptgrid_gas(1, 1, n), g.lv_gas(n) != 0, T, P, flag);
    warn_once(W_GAS + n - 1, flag, T, P, s.name_gas(n), logk_gas_t(n));
  }
}
