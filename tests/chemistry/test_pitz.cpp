/// The Pitzer model (PITZ_TRAN, PITZ, PITZ_MIX): J(x) against quadrature, the mixing terms,
/// a mixed electrolyte against the oracle's Harvie-Moller-Weare equations, NaCl through the
/// chemistry input against the oracle and Robinson and Stokes, halite saturation, pure water,
/// the rules of the like-sign and neutral terms, and blocks on one and on several threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "chemistry/pitzer_fixture.hpp"
#include "common/params.hpp"

namespace test_pitz {

using pzfix::Eval;
using pzfix::oracle;

/// A number as the oracle's keys write it (printf %g).
std::string key(double x) {
  char b[32];
  // The text has to match the oracle's key exactly: %g drops trailing zeros, so 1.0 becomes "1"
  // and 1e-4 becomes "0.0001".
  std::snprintf(b, sizeof b, "%g", x);
  return b;
}

struct Pitzer : ::testing::Test {
  chemtest::RunDir run{"pitz"};
  // OPTIONS is global, so a test that switches on the Pitzer model or drops the E-theta terms
  // would otherwise change the tests that run after it.
  void TearDown() override { OPTIONS.MOPR(21) = OPTIONS.MOPR(23) = 0; }
};

// J feeds the E-theta terms and its derivative feeds their slope with ionic strength. The
// arguments span six decades, and the derivative is allowed a looser absolute bound than J itself.
TEST(PitzMix, JAndItsDerivativeAgainstQuadrature) {
  for (double x : {1e-4, 1e-3, 1e-2, 0.1, 0.5, 1.0, 1.5, 2.0, 5.0, 10.0, 30.0, 100.0}) {
    double J, Jp;
    pitz_jfun(x, J, Jp);
    const std::string k = key(x);
    EXPECT_NEAR(J, oracle("J_" + k), 1e-9) << x;
    EXPECT_NEAR(Jp, oracle("Jp_" + k), 2e-7) << x;
  }
}

TEST_F(Pitzer, MixingTermsOfUnequalChargesAgainstQuadrature) {
  pzfix::species({{"h2o", 0}, {"na+", 1}, {"cl-", -1}});
  // PITZ_TRAN comes before PITZ_MIX because it sets A-phi in this thread's PITZWK. The check below
  // pins the value at 25 deg C before anything is compared with the oracle.
  PITZ_TRAN(25.0);
  EXPECT_DOUBLE_EQ(PITZWK().aphi, 0.3915);
  for (double I : {0.01, 1.0, 5.0}) {
    double e, ep;
    PITZ_MIX(1.0, 2.0, I, std::sqrt(I), e, ep);
    const std::string k = key(I);
    // The bounds are relative to the computed value, since the terms change in size between ionic
    // strengths 0.01 and 5.
    EXPECT_NEAR(e, oracle("etheta_12_" + k), 1e-7 * std::abs(e)) << I;
    EXPECT_NEAR(ep, oracle("ethetap_12_" + k), 1e-6 * std::abs(ep)) << I;
  }
}

/// The mixed system of the oracle: Na-Ca-K-Cl-SO4 with CO2(aq), all kinds of terms.
void mixture() {
  using namespace pzfix;
  // The order of this list fixes the indices used later: water is 1, na+ 2 and co2(aq) 7. MIX_M
  // lists its molalities in the same order.
  species({{"h2o", 0}, {"na+", 1}, {"ca+2", 2}, {"k+", 1}, {"cl-", -1}, {"so4-2", -2}, {"co2(aq)", 0}});
  // The numbers after the two names are beta0, beta1, beta2 and C-phi. In this mixture only the
  // 2-2 pair ca+2/so4-2 has a non-zero beta2.
  pair("na+", "cl-", 0.0765, 0.2664, 0.0, 0.00127);
  pair("na+", "so4-2", 0.01958, 1.113, 0.0, 0.00497);
  pair("ca+2", "cl-", 0.3159, 1.614, 0.0, -0.00034);
  pair("ca+2", "so4-2", 0.2, 3.1973, -54.24, 0.0);
  pair("k+", "cl-", 0.04835, 0.2122, 0.0, -0.00084);
  pair("k+", "so4-2", 0.04995, 0.7793, 0.0, 0.0);
  theta_cc("na+", "ca+2", 0.07);
  theta_cc("na+", "k+", -0.012);
  // A zero theta is not the same as no entry: the entry itself brings in the E-theta term of this
  // unequally charged pair.
  theta_cc("k+", "ca+2", 0.0);
  theta_aa("cl-", "so4-2", 0.02);
  psi_cca("na+", "ca+2", "cl-", -0.007);
  psi_cca("na+", "k+", "cl-", -0.0018);
  psi_cca("ca+2", "na+", "so4-2", -0.055);  // the pair in the other order
  psi_caa("na+", "cl-", "so4-2", 0.0014);
  psi_caa("ca+2", "cl-", "so4-2", -0.018);
  lambda("co2(aq)", "na+", 0.1);
  lambda("co2(aq)", "cl-", -0.005);
  lambda("co2(aq)", "so4-2", 0.075);
  zeta("co2(aq)", "na+", "cl-", -0.01);
}
// The solution is electrically neutral: 1.0 + 2 * 0.2 + 0.1 = 1.5 equivalents of cations against
// 1.4 + 2 * 0.05 = 1.5 of anions. Its ionic strength is 1.75.
const std::vector<double> MIX_M = {0.0, 1.0, 0.2, 0.1, 1.4, 0.05, 0.03};

TEST_F(Pitzer, MixedElectrolyteAgainstTheOracle) {
  mixture();
  Eval e;
  e.run(MIX_M);
  const char* names[] = {"na+", "ca+2", "k+", "cl-", "so4-2", "co2(aq)"};
  for (i64 i = 2; i <= 7; ++i)
    EXPECT_NEAR(e.lng(i), oracle(std::string("mix_lng_") + names[i - 2]), 1e-8) << i;
  EXPECT_NEAR(std::log(e.gamp(1)), oracle("mix_lnaw"), 1e-10);
  // Entry 1 holds the water activity, and the entry after the last species, 8 here, holds that
  // activity divided by the mole fraction of water. With 2.78 mol of solutes the factor is 58.289
  // / 55.509, about 1.050.
  EXPECT_NEAR(e.gamp(8), e.gamp(1) * (55.50929781 + e.summ) / 55.50929781, 1e-15)
      << "water, mole-fraction scale";
  EXPECT_NEAR(e.lgamp(1), std::log10(e.gamp(1)), 1e-15);
}

TEST_F(Pitzer, MixingTermsOnlyForUnequalChargesAndNotUnderMopr23) {
  using namespace pzfix;
  species({{"h2o", 0}, {"na+", 1}, {"k+", 1}, {"ca+2", 2}, {"cl-", -1}});
  pair("na+", "cl-", 0.0765, 0.2664, 0.0, 0.00127);
  pair("k+", "cl-", 0.04835, 0.2122, 0.0, -0.00084);
  pair("ca+2", "cl-", 0.3159, 1.614, 0.0, -0.00034);
  const std::vector<double> m = {0.0, 1.0, 0.5, 0.3, 2.1};
  // The four runs share one set of molalities and differ only in theta entries and MOPR(23). Since
  // each theta added is 0.0, a difference can come only from the E-theta terms.
  Eval none, same, mixed, off;
  none.run(m);
  theta_cc("na+", "k+", 0.0);
  same.run(m);
  for (i64 i = 1; i <= 5; ++i) EXPECT_EQ(same.gamp(i), none.gamp(i)) << "equal charges: E-theta = 0, " << i;
  theta_cc("na+", "ca+2", 0.0);
  mixed.run(m);
  EXPECT_GT(std::abs(mixed.lng(2) - none.lng(2)), 1e-3) << "Na+ and Ca+2 mix unsymmetrically";
  // Both theta entries stay in place, so exact equality with the first run shows that the option
  // removes the whole E-theta contribution and that a zero theta adds nothing else.
  OPTIONS.MOPR(23) = 1;
  off.run(m);
  for (i64 i = 1; i <= 5; ++i) EXPECT_EQ(off.gamp(i), none.gamp(i)) << "MOPR(23): no E-theta terms, " << i;
}

TEST_F(Pitzer, APsiWithoutItsThetaEntryChangesOnlyTheThirdIon) {
  using namespace pzfix;
  species({{"h2o", 0}, {"na+", 1}, {"k+", 1}, {"cl-", -1}, {"br-", -1}});
  pair("na+", "cl-", 0.0765, 0.2664, 0.0, 0.00127);
  pair("k+", "br-", 0.0569, 0.2212, 0.0, -0.0018);
  const std::vector<double> m = {0.0, 1.0, 0.5, 0.8, 0.7};
  Eval a, b, c;
  a.run(m);
  psi_cca("na+", "k+", "cl-", -0.05);
  b.run(m);
  // These are water, na+, k+ and br-. Without a theta entry for na+/k+, the psi must leave them
  // bit for bit unchanged; only cl-, index 4, moves, by 1.0 * 0.5 * -0.05 = -0.025.
  for (i64 i : {1, 2, 3, 5}) EXPECT_EQ(b.gamp(i), a.gamp(i)) << i;
  EXPECT_NEAR(b.lng(4) - a.lng(4), 1.0 * 0.5 * -0.05, 1e-14) << "m_Na m_K psi in ln gamma of Cl-";
  // Once the pair has a theta entry, even a zero one, its psi also reaches the two cations and
  // water. For na+ the change is 0.5 * 0.8 * -0.05 = -0.02.
  theta_cc("na+", "k+", 0.0);
  c.run(m);
  EXPECT_NEAR(c.lng(2) - a.lng(2), 0.5 * 0.8 * -0.05, 1e-14) << "with the theta entry: m_K m_Cl psi for Na+";
  // The osmotic sum gains m_Na m_K m_Cl psi = -0.02. Doubled, negated and divided by the moles of
  // water per kg, it raises ln a_w by about 7.2e-4.
  EXPECT_NEAR(std::log(c.gamp(1)) - std::log(a.gamp(1)), -2.0 * 1.0 * 0.5 * 0.8 * -0.05 / 55.50929781, 1e-14);
}

TEST_F(Pitzer, TheOsmoticSumTakesLambdaOnce) {
  using namespace pzfix;
  species({{"h2o", 0}, {"na+", 1}, {"cl-", -1}, {"co2(aq)", 0}});
  pair("na+", "cl-", 0.0765, 0.2664, 0.0, 0.00127);
  const std::vector<double> m = {0.0, 2.0, 2.0, 0.1};
  Eval a, b;
  a.run(m);
  lambda("co2(aq)", "na+", 0.1);
  b.run(m);
  // No other term acts on co2(aq), so its ln gamma is compared directly and not as a difference: 2
  // * 2.0 * 0.1 = 0.4. For na+ the change is 2 * 0.1 * 0.1 = 0.02.
  EXPECT_NEAR(b.lng(4), 2.0 * 2.0 * 0.1, 1e-14) << "ln gamma of the neutral species: 2 m lambda";
  EXPECT_NEAR(b.lng(2) - a.lng(2), 2.0 * 0.1 * 0.1, 1e-14);
  EXPECT_NEAR(std::log(b.gamp(1)) - std::log(a.gamp(1)), -2.0 * 0.1 * 2.0 * 0.1 / 55.50929781, 1e-15)
      << "the osmotic sum holds m_n m_c lambda, not 2 lambda";
}

TEST_F(Pitzer, PureWaterIsIdealWithoutNaN) {
  pzfix::species({{"h2o", 0}, {"na+", 1}, {"ca+2", 2}, {"cl-", -1}, {"co2(aq)", 0}});
  pzfix::pair("na+", "cl-", 0.0765, 0.2664, 0.0, 0.00127);
  pzfix::pair("ca+2", "cl-", 0.3159, 1.614, -1.0, -0.00034);
  pzfix::theta_cc("na+", "ca+2", 0.07);
  KAq caq{};
  KGam gamp{}, lgamp{};
  KAqx gams{}, lgams{};
  caq(1) = 1.0;
  PITZ_TRAN(25.0);
  const double I = 1e-20;  // what dh_hkf81 passes without charged species
  PITZ(0.0, I, std::sqrt(I), caq, gamp, gams, lgamp, lgams);
  EXPECT_EQ(gamp(1), 1.0) << "a_w";
  EXPECT_EQ(gamp(6), 1.0);
  for (i64 i = 2; i <= 5; ++i) {
    EXPECT_TRUE(std::isfinite(lgamp(i))) << i;
    EXPECT_NEAR(gamp(i), 1.0, 1e-9) << i;
  }
}

/// The chemical.inp of the NaCl system (h2o h+ na+ cl-, halite when asked) with the water rows.
kfix::Inp nacl_inp(bool halite, double T, const std::vector<std::string>& rows) {
  kfix::Inp inp;
  inp.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'cl-' 0\n*\n";
  inp.minerals = halite ? "'halite' 0 0 0 0\n0.0 0.0 0.0\n*\n" : "*\n";
  inp.gases = "*\n";
  inp.waters = {kfix::water(1, T, 1.0, rows)};
  return inp;
}
/// The rows of a NaCl water: pH 7, m of na+ and of cl- (cl- by charge balance when m is 0).
std::vector<std::string> nacl_rows(double m) {
  if (m == 0.0)
    return {kfix::row("h2o", 1, 1.0, 1.0), kfix::row("h+", 3, 1e-7, 1e-7), kfix::row("na+", 1, 1e-6, 1e-6),
            kfix::row("cl-", 4, 1e-6, 1e-6)};
  // Both totals are given and equal, so the salt itself is neutral and h+ can be held at its
  // activity of 1e-7 without a charge-balance species.
  return {kfix::row("h2o", 1, 1.0, 1.0), kfix::row("h+", 3, 1e-7, 1e-7), kfix::row("na+", 1, m, m),
          kfix::row("cl-", 1, m, m)};
}

/// The NaCl fixture (h2o h+ na+ cl-, oh-, halite; beta0 0.0765, beta1 0.2664, C-phi 0.00127,
/// A-phi 0.3915) loaded through the chemistry input with a near-pure water.
void load_nacl(const chemtest::RunDir& run, double T = 25.0) {
  kfix::controls();
  soluctl.stimax = 7.0;
  kfix::set_flow_state(1, T);
  // The option has to be set before run_init, which reads the database and speciates the water.
  OPTIONS.MOPR(21) = 1;
  OPTIONS.MOPR(22) = 0;
  const kfix::Inp inp = nacl_inp(true, T, nacl_rows(0.0));
  kfix::run_init(run, inp, testutil::slurp(testutil::source_path("tests/chemistry/data/pitzer_nacl.dat")));
}

TEST_F(Pitzer, SodiumChlorideAgainstTheOracleAndRobinsonStokes) {
  load_nacl(run);
  EXPECT_NEAR(PITZWK().aphi, 0.3915, 1e-12);
  EXPECT_NEAR(PITZWK().aphi, oracle("aphi25_rho_eps"), 5e-5)
      << "A-phi from the density and dielectric constant";
  struct Case {
    double m, gamma_rs, phi_rs;  // Robinson and Stokes, Electrolyte Solutions (1959), Appendix 8.10
  };
  const Case cases[] = {{0.1, 0.778, 0.932}, {0.5, 0.681, 0.921}, {1.0, 0.657, 0.936}, {2.0, 0.668, 0.983},
                        {3.0, 0.714, 1.045}, {4.0, 0.783, 1.116}, {6.0, 0.986, 1.271}};
  for (const Case& c : cases) {
    double gpm, phi;
    pzfix::nacl_activity(c.m, gpm, phi);
    const std::string k = key(c.m);
    // The oracle solves the same equations, so agreement to 1e-4 is asked. The tabulated values
    // are rounded literature data that the model only approximates, hence the wider 0.005.
    EXPECT_NEAR(gpm, oracle("nacl_gamma_" + k), 1e-4) << c.m;
    EXPECT_NEAR(phi, oracle("nacl_phi_" + k), 1e-4) << c.m;
    EXPECT_NEAR(gpm, c.gamma_rs, 0.005) << c.m;
    EXPECT_NEAR(phi, c.phi_rs, 0.005) << c.m;
  }
}

TEST_F(Pitzer, TheParametersFromTheSecondDatabaseFile) {
  // MOPR(21) = 3: the native database without its Pitzer section, the section in data0.ypf
  const std::string db = testutil::slurp(testutil::source_path("tests/chemistry/data/pitzer_nacl.dat"));
  // The text is cut at the section's keyword: the front part serves as the native database, and
  // the rest goes into data0.ypf below a title line. If the keyword were absent, substr would
  // throw.
  const std::size_t p = db.find("StartPitzerParams");
  run.put("data0.ypf", "Pitzer parameters of the NaCl fixture\n" + db.substr(p));
  soluctl.dbname(2).set("data0.ypf");
  kfix::controls();
  soluctl.stimax = 7.0;
  kfix::set_flow_state(1);
  OPTIONS.MOPR(21) = 3;
  const kfix::Inp inp = nacl_inp(false, 25.0, nacl_rows(0.0));
  kfix::run_init(run, inp, db.substr(0, p));
  EXPECT_TRUE(run.has("runlog.out", "    --> Now reading data0.ypf            for ion interaction parameters"));
  EXPECT_EQ(pitzpar.betat1(pitzpairs.ipair(pzfix::cat("na+"), pzfix::an("cl-")), 1), 0.2664);
  EXPECT_EQ(chemprops.z2_aq(kfix::pri("cl-")), 1.0) << "z squared of every aqueous species";
}

TEST_F(Pitzer, HaliteSaturatesNearSixPointOneMolal) {
  const double msat = oracle("halite_saturation_molality");
  EXPECT_NEAR(msat, 6.1, 0.05);
  // The factors put the water just below, at and just above saturation. Only the middle one has a
  // known index, 0; for the others the sign is checked, negative at 0.97 and positive at 1.03.
  for (double f : {0.97, 1.0, 1.03}) {
    chemtest::RunDir r{"pitz-halite"};
    kfix::controls();
    soluctl.stimax = 7.0;
    kfix::set_flow_state(1);
    OPTIONS.MOPR(21) = 1;
    const kfix::Inp inp = nacl_inp(true, 25.0, nacl_rows(f * msat));
    kfix::run_init(r, inp, testutil::slurp(testutil::source_path("tests/chemistry/data/pitzer_nacl.dat")));
    const double si = BLOCKCHEM.si_blk(1, kfix::mineral("halite"));
    if (f == 1.0)
      EXPECT_NEAR(si, 0.0, 2e-4) << "SI of halite at the oracle's saturation molality";
    else
      EXPECT_EQ(si > 0.0, f > 1.0) << f;
  }
  OPTIONS.MOPR(21) = 0;
}

TEST_F(Pitzer, BlocksOnOneAndOnSeveralThreadsGiveTheSameResults) {
  load_nacl(run);
  constexpr int NBLK = 48;
  // load_nacl sets up a single block for reading the chemistry, so the flow state is set again for
  // all 48 blocks before they are filled.
  kfix::set_flow_state(NBLK);
  const i64 na = kfix::pri("na+"), cl = kfix::pri("cl-"), h = kfix::pri("h+"), nw = kfix::pri("h2o");
  const i64 oh = kfix::aqx("oh-");
  std::vector<kfix::BlockSolve> one(NBLK), many(NBLK);
  for (int n = 1; n <= NBLK; ++n) {
    BlockChem& b = BLOCKCHEM;
    const double m = 0.2 + 0.12 * n;  // 0.32 .. 5.96 mol/kg
    b.c(n, nw) = 55.50929781, b.c(n, na) = b.c(n, cl) = m, b.c(n, h) = 1e-7, b.c(n, chemsys.npri + oh) = 1e-7;
    // The h+ total is zero because the 1e-7 of oh- counts as negative h+ and cancels the 1e-7 of
    // free h+.
    b.ut(n, nw) = 55.50929781, b.ut(n, na) = b.ut(n, cl) = m, b.ut(n, h) = 0.0;
    // blocks at different temperatures: each thread's PITZWK follows its own block
    one[n - 1].from_block(n, 25.0 + 20.0 * (n % 4));
    // The copy is taken before any solve, so both runs start from identical states.
    many[n - 1] = one[n - 1];
  }
  auto solve_all = [](std::vector<kfix::BlockSolve>& v, int threads) {
#pragma omp parallel for schedule(dynamic) num_threads(threads)
    for (int n = 1; n <= NBLK; ++n) {
      kfix::BlockSolve& s = v[n - 1];
      // PITZWK belongs to the thread, and dynamic scheduling decides which thread gets a block.
      // Without this call a thread would solve with the coefficients of the temperature it last
      // prepared.
      s.from_block(n, s.tc);  // assign (and PITZ_TRAN) on the solving thread
      s.solve(n);
    }
  };
  solve_all(one, 1);
  solve_all(many, 8);
  for (int n = 0; n < NBLK; ++n) {
    EXPECT_EQ(one[n].nonconv, 0) << n;
    EXPECT_EQ(one[n].iterch, many[n].iterch) << n;
    // memcmp compares whole arrays bit for bit, so even a last-digit difference between the two
    // runs fails.
    EXPECT_EQ(std::memcmp(one[n].cp.data(), many[n].cp.data(), sizeof(KPri)), 0) << n;
    EXPECT_EQ(std::memcmp(one[n].gamp.data(), many[n].gamp.data(), sizeof(KGam)), 0) << n;
    EXPECT_EQ(std::memcmp(one[n].cs.data(), many[n].cs.data(), sizeof(KAqx)), 0) << n;
  }
  EXPECT_LT(one[NBLK - 1].gamp(nw), one[0].gamp(nw)) << "the brine lowers the water activity";
  // PITZWK lives on each thread
  std::set<const void*> blocks;
#pragma omp parallel num_threads(4)
  {
    // All four threads are alive inside the region, so separate instances have distinct addresses.
    // The insertion is in a critical section because std::set does not allow concurrent writes.
    const void* p = &PITZWK();
#pragma omp critical
    blocks.insert(p);
  }
  // Four distinct addresses also require the runtime to grant the full team of four threads.
  EXPECT_EQ(blocks.size(), 4u);
}

}  // namespace test_pitz
