/// The flow print-out OUT with the diffusive flows OUTDF: whole listings against the texts the
/// layouts give (rendered by tools/out_oracle.py with gfortran), what each print level writes,
/// page breaks, overflowing fields and the layer summaries of deliverability wells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/dims.hpp"
#include "common/gentab.hpp"
#include "common/params.hpp"
#include "run/out.hpp"
#include "run/out_fixture.hpp"

namespace test_out {

using outfix::Config;

struct ListingCase {
  const char* expected;
  Config cfg;
};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  std::string l;
  while (std::getline(s, l)) out.push_back(l);
  return out;
}

/// Index of an entry line of a table (an integer in columns from..from+width-1), or 0.
long entry_index(const std::string& line, std::size_t from, std::size_t width) {
  if (line.size() < from + width) return 0;
  std::string f = line.substr(from, width);
  char* end = nullptr;
  long v = std::strtol(f.c_str(), &end, 10);
  return end != f.c_str() && *end == '\0' ? v : 0;
}

/// The entries that follow the page breaks of the table whose column heading holds head:
/// from that heading to the rule line that closes the table.
std::vector<long> page_breaks(const std::vector<std::string>& lines, const std::string& head, std::size_t from,
                              std::size_t width) {
  std::vector<long> out;
  std::size_t i = 0;
  while (i < lines.size() && lines[i].find(head) == std::string::npos) ++i;
  for (; i < lines.size() && lines[i].rfind(" @@@@", 0) != 0; ++i) {
    if (lines[i].empty() || lines[i][0] != '\f') continue;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      if (long v = entry_index(lines[j], from, width)) {
        out.push_back(v);
        break;
      }
    }
  }
  return out;
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

/// The listing of one OUT call on the fixture of cfg, after adjust has changed the tables.
std::string print_out(const Config& cfg, const char* tag, const std::function<void()>& adjust = {}) {
  outfix::RunDir run(tag);
  outfix::build(cfg);
  if (adjust) adjust();
  OUT();
  return run.file("flow.out");
}

Config with_level(i64 kdata) {
  Config c;
  c.kdata = kdata;
  return c;
}

TEST(FlowPrintOut, ListingsMatchTheLayouts) {
  const ListingCase cases[] = {
      // Header, summary, element table 1, connections, diffusive flows per component,
      // element table 2, sources with a three-layer well.
      {"listing_k3.txt", Config{}},
      // Permeability modifiers, no diffusion, KCYC beyond the I4 field, a step not converged.
      {"listing_k1_permmod.txt", [] { Config c; c.kdata = 1; c.pmode = 2; c.nb = 6; c.kcyc = 12345; c.kon = 1; return c; }()},
      // Diffusive flows per phase and component.
      {"listing_k2_df1.txt", [] { Config c; c.kdata = 2; c.mop24 = 1; return c; }()},
  };
  for (const ListingCase& k : cases) {
    SCOPED_TRACE(k.expected);
    outfix::RunDir run("out_listing");
    outfix::build(k.cfg);
    OUT();
    std::string want = outfix::expected(k.expected);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(outfix::first_difference(run.file("flow.out"), want), "");
  }
}

