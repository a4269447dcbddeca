/// The flow-equation assembly. One call:
///  1. first call: version record, FACAREA = 1, the parity of MOP(11), NER = 1;
///  2. accumulation terms of every active element over its NEQ1 sets: the diagonal blocks
///     (first NELA NEQ^2 triplets) and R = accumulation - ACCOLD;
///  3. sinks and sources (QU) and the reaction feedback of the chemistry; stop on IERFLG 3;
///  4. confining-bed heat exchange (QLOSS); the repeated property evaluation at the first
///     iteration with block-by-block permeability modification or capillary scaling;
///  5. every connection with an active element: the NFLX flux sets (conn_heat, conn_phase),
///     the residuals, the diagonal blocks and two appended triplets per active pair;
///  6. the largest relative residual RESMAX (a NaN residual makes it NaN).
#include "flow/multi.hpp"

#include <cmath>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "flow/connflux.hpp"
#include "flow/formats.hpp"
#include "flow/multi_conn.hpp"
#include "flow/qloss.hpp"
#include "flow/qu.hpp"
#include "flow/rxterms.hpp"
#include "props/eos.hpp"

MultiState MULTISTATE;
void (*MULTI_EOS)() = EOS;

namespace {

using namespace flow_fmt;


/// The sources with conductivity-factor tables of the assembly.
CondFactors FACS;

/// Row (and column) number of equation (variable) k of element n.
inline i64 eqn(i64 n, i64 k) { return DIMS.NEQ * (n - 1) + k; }
/// Triplet position of entry (k, l) of element n's diagonal block.
inline i64 dpos(i64 n, i64 k, i64 l) { return DIMS.NEQ * DIMS.NEQ * (n - 1) + DIMS.NEQ * (k - 1) + l; }
/// Entry of the per-element primary-variable arrays.
inline i64 xpos(i64 n, i64 k) { return DIMS.NK1 * (n - 1) + k; }

/// Mass and heat per unit volume of element n in each of its sets; the diagonal block and
/// the residuals. The porosity responds to pressure and temperature, for the fluids and the
/// rock alike, so that the heat stored is the same before and after the porosity update.
void accumulate(i64 n) {
  const auto& par = SECPAR.PAR;
  const PrimVar& V = PRIMVAR;
  const ElemTab& E = ELEMTAB;
  Arr2<double, MNK1, MNEQ1> D;
  const i64 neq = DIMS.NEQ, nk = DIMS.NK, nk1 = DIMS.NK1, neq1 = DIMS.NEQ1;
  const i64 m = E.EMAT(n);
  const double compr = ROCKTAB.COMPR(m), expan = ROCKTAB.EXPAN(m);
  const double rock = E.SPHEATE(n) * ROCKTAB.DROK(m);
  const double p0 = V.X(xpos(n, 1)) + V.DX(xpos(n, 1));
  double phi_last = 0.0;
  for (i64 s = 1; s <= neq1; ++s) {
    for (i64 k = 1; k <= nk1; ++k) D(k, s) = 0.0;
    i64 off = par_set(n, s);
    double p = p0 + (s == 2 ? V.DELX(xpos(n, 1)) : 0.0);
    double t = par(par_temp(off));
    double phi = E.PHI(n) * (1.0 + compr * (p - E.PREF(n)) + expan * (t - E.TREF(n)));
    for (i64 ph = 1; ph <= DIMS.NPH; ++ph) {
      i64 b = par_phase(off, ph);
      double sat = par(b + PW_SAT);
      if (sat == 0.0) continue;
      double rho = par(b + PW_DEN);
      for (i64 k = 1; k <= nk; ++k) D(k, s) += phi * sat * rho * par(b + pw_mass(k));
      D(nk1, s) += phi * sat * (rho * par(b + PW_ENTH) - p);
    }
    D(nk1, s) += (1.0 - phi) * rock * t;
    if (s == neq1) phi_last = phi;
  }
  if (PARAMS.MOP(3) >= 3) fio::write(UNIT_OUT, FMT_ACCUM_ELEM, {E.ELEM(n), fio::Out::reals(D.col(1), neq)});
  auto& J = JACOBIAN;
  for (i64 k = 1; k <= neq; ++k) {
    for (i64 l = 1; l <= neq; ++l) {
      i64 pos = dpos(n, k, l);
      J.IRN(pos) = eqn(n, k);
      J.ICN(pos) = eqn(n, l);
      J.CO(pos) = -(D(k, l + 1) - D(k, 1)) / V.DELX(xpos(n, l));
    }
    // Without pore space the mass balances are empty: a unit diagonal keeps them solvable.
    if (phi_last == 0.0 && k < nk1) J.CO(dpos(n, k, k)) = 1.0;
    J.R(eqn(n, k)) = D(k, 1) - J.ACCOLD(eqn(n, k));
  }
}

/// Capillary pressures of every phase in every set of elements 1..last divided by sqrt(PMX).
void scale_capillary(i64 last) {
  for (i64 n = 1; n <= last; ++n) {
    double pmx = ELEMTAB.PMX(n);
    if (pmx == 0.0) continue;
    double c = 1.0 / std::sqrt(pmx);
    for (i64 s = 1; s <= DIMS.NEQ1; ++s)
      for (i64 ph = 1; ph <= DIMS.NPH; ++ph) SECPAR.PAR(par_phase(par_set(n, s), ph) + PW_PCAP) *= c;
  }
}

/// Sources with a conductivity-factor table, their elements and table offsets.
void gather_factors() {
  CondFactors& f = FACS;
  f.n = 0;
  f.t = STEPSTATE.SUMTIM + STEPSTATE.DELTEX;
  i64 off = 0;
  for (i64 j = 1; j <= DIMS.NOGN; ++j) {
    i64 np = GENTAB.NTABF(j);
    if (np <= 0) continue;
    if (f.n < MFTAB) {
      ++f.n;
      f.src(f.n) = j;
      f.elem(f.n) = GENTAB.NEXG(j);
      f.off(f.n) = off;
    }
    off += np;
  }
}

/// RESMAX, NER, KER: the largest residual relative to the old accumulation (absolute,
/// divided by RE2, where that is below RE2); a NaN residual makes RESMAX NaN.
void residual_max() {
  StepState& S = STEPSTATE;
  const auto& J = JACOBIAN;
  const i64 neq = DIMS.NEQ;
  const bool print = PARAMS.MOP(3) >= 2;
  const double re2 = PARAMS.RE2;
  S.RESMAX = 0.0;
  if (print) fio::write(UNIT_OUT, FMT_RESID_HEAD);
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    if (print)
      fio::write(UNIT_OUT, FMT_RESID_ELEM, {ELEMTAB.ELEM(n), fio::Out::reals(J.R.at(eqn(n, 1)), neq)});
    for (i64 k = 1; k <= neq; ++k) {
      double r = J.R(eqn(n, k)), acc = J.ACCOLD(eqn(n, k));
      double rel = std::abs(acc) >= re2 ? std::abs(r / acc) : std::abs(r) / re2;
      if (std::isnan(rel)) {
        if (!std::isnan(S.RESMAX)) {
          S.RESMAX = rel;
          S.NER = n;
          S.KER = k;
        }
      } else if (rel > S.RESMAX) {
        S.RESMAX = rel;
        S.NER = n;
        S.KER = k;
      }
    }
  }
}

}  // namespace

