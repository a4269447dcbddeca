#pragma once
/// Runs one of the four drivers of the solver package on a copy of a coordinate matrix.
#include <string>
#include <vector>

#include "flow/solvers/solvpkg.hpp"
#include "solvtest.hpp"

namespace st {

enum class Solver { BiCG, CGS, BiCGSTAB, GMRES };
inline const char* name_of(Solver s) {
  switch (s) {
    case Solver::BiCG: return "DSLUBC";
    case Solver::CGS: return "DSLUCS";
    case Solver::BiCGSTAB: return "DLUSTB";
    default: return "DSLUGM";
  }
}
inline constexpr Solver ALL_SOLVERS[] = {Solver::BiCG, Solver::CGS, Solver::BiCGSTAB,
                                         Solver::GMRES};

/// Work needs of a driver for a matrix with nl + nu off-diagonal entries.
inline i64 int_need(Solver s, i64 n, i64 off) { return 4 * n + off + (s == Solver::GMRES ? 33 : 13); }
inline i64 real_need(Solver s, i64 n, i64 off, i64 nsave = 30) {
  return s == Solver::GMRES ? n * (nsave + 7) + off + nsave * (nsave + 3) + 2 : 8 * n + off + 1;
}

struct Run {
  std::vector<double> x;
  i64 its = -1, ierr = -1;
  double err = -1.0, tol = 0.0;
  std::vector<i64> ia, ja, iw;
  std::vector<double> a, rw;
};

/// Solve A x = b from x0 with the driver; lenw/leniw < 0 take the exact needs.
inline Run run(Solver s, const Coo& m, const std::vector<double>& b, std::vector<double> x0,
               double tol, i64 itmax, i64 lenw = -1, i64 leniw = -1, i64 nsave = 30) {
  Run r;
  r.x = std::move(x0);
  r.tol = tol;
  r.ia = m.ia;
  r.ja = m.ja;
  r.a = m.a;
  if (static_cast<i64>(r.ja.size()) < m.n + 2) r.ja.resize(static_cast<std::size_t>(m.n + 2));
  const i64 off = m.nnz() - m.n;
  if (lenw < 0) lenw = real_need(s, m.n, off, nsave);
  if (leniw < 0) leniw = int_need(s, m.n, off);
  r.rw.assign(static_cast<std::size_t>(lenw > 0 ? lenw : 1), 0.0);
  r.iw.assign(static_cast<std::size_t>(leniw > 0 ? leniw : 1), 0);
  switch (s) {
    case Solver::BiCG:
      DSLUBC(m.n, b.data(), r.x.data(), m.nnz(), r.ia.data(), r.ja.data(), r.a.data(), r.tol,
             itmax, r.its, r.err, r.ierr, 0, r.rw.data(), lenw, r.iw.data(), leniw);
      break;
    case Solver::CGS:
      DSLUCS(m.n, b.data(), r.x.data(), m.nnz(), r.ia.data(), r.ja.data(), r.a.data(), r.tol,
             itmax, r.its, r.err, r.ierr, 0, r.rw.data(), lenw, r.iw.data(), leniw);
      break;
    case Solver::BiCGSTAB:
      DLUSTB(m.n, b.data(), r.x.data(), m.nnz(), r.ia.data(), r.ja.data(), r.a.data(), r.tol,
             itmax, r.its, r.err, r.ierr, 0, r.rw.data(), lenw, r.iw.data(), leniw);
      break;
    case Solver::GMRES:
      DSLUGM(m.n, b.data(), r.x.data(), m.nnz(), r.ia.data(), r.ja.data(), r.a.data(), nsave,
             r.tol, itmax, r.its, r.err, r.ierr, 0, r.rw.data(), lenw, r.iw.data(), leniw);
      break;
  }
  return r;
}

/// ||M^-1 (b - A x)|| / ||M^-1 b|| with the factors the run left in its work arrays.
inline double precond_residual(const Run& r, const Coo& m, const std::vector<double>& b) {
  auto ax = coo_mv(m, r.x);
  std::vector<double> res(b.size()), z1(b.size()), z2(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) res[i] = b[i] - ax[i];
  DILUSOL(m.n, res.data(), z1.data(), m.nnz(), r.ia.data(), r.ja.data(), r.a.data(), r.rw.data(),
          r.iw.data());
  DILUSOL(m.n, b.data(), z2.data(), m.nnz(), r.ia.data(), r.ja.data(), r.a.data(), r.rw.data(),
          r.iw.data());
  return rel_diff(z1, {}, z2);
}

/// ||b - A x|| / ||b||.
inline double true_residual(const Run& r, const Coo& m, const std::vector<double>& b) {
  auto ax = coo_mv(m, r.x);
  return rel_diff(b, ax, b);
}

}  // namespace st
