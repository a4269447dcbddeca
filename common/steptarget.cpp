/// The common bounds of a step proposal.
#include "common/steptarget.hpp"

#include "common/params.hpp"
#include "common/stepstate.hpp"

double bound_step(double d) {
  const ParamsTab& P = PARAMS;
  const double rem = P.TIMAX - STEPSTATE.SUMTIM;
  if (P.TIMAX != 0 && rem <= d) d = rem;
  if (P.DELTMX != 0 && P.DELTMX <= d) d = P.DELTMX;
  // Comes last, so DELTMN overrides both caps: with 4 s left and DELTMN 10, d becomes 10.
  if (d <= P.DELTMN) d = P.DELTMN;
  // Exact comparison works because d holds a copy of rem unless DELTMX or DELTMN replaced it.
  if (P.TIMAX != 0 && d == rem)
    step_target_set(d, P.TIMAX);
  else
    step_target_clear();
  return d;
}
