/// The connection loop of the flow assembly. Each connection writes only its own entries:
/// the connection results, its appended triplets (at places counted beforehand) and its
/// terms for the two elements. A loop over the elements then adds the terms of each
/// element's connections in connection order to its residuals and diagonal block, and sets
/// its FACAREA from the last connection that gave one: the same sums, in the same order,
/// as one loop over the connections writing into the elements.
#include "flow/multi_conn.hpp"

#include <omp.h>

#include "common/connlist.hpp"
#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/outhold.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "flow/formats.hpp"
#include "flow/multi.hpp"

namespace {

using namespace flow_fmt;

constexpr i64 TSIDE = MNEQ + MNEQ * MNEQ;  ///< terms of one side: residuals, then the diagonal block

/// What each connection leaves for the element loop.
struct ConnTerms {
  Arr1<i64, MNCON> BASE;       ///< triplets before its appended ones (-1: not evaluated)
  Arr1<double, 2 * TSIDE * MNCON> T;  ///< terms of side 1, then side 2, TSIDE each
  Arr1<double, 2 * MNCON> FA;  ///< area factors of its two elements
  Arr1<unsigned char, 2 * MNCON> FASET;  ///< whether it set them
};
ConnTerms CT;

inline i64 eqn(i64 n, i64 k) { return DIMS.NEQ * (n - 1) + k; }
inline i64 dpos(i64 n, i64 k, i64 l) { return DIMS.NEQ * DIMS.NEQ * (n - 1) + DIMS.NEQ * (k - 1) + l; }
inline i64 xpos(i64 n, i64 k) { return DIMS.NK1 * (n - 1) + k; }
/// Term j (1..TSIDE) of side s of connection i.
inline double& term(i64 i, i64 s, i64 j) { return CT.T(2 * TSIDE * (i - 1) + TSIDE * (s - 1) + j); }

/// The connection is evaluated: both elements given and one of them active.
inline bool evaluated(i64 n1, i64 n2) { return n1 != 0 && n2 != 0 && (n1 <= DIMS.NELA || n2 <= DIMS.NELA); }

/// The NFLX flux sets of connection i between n1 and n2, its appended triplets from
/// position base + 1 and its terms.
void connection(i64 i, i64 n1, i64 n2, i64 base, const CondFactors& facs) {
  const ConnTab& C = CONNTAB;
  const PrimVar& V = PRIMVAR;
  const i64 neq = DIMS.NEQ, neq1 = DIMS.NEQ1, nk1 = DIMS.NK1, nflx = DIMS.NFLX;
  ConnWork w;
  w.I = i;
  w.N1 = n1;
  w.N2 = n2;
  w.m1 = ELEMTAB.EMAT(n1);
  w.m2 = ELEMTAB.EMAT(n2);
  w.isox = C.ISOX(i);
  w.D1 = C.DEL1(i);
  w.D2 = C.DEL2(i);
  w.D = w.D1 + w.D2;
  w.WT = w.D2 / w.D;
  w.AREA = C.AREA(i);
  w.G = PARAMS.GF * C.BETA(i);
  w.facs = &facs;
  w.fric = false;
  w.FA1set = w.FA2set = false;
  w.FA1 = w.FA2 = 0.0;
  const double v1 = STEPSTATE.FORD / ELEMTAB.EVOL(n1), v2 = STEPSTATE.FORD / ELEMTAB.EVOL(n2);
  if (PARAMS.MOP(3) >= 4)
    fio::write(UNIT_OUT, FMT_CONN_HEAD, {i, ELEMTAB.ELEM(n1), ELEMTAB.ELEM(n2), v1, v2});
  if (DIMS.NB == 8)
    for (i64 j = 1; j <= DIMS.NK * DIMS.NPH; ++j) FLOWRES.FLOD(j + (i - 1) * DIMS.NK * DIMS.NPH) = 0.0;
  w.wellbore = w.isox == 5 && PARAMS.MOP(17) > 0;
  w.nk = DIMS.NK;
  w.diffusion = DIMS.NK != 1 && DIMS.NB == 8;
  w.mop3 = PARAMS.MOP(3);
  w.mop11 = PARAMS.MOP(11);
  w.mop11par = MULTISTATE.MOP11PAR;
  w.mop18 = PARAMS.MOP(18);
  w.wup = PARAMS.WUP;
  const double p1 = V.X(xpos(n1, 1)) + V.DX(xpos(n1, 1)), p2 = V.X(xpos(n2, 1)) + V.DX(xpos(n2, 1));
  // Each set of the two elements as the flux sets take it: set s + 1 of the first element in
  // flux set s + 1, of the second in flux set NEQ1 + s, set 1 of each in all the others.
  const bool conduction = C.SIGX(i) >= 0.0;
  // Without an energy equation the heat flow of the derivative sets enters no equation and
  // is printed only from MOP(3) 8 on: it is formed for the current state alone (FLOH).
  const bool heat_sets = neq == nk1 || w.mop3 >= 8;
  for (i64 s = 1; s <= neq1; ++s) {
    auto side = [&](i64 n, i64 m, double p, SideSet& d) {
      d.off = par_set(n, s);
      d.P = p + (s == 2 ? V.DELX(xpos(n, 1)) : 0.0);
      d.T = SECPAR.PAR(par_temp(d.off));
      d.lam = conduction && (s == 1 || heat_sets) ? side_conductivity(n, m, d.off) : 0.0;
      side_phases(w, n, m, d.off, d.P, d);
    };
    side(n1, w.m1, p1, w.side1[s - 1]);
    side(n2, w.m2, p2, w.side2[s - 1]);
  }
  for (i64 l = 1; l <= nflx; ++l) {
    i64 s1 = l >= 2 && l <= neq1 ? l : 1;
    i64 s2 = l > neq1 ? l - neq : 1;
    w.L = l;
    w.s1 = &w.side1[s1 - 1];
    w.s2 = &w.side2[s2 - 1];
    w.off1 = w.s1->off;
    w.off2 = w.s2->off;
    w.P1 = w.s1->P;
    w.P2 = w.s2->P;
    w.DPX = (w.P2 - w.P1) / w.D;
    double* f = w.F.col(l);
    if (nk1 == 4) {  // the module's three components and heat
      f[0] = f[1] = f[2] = f[3] = 0.0;
    } else {
      for (i64 k = 0; k < nk1; ++k) f[k] = 0.0;
    }
    if (l == 1 || heat_sets) conn_heat(w);
    conn_phases(w);
  }
  FLOWRES.FLOH(i) = w.F(nk1, 1);
  CT.FA(2 * i - 1) = w.FA1;
  CT.FA(2 * i) = w.FA2;
  CT.FASET(2 * i - 1) = w.FA1set;
  CT.FASET(2 * i) = w.FA2set;

  auto& J = JACOBIAN;
  const bool a1 = n1 <= DIMS.NELA, a2 = n2 <= DIMS.NELA;
  const auto& F = w.F;
  for (i64 k = 1; k <= neq; ++k) {
    // Terms as the loop over the connections forms them: minus for the residual of the
    // first element and plus for its diagonal block, the opposite for the second.
    if (a1) {
      term(i, 1, k) = -(v1 * F(k, 1));
      for (i64 l = 1; l <= neq; ++l)
        term(i, 1, neq + neq * (k - 1) + l) = v1 * (F(k, 1 + l) - F(k, 1)) / V.DELX(xpos(n1, l));
    }
    if (a2) {
      term(i, 2, k) = v2 * F(k, 1);
      for (i64 l = 1; l <= neq; ++l)
        term(i, 2, neq + neq * (k - 1) + l) = -(v2 * (F(k, neq1 + l) - F(k, 1)) / V.DELX(xpos(n2, l)));
    }
    if (a1 && a2) {
      for (i64 l = 1; l <= neq; ++l) {
        i64 z = base + 2 * (neq * (k - 1) + l) - 1;
        J.IRN(z) = eqn(n1, k);
        J.ICN(z) = eqn(n2, l);
        J.CO(z) = v1 * (F(k, neq1 + l) - F(k, 1)) / V.DELX(xpos(n2, l));
        ++z;
        J.IRN(z) = eqn(n2, k);
        J.ICN(z) = eqn(n1, l);
        J.CO(z) = -v2 * (F(k, 1 + l) - F(k, 1)) / V.DELX(xpos(n1, l));
      }
    }
  }
}

/// Where each connection's appended triplets go (-1: not evaluated); the triplets in all.
i64 count_triplets() {
  const i64 nb = 2 * DIMS.NEQ * DIMS.NEQ;
  i64 nz = JACOBIAN.NZ;
  for (i64 i = 1; i <= DIMS.NCON; ++i) {
    const i64 n1 = CONNTAB.NEX1(i), n2 = CONNTAB.NEX2(i);
    if (!evaluated(n1, n2)) {
      CT.BASE(i) = -1;
      continue;
    }
    CT.BASE(i) = nz;
    if (n1 <= DIMS.NELA && n2 <= DIMS.NELA) nz += nb;
  }
  return nz;
}

/// Element n: the terms of its connections into its residuals and diagonal block (active
/// elements), the area factor of the last connection that set one.
void gather(i64 n) {
  const ConnList& L = CONNLIST;
  const i64 neq = DIMS.NEQ;
  const bool active = n <= DIMS.NELA;
  auto& J = JACOBIAN;
  for (i64 e = L.PTR(n); e < L.PTR(n + 1); ++e) {
    const i64 ent = L.ENTRY(e), i = connlist_conn(ent), s = connlist_side(ent);
    if (CT.BASE(i) < 0) continue;
    if (CT.FASET(2 * (i - 1) + s)) FLOWRES.FACAREA(n) = CT.FA(2 * (i - 1) + s);
    if (!active) continue;
    for (i64 k = 1; k <= neq; ++k) {
      J.R(eqn(n, k)) += term(i, s, k);
      for (i64 l = 1; l <= neq; ++l) J.CO(dpos(n, k, l)) += term(i, s, neq + neq * (k - 1) + l);
    }
  }
}

/// Some connection takes the wellbore friction model, which passes KVERT on.
bool friction_chain() {
  if (PARAMS.MOP(17) <= 0) return false;
  for (i64 i = 1; i <= DIMS.NCON; ++i)
    if (CONNTAB.ISOX(i) == 5) return true;
  return false;
}

}  // namespace

