/// The sums of the solver package's vector loops.
#include "flow/solvers/slvpar.hpp"

#include <cmath>

#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "flow/solvers/solvpkg.hpp"

// Norm and inner product pass their terms to slv_sum, whose parallel path parks its block sums in
// the one static table defined here.
static_assert((MPRIM + SLV_RBLOCK - 1) / SLV_RBLOCK <= SLV_MAXPARTS,
              "every vector of the package is summed in parallel");

namespace {
// slv_sum2 keeps its second sum from index SLV_MAXPARTS on; the table is shared, so parallel sums
// must not overlap.
Arr1<double, 2 * SLV_MAXPARTS> PARTS;
}  // namespace

double* slv_partial_sums() { return PARTS.data(); }

double slv_norm(i64 n, const double* x) {
  return std::sqrt(slv_sum(n, [x](i64 i) { return x[i] * x[i]; }));
}

double slv_dot(i64 n, const double* x, const double* y) {
  return slv_sum(n, [x, y](i64 i) { return x[i] * y[i]; });
}
