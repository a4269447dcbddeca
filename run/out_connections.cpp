/// The connection table of the flow print-out: heat flow, total and component flows and the
/// phase flows and pore velocities of every connection, and the component flows of a
/// connection that the plot files and the time series share.
#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "run/out_formats.hpp"
#include "run/out_parts.hpp"

void component_flows(i64 c, double& f_nacl, double& f_co2) {
  const ConnTab& C = CONNTAB;
  double fg = flo(IPGAS, c), fl = flo(IPLIQ, c);
  i64 ug = fg <= 0 ? C.NEX1(c) : C.NEX2(c);
  i64 ul = fl <= 0 ? C.NEX1(c) : C.NEX2(c);
  f_nacl = fg * mass_frac(ug, IPGAS, 2) + fl * mass_frac(ul, IPLIQ, 2);
  f_co2 = DIMS.NK == 3 ? fg * mass_frac(ug, IPGAS, 3) + fl * mass_frac(ul, IPLIQ, 3) : 0.0;
}

void out_connection_table() {
  const ConnTab& C = CONNTAB;
  out_page_head();
  fio::write(UNIT_OUT, FMT_CONN_HEAD, {" "});
  fio::write(UNIT_OUT, FMT_CONN_UNITS);
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    if (C.NEX1(c) == 0 || C.NEX2(c) == 0) continue;
    if (c % PAGE == PAGE_BREAK) {
      fio::write(UNIT_OUT, FMT_CONN_PAGE, {FORM_FEED});
      fio::write(UNIT_OUT, FMT_CONN_UNITS);
    }
    double fg = flo(IPGAS, c), fl = flo(IPLIQ, c);
    double flof = 0;
    for (i64 p = 1; p < DIMS.NPH; ++p) flof += flo(p, c);
    double floh = FLOWRES.FLOH(c);
    double per_mass = flof != 0 ? floh / flof : 0.0;
    double f_nacl, f_co2;
    component_flows(c, f_nacl, f_co2);
    fio::write(UNIT_OUT, FMT_CONN_LINE,
               {C.ELEM1(c), C.ELEM2(c), c, floh, per_mass, flof, f_nacl, f_co2, fg, fl, vel(IPGAS, c),
                vel(IPLIQ, c)});
  }
  out_rule();
}
