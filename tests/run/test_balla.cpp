/// The balances BALLA: the listing against the layouts (tools/out_oracle.py), the totals
/// against sums formed here from the phase states, the domains that take part, and the
/// change of the totals by an injected mass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "run/out.hpp"
#include "run/out_fixture.hpp"

namespace test_balla {

/// A balance table as printed: the phase volumes and masses, and the rows gas, aqueous,
/// solid salt, rock and total of water, NaCl, CO2 and heat.
struct Table {
  std::vector<double> vol, mass;
  std::vector<std::vector<double>> rows;  // gas, aqueous, solid, rock, total
};

/// The numbers of a table line (the words that read whole as numbers in exponent form).
std::vector<double> numbers_in(const std::string& line) {
  std::vector<double> out;
  std::istringstream s(line);
  std::string w;
  while (s >> w) {
    char* end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    if (end != w.c_str() && *end == '\0' && w.find('E') != std::string::npos) out.push_back(v);
  }
  return out;
}

/// The tables of a BALLA listing, in order, with the heading line before each.
std::vector<std::pair<std::string, Table>> tables(const std::string& text) {
  std::vector<std::pair<std::string, Table>> out;
  std::istringstream s(text);
  std::string line, head;
  while (std::getline(s, line)) {
    if (line.rfind(" Balances for", 0) == 0) {
      head = line;
      out.push_back({head, Table{}});
      continue;
    }
    if (out.empty()) continue;
    Table& t = out.back().second;
    std::vector<double> v = numbers_in(line);
    if (line.rfind(" VOL. (m^3) *", 0) == 0) {
      t.vol.assign(v.begin(), v.begin() + 3);
      t.rows.push_back({v.begin() + 3, v.end()});
    } else if (line.rfind(" MASS (kg)  *", 0) == 0) {
      t.mass.assign(v.begin(), v.begin() + 3);
      t.rows.push_back({v.begin() + 3, v.end()});
    } else if (v.size() == 4) {
      t.rows.push_back(v);
    }
  }
  return out;
}

/// Sums of the whole system formed from the state: phases of the active elements outside
/// boundary domains and prescribed-state elements, heat from 0 deg C.
Table expected_system() {
  Table t;
  t.vol.assign(3, 0);
  t.mass.assign(3, 0);
  t.rows.assign(5, std::vector<double>(4, 0));
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    i64 m = ELEMTAB.EMAT(n);
    if (ROCKTAB.SPHEAT(m) >= 1e4 || ELEMTAB.EVOL(n) > 1e50) continue;
    double pore = ELEMTAB.PHI(n) * ELEMTAB.EVOL(n);
    double p = PRIMVAR.X((n - 1) * DIMS.NK1 + 1);
    for (i64 ip = 1; ip <= 3; ++ip) {
      double s = par_word(n, 1, ip, PW_SAT), rho = par_word(n, 1, ip, PW_DEN);
      double mass = pore * s * rho;
      t.vol[ip - 1] += pore * s;
      t.mass[ip - 1] += mass;
      for (i64 k = 1; k <= 3; ++k) t.rows[ip - 1][k - 1] += mass * par_word(n, 1, ip, pw_mass(k));
      if (s > 0) t.rows[ip - 1][3] += mass * (par_word(n, 1, ip, PW_ENTH) - p / rho);
    }
    double t_c = SECPAR.PAR(par_temp(par_set(n, 1)));
    t.rows[3][3] += (ELEMTAB.EVOL(n) - pore) * ROCKTAB.DROK(m) * ELEMTAB.SPHEATE(n) * t_c;
  }
  for (i64 k = 0; k < 4; ++k)
    for (i64 r = 0; r < 4; ++r) t.rows[4][k] += t.rows[r][k];
  return t;
}

void expect_close(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    double tol = 1e-7 * std::fabs(want[i]) + 1e-300;
    EXPECT_NEAR(got[i], want[i], tol) << what << " value " << i + 1;
  }
}

std::string balla_listing(const std::string& tag) {
  outfix::RunDir run(tag);
  BALLA();
  return run.file("flow.out");
}