void MULTI() {
  QV_VERSION(FMT_VERS_MULTI);
  MultiState& M = MULTISTATE;
  StepState& S = STEPSTATE;
  if (M.NCALL == 0) {
    for (i64 n = 1; n <= DIMS.NEL; ++n) FLOWRES.FACAREA(n) = 1.0;
    M.MOP11PAR = PARAMS.MOP(11) % 2;
    S.NER = 1;
  }
  ++M.NCALL;
  JACOBIAN.NZ = 0;
  if (PARAMS.MOP(3) >= 2) fio::write(UNIT_OUT, FMT_MULTI_HEAD, {S.KCYC, S.ITER});
  if (PARAMS.MOP(3) >= 3) fio::write(UNIT_OUT, FMT_ACCUM_HEAD);
  // Each element writes its own residuals and diagonal block; the print-out keeps one thread.
  const i64 nela = DIMS.NELA;
  const int nt = team_size(nela, TEAM_GRAIN_LIGHT);
#pragma omp parallel for schedule(static) num_threads(nt) if (nt > 1 && PARAMS.MOP(3) < 3)
  for (i64 n = 1; n <= nela; ++n) accumulate(n);
  JACOBIAN.NZ = DIMS.NELA * DIMS.NEQ * DIMS.NEQ;

  if (DIMS.NOGN != 0) QU();
  FLOWFEED.ICO2MOD = 1;
  FLOWFEED.IALTMOD = 0;
  if (OPTIONS.MOPR(1) == 0 && soluctl.IRXSRC > 0) QLOSS_Rco2();
  if (OPTIONS.MOPR(25) == 1) QLOSS_Rh2o();
  if (OPTIONS.MOPR(1) == 0 && OPTIONS.MOPR(12) > 0) Qreaction();
  if (S.IERFLG == 3) return;

  if (PARAMS.MOP(15) > 0) QLOSS();
  if (PMODE != 0) {
    if (S.ITER == 1) {
      MULTI_EOS();
      if (S.IERFLG != 0) return;
    }
    scale_capillary(M.NCALL == 1 ? DIMS.NEL : DIMS.NELA);
  } else if (OPTIONS.MOPR(6) > 0 && S.ITER == 1) {
    MULTI_EOS();
    if (S.IERFLG != 0) return;
  }

  gather_factors();
  multi_connections(FACS);
  residual_max();
}
