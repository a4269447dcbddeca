/// Checks that the flow equations need of the set-up, made once before the first step:
/// positive volumes of the active elements and distances of the connections, source types
/// with a source term, layered deliverability wells that hold their layers (a warning), tables that can
/// be interpolated, and confining beds with a defined diffusivity.
#include <cstdlib>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "run/inprec.hpp"
#include "run/messages.hpp"
#include "run/rfile.hpp"

namespace {

// Tests the finished tables for values the flow equations cannot use. rfile_flow_checks runs the
// five checks in turn and succeeds only if none of them raised ERRCNT. A failed check does not
// stop the next, so one run reports several problems. Comparisons are written as !(a > b) so that
// NaN fails as well.
void check_volumes() {
  for (i64 n = 1; n <= DIMS.NELA; ++n)
    if (!(ELEMTAB.EVOL(n) > 0.0)) input_error(MSG_ZERO_VOLUME, {ELEMTAB.ELEM(n), ELEMTAB.EVOL(n)});
}

void check_distances() {
  const ConnTab& C = CONNTAB;
  for (i64 i = 1; i <= DIMS.NCON; ++i) {
    i64 n1 = C.NEX1(i), n2 = C.NEX2(i);
    // Elements numbered above NELA are inactive; a connection between two of them may have zero
    // distance.
    if (n1 == 0 || n2 == 0 || (n1 > DIMS.NELA && n2 > DIMS.NELA)) continue;
    double d = C.DEL1(i) + C.DEL2(i);
    if (!(d > 0.0)) input_error(MSG_ZERO_DISTANCE, {i, C.ELEM1(i), C.ELEM2(i), d});
  }
}

/// Strictly increasing values v(1..n) of a source's table named what.
void check_increasing(const char* what, i64 src, const double* v, i64 n) {
  for (i64 k = 2; k <= n; ++k)
    if (!(v[k - 1] > v[k - 2])) {
      // k counts from 1 and only the first fault is reported: 0, 10, 10 fails at k = 3.
      input_error(MSG_TABLE_ORDER, {what, GENTAB.SOURCE(src), GENTAB.ELEG(src), k, v[k - 1], v[k - 2]});
      return;
    }
}

void check_sources() {
  const GenTab& G = GENTAB;
  const i64 delv = DIMS.NK1 + 1;
  i64 foff = 0, layers_left = 0;
  for (i64 n = 1; n <= DIMS.NOGN; ++n) {
    i64 code = G.ITYPG(n), L = std::llabs(G.LTAB(n));
    if (code == DIMS.NK1 + 3) input_error(MSG_VOLUMETRIC, {G.SOURCE(n), G.ELEG(n)});
    if (code == delv) {
      if (layers_left > 0) {
        --layers_left;
      } else if (L > 1) {
        bool ok = n + L - 1 <= DIMS.NOGN;
        // A well with L layers needs L consecutive deliverability sources, and the followers must
        // give a layer count of at most 1 or the same L.
        for (i64 j = n + 1; ok && j <= n + L - 1; ++j)
          ok = G.ITYPG(j) == delv && (std::llabs(G.LTAB(j)) <= 1 || std::llabs(G.LTAB(j)) == L);
        if (ok)
          layers_left = L - 1;
        else
          fio::write(UNIT_OUT, MSG_WELL_LAYERS, {G.SOURCE(n), G.ELEG(n), L, L - 1, L});
      }
    } else if (L > 1) {
      check_increasing("TIME TABLE", n, G.TIMTAB.data() + G.GTOFF(n), L);
    }
    if (G.NTABF(n) > 0) {
      if (foff + G.NTABF(n) <= MFTAB)
        check_increasing("CONDUCTIVITY-FACTOR TABLE", n, G.FTIM.data() + foff, G.NTABF(n));
      // The tables lie end to end in FTIM, so the offset must advance even when a table reaching
      // past MFTAB is left unchecked.
      foff += G.NTABF(n);
    }
  }
}

void check_well_tables() {
  const GenTab& G = GENTAB;
  for (i64 k = 1; k <= G.NWTAB; ++k) {
    i64 ng = G.NGW(k), nh = G.NHW(k);
    if (ng < 2 || nh < 2) {
      input_error(MSG_WELL_TABLE_SIZE, {G.WTNAME(k), ng, nh});
      continue;
    }
    const double* g = G.WTAB.data() + G.WTOFF(k);
    // One block holds the ng flow rates followed by the nh enthalpies.
    const double* h = g + ng;
    for (i64 j = 2; j <= ng; ++j)
      if (!(g[j - 1] > g[j - 2])) {
        input_error(MSG_WELL_TABLE_ORDER, {G.WTNAME(k), "FLOW RATE", j, g[j - 1], g[j - 2]});
        break;
      }
    for (i64 j = 2; j <= nh; ++j)
      if (!(h[j - 1] > h[j - 2])) {
        input_error(MSG_WELL_TABLE_ORDER, {G.WTNAME(k), "ENTHALPY", j, h[j - 1], h[j - 2]});
        break;
      }
  }
}

void check_beds() {
  if (PARAMS.MOP(15) <= 0 || DIMS.NEQ != DIMS.NK1 || DIMS.NEL < 1) return;
  // The confining beds take their properties from the domain of the last element.
  i64 m = ELEMTAB.EMAT(DIMS.NEL);
  const RockTab& R = ROCKTAB;
  if (!(R.CWET(m) > 0.0 && R.DROK(m) > 0.0 && R.SPHEAT(m) > 0.0))
    input_error(MSG_BED_PROPERTIES, {ELEMTAB.ELEM(DIMS.NEL), R.MAT(m), R.CWET(m), R.DROK(m), R.SPHEAT(m)});
}

}  // namespace

bool rfile_flow_checks() {
  i64 before = ERRCNT;
  check_volumes();
  check_distances();
  check_sources();
  check_well_tables();
  check_beds();
  return ERRCNT == before;
}
