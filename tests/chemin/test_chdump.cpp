/// CHDUMP's frame as the chemistry input needs it: chdump.out opened at the first call with
/// its title, the header of a water (initial or injection), and the limit of 1000 dumps for
/// grid blocks (waters are always dumped). Kept here with the chemistry-input tests that
/// call it through the water speciation.
#include <gtest/gtest.h>

#include <string>

#include "chemout/chdump.hpp"
#include "thermodb/chem_testenv.hpp"

namespace test_chdump {

void dump(i64 block, double temp, double pres) {
  static double v[300] = {};
  const i64 it = 7, nsa = 0;
  const double time = 0.0, x = 1.0;
  CHDUMP(it, block, time, temp, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, pres, x, nsa, v, v, v, v, v);
}

TEST(Chdump, WatersAndTheLimitForGridBlocks) {
  chemtest::RunDir run("chdump");
  run.open_listings();
  chemsys.niwat = 1;
  chemsys.iwat_pos = 1;
  chemsys.iwat_num = 1;
  dump(0, 25.0, 1.0);
  chemsys.iwat_pos = 2;
  chemsys.iwat_num = 1;
  dump(0, 60.5, 2.5);
  auto ls = run.lines("chdump.out");
  ASSERT_GE(ls.size(), 10u);
  EXPECT_EQ(ls[0], "  QUARVENTIS V4.13omp : chdump.out");
  EXPECT_EQ(ls[1], "");
  EXPECT_EQ(ls[2], "  INITIAL WATER NUMBER:    1");
  EXPECT_EQ(ls[3], "  TIME t = 0");
  EXPECT_EQ(ls[4], "  SPECIATION TEMPERATURE (C):     25.000    PRESSURE (bar):      1.000");
  EXPECT_EQ(ls[5], "  CHEM.ITERATIONS:     7");
  // The second water's header follows the tables of the first.
  std::size_t at = 6;
  while (at < ls.size() && ls[at] != "  INJECTION WATER NUMBER:    1") ++at;
  ASSERT_LT(at + 2, ls.size());
  EXPECT_EQ(ls[at + 2], "  SPECIATION TEMPERATURE (C):     60.500    PRESSURE (bar):      2.500");
  // grid blocks: dumped up to the 1000th call, then only a line in runlog.out
  i64 before = chdump_calls();
  ASSERT_EQ(before, 2);
  for (i64 k = before; k < 1000; ++k) dump(2, 30.0, 1.0);
  dump(2, 30.0, 1.0);
  dump(0, 25.0, 1.0);
  EXPECT_EQ(chdump_calls(), 1002);
  EXPECT_TRUE(run.has("runlog.out", " Calls to chdump reached limit of 1000 at node: A1  2 - printout is skipped\n"));
  std::string d = run.text("chdump.out");
  std::size_t elements = 0;
  for (std::size_t p = d.find("ELEMENT:"); p != std::string::npos; p = d.find("ELEMENT:", p + 1)) ++elements;
  EXPECT_EQ(elements, 998u);
  EXPECT_NE(d.rfind("  INJECTION WATER NUMBER:    1"), d.find("  INJECTION WATER NUMBER:    1"))
      << "a water after the limit is still dumped";
}

}  // namespace test_chdump
