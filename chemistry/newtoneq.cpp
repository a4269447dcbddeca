/// newtoneq: the equilibrium chemistry of one grid block by Newton-Raphson iteration.
///
/// Outline: tolerances, the mineral states; per iteration: chemical parameters (chemeq),
/// oscillation control of the equilibrium minerals, kinetic rates, the mineral list, the
/// Newton system (jacobeq) and its solve, the relative changes and the step limit, the
/// convergence tests (on success the step is not applied), the update; after the last
/// iteration without convergence the warning in runlog.out.
#include <algorithm>
#include <cmath>

#include "chemistry/assign_high_pt.hpp"
#include "chemistry/formats.hpp"
#include "chemistry/kernel.hpp"
#include "chemistry/kinetics.hpp"
#include "chemistry/newton.hpp"
#include "chemistry/pitzer.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/params.hpp"
#include "common/prtlock.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/threadwork.hpp"
#include "common/version.hpp"

namespace {

/// What the last failing test of an iteration reports.
struct Failure {
  FStr<8> nctype;
  Name20 errname;
  double errval = 0.0, errtol = 0.0;
  void clear() {
    nctype.set("relative");
    errname.set("");
    errval = 0.0;
  }
  void set(const char* type, const Name20& name, double val, double tol) {
    nctype.set(type);
    errname = name;
    errval = val;
    errtol = tol;
  }
};

/// Start of a solve: tolerances, oscillation counters and mineral states.
void start_solve(NewtonBlock& b) {
  const ChemSys& s = chemsys;
  NewtonWork& w = b.w;
  const BlockChem& bc = BLOCKCHEM;
  for (i64 m = 1; m <= s.nmequ; ++m) {
    w.tolmin(m) = std::max(1.0e-6 * std::fabs(b.logk_mineq_t(m)), 1.0e-5);
    w.nflip(m) = 0;
    w.si_prev(m) = 0.0;
    w.mstat(m) = bc.min_off(b.ib, m) != 0 ? 2 : (bc.pre(b.ib, m) <= 0.0 ? 1 : 0);
  }
  if (s.ngas_flag > 0)
    for (i64 g = 1; g <= s.ngas; ++g) w.tolgas(g) = std::max(1.0e-6 * std::fabs(b.logk_gas_t(g)), 1.0e-5);
}

/// Oscillation control: a mineral whose saturation index keeps changing sign or staying
/// inside its window is excluded at its sixth such iteration. A mineral in the system that
/// the solve holds where it belongs (at saturation from below, or precipitated to the edge
/// of its window) meets its own mass-action test there, and that is not counted.
void oscillation_control(NewtonBlock& b) {
  NewtonWork& w = b.w;
  for (i64 m = 1; m <= chemsys.nmequ; ++m) {
    const double win = b.sswin_t(m), si = b.si_min(m), tm = w.tolmin(m);
    if (!(win > 0.0)) continue;
    const bool held = si <= 0.0 ? si >= -tm : (std::fabs(si - win) <= tm && b.dmin(m) > 0.0);
    const bool at_target = w.mstat(m) == 0 && held;
    if (!at_target && (w.si_prev(m) * si < 0.0 || (si > -tm && si < win + tm))) ++w.nflip(m);
    if (w.nflip(m) > 5) {
      w.mstat(m) = 2;
      b.dmin(m) = 0.0;
    }
  }
}

/// The minerals in the system this iteration; an absent one enters beyond its window.
void mineral_list(NewtonBlock& b) {
  NewtonWork& w = b.w;
  w.nm = 0;
  for (i64 m = 1; m <= chemsys.nmequ; ++m) {
    if (w.mstat(m) == 2) {
      b.dmin(m) = 0.0;
      continue;
    }
    if (w.mstat(m) == 1 && b.si_min(m) > b.sswin_t(m) + w.tolmin(m)) w.mstat(m) = 0;
    if (w.mstat(m) == 0) w.list(++w.nm) = m;
  }
}

/// Relative changes of the primary species (step 10): the steps, the tolerances and the
/// species with the largest error ratio. True when every species passed.
bool relative_changes(NewtonBlock& b, Failure& f) {
  const ChemSys& s = chemsys;
  NewtonWork& w = b.w;
  const double tolch = soluctl.TOLCH;
  bool all = true;
  double rmax = 0.0;
  for (i64 i = 1; i <= s.npri; ++i) {
    const double c = b.cp(i);
    double tol = tolch;
    if (c > 0.0 && c < 1.0e-10) tol = tolch * (1.0 + std::log10(1.0e-10 / c));
    w.tol(i) = tol;
    const double d = w.rhs(i);
    w.step(i) = c * d;
    const double ad = std::fabs(d);
    if (ad > tol) all = false;
    if (ad / tol > rmax) {
      rmax = ad / tol;
      f.errval = ad;
      f.errname = s.name_pri(i);
      f.errtol = tol;
    }
  }
  return all;
}

/// Convergence tests of the minerals, fixed gases, surfaces and mass balances (step 12);
/// the first failing test is recorded. True when all pass.
bool converged(NewtonBlock& b, Failure& f) {
  const ChemSys& s = chemsys;
  const NewtonWork& w = b.w;
  for (i64 k = 1; k <= w.nm; ++k) {
    const i64 m = w.list(k);
    const double si = b.si_min(m), err = si > 0.0 ? si - b.sswin_t(m) : si;
    if (std::fabs(err) > w.tolmin(m)) return f.set("absolute", s.name_min(m), err, w.tolmin(m)), false;
  }
  for (i64 k = 1; k <= s.ngas_flag; ++k) {
    const i64 g = s.igas_flag(k);
    if (std::fabs(b.si_gas(g)) > w.tolgas(g))
      return f.set("absolute", s.name_gas(g), b.si_gas(g), w.tolgas(g)), false;
  }
  const i64 r0 = s.npri + w.nm + s.ngas_flag;
  for (i64 k = 1; k <= b.nsa; ++k)
    if (std::fabs(w.sres(k)) > 1.0e-5)
      return f.set("absolute", Name20::of("potential"), w.step(r0 + k), 1.0e-5), false;
  const double scale = soluctl.TOLMB / soluctl.TOLCH, dt = STEPSTATE.DELTEX;
  for (i64 i = 1; i <= s.npri; ++i) {
    const double t = w.tol(i) * scale;
    const double bound = std::max({t * std::fabs(b.tt(i)), dt * t * std::fabs(w.rhs_kin(i)), t});
    const double r = std::fabs(w.rhs_mb(i));
    if (r > bound && f.errval > t) return f.set("mass bal", s.name_pri(i), r, bound), false;
  }
  return true;
}

/// The update of step 13: molalities kept positive, minerals used up, gases, potentials.
/// True when a mineral was used up.
bool update(NewtonBlock& b) {
  const ChemSys& s = chemsys;
  NewtonWork& w = b.w;
  const BlockChem& bc = BLOCKCHEM;
  bool used_up = false;
  for (i64 i = 1; i <= s.npri; ++i)
    if (b.cp(i) + w.step(i) > 0.0) b.cp(i) += w.step(i);
  for (i64 k = 1; k <= w.nm; ++k) {
    const i64 m = w.list(k);
    const double now = b.dmin(m) + w.step(s.npri + k);
    // Amount available per litre of liquid; a block without liquid has no finite one.
    const double beg = bc.preold(b.ib, m);
    const double avail = b.phisl > 0.0 ? beg / b.phisl : (beg > 0.0 ? HUGE_VAL : 0.0);
    if (now + avail <= 0.0 && b.si_min(m) <= 0.001) {
      b.dmin(m) = -avail;
      w.mstat(m) = 1;
      used_up = true;
    } else {
      b.dmin(m) = now;
    }
  }
  for (i64 k = 1; k <= s.ngas_flag; ++k) b.cmg(s.igas_flag(k)) += w.step(s.npri + w.nm + k);
  const i64 r0 = s.npri + w.nm + s.ngas_flag;
  // A surface's potential variable moves by at most 0.1 per iteration.
  for (i64 k = 1; k <= b.nsa; ++k) b.ypot(b.isa(k)) += std::clamp(w.step(r0 + k), -0.1, 0.1);
  return used_up;
}

/// Debug trace of one iteration (block 1, MOPR(3) > 0) to runlog.out.
void debug_trace(const NewtonBlock& b, i64 nmtc, double errval) {
  const ChemSys& s = chemsys;
  PRTLOCK section;
  const i64 u = UNIT_RUNLOG;
  fio::write_list(u, {MSG_TRACE_HEAD});
  fio::write(u, FMT_TRACE_2I5, {i64{1}, b.iterch});
  if (s.ngas < 1) {
    fio::write_list(u, {MSG_TRACE_NOGAS});
    fio::write(u, FMT_TRACE_NOGAS, {s.npri, nmtc, s.ngas_flag, b.sg2});
    fio::write_list(u, {MSG_TRACE_NOGAS2});
    fio::write(u, FMT_TRACE_4ES, {errval, b.dliq, b.h2o_kgl, b.Xh2o});
  } else {
    fio::write_list(u, {MSG_TRACE_GAS});
    fio::write(u, FMT_TRACE_GAS, {soluctl.IGASTR, s.npri, nmtc, s.ngas_flag, b.sg2, b.CG(1)});
    fio::write_list(u, {MSG_TRACE_GAS2});
    fio::write(u, FMT_TRACE_4ES, {b.cmg(1), errval, b.dliq, b.Xh2o});
  }
  fio::write_list(u, {MSG_TRACE_CP});
  fio::write(u, FMT_TRACE_5ES, {fio::Out::reals(b.cp.data(), s.npri)});
  fio::write_list(u, {MSG_TRACE_U2});
  fio::write(u, FMT_TRACE_5ES, {fio::Out::reals(b.U2.data(), s.npri)});
  fio::write_list(u, {MSG_TRACE_TT});
  fio::write(u, FMT_TRACE_5ES, {fio::Out::reals(b.tt.data(), s.npri)});
  fio::write_list(u, {MSG_TRACE_CS});
  if (s.naqx > 0) fio::write(u, FMT_TRACE_5ES, {fio::Out::reals(b.cs.data(), s.naqx)});
}

/// The non-convergence warning, written whole under the lock; sets nonconv.
void warn_nonconvergence(const NewtonBlock& b, const Failure& f) {
  PRTLOCK section;
  const FStr<10> name = FStr<10>::of(f.errname.str().substr(0, 10));
  fio::write(UNIT_RUNLOG, FMT_NONCONV_HEAD, {ELEMTAB.ELEM(b.ib), f.nctype, b.tc, b.sl});
  if (f.nctype == "absolute") {
    fio::write(UNIT_RUNLOG, FMT_NONCONV_ABSOLUTE, {name, f.errval, f.errtol});
    b.nonconv = 2;
  } else if (f.nctype == "mass bal") {
    fio::write(UNIT_RUNLOG, FMT_NONCONV_MASSBAL, {name, f.errval, f.errtol});
    b.nonconv = 1;
  } else {
    fio::write(UNIT_RUNLOG, FMT_NONCONV_RELATIVE, {name, f.errval, f.errtol});
    b.nonconv = 1;
  }
}

}  // namespace

