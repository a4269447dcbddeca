/// The assembly on several threads: residuals, triplets, connection results, area factors,
/// RESMAX and the records of flow.out are those of one thread, on a 3D problem with
/// inactive elements, sources, diffusion with vapour heat (whose water-property failures
/// write records from inside the connection loop) and fracture-matrix connections.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowres.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/multi.hpp"

namespace test_multi_threads {

using ff::Prim;

constexpr int THREADS[] = {1, 2, 5, 8};

/// Everything one assembly leaves.
struct Assembly {
  std::vector<double> r, co, res, fa;
  std::vector<i64> irn, icn;
  double resmax = 0;
  i64 ner = 0, ker = 0, ierflg = 0;
  std::string listing;
};

/// The problem: 6 x 5 x 4 elements (the last ten held), fracture-matrix connections between
/// diagonal neighbours, cold elements whose vapour enthalpy has no saturation pressure.
Assembly assemble(int threads) {
  ff::Listing out("multi-threads");
  ff::reset(4, 8);
  ff::rock(1, 2600.0, 0.2, 1e-13, 2.5, 920.0, 4.5e-10, 1e-5);
  ff::rock(2, 2600.0, 0.1, 1e-15, 2.0, 900.0);
  ROCKTAB.ICP(1) = 7;
  ROCKTAB.CP(2, 1) = 0.1;
  ROCKTAB.CP(6, 1) = 0.5;
  PARAMS.MOP(24) = 1;
  PARAMS.BE = 1.5;
  OPTIONS.DIFCO(IPGAS, 1) = 2e-5;
  OPTIONS.DIFCO(IPLIQ, 3) = 2e-9;
  const i64 nx = 6, ny = 5, nz = 4;
  auto id = [&](i64 i, i64 j, i64 k) { return 1 + i + nx * (j + ny * k); };
  for (i64 k = 0; k < nz; ++k)
    for (i64 j = 0; j < ny; ++j)
      for (i64 i = 0; i < nx; ++i) {
        const i64 n = id(i, j, k);
        // Cold elements at low pressure hold more vapour than their neighbours: it diffuses
        // out of them with their (undefined) saturated-vapour enthalpy.
        const bool cold = n % 17 == 3;
        const double t = cold ? 0.5 : 30.0 + 2.0 * static_cast<double>(n % 11);
        const double p = cold ? 2e6 : 1.2e7 + 1e4 * static_cast<double>(k) + 300.0 * static_cast<double>(n % 13);
        const double x2 = n % 9 == 0 ? 10.02 : 0.1, x3 = n % 5 == 0 ? 0.01 : 10.2 + 0.01 * static_cast<double>(n % 7);
        ff::element({p, x2, x3, t}, 10.0, 0.2, i % 3 == 2 ? 2 : 1);
      }
  ff::set_active(DIMS.NEL - 10);
  for (i64 k = 0; k < nz; ++k)
    for (i64 j = 0; j < ny; ++j)
      for (i64 i = 0; i < nx; ++i) {
        if (i + 1 < nx) ff::connect(id(i, j, k), id(i + 1, j, k), 0.5, 0.5, 1.0, 0.0, 1);
        if (j + 1 < ny) ff::connect(id(i, j, k), id(i, j + 1, k), 0.5, 0.5, 1.0, 0.0, 2);
        if (k + 1 < nz) ff::connect(id(i, j, k), id(i, j, k + 1), 0.5, 0.5, 1.0, 1.0, 3);
      }
  // Fracture-matrix connections last, so that their area factors stay the elements' own.
  for (i64 n = 1; n + nx + 1 <= DIMS.NEL; n += 7) ff::connect(n, n + nx + 1, 0.5, 0.5, 1.0, 0.0, -11);
  ff::source(1, "COM3 ", 0.5, 3e5);
  ff::source(50, "MASS ", -0.2);
  ff::accold_now();
  const int old = omp_get_max_threads();
  omp_set_num_threads(threads);
  ff::set_delx(1e-6);
  ff::fake_eos();
  MULTI();
  omp_set_num_threads(old);
  Assembly a;
  const JacobianTab& J = JACOBIAN;
  a.irn.assign(J.IRN.at(1), J.IRN.at(1) + J.NZ);
  a.icn.assign(J.ICN.at(1), J.ICN.at(1) + J.NZ);
  a.co.assign(J.CO.at(1), J.CO.at(1) + J.NZ);
  a.r.assign(J.R.at(1), J.R.at(1) + DIMS.NELA * DIMS.NEQ);
  const FlowRes& F = FLOWRES;
  const i64 nc = DIMS.NCON, np = DIMS.NPH;
  for (const double* v : {F.FLO.data(), F.VEL.data(), F.VELD.data()}) a.res.insert(a.res.end(), v, v + np * nc);
  a.res.insert(a.res.end(), F.FLOD.data(), F.FLOD.data() + DIMS.NK * np * nc);
  for (const double* v : {F.FLOH.data(), F.FACFLO.data(), F.FACDIF.data(), F.ADVFAC.data(), F.DIFFAC.data()})
    a.res.insert(a.res.end(), v, v + nc);
  a.fa.assign(F.FACAREA.at(1), F.FACAREA.at(1) + DIMS.NEL);
  a.resmax = STEPSTATE.RESMAX;
  a.ner = STEPSTATE.NER;
  a.ker = STEPSTATE.KER;
  a.ierflg = STEPSTATE.IERFLG;
  a.listing = out.text();
  STEPSTATE.IERFLG = 0;
  return a;
}

bool bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(MultiThreads, TheAssemblyOfOneThreadOnAnyNumber) {
  const Assembly one = assemble(1);
  ASSERT_GT(DIMS.NCON, 200);
  // The cold elements' vapour enthalpy fails inside the connection loop, with a record each.
  EXPECT_EQ(one.ierflg, 2);
  EXPECT_NE(one.listing.find("SAT"), std::string::npos) << one.listing;
  // The last connection of an element that gives it an area factor decides. A connection
  // whose phases flow gives its first element 1; its second element 1 too, except across a
  // fracture-matrix connection with liquid flowing: its element in the domain with the
  // fracture curve (the second if both) gets S^(1 + CP(6)) (S of the last flux set, within
  // 1e-6 of the current one).
  std::vector<double> want(static_cast<std::size_t>(DIMS.NEL), -1.0);
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    const i64 n1 = CONNTAB.NEX1(c), n2 = CONNTAB.NEX2(c);
    const bool gas = FLOWRES.FLO(IPGAS + (c - 1) * DIMS.NPH) != 0.0;
    const bool liq = FLOWRES.FLO(IPLIQ + (c - 1) * DIMS.NPH) != 0.0;
    if (!gas && !liq) continue;
    auto factor = [](i64 n) { return std::pow(par_word(n, 1, IPLIQ, PW_SAT), 1.5); };
    double& w1 = want[static_cast<std::size_t>(n1 - 1)];
    double& w2 = want[static_cast<std::size_t>(n2 - 1)];
    w1 = 1.0;
    w2 = 1.0;
    if (CONNTAB.ISOX(c) >= 0 || !liq) continue;
    if (ELEMTAB.EMAT(n2) == 1) w2 = factor(n2);  // the fracture side takes the factor
    else if (ELEMTAB.EMAT(n1) == 1) w1 = factor(n1);
  }
  i64 fractured = 0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    const double w = want[static_cast<std::size_t>(n - 1)];
    if (w < 0.0) continue;
    EXPECT_NEAR(one.fa[static_cast<std::size_t>(n - 1)], w, 1e-6) << "FACAREA of element " << n;
    fractured += w != 1.0;
  }
  EXPECT_GT(fractured, 3);
  for (int t : THREADS) {
    const Assembly a = assemble(t);
    const std::string what = std::to_string(t) + " threads";
    EXPECT_EQ(a.irn, one.irn) << what;
    EXPECT_EQ(a.icn, one.icn) << what;
    EXPECT_TRUE(bits(a.co, one.co)) << what << ": CO";
    EXPECT_TRUE(bits(a.r, one.r)) << what << ": R";
    EXPECT_TRUE(bits(a.res, one.res)) << what << ": connection results";
    EXPECT_TRUE(bits(a.fa, one.fa)) << what << ": FACAREA";
    EXPECT_TRUE(bits({a.resmax}, {one.resmax})) << what << ": RESMAX";
    EXPECT_EQ(a.ner, one.ner) << what;
    EXPECT_EQ(a.ker, one.ker) << what;
    EXPECT_EQ(a.ierflg, one.ierflg) << what;
    EXPECT_EQ(a.listing, one.listing) << what;
  }
}

}  // namespace test_multi_threads