TEST(FlowBalances, ListingMatchesTheLayouts) {
  outfix::build(outfix::Config{});
  EXPECT_EQ(outfix::first_difference(balla_listing("balla_exact"), outfix::expected("balla.txt")), "");
}

TEST(FlowBalances, TotalsAreTheSumsOverTheActiveElements) {
  // Element 7 is held at a prescribed state (volume times 1e55), domain BOUND has a grain
  // specific heat of 1e4 and elements 169, 170 are inactive: none of them counts.
  outfix::build(outfix::Config{});
  auto t = tables(balla_listing("balla_sums"));
  ASSERT_FALSE(t.empty());
  ASSERT_EQ(t.back().first, " Balances for entire system");
  const Table& got = t.back().second;
  Table want = expected_system();
  expect_close(got.vol, want.vol, "phase volumes");
  expect_close(got.mass, want.mass, "phase masses");
  const char* rows[] = {"gas", "aqueous", "solid salt", "rock", "total"};
  ASSERT_EQ(got.rows.size(), 5u);
  for (std::size_t r = 0; r < 5; ++r) expect_close(got.rows[r], want.rows[r], rows[r]);
  EXPECT_LT(got.vol[1], 1e4) << "a prescribed-state element would swamp the totals";
}

TEST(FlowBalances, DomainsThatTakePart) {
  outfix::build(outfix::Config{});
  // SAND1 and SAND2 hold fluids; DENSE has no pore space (its rock heat still counts in the
  // whole system); BOUND is a boundary domain.
  auto t = tables(balla_listing("balla_domains"));
  std::vector<std::string> heads;
  for (const auto& h : t) heads.push_back(h.first);
  EXPECT_EQ(heads, (std::vector<std::string>{" Balances for domain #  1, *SAND1*", " Balances for domain #  2, *SAND2*",
                                             " Balances for entire system"}));
  double rock = 0;
  for (std::size_t d = 0; d + 1 < t.size(); ++d) rock += t[d].second.rows[3][3];
  EXPECT_GT(t.back().second.rows[3][3], rock * (1 + 1e-6)) << "the rock heat of DENSE";

  // One domain: the whole-system table only.
  ROCKTAB.NM = 1;
  for (i64 n = 1; n <= outfix::NEL; ++n) ELEMTAB.EMAT(n) = 1;
  t = tables(balla_listing("balla_one"));
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].first, " Balances for entire system");

  // No active element: the heading and a whole-system table of zeros.
  DIMS.NELA = 0;
  std::string text = balla_listing("balla_none");
  EXPECT_EQ(text.rfind("\f\n ********** VOLUME- AND MASS-BALANCES **", 0), 0u);
  t = tables(text);
  ASSERT_EQ(t.size(), 1u);
  for (const auto& row : t[0].second.rows)
    for (double v : row) EXPECT_EQ(v, 0.0);
}

TEST(FlowBalances, InjectedMassAddsToTheTotals) {
  // 0.5 kg/s of CO2 for 100 s into the gas of element 21 (SAND1, gas saturation 0.1, CO2
  // mass fraction 0.99): its gas density rises by the injected mass over its gas volume.
  outfix::build(outfix::Config{});
  Table before = tables(balla_listing("balla_before")).back().second;
  const i64 n = 21;
  const double injected = 0.5 * 100;
  double gas_volume = ELEMTAB.PHI(n) * ELEMTAB.EVOL(n) * par_word(n, 1, IPGAS, PW_SAT);
  par_word(n, 1, IPGAS, PW_DEN) += injected / (gas_volume * par_word(n, 1, IPGAS, pw_mass(3)));
  Table after = tables(balla_listing("balla_after")).back().second;
  double tol = 1e-7 * before.rows[4][2];
  EXPECT_NEAR(after.rows[4][2] - before.rows[4][2], injected, tol) << "CO2 in place";
  EXPECT_NEAR(after.rows[0][2] - before.rows[0][2], injected, tol) << "CO2 in the gas";
  EXPECT_NEAR(after.rows[4][1], before.rows[4][1], 1e-7 * before.rows[4][1]) << "NaCl unchanged";
}

}  // namespace test_balla
