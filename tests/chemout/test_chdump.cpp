/// The speciation dump and the end-of-run water chemistry against the gfortran renderings of
/// their layouts, the arguments the dump changes, its rules for blocks (porosity 1, the
/// pending surface equilibration) and dumps from several threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <map>
#include <string>
#include <vector>

#include "chemout/chdump.hpp"
#include "chemout/chemout.hpp"
#include "chemout_fixture.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/stepstate.hpp"

namespace test_chdump {

/// The arguments of a dump (as tools/chemout_oracle.py ARG holds them).
struct Args {
  std::map<std::string, std::vector<double>> a = {
      {"si_min", {0.0, -1.25}},
      {"qk_kin", {0.5}},
      {"rate_kin", {2.0e-12}},
      {"CG", {0.01, 0.0}},
      {"si_gas", {0.0, -3.5}},
      {"rxaq", std::vector<double>(7, 0.0)},
      {"gamp", {0.9998, 0.95, 0.6, 1.0, 0.9, 1.0, 1.0}},
      {"gams", {0.91, 0.92}},
      {"fugc", {0.99, 1.0}},
      {"cs", {1.0e-7, 3.0e-5}},
      {"U2", {55.50929781, -1.25e-4, 5.3e-4, 1.0e-3, 2.53e-3, 2.0e-4, 1.0e-6}},
      {"cmg", {1.0e-4, 0.0}},
      {"dmin", {2.0e-5, -1.0e-6}},
      {"utin", {55.50929781, -1.2e-4, 5.0e-4, 1.0e-3, 2.5e-3, 2.0e-4, 2.0e-6}},
      {"cd", {1.0e-5, 2.0e-6}},
      {"ypot", {0.5, -0.25}},
      {"cp", {1.0, 1.0e-7, 5.0e-4, 1.0e-3, 2.5e-3, 2.0e-4, 1.0e-6}},
      {"logk_aqx", {-13.99, 1.106}},
      {"logk_mineq", {1.849, -3.5}},
      {"logk_gas", {-7.8, 0.5}},
      {"logk_ads", {7.29, -8.93}},
      {"logk_minkin", {-3.998}}};
  double* p(const char* k) { return a.at(k).data(); }
  void dump(i64 iterch, i64 block, double time, double temp, double pres, double xh2o, i64 nsa) {
    CHDUMP(iterch, block, time, temp, p("si_min"), p("qk_kin"), p("rate_kin"), p("CG"), p("si_gas"),
           p("rxaq"), p("gamp"), p("gams"), p("fugc"), p("cs"), p("U2"), p("cmg"), p("dmin"), p("utin"),
           p("cd"), p("ypot"), p("cp"), pres, xh2o, nsa, p("logk_aqx"), p("logk_mineq"), p("logk_gas"),
           p("logk_ads"), p("logk_minkin"));
  }
};

class Speciation : public cofix::OutputDir {
 protected:
  void SetUp() override {
    cofix::OutputDir::SetUp();
    STEPSTATE.DELTEX = 3600.0;
    chemsys.niwat = 1;
  }
  /// The water dump and the block dump of the oracle case.
  void two_dumps(Args& water, Args& block) {
    chemsys.iwat_pos = 2;
    chemsys.iwat_num = 1;
    water.dump(7, 0, 0.0, 25.0, 1.0, 0.98, 0);
    block.dump(12, 2, 3.15576e7, 60.5, 25.0, 0.97, 1);
  }
};

TEST_F(Speciation, DumpsMatchTheLayouts) {
  const cofix::Case& c = cofix::cases().at("dump");
  Args water, block;
  two_dumps(water, block);
  EXPECT_EQ(text("chdump.out"), c.file.at("dump"));
  // What the dump changes: the totals of the surface primary species (both), the
  // equilibrium mineral amounts of the water; the system totals stay (no pending surface).
  for (const char* k : {"U2", "dmin", "utin"}) {
    EXPECT_EQ(water.a.at(k), c.changed.at(std::string("changed_water.") + k)) << k;
    EXPECT_EQ(block.a.at(k), c.changed.at(std::string("changed_block.") + k)) << k;
  }
  EXPECT_EQ(water.a.at("U2")[6], 0.0);
  EXPECT_EQ(water.a.at("dmin"), (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(block.a.at("dmin"), (std::vector<double>{2.0e-5, -1.0e-6}));
}

TEST_F(Speciation, PendingSurfaceEquilibrationAddsTheSorbedAmounts) {
  BLOCKCHEM.iequil_blk(2) = 1;
  Args at_zero, later;
  at_zero.dump(3, 2, 0.0, 25.0, 1.0, 0.97, 0);
  later.dump(3, 2, 10.0, 25.0, 1.0, 0.97, 0);
  const Args given;
  const std::vector<double>& t = at_zero.a.at("utin");
  // sorbed(h+) = (1 x 1e-5 - 1 x 2e-6) x m(h2o) = 8e-6 kg of water x 1 (cp of water).
  EXPECT_DOUBLE_EQ(t[1], given.a.at("utin")[1] + (1.0e-5 - 2.0e-6) * 1.0);
  EXPECT_EQ(t[0], given.a.at("utin")[0]) << "water excluded";
  EXPECT_EQ(t[6], given.a.at("utin")[6]) << "surface primary species excluded";
  EXPECT_EQ(later.a.at("utin"), given.a.at("utin")) << "only at time 0";
  BLOCKCHEM.iequil_blk(2) = 0;
}

TEST_F(Speciation, BlockOfPorosityOneListsNoMinerals) {
  ELEMTAB.PHI(2) = 1.0;
  Args a;
  a.dump(3, 2, 10.0, 25.0, 1.0, 0.97, 0);
  const std::string t = text("chdump.out");
  const std::size_t eq = t.find("eq.minerals"), kin = t.find("kin.minerals"), gas = t.find(" gases ");
  ASSERT_NE(eq, std::string::npos);
  ASSERT_NE(kin, std::string::npos);
  EXPECT_EQ(t.find("calcite", eq), std::string::npos) << "no mineral rows";
  EXPECT_EQ(t.find("quartz", kin), std::string::npos);
  EXPECT_NE(t.find("co2(g)", gas), std::string::npos) << "the gases are listed";
  EXPECT_NE(t.find("   2 h2(g)                0.00000E+00     0.500       -3.50000        0.00000"),
            std::string::npos)
      << "log(Pgas) 0 for a partial pressure of 0";
}

TEST_F(Speciation, DumpsFromSeveralThreadsStayWhole) {
  omp_set_num_threads(6);
#pragma omp parallel for schedule(dynamic, 1)
  for (int k = 0; k < 48; ++k) {
    Args a;
    a.dump(k, 1 + k % 3, 10.0, 25.0, 1.0, 0.97, 1);
  }
  const std::vector<std::string> ls = lines("chdump.out");
  // Every dump starts with ELEMENT and ends with its gases and the empty records.
  int dumps = 0;
  for (std::size_t k = 0; k < ls.size(); ++k) {
    if (ls[k].rfind("  ELEMENT:", 0) != 0) continue;
    ++dumps;
    std::size_t end = k + 1;
    while (end < ls.size() && ls[end].rfind("  ELEMENT:", 0) != 0) ++end;
    ASSERT_GE(end - k, 4u);
    std::size_t last = end - 1;
    while (last > k && ls[last].empty()) --last;
    EXPECT_EQ(end - last, 4u) << "the gases, then the three empty records of (/,/); dump at record " << k;
    EXPECT_EQ(ls[last].find("   2 h2(g)"), 0u) << "dump at record " << k;
  }
  EXPECT_EQ(dumps, 48);
  EXPECT_EQ(chdump_calls(), 48);
}

TEST_F(Speciation, WaterChemistryMatchesTheLayout) {
  cofix::apply(cofix::cases().at("water"));
  FLOWCHEM.TIMETOT = 6.3113851e8;
  Waterchem();
  EXPECT_EQ(text("chdump.out"), cofix::cases().at("water").file.at("water"));
}

TEST_F(Speciation, WaterChemistryFollowsTheDumps) {
  cofix::apply(cofix::cases().at("water"));
  Args water, block;
  two_dumps(water, block);
  FLOWCHEM.TIMETOT = 6.3113851e8;
  Waterchem();
  const std::string dumps = cofix::cases().at("dump").file.at("dump");
  const std::string waters = cofix::cases().at("water").file.at("water");
  // The water chemistry without the title records chdump.out already has.
  const std::string body = waters.substr(waters.find("  Write chemical speciation"));
  EXPECT_EQ(text("chdump.out"), dumps + body);
  // No time-series blocks: the heading, the empty record and the time line only.
  TearDown();
  SetUp();
  cofix::apply(cofix::cases().at("water"));
  chemzones.NWNODE = 0;
  Waterchem();
  EXPECT_EQ(lines("chdump.out").size(), 5u);
}

}  // namespace test_chdump
