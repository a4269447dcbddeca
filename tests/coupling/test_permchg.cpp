/// permchg: the table of the permeability laws against their closed forms, the edge cases of
/// each law, law 0 after a restart, and the parameter sets that give no value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/blockchem.hpp"
#include "common/couplework.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "coupling/medium.hpp"
#include "support/testutil.hpp"

namespace test_permchg {

struct Perm : ::testing::Test {
  std::string dir;
  void SetUp() override {
    dir = testutil::scratch_dir("permchg");
    fio::open(UNIT_RUNLOG, dir + "/runlog.out", fio::Status::Replace);
    FLOWCHEM.nel = 1;
    for (i64 k = 1; k <= 6; ++k) COUPLEWORK.permwarn(k) = 0;
  }
  void TearDown() override { fio::close(UNIT_RUNLOG); }
  std::string runlog() const {
    fio::flush(UNIT_RUNLOG);
    return testutil::slurp(dir + "/runlog.out");
  }
  /// Block 1 with law, a, b, initial porosity phi0 and permeabilities k0 (all directions
  /// but the third, which gets k3), at porosity phi; PERM starts at k0.
  void block(i64 law, double a, double b, double phi0, double phi, double k0 = 1e-12, double k3 = 1e-12) {
    BlockChem& B = BLOCKCHEM;
    B.perm_law(1) = law, B.perm_a(1) = a, B.perm_b(1) = b;
    B.phit0(1) = phi0;
    ELEMTAB.PHI(1) = phi;
    for (i64 d = 1; d <= 3; ++d) {
      B.permt0(1, d) = d == 3 ? k3 : k0;
      ELEMTAB.PERM(d, 1) = d == 3 ? k3 : k0;
    }
  }
  double k(i64 d = 1) const { return ELEMTAB.PERM(d, 1); }
};

TEST_F(Perm, TheLawsAgainstTheirClosedForms) {
  struct Case {
    const char* what;
    i64 law;
    double a, b, phi0, phi, factor;
  };
  const double geom = std::pow((0.2 - 0.05) / (0.1 - 0.05), 2.5);
  const Case cases[] = {
      {"law 3 doubled porosity", 3, 0, 0, 0.1, 0.2, 8.0},
      {"law 1 doubled porosity", 1, 0, 0, 0.1, 0.2, 10.125},
      {"law 3 below its lower bound a", 3, 0.08, 0, 0.1, 0.05, std::pow(0.8, 3)},
      {"law 1 below its lower bound a", 1, 0.08, 0, 0.1, 0.05, std::pow(0.8, 3) * std::pow(0.9 / 0.92, 2)},
      {"law 5 above the critical porosity", 5, 0.5, 2.5, 0.1, 0.2, geom},
      {"law 6 at 0.1 takes a", 6, 2.0, 5.0, 0.05, 0.1, 4.0},
      {"law 6 above 0.1 takes b", 6, 2.0, 5.0, 0.05, 0.12, std::pow(2.4, 5.0)},
  };
  for (const Case& c : cases) {
    block(c.law, c.a, c.b, c.phi0, c.phi);
    permchg();
    for (i64 d = 1; d <= 3; ++d) EXPECT_NEAR(k(d), c.factor * 1e-12, 1e-12 * c.factor * 1e-12) << c.what;
  }
}

TEST_F(Perm, EveryLawGivesK0AtTheInitialPorosity) {
  struct Case {
    i64 law;
    double a, b;
  };
  for (Case c : {Case{1, 0.05, 0}, Case{2, 0.05, 1e-3}, Case{3, 0.0, 0}, Case{4, 1e-4, 1.0},
                 Case{5, 0.3, 2.0}, Case{6, 3.0, 4.0}}) {
    block(c.law, c.a, c.b, 0.1, 0.1, 3e-13);
    ELEMTAB.PERM(1, 1) = 5e-13;  // not the start value: the law writes k0 back
    permchg();
    EXPECT_NEAR(k(), 3e-13, 1e-11 * 3e-13) << "law " << c.law;
  }
  // Law 2 moves with the porosity: a larger porosity opens the throats.
  block(2, 0.05, 1e-3, 0.1, 0.12, 3e-13);
  permchg();
  EXPECT_GT(k(), 3e-13);
}

TEST_F(Perm, LawFiveClogsForGood) {
  block(5, 0.5, 2.0, 0.1, 0.05);  // phi = a phi0
  permchg();
  for (i64 d = 1; d <= 3; ++d) EXPECT_EQ(k(d), 1e-80);
  ELEMTAB.PHI(1) = 0.3;
  permchg();
  for (i64 d = 1; d <= 3; ++d) EXPECT_EQ(k(d), 1e-80) << "a block clogged in every direction stays so";
}

TEST_F(Perm, LawTwoWithANegativeBracketKeepsK0) {
  // phi0 - 3 pi b (D0/2)^2 < 0: the cube root has no real value (a real cube root would
  // give a number), E has none, and the throat stays D0.
  block(2, 1e-3, 1e6, 0.1, 0.2, 1e-12);
  permchg();
  EXPECT_NEAR(k(), 1e-12, 1e-24);
}

TEST_F(Perm, ADirectionWithoutPermeability) {
  for (i64 law : {1, 3, 4}) {
    block(law, law == 4 ? 1e-4 : 0.0, 1.0, 0.1, 0.2, 1e-12, 0.0);
    permchg();
    EXPECT_EQ(k(3), 0.0) << "law " << law << " keeps it";
    EXPECT_GT(k(1), 1e-12) << "law " << law;
  }
  for (i64 law : {5, 6}) {
    block(law, 0.5, 2.0, 0.1, 0.2, 1e-12, 0.0);
    permchg();
    EXPECT_EQ(k(3), 1e-80) << "law " << law << " writes max(0, kmin)";
  }
}

TEST_F(Perm, LawZeroRestoresThePermeabilitiesOfThisRun) {
  block(0, 0, 0, 0.1, 0.2);
  for (i64 d = 1; d <= 3; ++d) {
    PERMSTART(d, 1) = 2e-13 * d;  // the flow input of a restarted run, not permt0
    ELEMTAB.PERM(d, 1) = 7e-12;
  }
  permchg();
  for (i64 d = 1; d <= 3; ++d) EXPECT_EQ(k(d), 2e-13 * d);
}

TEST_F(Perm, ParametersWithoutValueLeaveTheBlockAndWarnOnce) {
  struct Case {
    i64 law;
    double a, b, phi0;
  };
  const Case cases[] = {{1, 1.0, 0, 0.1},     {1, 1.5, 0, 0.1},   {5, 1.0, 2.0, 0.1},  {5, 0.5, 2.0, 0.0},
                        {2, -1e-3, 1.0, 0.1}, {2, 0.0, 1.0, 0.1}, {4, 1e-4, 0.0, 0.1}, {4, 1e-4, -1.0, 0.1}};
  for (const Case& c : cases) {
    block(c.law, c.a, c.b, c.phi0, 0.2);
    permchg();
    permchg();
    for (i64 d = 1; d <= 3; ++d) EXPECT_EQ(k(d), 1e-12) << "law " << c.law << " a " << c.a << " b " << c.b;
  }
  const std::string log = runlog();
  for (i64 law : {1, 2, 4, 5}) {
    const std::string head = " WARNING: permeability law " + std::to_string(law) + " with a =";
    std::size_t n = 0;
    for (std::size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) ++n;
    EXPECT_EQ(n, 1u) << "law " << law << "\n" << log;
  }
  EXPECT_NE(
      log.find(
          " WARNING: permeability law 1 with a = 1.0000E+00 and b = 0.0000E+00 gives no value at block "),
      std::string::npos)
      << log;
}

}  // namespace test_permchg
