/// Modify_PoroPerm: the permeability modifiers applied to the permeabilities (MOPR(15) = 1) or
/// to the porosities with the permeabilities derived from them (2); PMX is 1 afterwards.
#include <gtest/gtest.h>

#include <cmath>

#include "chemin/chemin.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/params.hpp"

namespace test_modify_poroperm {

// Three elements start from porosity 0.6, permeabilities of 1e-13, 2e-13 and 3e-13 by direction,
// and modifiers 0.5, 1.0 and 1.5. Tests choose MOPR(15), call Modify_PoroPerm and read the shared
// tables back. TearDown resets the option because the globals outlive the fixture.
struct PoroPerm : ::testing::Test {
  void SetUp() override {
    DIMS.NEL = 3;
    for (i64 n = 1; n <= 3; ++n) {
      ELEMTAB.PHI(n) = 0.6;
      ELEMTAB.PMX(n) = 0.5 * n;
      for (i64 d = 1; d <= 3; ++d) ELEMTAB.PERM(d, n) = 1e-13 * d;
    }
  }
  void TearDown() override { OPTIONS.MOPR(15) = 0; }
};

TEST_F(PoroPerm, PorosityModifiedPermeabilityFromPorosity) {
  OPTIONS.MOPR(15) = 2;
  Modify_PoroPerm();
  EXPECT_NEAR(ELEMTAB.PHI(1), 0.3, 1e-15);
  // Element 1 ends at porosity 0.6 * 0.5 = 0.3, for which 10^-0.1 * 1e-12 = 7.943e-13 is expected.
  // Direction 3 gets a hundredth of that, so the starting PERM values play no part.
  const double k = std::pow(10.0, -0.1) * 1.0e-12;
  EXPECT_NEAR(ELEMTAB.PERM(1, 1), k, 1e-27);
  EXPECT_NEAR(ELEMTAB.PERM(1, 1), 7.943e-13, 5e-17);
  EXPECT_EQ(ELEMTAB.PERM(2, 1), ELEMTAB.PERM(1, 1));
  EXPECT_NEAR(ELEMTAB.PERM(3, 1), 0.01 * k, 1e-29);
  EXPECT_NEAR(ELEMTAB.PHI(2), 0.6, 1e-15);
  for (i64 n = 1; n <= 3; ++n) EXPECT_EQ(ELEMTAB.PMX(n), 1.0) << n;
}

TEST_F(PoroPerm, PermeabilitiesScaled) {
  OPTIONS.MOPR(15) = 1;
  Modify_PoroPerm();
  EXPECT_NEAR(ELEMTAB.PERM(3, 2), 3e-13 * 1.0, 1e-28);
  EXPECT_NEAR(ELEMTAB.PERM(1, 3), 1e-13 * 1.5, 1e-28);
  EXPECT_EQ(ELEMTAB.PHI(3), 0.6);
  for (i64 n = 1; n <= 3; ++n) EXPECT_EQ(ELEMTAB.PMX(n), 1.0) << n;
  Modify_PoroPerm();  // PMX 1.0 everywhere: nothing changes
  EXPECT_NEAR(ELEMTAB.PERM(1, 3), 1e-13 * 1.5, 1e-28);
}

TEST_F(PoroPerm, OtherValuesChangeNothing) {
  OPTIONS.MOPR(15) = 3;
  Modify_PoroPerm();
  // PMX(2) was 1.0 from the start; the untouched 1.5 of element 3 is what shows that no reset took
  // place.
  EXPECT_EQ(ELEMTAB.PMX(2), 1.0);
  EXPECT_EQ(ELEMTAB.PMX(3), 1.5);
  EXPECT_EQ(ELEMTAB.PERM(2, 3), 2e-13);
}

}  // namespace test_modify_poroperm
