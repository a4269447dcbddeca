/// The per-element connection lists.
#include "common/connlist.hpp"

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/team.hpp"

// Sorts connection ends by element with a counting sort: count, turn counts into starts, place
// entries, restore the starts. The build also copies both index columns, and a later call compares
// these with CONNTAB and returns early if they match. The rebuild writes shared tables serially,
// so it must finish before loops read them.
ConnList CONNLIST;

namespace {

/// The lists describe the current connection table.
bool lists_current() {
  const ConnList& L = CONNLIST;
  if (L.NEL != DIMS.NEL || L.NCON != DIMS.NCON || L.NEL == 0) return false;
  const i64* a = CONNTAB.NEX1.data();
  const i64* b = CONNTAB.NEX2.data();
  const i64* ka = L.NEX1.data();
  const i64* kb = L.NEX2.data();
  bool same = true;
  const i64 ncon = L.NCON;
  const int nt = team_size(2 * ncon, TEAM_GRAIN_VECTOR);
#pragma omp parallel for schedule(static) reduction(&& : same) num_threads(nt) if (nt > 1)
  for (i64 c = 0; c < ncon; ++c) same = same && a[c] == ka[c] && b[c] == kb[c];
  return same;
}

}  // namespace

void connection_lists() {
  if (lists_current()) return;
  ConnList& L = CONNLIST;
  const i64 nel = DIMS.NEL, ncon = DIMS.NCON;
  for (i64 n = 1; n <= nel + 1; ++n) L.PTR(n) = 0;
  auto inside = [nel](i64 n) { return n >= 1 && n <= nel; };
  for (i64 c = 1; c <= ncon; ++c) {
    const i64 n1 = CONNTAB.NEX1(c), n2 = CONNTAB.NEX2(c);
    L.NEX1(c) = n1;
    L.NEX2(c) = n2;
    if (inside(n1)) ++L.PTR(n1);
    if (inside(n2)) ++L.PTR(n2);
  }
  // Counts to starts, then fill in ascending connection order (side 1 before side 2).
  i64 at = 1;
  for (i64 n = 1; n <= nel; ++n) {
    const i64 k = L.PTR(n);
    L.PTR(n) = at;
    at += k;
  }
  L.PTR(nel + 1) = at;
  for (i64 c = 1; c <= ncon; ++c) {
    const i64 n1 = CONNTAB.NEX1(c), n2 = CONNTAB.NEX2(c);
    // Connection 3 gives entries 4 and 5, which decode to connection 3, sides 1 and 2.
    if (inside(n1)) L.ENTRY(L.PTR(n1)++) = 2 * c - 2;
    if (inside(n2)) L.ENTRY(L.PTR(n2)++) = 2 * c - 1;
  }
  // Filling moved each PTR(n) to the next element's start; shifting downwards avoids overwriting
  // unread values: 3, 4, 4 becomes 1, 3, 4.
  for (i64 n = nel; n >= 1; --n) L.PTR(n + 1) = L.PTR(n);
  L.PTR(1) = 1;
  L.NEL = nel;
  L.NCON = ncon;
}
