/// PITZ_PAIRS: the species classes of the Pitzer model and the numbers of their pairs.
#include "chemistry/pitzer.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"

namespace {
constexpr std::string_view FMT_VERS_PITZ_PAIRS =
    "(6X,'PITZ_PAIRS 1.0     26 December  2026',6X,'Numbers the ion pairs of the Pitzer model')";
constexpr std::string_view FMT_TOO_MANY_PAIRS =
    "(/,2X,'Possible number of ion pairs, ',I5,', exceeds maximum of: ',I5,/,2X,'Increase mpair in chempar file')";
constexpr std::string_view FMT_TOO_MANY_ROWS =
    "(/,2X,'Cations plus twice the neutral species, ',I5,', exceed the ',I4,' rows of the ion-pair table',/,2X,'Reduce the number of aqueous species - stop')";

// Both layouts print the count first and the limit second; a new layout must keep that order.
[[noreturn]] void pairs_stop(std::string_view layout, i64 count, i64 limit) {
  fio::write(fio::STDOUT, layout, {count, limit});
  fio::write(UNIT_RUNLOG, layout, {count, limit});
  stop_run(EXIT_FAILED);
}
}  // namespace

// Sorts the species by charge into three lists and numbers their pairs in consecutive blocks. PITZ
// reads the lists and the table, so this has to run before it.
void PITZ_PAIRS() {
  QV_VERSION(FMT_VERS_PITZ_PAIRS);
  const ChemSys& s = chemsys;
  PitzPairs& pp = pitzpairs;
  pp.ncat = pp.nan = pp.nneu = 0;
  for (i64 i = 1; i <= s.npri + s.naqx; ++i) {
    const double z = chemprops.z_aq(i);
    // Uncharged water lands in this list too; PITZ gives it zero molality and skips it by its
    // index.
    if (std::abs(z) < 1e-20)
      pp.ineu(++pp.nneu) = i;
    else if (z > 0.0)
      pp.icat(++pp.ncat) = i;
    else
      pp.ian(++pp.nan) = i;
  }
  // The counts are running ends of the blocks: 2 cations, 3 anions and 1 neutral give 6, 8 and 11.
  pp.npair_ca = pp.ncat * pp.nan;
  pp.npair_nc = pp.npair_ca + pp.nneu * pp.ncat;
  pp.npair = pp.npair_nc + pp.nneu * pp.nan;
  if (pp.npair > mpair) pairs_stop(FMT_TOO_MANY_PAIRS, pp.npair, mpair);
  // The pair table has rows for the cations and twice the neutral species, and columns for
  // the cations and the anions.
  const i64 rows = pp.ncat + 2 * pp.nneu;
  // Both limits are tested before the table is written, as the loops below do not check their
  // indices.
  if (rows > MPAIRROW) pairs_stop(FMT_TOO_MANY_ROWS, rows, MPAIRROW);
  for (i64 c = 1; c <= pp.ncat; ++c)
    for (i64 a = 1; a <= pp.nan; ++a) pp.ipair(c, a) = (c - 1) * pp.nan + a;
  for (i64 n = 1; n <= pp.nneu; ++n) {
    // In that example neutral 1 with cation 2 is pair 6 + 2 = 8, and with anion 3 it is 8 + 3 =
    // 11. The two kinds need separate rows because their columns both start at 1.
    for (i64 c = 1; c <= pp.ncat; ++c) pp.ipair(pp.ncat + n, c) = pp.npair_ca + (n - 1) * pp.ncat + c;
    for (i64 a = 1; a <= pp.nan; ++a) pp.ipair(pp.ncat + pp.nneu + n, a) = pp.npair_nc + (n - 1) * pp.nan + a;
  }
}