void multi_connections(const CondFactors& facs) {
  connection_lists();
  const i64 ncon = DIMS.NCON, nel = DIMS.NEL;
  const i64 nz = count_triplets();
  const int nt = team_size(ncon, TEAM_GRAIN_CONNECTION);
  const bool par = PARAMS.MOP(3) < 4 && !friction_chain() && nt > 1;
  if (par) {
#pragma omp parallel num_threads(nt)
    {
      fio::OutHold hold;
#pragma omp for schedule(static)
      for (i64 i = 1; i <= ncon; ++i) {
        if (CT.BASE(i) < 0) continue;
        fio::out_hold_item(i);
        connection(i, CONNTAB.NEX1(i), CONNTAB.NEX2(i), CT.BASE(i), facs);
      }
    }
    fio::out_hold_replay();
  } else {
    for (i64 i = 1; i <= ncon; ++i)
      if (CT.BASE(i) >= 0) connection(i, CONNTAB.NEX1(i), CONNTAB.NEX2(i), CT.BASE(i), facs);
  }
  JACOBIAN.NZ = nz;
  const int ng = team_size(nel, TEAM_GRAIN_LIGHT);
#pragma omp parallel for schedule(static) num_threads(ng) if (ng > 1)
  for (i64 n = 1; n <= nel; ++n) gather(n);
}
