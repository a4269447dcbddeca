/// A Kd on a species that a reaction of the chemistry moves into or out of the solution is
/// refused. The transport keeps Kd times the concentration sorbed; when the chemistry
/// releases or takes up the species (exchange, surface complexes, minerals, gases, aqueous
/// kinetics), the sorbed amount follows the new concentration without anything having
/// supplied it, so the run would make or lose the species.
#include <string>
#include <string_view>

#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "common/aqkintab.hpp"
#include "common/chemsys.hpp"
#include "common/rxtables.hpp"
#include "common/stop.hpp"

namespace {

constexpr std::string_view FMT_KD_REACTS =
    "(/,1X,'Error: the Kd species ',A,' (record',I3,' of the species with Kd and decay) also takes part in ',A,"
    "' ',A,/,1X,'A Kd keeps Kd times the concentration sorbed and would make or lose what that reaction moves:',"
    "' give the species no Kd - stop')";

/// The reaction of the chemistry that involves primary species i: its kind and name, or
/// false when none does.
bool reaction_of(i64 i, std::string& kind, std::string& name) {
  const ChemSys& S = chemsys;
  const RxTables& T = rxtables;
  for (i64 e = 1; e <= S.nexc; ++e)
    if (S.iexc_pri(e) == i) {
      kind = "cation exchange, exchanged species", name = S.name_exc(e).trimmed();
      return true;
    }
  for (i64 a = 1; a <= S.nads; ++a)
    for (i64 j = 1; j <= T.ncomp_ads(a); ++j)
      if (T.icomp_ads(a, j) == i && T.stq_ads(a, j) != 0) {
        kind = "surface complexation, surface complex", name = S.name_ads(a).trimmed();
        return true;
      }
  for (i64 m = 1; m <= S.nmin; ++m)
    for (i64 j = 1; j <= T.ncomp_min(m); ++j)
      if (T.icomp_min(m, j) == i && T.stq_min(m, j) != 0) {
        kind = "the reaction of mineral", name = S.name_min(m).trimmed();
        return true;
      }
  for (i64 g = 1; g <= S.ngas; ++g)
    for (i64 j = 1; j <= T.ncomp_gas(g); ++j)
      if (T.icomp_gas(g, j) == i && T.stq_gas(g, j) != 0) {
        kind = "the reaction of gas", name = S.name_gas(g).trimmed();
        return true;
      }
  const AqKinTab& K = aqkin_tab;
  for (i64 n = 1; n <= S.ntrx; ++n)
    for (i64 j = 1; j <= K.ncomp_rx(n); ++j)
      if (K.icomp_rx(n, j) == i && K.stq_rx(n, j) != 0) {
        kind = "aqueous kinetic reaction", name = std::to_string(n);
        return true;
      }
  return false;
}

}  // namespace

void check_kd_species() {
  const ChemSys& S = chemsys;
  for (i64 i = 1; i <= S.npri; ++i) {
    const i64 e = S.ikd_pri(i);
    if (e < 1) continue;
    std::string kind, name;
    if (!reaction_of(i, kind, name)) continue;
    chemrec::both_fmt(FMT_KD_REACTS, {S.name_kd(e).trimmed(), e, kind, name});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
}
