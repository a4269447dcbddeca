/// Every property routine evaluated from many threads at once gives, state by state, exactly
/// what one thread gives: no routine hands a value to the next call through shared state.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/dims.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "props/props.hpp"
#include "props_testutil.hpp"

namespace test_reentrancy {

constexpr int NSTATE = 20000;

struct State {
  double t, p, xs, yg;
};

/// What one state gives: every result and every success flag, compared bit for bit.
struct Rec {
  double v[48];
  bool ok[16];
};

/// States spread over the module's range by low-discrepancy sequences: 5 to 300 deg C, 1 bar
/// to 600 bar, salt fractions to 0.2, every gas composition; element i of the thermal
/// conductivity has its own set in PAR.
std::vector<State> make_states() {
  std::vector<State> s(NSTATE);
  for (int i = 0; i < NSTATE; ++i) {
    auto frac = [i](double a) { double x = i * a; return x - std::floor(x); };
    s[i] = {5.0 + 295.0 * frac(0.6180339887), 1e5 * std::exp(std::log(600.0) * frac(0.7548776662)),
            0.2 * frac(0.5698402910), frac(0.4142135624)};
  }
  return s;
}

/// Every routine at state i; the water and brine routines at a pressure that keeps water
/// liquid, the vapour routines below the vapour pressure.
void evaluate(const State& s, int i, Rec& r) {
  std::memset(&r, 0, sizeof r);
  double* v = r.v;
  bool* ok = r.ok;
  const double t = s.t, p = s.p, xs = s.xs, yg = s.yg;
  double ps = 0;
  ok[0] = SAT(t, ps);
  v[0] = ps;
  const double pl = std::max(p, 1.5 * ps), pv = 0.5 * ps;
  ok[1] = COWAT(t, pl, v[1], v[2]);
  SUPST(t, pv, v[3], v[4]);
  VISW(t, pl, ps, v[5]);
  VISS(t, pv, v[3], v[6]);
  double psb = 0;
  ok[2] = SATB(t, xs, psb);
  v[7] = psb;
  ok[3] = COBRI(t, pl, psb, ps, xs, v[8], v[9]);
  v[10] = DWREF;
  ok[4] = VISB(t, pl, psb, ps, xs, v[11]);
  ok[5] = DENLIQ(t, pl, xs, 0.01, v[12], v[13], v[14], v[15], 0);
  ok[6] = PVTCX(t, p, xs, v[16], v[17], 0);
  v[18] = PHICO2;
  if (t <= 99.0 || t >= 109.0) {
    ok[7] = PVTCX_HT(t, p, xs, v[19], v[20]);
    v[21] = PHICO2;
    v[22] = RKSTATE.VHIGH + RKSTATE.VLOW;
  }
  if (t <= 99.0) {
    ok[8] = FUGA(t, p / 1e5, v[23], v[24], v[25], v[26]);
    v[27] = PHICO2;
  }
  ok[9] = NCG(t, p, v[28], v[29], v[30]);
  ok[10] = GASPROP(p, t, yg, v[31], v[32], v[33], 1);
  ok[11] = brinecond(t, pl, xs, v[34]);
  v[35] = co2cond(t, 1000.0 * yg);
  SOLUT(t, v[36], xs);
  HALITE(t, v[37]);
  v[38] = DHAL(t, p);
  v[39] = HHAL(t);
  PSCO2(t, v[40]);
  const i64 n = par_set(i + 1, 1) + 1;
  v[41] = 1.1, v[42] = 2.2;
  THCOND(n, n, 1, 2, 0.2, 0.3, pl, pl, v[41], v[42]);
}

class Reentrancy : public ::testing::Test {
 protected:
  void SetUp() override {
    proptest::reset_flags();
    proptest::load_real_co2tab();
    DIMS.NK = 3, DIMS.NEQ = 4, DIMS.NPH = 3, DIMS.NB = 6;
    derive_dims();
    ROCKTAB.NM = 2;
    ROCKTAB.CWET(1) = 2.51, ROCKTAB.CDRY(1) = 0.5;
    ROCKTAB.CWET(2) = 3.0, ROCKTAB.CDRY(2) = 1.0;
    OPTIONS.IE(10) = 1;
    thcond_init();
    for (int i = 0; i < NSTATE; ++i) {
      const State& s = states[i];
      const i64 off = par_set(i + 1, 1);
      SECPAR.PAR(par_phase(off, IPGAS) + PW_SAT) = s.yg;
      SECPAR.PAR(par_phase(off, IPGAS) + PW_DEN) = 1000.0 * s.yg;
      SECPAR.PAR(par_phase(off, IPLIQ) + pw_mass(2)) = s.xs;
      SECPAR.PAR(par_phase(off, IPSOL) + PW_SAT) = 0.05;
      SECPAR.PAR(par_temp(off)) = s.t;
    }
  }
  void TearDown() override { proptest::reset_flags(); }

  proptest::FlowOut out;  // the failure messages of states outside a routine's range
  std::vector<State> states = make_states();
};

TEST_F(Reentrancy, EightThreadsGiveTheSerialResults) {
  for (i64 ie16 : {0, 1, 2}) {
    OPTIONS.IE(16) = ie16;
    // The Redlich-Kwong gas option has the costliest states; a tenth of them shows it.
    const int n = ie16 == 0 ? NSTATE : NSTATE / 10;
    std::vector<Rec> serial(n), par(n);
    for (int i = 0; i < n; ++i) evaluate(states[i], i, serial[i]);
    int nthreads = 0;
#pragma omp parallel num_threads(8)
    {
#pragma omp single
      nthreads = omp_get_num_threads();
#pragma omp for schedule(dynamic, 3)
      for (int i = 0; i < n; ++i) evaluate(states[i], i, par[i]);
    }
    ASSERT_GE(nthreads, 2);
    int differ = 0, first = -1, succeeded = 0;
    for (int i = 0; i < n; ++i) {
      if (std::memcmp(&serial[i], &par[i], sizeof(Rec)) != 0) {
        if (differ++ == 0) first = i;
      }
      succeeded += serial[i].ok[6] && serial[i].ok[10];
    }
    EXPECT_EQ(differ, 0) << "IE(16) = " << ie16 << ": " << differ << " of " << n
                         << " states differ, the first at T = " << states[std::max(first, 0)].t
                         << ", P = " << states[std::max(first, 0)].p;
    EXPECT_GT(succeeded, 0.9 * n) << "the states lie mostly inside the routines' ranges";
  }
}

}  // namespace test_reentrancy
