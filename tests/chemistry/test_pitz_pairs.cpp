/// PITZ_PAIRS: the classes of the aqueous species and the numbering of their pairs, and the
/// two limits of the pair table (5000 pairs, 270 rows) with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chemistry/pitzer_fixture.hpp"
#include "thermodb/pz_texts.hpp"

namespace test_pitz_pairs {

using chemtest::RunDir;

/// A system of nc cations, na anions and nn neutral species, with water or without.
void system_of(int nc, int na, int nn, bool water = true) {
  std::vector<std::pair<std::string, double>> sp;
  if (water) sp.push_back({"h2o", 0});
  for (int k = 1; k <= nc; ++k) sp.push_back({"c" + std::to_string(k) + "+", 1});
  for (int k = 1; k <= na; ++k) sp.push_back({"a" + std::to_string(k) + "-", -1});
  for (int k = 1; k <= nn; ++k) sp.push_back({"n" + std::to_string(k), 0});
  // primary species up to MPRI, the rest secondary
  ChemSys& s = chemsys;
  ChemProps& p = chemprops;
  const i64 n = static_cast<i64>(sp.size());
  s.npri = s.npaq = std::min<i64>(n, MPRI);
  s.naqx = n - s.npri;
  s.nw = water ? 1 : 0;
  for (i64 i = 1; i <= n; ++i) {
    s.name_aq(i).set(sp[static_cast<std::size_t>(i - 1)].first);
    p.z_aq(i) = sp[static_cast<std::size_t>(i - 1)].second;
  }
}

TEST(PitzPairs, ClassesAndNumbers) {
  RunDir run{"pairs"};
  pzfix::species({{"h2o", 0}, {"na+", 1}, {"cl-", -1}, {"ca+2", 2}, {"co2(aq)", 0}, {"so4-2", -2}});
  const PitzPairs& pp = pitzpairs;
  EXPECT_EQ(pp.ncat, 2);
  EXPECT_EQ(pp.nan, 2);
  EXPECT_EQ(pp.nneu, 2) << "water is a neutral species";
  EXPECT_EQ(pp.icat(2), 4);
  EXPECT_EQ(pp.ian(2), 6);
  EXPECT_EQ(pp.ineu(1), 1);
  EXPECT_EQ(pp.npair_ca, 4);
  EXPECT_EQ(pp.npair_nc, 8);
  EXPECT_EQ(pp.npair, 12);
  EXPECT_EQ(pp.ipair(2, 1), 3) << "(cation - 1) nan + anion";
  EXPECT_EQ(pp.ipair(pp.ncat + 2, 1), 4 + 2 + 1) << "neutral 2 with cation 1";
  EXPECT_EQ(pp.ipair(pp.ncat + pp.nneu + 2, 2), 8 + 2 + 2) << "neutral 2 with anion 2";
}

TEST(PitzPairs, WaterAloneIsTheOneNeutralSpecies) {
  RunDir run{"pairs"};
  pzfix::species({{"h2o", 0}, {"na+", 1}, {"cl-", -1}});
  EXPECT_EQ(pitzpairs.nneu, 1);
  EXPECT_EQ(pitzpairs.npair, 1 + 1 + 1);
}

TEST(PitzPairs, MoreThanFiveThousandPairsStop) {
  RunDir run{"pairs"};
  run.open_listings();
  system_of(71, 71, 0, false);  // 5041 cation-anion pairs, no neutral species
  EXPECT_STOPS(PITZ_PAIRS());
  EXPECT_EQ(run.text("runlog.out"), pztext::block("pitz_pairs_5041"));
  system_of(70, 70, 0);  // 4900 + 70 + 70 with water: 5040
  EXPECT_STOPS(PITZ_PAIRS());
  system_of(69, 70, 0);  // 4830 + 69 + 70 = 4969
  PITZ_PAIRS();
  EXPECT_EQ(pitzpairs.npair, 4969);
}

TEST(PitzPairs, MoreRowsThanThePairTableHoldsStop) {
  RunDir run{"pairs"};
  run.open_listings();
  system_of(1, 1, 134);  // 1 + 2 x 135 = 271 rows, 271 pairs
  EXPECT_STOPS(PITZ_PAIRS());
  EXPECT_TRUE(
      run.has("runlog.out",
              "  Cations plus twice the neutral species,   271, exceed the  270 rows of the ion-pair table"));
  system_of(1, 1, 133);  // 269 rows
  PITZ_PAIRS();
  EXPECT_EQ(pitzpairs.nneu, 134);
  EXPECT_EQ(pitzpairs.ipair(1 + 134 + 134, 1), pitzpairs.npair);
}

}  // namespace test_pitz_pairs
