/// The element tables of the flow print-out: table 1 (pressure, temperature, saturations,
/// mass fractions, capillary pressure, permeability reduction, densities) and table 2
/// (primary variables, Newton increments, relative permeabilities, viscosities).
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/primvar.hpp"
#include "common/stepstate.hpp"
#include "run/out_formats.hpp"
#include "run/out_parts.hpp"

namespace {

/// The layouts of one variant of element table 1.
struct Table1Layouts {
  std::string_view head, page, units, line;
};
constexpr Table1Layouts TABLE1_PLAIN = {FMT_ELEM1_HEAD_0, FMT_ELEM1_PAGE_0, FMT_ELEM1_UNITS_0, FMT_ELEM1_LINE_0};
constexpr Table1Layouts TABLE1_PERMMOD = {FMT_ELEM1_HEAD_PM, FMT_ELEM1_PAGE_PM, FMT_ELEM1_UNITS_PM, FMT_ELEM1_LINE_PM};

/// Pressure of element n as printed: the first primary variable, with its Newton increment
/// added while the step is not converged.
double pressure(i64 n) {
  i64 k = (n - 1) * DIMS.NK1 + 1;
  return STEPSTATE.KON != 2 ? PRIMVAR.X(k) + PRIMVAR.DX(k) : PRIMVAR.X(k);
}

}  // namespace

void out_element_table1() {
  const Table1Layouts& L = PMODE == 0 ? TABLE1_PLAIN : TABLE1_PERMMOD;
  const ElemTab& E = ELEMTAB;
  fio::write(UNIT_OUT, L.head, {" "});
  fio::write(UNIT_OUT, L.units);
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    if (n % PAGE == PAGE_BREAK_TABLE1) {
      fio::write(UNIT_OUT, L.page, {FORM_FEED});
      fio::write(UNIT_OUT, L.units);
    }
    double sl = state_word(n, IPLIQ, PW_SAT);
    double xnacl = sl > 0 ? mass_frac(n, IPLIQ, 2) : 0.0;
    double yh2og = DIMS.NK == 3 ? mass_frac(n, IPGAS, 1) : 0.0;
    double xco2 = DIMS.NK == 3 ? mass_frac(n, IPLIQ, 3) : 0.0;
    double sg = state_word(n, IPGAS, PW_SAT), ss = state_word(n, IPSOL, PW_SAT);
    double pcap = state_word(n, IPLIQ, PW_PCAP), kred = state_word(n, IPSOL, PW_VIS);
    double dg = state_word(n, IPGAS, PW_DEN);
    double last = PMODE == 0 ? state_word(n, IPLIQ, PW_DEN) : E.PMX(n);
    fio::write(UNIT_OUT, L.line,
               {E.ELEM(n), n, pressure(n), temp_of(n), sg, ss, xnacl, yh2og, xco2, pcap, kred, dg, last});
  }
  out_rule();
}

void out_element_table2() {
  const ElemTab& E = ELEMTAB;
  out_page_head();
  fio::write(UNIT_OUT, FMT_ELEM2_HEAD, {" "});
  fio::write(UNIT_OUT, FMT_ELEM2_UNITS);
  // X2, X3 and the increments DX1 to DX4; slots a problem does not have stay 0.
  double v[7] = {0, 0, 0, 0, 0, 0, 0};
  i64 nk = DIMS.NK < 3 ? DIMS.NK : 3, neq = DIMS.NEQ < 4 ? DIMS.NEQ : 4;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    if (n % PAGE == PAGE_BREAK) {
      fio::write(UNIT_OUT, FMT_ELEM2_HEAD, {FORM_FEED});
      fio::write(UNIT_OUT, FMT_ELEM2_UNITS);
    }
    i64 base = (n - 1) * DIMS.NK1;
    for (i64 k = 1; k <= nk; ++k) v[k - 1] = PRIMVAR.X(base + k);
    for (i64 k = 1; k <= neq; ++k) v[2 + k] = PRIMVAR.DX(base + k);
    fio::write(UNIT_OUT, FMT_ELEM2_LINE,
               {E.ELEM(n), n, fio::Out::reals(v + 1, 6), state_word(n, IPGAS, PW_KREL), state_word(n, IPLIQ, PW_KREL),
                state_word(n, IPGAS, PW_VIS), state_word(n, IPLIQ, PW_VIS)});
  }
  out_rule();
}
