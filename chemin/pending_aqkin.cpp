/// Aqueous kinetic reactions arrive with the kinetic rate laws of the kernel: until then a
/// chemistry input that defines any stops with a clear message, and the resolution of their
/// species has nothing to do. This file goes when the aqueous kinetics land.
#include "chemin/chemin.hpp"
#include "chemin/chemrec.hpp"
#include "common/chemsys.hpp"
#include "common/fortio.hpp"
#include "common/stop.hpp"

namespace {
constexpr std::string_view FMT_NO_AQKIN =
    "(/,1X,'Error: aqueous kinetic reactions (ntrx =',I3,') are not available in this version',/,1X,'       leave the AQUEOUS KINETICS block of chemical.inp empty - stop')";
}

void read_aqkin(const i64& n) {
  (void)n;
  chemrec::both_fmt(FMT_NO_AQKIN, {chemsys.ntrx});
  fio::write(fio::STDOUT, FMT_NO_AQKIN, {chemsys.ntrx});
  stop_run(EXIT_FAILED);
}

void aqkin_stoichiometry() {}
