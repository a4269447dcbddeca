/// The element loop of the property module on several threads: PAR, DX, DELX, FUGCO2,
/// IERFLG and the records of flow.out are those of the loop on one thread, with phase
/// transitions and salt events reported in element order, across the waves of the loop, and
/// when an element fails (the elements after it then stay as they were).
#include <omp.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "eos_fixture.hpp"
#include "props/eos_formats.hpp"

namespace test_eos_threads {

using namespace eosfix;

namespace F = eos_fmt;

constexpr int THREADS[] = {1, 2, 5, 8};

class EosThreads : public EosTest {
 protected:
  /// n elements cycling through the states the loop meets, with an update of each that
  /// makes many of them change state or precipitate: aqueous that takes up CO2 beyond its
  /// solubility, two-phase that loses its gas or its liquid, gas, solid salt that dissolves,
  /// brine that precipitates, and quiet elements.
  void problem(i64 n, std::vector<Elem>& els, std::vector<std::array<double, 4>>& dx) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (i64 k = 0; k < n; ++k) {
      const double p = 8e6 + 4e6 * u(rng), t = 30.0 + 60.0 * u(rng);
      const int kind = static_cast<int>(k % 7);  // every kind but the small random move
      mixed_state(kind == 6 ? 7 : kind, p, t, [&] { return u(rng); }, els, dx);
    }
  }
  /// Start-up and one update on `threads` threads; element `bad` (0: none) gets an update
  /// that is not a number.
  After run(int threads, i64 n, i64 bad) {
    std::vector<Elem> els;
    std::vector<std::array<double, 4>> dx;
    problem(n, els, dx);
    const int old = omp_get_max_threads();
    omp_set_num_threads(threads);
    start(els);
    PARAMS.MOP(5) = 3;
    const std::size_t before = out().size();
    for (i64 e = 1; e <= n; ++e)
      for (i64 k = 1; k <= 4; ++k) DX(e, k) = dx[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(k - 1)];
    if (bad > 0) DX(bad, 1) = std::nan("");
    STEPSTATE.ITER = 1;
    EOS();
    omp_set_num_threads(old);
    return after(n, before);
  }
};

TEST_F(EosThreads, TransitionsAndMessagesAsOnOneThread) {
  const After one = run(1, 700, 0);
  EXPECT_EQ(one.ierflg, 0);
  // Every kind of event is there, in element order.
  auto count = [&](const std::string& part) {
    int k = 0;
    for (const auto& r : one.records) k += r.find(part) != std::string::npos;
    return k;
  };
  EXPECT_GT(count("GAS PHASE EVOLVES"), 10);
  EXPECT_GT(count("GAS PHASE DISAPPEARS"), 10);
  EXPECT_GT(count("LIQUID PHASE DISAPPEARS") + count("LIQUID PHASE EVOLVES"), 10);
  EXPECT_GT(count("PRECIPITATION STARTS") + count("SOLID PHASE DISAPPEARS"), 10);
  for (int t : THREADS) same(run(t, 700, 0), one, std::to_string(t) + " threads");
}

TEST_F(EosThreads, AFailureLeavesTheLaterElementsAsOnOneThread) {
  // More elements than one wave holds; the failure in the second wave, after a first wave
  // that went through.
  const i64 n = 4700, bad = 4300;
  const After clean = run(1, n, 0);
  const After one = run(1, n, bad);
  EXPECT_EQ(one.ierflg, 3);
  ASSERT_FALSE(one.records.empty());
  EXPECT_NE(one.records.back().find("CANNOT FIND PARAMETERS"), std::string::npos) << one.records.back();
  // Elements before the failing one are evaluated, those after it are not.
  const i64 w = DIMS.NEQ1 * DIMS.NSEC;
  EXPECT_TRUE(std::equal(one.par.begin(), one.par.begin() + (bad - 1) * w, clean.par.begin()));
  EXPECT_FALSE(std::equal(one.par.begin() + bad * w, one.par.end(), clean.par.begin() + bad * w));
  for (int t : THREADS) same(run(t, n, bad), one, std::to_string(t) + " threads, failure");
  for (int t : {2, 8}) same(run(t, n, 0), clean, std::to_string(t) + " threads, two waves");
}

}  // namespace test_eos_threads
