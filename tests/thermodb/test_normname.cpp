/// normname: names that differ only in case, leading blanks or the writing of a multiple
/// charge compare equal afterwards; runs from column 2 on are rewritten, scanning on past a
/// rewritten run; long names are only left-justified and lower-cased.
#include <gtest/gtest.h>

#include <string>

#include "thermodb/thermodb.hpp"

namespace test_normname {

std::string norm(const std::string& in) {
  FStr<80> w;
  w.set(in);
  normname(w);
  return w.str();
}

std::string pad(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

struct Case {
  const char* in;
  const char* out;
};

TEST(Normname, TableOfNames) {
  const std::string seven_plus = "x+++++++";
  const Case cases[] = {
      {"Ca++", "ca+2"},          {"SO4--", "so4-2"},          {"Fe+++", "fe+3"},
      {"  H2O", "h2o"},          {"CO3-2", "co3-2"},          {"e-", "e-"},
      {"H+", "h+"},              {"Al(OH)2+", "al(oh)2+"},    {"NaHCO3(aq)", "nahco3(aq)"},
      {"a++", "a+2"},            {"++a", "++a"},              {"x++++++", "x+6"},
      {"x+++++++", "x+6    +"},  {"U+++++", "u+5"},           {"P------", "p-6"},
      {"CA+2", "ca+2"},          {"   Ca++", "ca+2"},         {"A", "a"},
      {"Mg(OH)++", "mg(oh)+2"},  {"So4----", "so4-4"},        {"B", "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(norm(c.in), pad(c.out)) << "input \"" << c.in << "\"";
}

TEST(Normname, BlankStaysBlankAndNonAsciiIsKept) {
  EXPECT_EQ(norm(""), pad(""));
  EXPECT_EQ(norm("\xb5M++"), pad("\xb5m+2"));
}

TEST(Normname, LongNamesAreOnlyLeftJustifiedAndLowerCased) {
  // 76 characters: no charge runs are rewritten.
  std::string longname = std::string(74, 'A') + "++";
  EXPECT_EQ(norm(" " + longname), pad(std::string(74, 'a') + "++"));
  std::string at75 = std::string(73, 'A') + "++";
  EXPECT_EQ(norm(at75), pad(std::string(73, 'a') + "+2"));
}

TEST(Normname, TwentyCharacterHelperCutsBack) {
  Name20 n{};
  n.set("  CaHCO3+");
  normname20(n);
  EXPECT_EQ(n.str(), std::string("cahco3+") + std::string(13, ' '));
}

}  // namespace test_normname
