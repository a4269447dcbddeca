/// The source table of the flow print-out: rate, enthalpy and composition of every sink and
/// source, and a summary line after the layers of a deliverability well (consecutive
/// deliverability sources of one source name).
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "run/out_formats.hpp"
#include "run/out_parts.hpp"

namespace {

/// NaCl and CO2 fractions of the fluid of source s: of the injected component, or of the
/// produced fluid weighted by the per-phase production weights (0 when both weights are 0).
void source_fractions(i64 s, double& ff_nacl, double& ff_co2) {
  const GenTab& G = GENTAB;
  ff_nacl = ff_co2 = 0;
  if (G.GRATE(s) > 0) {
    // A type code 3 is the heat of a two-component problem, not CO2.
    if (G.ITYPG(s) == 2 && DIMS.NK >= 2) ff_nacl = 1;
    if (G.ITYPG(s) == 3 && DIMS.NK == 3) ff_co2 = 1;
    return;
  }
  double w = G.FF(1, s) + G.FF(2, s);
  if (w == 0) return;
  i64 n = G.NEXG(s);
  ff_nacl = (G.FF(1, s) * mass_frac(n, IPGAS, 2) + G.FF(2, s) * mass_frac(n, IPLIQ, 2)) / w;
  if (DIMS.NK == 3) ff_co2 = (G.FF(1, s) * mass_frac(n, IPGAS, 3) + G.FF(2, s) * mass_frac(n, IPLIQ, 3)) / w;
}

/// Sums over the layers of one deliverability well.
struct LayerSums {
  double rate = 0, enth = 0, nacl = 0, co2 = 0;
  i64 members = 0;
};

void source_line(i64 s, double ff_nacl, double ff_co2) {
  const GenTab& G = GENTAB;
  bool injection = G.GRATE(s) > 0;
  bool with_pwb = !injection && G.ITYPG(s) == DIMS.NK1 + 1 && G.GPI(s) > 1e-16;
  double tail[3] = {G.FF(1, s), G.FF(2, s), G.PWB(s)};
  i64 ntail = injection ? 0 : with_pwb ? 3 : 2;
  fio::write(UNIT_OUT, FMT_SRC_LINE,
             {G.ELEG(s), G.SOURCE(s), s, G.GRATE(s), G.EX(s), ff_nacl, ff_co2, fio::Out::reals(tail, ntail)});
}

}  // namespace

void out_source_table() {
  const GenTab& G = GENTAB;
  i64 nogn = DIMS.NOGN;
  out_page_head();
  fio::write(UNIT_OUT, FMT_SRC_HEAD, {" "});
  fio::write(UNIT_OUT, FMT_SRC_UNITS);
  LayerSums sum;
  for (i64 s = 1; s <= nogn; ++s) {
    bool printed = G.NEXG(s) != 0;
    if (printed) {
      if (s % PAGE == PAGE_BREAK) {
        fio::write(UNIT_OUT, FMT_SRC_PAGE, {FORM_FEED});
        fio::write(UNIT_OUT, FMT_SRC_UNITS);
      }
      double ff_nacl, ff_co2;
      source_fractions(s, ff_nacl, ff_co2);
      source_line(s, ff_nacl, ff_co2);
      bool same_prev = s > 1 && G.SOURCE(s - 1) == G.SOURCE(s);
      bool same_next = s < nogn && G.SOURCE(s + 1) == G.SOURCE(s);
      if (nogn > 1 && G.ITYPG(s) == DIMS.NK1 + 1 && (same_prev || same_next)) {
        sum.rate += G.GRATE(s);
        sum.enth += G.GRATE(s) * G.EX(s);
        sum.nacl += G.GRATE(s) * ff_nacl;
        sum.co2 += G.GRATE(s) * ff_co2;
        ++sum.members;
      }
    }
    // The summary follows the last source of the run of equal names, also when that one is
    // skipped or of another type, so that no sums pass into the next well.
    bool run_ends = s == nogn || !(G.SOURCE(s + 1) == G.SOURCE(s));
    if (run_ends && sum.members > 0) {
      if (sum.rate != 0) {
        sum.enth /= sum.rate;
        sum.nacl /= sum.rate;
        sum.co2 /= sum.rate;
      }
      fio::write(UNIT_OUT, FMT_SRC_LAYERS, {G.SOURCE(s), sum.rate, sum.enth, sum.nacl, sum.co2});
      sum = LayerSums{};
    }
  }
}
