/// Neighbour lists and block-position tables of the flow Jacobian, built once from the
/// connection list and the triplet order of the assembly (the same at every iteration).
#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "flow/solvers/formats.hpp"
#include "flow/solvers/preproc.hpp"

PreprocTab PREPROC;

void ELINDX() {
  QV_VERSION(FMT_VERS_ELINDX);
  const i64 nel = DIMS.NEL, nela = DIMS.NELA;
  auto& ptr = PREPROC.nbrptr;
  auto& lst = PREPROC.nbrlst;
  // Counts (held in ptr for the moment): the element itself and one per connection of
  // which it is an active end.
  for (i64 n = 1; n <= nel; ++n) ptr(n) = 1;
  for (i64 k = 1; k <= DIMS.NCON; ++k) {
    i64 n1 = CONNTAB.NEX1(k), n2 = CONNTAB.NEX2(k);
    if (n1 == 0 || n2 == 0) continue;
    if (n1 <= nela) ++ptr(n1);
    if (n2 <= nela) ++ptr(n2);
  }
  i64 next = 1;
  for (i64 n = 1; n <= nel; ++n) {
    i64 cnt = ptr(n);
    ptr(n) = next;
    next += cnt;
  }
  ptr(nel + 1) = next;
  // Fill: the element first, then the other ends in connection order; the next free slot
  // of element n is tracked through fill(n) = ptr(n) + entries so far, held in nlow.
  auto& fill = PREPROC.nlow;
  for (i64 n = 1; n <= nel; ++n) {
    lst(ptr(n)) = n;
    fill(n) = ptr(n) + 1;
  }
  for (i64 k = 1; k <= DIMS.NCON; ++k) {
    i64 n1 = CONNTAB.NEX1(k), n2 = CONNTAB.NEX2(k);
    if (n1 == 0 || n2 == 0 || (n1 > nela && n2 > nela)) continue;
    if (n1 <= nela) lst(fill(n1)++) = n2;
    if (n2 <= nela) lst(fill(n2)++) = n1;
  }
  // Each list ascending (Shell sort), then the element itself moved to the front.
  for (i64 n = 1; n <= nel; ++n) {
    i64 b = ptr(n), len = ptr(n + 1) - b;
    for (i64 gap = len / 2; gap >= 1; gap /= 2)
      for (i64 i = gap; i < len; ++i) {
        i64 v = lst(b + i), j = i;
        while (j >= gap && lst(b + j - gap) > v) {
          lst(b + j) = lst(b + j - gap);
          j -= gap;
        }
        lst(b + j) = v;
      }
    for (i64 i = 0; i < len; ++i)
      if (lst(b + i) == n) {
        lst(b + i) = lst(b);
        lst(b) = n;
        break;
      }
  }
  for (i64 n = 1; n <= nel; ++n) fill(n) = 0;
}

namespace {

/// Place triplet k (row equation r, column equation c) of the block between element er and
/// its neighbour ec among er's upper or lower pairs (in list order). Two
/// connections between one pair of elements give two blocks: the n-th triplet of an entry
/// goes to the n-th occurrence of the neighbour, the first whose slot is still free.
bool place(i64 er, i64 ec, i64 r, i64 c, i64 k, bool upper) {
  const i64 m0 = upper ? PREPROC.uppsum(er) : PREPROC.lowsum(er);
  i64 t = 0;
  for (i64 p = PREPROC.nbrptr(er) + 1; p < PREPROC.nbrptr(er + 1); ++p) {
    const i64 nb = PREPROC.nbrlst(p);
    if (upper ? nb <= er : nb >= er) continue;
    ++t;
    if (nb != ec) continue;
    i64& slot = upper ? isumpp(m0 + t, c, r) : isummm(m0 + t, c, r);
    if (slot != NULLPOS) continue;
    slot = k;
    return true;
  }
  return false;
}

}  // namespace

void REASSN() {
  QV_VERSION(FMT_VERS_REASSN);
  const i64 nela = DIMS.NELA, neq = DIMS.NEQ;
  // Lower and upper neighbours; after the element itself the list holds its lower
  // neighbours, then its upper ones.
  PREPROC.lowsum(1) = 0;
  PREPROC.uppsum(1) = 0;
  for (i64 n = 1; n <= nela; ++n) {
    i64 nl = 0, nu = 0;
    for (i64 p = PREPROC.nbrptr(n) + 1; p < PREPROC.nbrptr(n + 1); ++p) {
      if (PREPROC.nbrlst(p) < n) ++nl;
      else if (PREPROC.nbrlst(p) > n) ++nu;
    }
    PREPROC.nlow(n) = nl;
    PREPROC.nupp(n) = nu;
    PREPROC.lowsum(n + 1) = PREPROC.lowsum(n) + nl;
    PREPROC.uppsum(n + 1) = PREPROC.uppsum(n) + nu;
  }
  const i64 nup = PREPROC.uppsum(nela + 1), ndn = PREPROC.lowsum(nela + 1);
  if (nup > NCONUP) {
    fio::write(IUFLOW, FMT_RA_PP_FULL, {nup});
    stop_run(EXIT_FAILED);
  }
  if (ndn > NCONDN) {
    fio::write(IUFLOW, FMT_RA_MM_FULL, {ndn});
    stop_run(EXIT_FAILED);
  }
  for (i64 q = 1; q <= MBLK * nela; ++q) PREPROC.dd(q) = NULLPOS;
  for (i64 q = 1; q <= MBLK * nup; ++q) PREPROC.pp(q) = NULLPOS;
  for (i64 q = 1; q <= MBLK * ndn; ++q) PREPROC.mm(q) = NULLPOS;

  i64 unplaced = 0;
  for (i64 k = 1; k <= JACOBIAN.NZ; ++k) {
    i64 er = (JACOBIAN.IRN(k) - 1) / neq + 1, r = JACOBIAN.IRN(k) - neq * (er - 1);
    i64 ec = (JACOBIAN.ICN(k) - 1) / neq + 1, c = JACOBIAN.ICN(k) - neq * (ec - 1);
    if (er < 1 || er > nela || ec < 1 || ec > nela) { ++unplaced; continue; }
    if (er == ec) isumdd(c, r, er) = k;
    else if (!place(er, ec, r, c, k, er < ec)) ++unplaced;
  }
  PREPROC.BUILT = 1;
  PREPROC.NZB = JACOBIAN.NZ;
  PREPROC.NEQB = neq;
  PREPROC.NUNPL = unplaced;
  PREPROC.USABLE = unplaced == 0 ? 1 : 0;
  if (unplaced > 0) fio::write(IUFLOW, FMT_RA_UNPLACED, {unplaced});
}