TEST(FlowPrintOut, PrintLevelsWriteTheirTables) {
  struct Level {
    i64 kdata, nb;
    bool conn, diffusion, table2, closing_rule;
  };
  const Level levels[] = {
      {1, 8, false, false, false, true}, {2, 8, true, true, false, true},   {2, 6, true, false, false, true},
      {3, 8, true, true, true, true},    {13, 6, true, false, true, true},  {21, 8, false, false, false, true},
      {4, 8, false, true, false, false}, {9, 6, false, false, false, false}, {24, 8, false, true, false, false},
  };
  const std::string rule = " " + std::string(131, '@') + "\n \n";
  for (const Level& l : levels) {
    SCOPED_TRACE("KDATA = " + std::to_string(l.kdata) + ", NB = " + std::to_string(l.nb));
    outfix::RunDir run("out_levels");
    Config c;
    c.kdata = l.kdata;
    c.nb = l.nb;
    c.plot_mesh = true;
    outfix::build(c);
    OUT();
    std::string t = run.file("flow.out");
    bool plot = l.kdata % 10 >= 4;
    EXPECT_EQ(has(t, "OUTPUT DATA AFTER"), !plot);
    EXPECT_EQ(has(t, "TOTAL TIME     KCYC"), !plot);
    EXPECT_EQ(has(t, "ELEM.  INDEX   P"), !plot);
    EXPECT_EQ(has(t, "ELEM1  ELEM2  INDEX   FLOH"), l.conn);
    EXPECT_EQ(has(t, " MASS FLOW RATES (KG/S) FROM DIFFUSION"), l.diffusion);
    EXPECT_EQ(has(t, "ELEM.  INDEX   X2"), l.table2);
    EXPECT_TRUE(has(t, "ELEMENT SOURCE INDEX      GENERATION RATE"));
    EXPECT_EQ(t.size() >= rule.size() && t.compare(t.size() - rule.size(), rule.size(), rule) == 0, l.closing_rule);
    EXPECT_EQ(!run.file("flowdata.tec").empty(), plot);
    EXPECT_EQ(!run.file("flowvector.tec").empty(), plot);
  }
}

TEST(FlowPrintOut, PageBreaksCountEntriesByIndex) {
  std::vector<std::string> lines = split_lines(print_out(Config{}, "out_pages"));
  // Element table 1 breaks before 45, 102, 159; the connection and source tables before
  // 54 and 168 only, as entry 111 of each is skipped; element table 2 before 54, 111, 168.
  EXPECT_EQ(page_breaks(lines, "ELEM.  INDEX   P", 6, 6), (std::vector<long>{45, 102, 159}));
  EXPECT_EQ(page_breaks(lines, "ELEM1  ELEM2  INDEX", 13, 6), (std::vector<long>{54, 168}));
  EXPECT_EQ(page_breaks(lines, "ELEM.  INDEX   X2", 6, 6), (std::vector<long>{54, 111, 168}));
  EXPECT_EQ(page_breaks(lines, "ELEMENT SOURCE INDEX", 18, 7), (std::vector<long>{54, 168}));
  // The diffusive flows restart their page before connection 53, 110, 167 (names, no
  // index): the two column lines, then the row.
  std::vector<std::string> restarts;
  for (std::size_t i = 0; i + 3 < lines.size(); ++i)
    if (lines[i] == "\f" && lines[i + 1].rfind(" ELEM1 ELEM2", 0) == 0) restarts.push_back(lines[i + 3].substr(1, 5));
  EXPECT_EQ(restarts, (std::vector<std::string>{"E0053", "E0110", "E0167"}));
}

TEST(FlowPrintOut, FieldsTooNarrowShowAsterisks) {
  Config c = with_level(1);
  c.kcyc = 12345;
  std::string t = print_out(c, "out_stars");
  EXPECT_TRUE(has(t, "OUTPUT DATA AFTER (****,  3)-2-TIME STEPS")) << t.substr(0, 300);
  EXPECT_TRUE(has(t, "KCYC =12345  -  ITER =    3")) << "the I5 field of the page heading still fits";
}

