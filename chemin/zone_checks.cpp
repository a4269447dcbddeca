/// Zone numbers of the grid blocks against the waters and zones of chemical.inp.
#include "chemin/zone_checks.hpp"

#include "chemin/chemrec.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/stop.hpp"

namespace zonecheck {

namespace {

// The four items go in as block name, variable, number and kind; require_taken and require_among
// both pass them in this order.
constexpr std::string_view FMT_NOT_TAKEN =
    "(/,1X,'Error: grid block ',A5,' has ',A,' = ',I0,', but no ',A,' of chemical.inp',' has that number - stop')";
// The limit comes before the noun here, so the arguments end with count and then what, unlike the
// layout above.
constexpr std::string_view FMT_OUTSIDE =
    "(/,1X,'Error: grid block ',A5,' has ',A,' = ',I0,', outside 0 to ',I0,' (the ',A,' of chemical.inp) - stop')";

constexpr std::string_view FMT_BEYOND =
    "(/,1X,'Error: grid block ',A5,' has ',A,' = ',I0,', beyond the ',I0,' ',A,' - stop')";

/// Which grid blocks name a water or zone of the block being read (main thread, input only).
Arr1<unsigned char, MNEL> TAKEN;

}  // namespace

void clear_taken() {
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) TAKEN(n) = 0;
}

void take_all() {
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) TAKEN(n) = 1;
}

void take_numbered(const Arr1<i64, MNEL>& iz, i64 a, i64 b) {
  // Marks are only added, so calls for successive zones accumulate until clear_taken: with a = 3
  // and b = 12, blocks numbered 3 or 12 join those already marked.
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n)
    if (iz(n) == a || iz(n) == b) TAKEN(n) = 1;
}

void require_taken(std::string_view var, std::string_view kind, const Arr1<i64, MNEL>& iz, i64 nzones) {
  if (nzones <= 0) return;
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    // Zero means no zone and needs no mark, but a negative number is not exempt.
    if (iz(n) == 0 || TAKEN(n) != 0) continue;
    chemrec::both_fmt(FMT_NOT_TAKEN, {ELEMTAB.ELEM(n), var, iz(n), kind});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
}

void require_within(std::string_view var, std::string_view what, const Arr1<i64, MNEL>& iz, i64 count) {
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    // With count 3, the numbers 0 and 3 pass while -1 and 4 stop the run; with count 0 only 0
    // passes.
    if (iz(n) >= 0 && iz(n) <= count) continue;
    chemrec::both_fmt(FMT_OUTSIDE, {ELEMTAB.ELEM(n), var, iz(n), count, what});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
}

void require_among(std::string_view var, std::string_view kind, const Arr1<i64, MNEL>& iz, const i64* numbers,
                   i64 n, i64 cap, std::string_view what) {
  for (i64 b = 1; b <= FLOWCHEM.nel; ++b) {
    // Negative numbers are skipped like zero here, unlike in require_within.
    if (iz(b) <= 0) continue;
    if (n == 0 && iz(b) > cap) {
      chemrec::both_fmt(FMT_BEYOND, {ELEMTAB.ELEM(b), var, iz(b), cap, what});
      chemrec::console_error();
      stop_run(EXIT_FAILED);
    }
    // Without this skip an empty list would leave found false and stop the run for a number within
    // cap.
    if (n == 0) continue;
    bool found = false;
    // numbers is indexed from 0, unlike iz, and the search ends at the first match, so duplicates
    // do no harm.
    for (i64 k = 0; k < n && !found; ++k) found = numbers[k] == iz(b);
    if (found) continue;
    chemrec::both_fmt(FMT_NOT_TAKEN, {ELEMTAB.ELEM(b), var, iz(b), kind});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
}

}  // namespace zonecheck
