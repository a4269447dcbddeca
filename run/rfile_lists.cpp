/// Per-element connection lists, connection direction vectors and the output order (built
/// in plot mode only, KDATA mod 10 >= 4, for the plot files).
#include <omp.h>

#include <cmath>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/gridlists.hpp"
#include "common/params.hpp"
#include "run/inprec.hpp"
#include "run/messages.hpp"
#include "run/rfile.hpp"

namespace {

/// Direction vectors of connections lo..hi: half a unit vector from the second element's
/// centre towards the first's, and the same divided by the interface area.
void RFILE_omp1(i64 lo, i64 hi) {
  const ElemTab& E = ELEMTAB;
  const ConnTab& C = CONNTAB;
  for (i64 i = lo; i <= hi; ++i) {
    i64 a = C.NEX1(i), b = C.NEX2(i);
    double d[3] = {E.XC(a) - E.XC(b), E.YC(a) - E.YC(b), E.ZC(a) - E.ZC(b)};
    // Twice the distance, which makes the vector half a unit long. Centres 3 and 4 apart along x
    // and y give len = 10 and the components 0.3 and 0.4.
    double len = 2 * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Coinciding centres then give a zero vector instead of a division by zero.
    if (len == 0) len = 1;
    for (i64 j = 1; j <= 3; ++j) {
      GRIDLISTS.CDIR(j, i) = d[j - 1] / len;
      GRIDLISTS.CDIRA(j, i) = GRIDLISTS.CDIR(j, i) / C.AREA(i);
    }
  }
}

}  // namespace

bool rfile_lists() {
  GridLists& G = GRIDLISTS;
  const ConnTab& C = CONNTAB;
  i64 nel = DIMS.NEL, ncon = DIMS.NCON;
  for (i64 k = 1; k <= MCXTRA; ++k) G.ICXTRA(k) = 0;
  for (i64 n = 1; n <= nel; ++n) {
    G.NCSLOT(n) = G.NCXTRA(n) = G.KCXTRA(n) = 0;
    for (i64 s = 1; s <= MCSLOT; ++s) G.ICSLOT(s, n) = 0;
  }
  // First pass: each connection is entered at both its elements. The first MCSLOT of an element go
  // into its slots, and the rest are only counted.
  for (i64 i = 1; i <= ncon; ++i) {
    for (i64 e : {C.NEX1(i), C.NEX2(i)}) {
      if (G.NCSLOT(e) < MCSLOT) G.ICSLOT(++G.NCSLOT(e), e) = i;
      else ++G.NCXTRA(e);
    }
  }
  i64 total = 0;
  for (i64 n = 1; n <= nel; ++n) {
    // Running sum of the extra counts: 2, 0 and 3 give the offsets 0, 2 and 2.
    G.KCXTRA(n) = n == 1 ? 0 : G.KCXTRA(n - 1) + G.NCXTRA(n - 1);
    total += G.NCXTRA(n);
  }
  // The second pass counts again from zero, so this must come after the offsets are formed.
  for (i64 n = 1; n <= nel; ++n) G.NCXTRA(n) = G.NCSLOT(n) = 0;
  if (total > MCXTRA) {
    fio::write_list(UNIT_OUT, {"Whoops, total number of extra connections, ", total, " > ", MCXTRA,
                               " = nxtramx, need larger nxtramx"});
    ++ERRCNT;
    return false;
  }
  for (i64 i = 1; i <= ncon; ++i) {
    for (i64 e : {C.NEX1(i), C.NEX2(i)}) {
      // The order is that of the first pass, so the same connections overflow and fill the ranges
      // sized for them.
      if (G.NCSLOT(e) < MCSLOT) ++G.NCSLOT(e);
      else G.ICXTRA(G.KCXTRA(e) + ++G.NCXTRA(e)) = i;
    }
  }
  // A zero interface area has no direction vector per area.
  bool ok = true;
  // Must precede the parallel loop, which divides by the area. All bad connections are reported
  // before the return, and a NaN area counts as bad.
  for (i64 i = 1; i <= ncon; ++i) {
    if (!(C.AREA(i) > 0)) {
      input_error(MSG_ZERO_AREA, {i, C.ELEM1(i), C.ELEM2(i), C.AREA(i)});
      ok = false;
    }
  }
  if (!ok) return false;
#pragma omp parallel
  {
    int nt = omp_get_num_threads(), t = omp_get_thread_num();
    // Rounded up: 10 connections on 4 threads give 1-3, 4-6, 7-9 and 10. The ranges do not
    // overlap, so the threads need no lock. A thread left without connections has lo > hi.
    i64 chunk = (ncon + nt - 1) / nt;
    i64 lo = 1 + t * chunk, hi = lo + chunk - 1 < ncon ? lo + chunk - 1 : ncon;
    if (lo <= hi) RFILE_omp1(lo, hi);
  }
  OptionsTab& O = OPTIONS;
  if (O.IOUTPT == 1 && O.NZP >= 1) {
    if (O.NXP * O.NYP * O.NZP != nel || O.NXP < 1 || O.NYP < 1) {
      input_error(MSG_ORDER, {O.NXP * O.NYP * O.NZP, nel});
      return false;
    }
    i64 pos = 0;
    // Output runs x, y, z from fastest to slowest, while elements are numbered x, z, y. In a 2 by
    // 2 by 2 grid, position 3 (ix = 0, iy = 1, iz = 0) is element 1 + 4 = 5.
    for (i64 iz = 0; iz < O.NZP; ++iz)
      for (i64 iy = 0; iy < O.NYP; ++iy)
        for (i64 ix = 0; ix < O.NXP; ++ix) G.IORDER(++pos) = 1 + ix + O.NXP * iz + O.NXP * O.NZP * iy;
  } else {
    for (i64 n = 1; n <= nel; ++n) G.IORDER(n) = 0;
  }
  return true;
}
