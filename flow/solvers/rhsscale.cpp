/// The right-hand side of a solve at unit scale: the drivers iterate on b / 2^k, with 2^k
/// the power of two of the largest |b(i)|, and hand back 2^k times the solution.
#include <cmath>

#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "flow/solvers/slvpar.hpp"
#include "flow/solvers/solvpkg.hpp"

namespace {
/// b / 2^k of the solve in hand (the longest system of the package: the flow Jacobian).
Arr1<double, MPRIM> UNIT_B;
}  // namespace

SlvUnitRhs::SlvUnitRhs(i64 N, const double* B, double* XSOL, i64& IERR) : n_(N), x_(XSOL), b_(B), ierr_(IERR) {
  if (N > MPRIM) return;
  double big = 0.0;
  for (i64 i = 0; i < N; ++i) big = std::fmax(big, std::fabs(B[i]));
  if (!(big > 0.0) || !std::isfinite(big)) return;  // zero or not finite: left as it is
  int k = 0;
  std::frexp(big, &k);
  if (k == 0) return;
  scale_ = std::ldexp(1.0, k);
  const double inv = std::ldexp(1.0, -k);
  double* u = UNIT_B.data();
  slv_each(N, [=](i64 i) {
    u[i] = B[i] * inv;
    XSOL[i] *= inv;
  });
  b_ = u;
}

SlvUnitRhs::~SlvUnitRhs() {
  if (scale_ == 1.0) return;
  double* x = x_;
  const double s = scale_;
  // A solution that exists only beyond the range of doubles is no solution.
  const double lost = slv_sum(n_, [=](i64 i) {
    x[i] *= s;
    return std::isfinite(x[i]) ? 0.0 : 1.0;
  });
  if (lost > 0.0 && (ierr_ == IERR_OK || ierr_ == IERR_TOLFLOOR)) ierr_ = IERR_NONFINITE;
}