void newtoneq(const NewtonEqArgs& a) {
  QV_VERSION(FMT_VERS_NEWTONEQ);
  NewtonBlock b{a, thread_work<NewtonWork>("newtoneq")};
  const ChemSys& s = chemsys;
  NewtonWork& w = b.w;
  const i64 npri = s.npri, nw = s.nw, mxitch = soluctl.MXITCH;
  Failure f;
  f.clear();
  f.errtol = soluctl.TOLCH;
  const bool reactions = s.naqx != 0 || s.nmin != 0 || s.nads != 0 || s.ngas != 0 || s.ntrx != 0;
  const double steplim = reactions ? 0.5 : 1000.0;
  // The rate laws read the block's liquid-filled porosity from its row of the block tables.
  BLOCKCHEM.phisl(b.ib) = b.phisl;
  start_solve(b);
  for (i64 i = 1; i <= npri; ++i) w.rhs_kin(i) = 0.0;
  b.iterch = mxitch;

  for (i64 k = 1; k <= mxitch; ++k) {
    b.Xh2o = b.cp(nw);
    b.cp(nw) = 1.0;
    b.iterch = k;
    f.clear();
    chemeq(b);
    oscillation_control(b);
    if (s.nmkin > 0) {
      if (soluctl.IRSFA == 1) rsfarea(b.ib, b.area_kin, b.rsf_f1, b.rsf_f2);
      cr_cp(b.ib, b.iterch, b.tk, b.omega_kin, b.omega_dir, b.rate_kin, w.pmech, w.dmech, b.logk_minkin_t,
            b.area_kin, b.sswink_t, w.rhs_kin, w.jac_kin, b.gamp, b.gams, b.cs, b.cp, b.Xh2o, b.sat_flips,
            b.sat_prev, b.tfac, b.lgamp);
    }
    mineral_list(b);
    i64 nmtc = npri + w.nm;
    jacobeq(b, nmtc);
    for (i64 i = 1; i <= npri; ++i) w.rhs_mb(i) = w.rhs(i);
    // A singular (or not finite) system gives no step: the iteration cannot pass its tests.
    const bool solved = kernel_solve(w.mat, w.rhs, nmtc);
    b.cp(nw) = b.Xh2o;
    bool all = relative_changes(b, f);
    for (i64 r = npri + 1; r <= nmtc; ++r) w.step(r) = w.rhs(r);
    if (!solved) all = false, f.errname.set("singular");
    if (f.errval > steplim)
      for (i64 r = 1; r <= nmtc; ++r) w.step(r) *= steplim / f.errval;
    if (all && converged(b, f)) return;
    const bool used_up = update(b);
    if (OPTIONS.MOPR(3) > 0 && b.ib == 1) debug_trace(b, nmtc, used_up ? 1.0 : f.errval);
  }
  warn_nonconvergence(b, f);
}
