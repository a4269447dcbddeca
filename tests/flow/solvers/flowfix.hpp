#pragma once
/// Loads a mesh and a Jacobian-like matrix into the flow tables (DIMS, CONNTAB, JACOBIAN)
/// and connects flow.out and the LINEQ file to scratch files.
#include <string>
#include <vector>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/stepstate.hpp"
#include "flow/solvers/formats.hpp"
#include "flow/solvers/lineq.hpp"
#include "flow/solvers/preproc.hpp"
#include "solvtest.hpp"
#include "support/testutil.hpp"

namespace st {

/// Scratch flow.out and LINEQ files for one test.
struct Listing {
  std::string dir, out, lineq;
  explicit Listing(const std::string& tag) {
    dir = testutil::scratch_dir(tag);
    out = dir + "/flow.out";
    lineq = dir + "/LINEQ";
    fio::open(IUFLOW, out, fio::Status::Replace);
    fio::open(IULINEQ, lineq, fio::Status::Replace);
  }
  ~Listing() {
    fio::close(IUFLOW);
    fio::close(IULINEQ);
  }
  std::string flow_out() const { fio::flush(IUFLOW); return testutil::slurp(out); }
  std::string lineq_file() const { fio::flush(IULINEQ); return testutil::slurp(lineq); }
};

/// Put mesh and matrix into the flow tables; elements 1..nela are active (all when 0).
inline void load_flow(const Mesh& m, const Coo& a, i64 neq, i64 nela = 0) {
  DIMS.NEL = m.nel;
  DIMS.NELA = nela > 0 ? nela : m.nel;
  DIMS.NEQ = neq;
  DIMS.NK = 3;
  DIMS.NK1 = 4;
  DIMS.NCON = static_cast<i64>(m.conn.size());
  for (i64 k = 1; k <= DIMS.NCON; ++k) {
    CONNTAB.NEX1(k) = m.conn[k - 1].first;
    CONNTAB.NEX2(k) = m.conn[k - 1].second;
  }
  for (i64 n = 1; n <= m.nel; ++n) ELEMTAB.ELEM(n) = "E" + std::to_string(1000 + n);
  JACOBIAN.NZ = a.nnz();
  for (i64 k = 1; k <= a.nnz(); ++k) {
    JACOBIAN.IRN(k) = a.ia[k - 1];
    JACOBIAN.ICN(k) = a.ja[k - 1];
    JACOBIAN.CO(k) = a.a[k - 1];
  }
  JACOBIAN.CO(MNZ + 1) = 0.0;
  PREPROC.BUILT = 0;
  PREPROC.USABLE = 0;
}

/// The triplets and right-hand side now in the flow tables, as a coordinate matrix.
inline Coo jacobian_now(i64 n) {
  Coo c;
  c.n = n;
  for (i64 k = 1; k <= JACOBIAN.NZ; ++k) c.add(JACOBIAN.IRN(k), JACOBIAN.ICN(k), JACOBIAN.CO(k));
  return c;
}
inline std::vector<double> rhs_now(i64 n) {
  std::vector<double> r(static_cast<std::size_t>(n));
  for (i64 i = 1; i <= n; ++i) r[i - 1] = JACOBIAN.R(i);
  return r;
}
inline void set_rhs(const std::vector<double>& r) {
  for (std::size_t i = 0; i < r.size(); ++i) JACOBIAN.R(static_cast<i64>(i) + 1) = r[i];
}

/// Set the value of every triplet at (i, j) (global equation numbers).
inline void set_entry(Coo& a, i64 i, i64 j, double v) {
  for (i64 k = 0; k < a.nnz(); ++k)
    if (a.ia[k] == i && a.ja[k] == j) a.a[k] = v;
}

}  // namespace st
