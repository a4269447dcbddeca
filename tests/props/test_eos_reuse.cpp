/// The reuse of property results within one element (the sets of an element ask for many of
/// the same states) changes nothing: with and without it, PAR, DX, DELX, FUGCO2, IERFLG and
/// the records of flow.out are the same bit for bit, in every phase state, with phase
/// transitions and salt events, across the blend of the solubility models at 99 to 109 deg C
/// and the iteration above it, under the options that change which routines run, and when an
/// element fails.
#include <omp.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "eos_fixture.hpp"
#include "props/prop_reuse.hpp"

namespace test_eos_reuse {

using namespace eosfix;

/// The options of one case.
struct Opts {
  const char* name;
  i64 neq = 4, nb = 6;
  i64 ie12 = 0, ie14 = 0, ie15 = 0, ie16 = 0;
  double tmax = 150.0;  ///< highest temperature of the elements [deg C]
  double tort = 0.0;
};

class EosReuse : public EosTest {
 protected:
  /// n elements cycling through the states and events the module meets (as in the test of
  /// the element loop on several threads), temperatures from 20 deg C to o.tmax.
  void problem(const Opts& o, i64 n, std::vector<Elem>& els, std::vector<std::array<double, 4>>& dx) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (i64 k = 0; k < n; ++k) {
      const double p = 6e6 + 8e6 * u(rng), t = 20.0 + (o.tmax - 20.0) * u(rng);
      mixed_state(static_cast<int>(k % 8), p, t, [&] { return u(rng); }, els, dx);
    }
  }
  After run(const Opts& o, bool reuse, int threads, i64 n, i64 bad) {
    std::vector<Elem> els;
    std::vector<std::array<double, 4>> dx;
    problem(o, n, els, dx);
    const bool old_reuse = PROP_REUSE;
    const int old_threads = omp_get_max_threads();
    PROP_REUSE = reuse;
    omp_set_num_threads(threads);
    setup_tables(els, o.neq, o.nb);
    OPTIONS.IE(12) = o.ie12;
    OPTIONS.IE(14) = o.ie14;
    OPTIONS.IE(15) = o.ie15;
    OPTIONS.IE(16) = o.ie16;
    for (i64 m = 1; m <= 2; ++m) ROCKTAB.TORT(m) = o.tort;
    const std::size_t before = out().size();
    EOS();
    STEPSTATE.KC = 1;
    STEPSTATE.KCYC = 1;
    PARAMS.MOP(5) = 3;
    for (i64 e = 1; e <= n; ++e)
      for (i64 k = 1; k <= 4; ++k) DX(e, k) = dx[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(k - 1)];
    if (bad > 0) DX(bad, 1) = std::nan("");
    STEPSTATE.ITER = 1;
    EOS();
    STEPSTATE.ITER = 2;  // the states after the transitions, once more
    for (i64 e = 1; e <= n; ++e) DX(e, 1) += 1e3;
    if (STEPSTATE.IERFLG == 0) EOS();
    PROP_REUSE = old_reuse;
    omp_set_num_threads(old_threads);
    return after(n, before);
  }
};

TEST_F(EosReuse, ResultsAndMessagesAreThoseOfTheFullEvaluation) {
  const Opts cases[] = {
      {"non-isothermal"},
      {"isothermal", 3},
      {"diffusion and tortuosity", 4, 8, 0, 0, 0, 0, 150.0, 0.4},
      {"diffusion, cube-root tortuosity", 3, 8},
      {"low-temperature solubility (IE(16) = 1), evaporation (IE(12) = 1)", 4, 6, 1, 0, 0, 1, 104.0},
      {"Redlich-Kwong gas (IE(16) = 2), Michaelides enthalpy", 4, 6, 0, 0, 1, 2},
      {"salt effects suppressed (IE(14) = 1), 1978 enthalpy", 4, 6, 0, 1, 2, 0},
  };
  for (const Opts& o : cases) {
    const After full = run(o, false, 1, 400, 0);
    EXPECT_EQ(full.ierflg, 0) << o.name;
    EXPECT_FALSE(full.records.empty()) << o.name;
    same(run(o, true, 1, 400, 0), full, o.name);
    same(run(o, true, 4, 400, 0), full, std::string(o.name) + ", 4 threads");
  }
}

TEST_F(EosReuse, AFailingElementAsInTheFullEvaluation) {
  const Opts o{"non-isothermal"};
  const After full = run(o, false, 1, 300, 211);
  EXPECT_EQ(full.ierflg, 3);
  same(run(o, true, 1, 300, 211), full, "one thread");
  same(run(o, true, 3, 300, 211), full, "3 threads");
}

}  // namespace test_eos_reuse