TEST(FlowPrintOut, LayerSummariesCloseAtTheEndOfEachWell) {
  // Deliverability layers: well A (its second layer is in no known element), well B of two
  // layers and well C of one.
  std::vector<std::string> lines = split_lines(print_out(with_level(1), "out_layers", [] {
    GenTab& G = GENTAB;
    DIMS.NOGN = 5;
    const char* names[] = {"A    ", "A    ", "B    ", "B    ", "C    "};
    for (i64 s = 1; s <= 5; ++s) {
      G.SOURCE(s) = names[s - 1];
      G.ITYPG(s) = DIMS.NK1 + 1;
      G.NEXG(s) = s == 2 ? 0 : s;
      G.GRATE(s) = -1.0 * s;
      G.EX(s) = 1000.0 * s;
      G.FF(1, s) = 0;
      G.FF(2, s) = 1;
      G.GPI(s) = 1e-12;
    }
  }));
  std::vector<std::string> sums;
  for (const std::string& l : lines)
    if (l.rfind(" ***** SOURCE  <", 0) == 0) sums.push_back(l);
  // A: only its first layer is printed and summed, and its sums end with the well; B: the
  // rate-weighted enthalpy of layers 3 and 4 (rates -3, -4: (9000 + 16000)/7); C has one
  // layer and no summary. The summed production rate is negative: it keeps 5 decimals to fit.
  ASSERT_EQ(sums.size(), 2u);
  EXPECT_EQ(sums[0].substr(0, 45), " ***** SOURCE  <A    >  ***** -1.00000E+00   ");
  EXPECT_EQ(sums[0].substr(45, 12), "1.000000E+03");
  EXPECT_EQ(sums[1].substr(0, 45), " ***** SOURCE  <B    >  ***** -7.00000E+00   ");
  EXPECT_EQ(sums[1].substr(45, 12), "3.571429E+03");
}

TEST(FlowPrintOut, DiffusiveFlowsOnlyForTheTwoWeightingOptions) {
  Config c = with_level(2);
  c.mop24 = 2;
  std::string t = print_out(c, "out_df2");
  EXPECT_TRUE(has(t, " MASS FLOW RATES (KG/S) FROM DIFFUSION\n\n"));
  EXPECT_FALSE(has(t, "  PHASE COMP"));
  EXPECT_FALSE(has(t, " " + std::string(131, '@') + "\n\f"));
}

TEST(FlowPrintOut, NoSourcesEndsWithTheLastTable) {
  std::string t = print_out(with_level(3), "out_nosrc", [] { DIMS.NOGN = 0; });
  EXPECT_FALSE(has(t, "ELEMENT SOURCE INDEX"));
  const std::string tail = " E0170   170";
  std::size_t last = t.rfind('\n', t.size() - 2);
  last = t.rfind('\n', last - 1);
  EXPECT_EQ(t.substr(t.rfind(tail), tail.size()), tail);
  EXPECT_EQ(t.substr(last + 1), " " + std::string(131, '@') + "\n \n");
}

TEST(FlowPrintOut, MissingComponentsAndEquationsPrintZero) {
  // Two components and three equations on the same storage: the CO2 columns and DX4 hold
  // no value of the problem and print 0 whatever the tables hold.
  std::vector<std::string> lines = split_lines(print_out(with_level(3), "out_nk2", [] {
    DIMS.NK = 2;
    DIMS.NEQ = 3;
    derive_dims();
  }));
  std::size_t i = 0;
  auto at = [&](const std::string& head) {
    while (i < lines.size() && lines[i].find(head) == std::string::npos) ++i;
  };
  const std::string zero = "0.00000E+00";
  at("ELEM.  INDEX   P");
  for (; i < lines.size() && lines[i].rfind(" @@@@", 0) != 0; ++i) {
    if (entry_index(lines[i], 6, 6) == 0) continue;
    EXPECT_EQ(lines[i].substr(68, 11), zero) << "YH2OG: " << lines[i];
    EXPECT_EQ(lines[i].substr(80, 11), zero) << "XCO2aq: " << lines[i];
  }
  at("ELEM1  ELEM2  INDEX");
  for (; i < lines.size() && lines[i].rfind(" @@@@", 0) != 0; ++i)
    if (entry_index(lines[i], 13, 6) != 0) EXPECT_EQ(lines[i].substr(73, 11), zero) << "FLO(CO2): " << lines[i];
  at("ELEM.  INDEX   X2");
  i64 rows = 0;
  for (; i < lines.size() && lines[i].rfind(" @@@@", 0) != 0; ++i) {
    if (entry_index(lines[i], 6, 6) == 0) continue;
    ++rows;
    EXPECT_EQ(lines[i].substr(78, 12), " " + zero) << "DX4: " << lines[i];
  }
  EXPECT_EQ(rows, outfix::NEL);
}

}  // namespace test_out
