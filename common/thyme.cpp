/// Wall-clock timer of the linear-equation interface.
#include "common/thyme.hpp"

#include <omp.h>

#include "common/version.hpp"

namespace {
constexpr std::string_view FMT_VERS_THYME =
    "(6X,'THYME    1.1       2 November   2012',6X,'CALCULATE ELAPSED CPU TIME')";
// One start time serves all callers, so a restart by one shortens the interval the others read.
double thyme_start = 0;
}  // namespace

void THYME(i64 flag, double& T, double& T2) {
  // Precedes the clock reading, so a first call with flag 0 leaves this write untimed.
  QV_VERSION(FMT_VERS_THYME);
  double now = omp_get_wtime();
  if (flag == 0) {
    thyme_start = now;
    T = T2 = 0;
  } else {
    T = T2 = now - thyme_start;
  }
}
