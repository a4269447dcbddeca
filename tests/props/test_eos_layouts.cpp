/// The layouts of the fluid-property module against gfortran's rendering of the layouts as
/// the system prints them (tests/props/data/eos_layouts.txt, from
/// tools/props/eos_layouts_oracle.py), and the version records of the curves in VERS.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/fortio.hpp"
#include "common/version.hpp"
#include "props/curves.hpp"
#include "props/eos_formats.hpp"
#include "support/testutil.hpp"

namespace test_eos_layouts {

/// One value of a case: kind 'i', 'r' or 't' with its text.
struct Value {
  // The kind decides how items() converts the text: 'i' to an integer, 'r' to a double, and 't' is
  // passed on unchanged.
  char kind;
  std::string text;
};

struct Case {
  std::string name;
  std::vector<Value> values;
  std::string expect;
  /// The values as items of a write (they refer to this case's texts).
  std::vector<fio::Out> items() const {
    // Text items are views into values, so the case must outlive the returned vector and stay
    // unmodified while it is in use.
    std::vector<fio::Out> out;
    for (const Value& v : values) {
      if (v.kind == 'i') out.emplace_back(static_cast<i64>(std::stoll(v.text)));
      else if (v.kind == 'r') out.emplace_back(std::stod(v.text));
      else out.emplace_back(std::string_view(v.text));
    }
    return out;
  }
};

// Reads the tagged lines in order. A @name line opens a case and the lines after it fill the
// latest one, so the data must begin with @name; back() on an empty vector is undefined.
std::vector<Case> oracle_cases() {
  std::ifstream f(testutil::source_path("tests/props/data/eos_layouts.txt"), std::ios::binary);
  std::vector<Case> cases;
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind("@name ", 0) == 0) {
      cases.push_back({line.substr(6), {}, ""});
    } else if (line.rfind("@int ", 0) == 0) {
      cases.back().values.push_back({'i', line.substr(5)});
    } else if (line.rfind("@real ", 0) == 0) {
      cases.back().values.push_back({'r', line.substr(6)});
    } else if (line.rfind("@text ", 0) == 0) {
      // Drops the 6 characters of the tag and one closing character, which keeps trailing blanks
      // visible in the data: a 12-character line yields 5 characters, enough for "E001 ".
      std::string t = line.substr(6, line.size() - 7);
      // A form feed is written in the data as a backslash and an f, and becomes the single control
      // character here.
      if (t == "\\f") t = "\f";
      cases.back().values.push_back({'t', t});
    } else if (line == "@expect") {
      // Every expected line gets a line end, the last one too, so a comparison has to supply one
      // after the final record.
      std::string text;
      while (std::getline(f, line) && line != "@end") text += line + "\n";
      cases.back().expect = text;
    }
  }
  return cases;
}

const std::map<std::string, std::string_view>& layouts() {
  namespace F = eos_fmt;
  // Built once at the first call, so the returned reference and its iterators stay valid for the
  // whole run. The keys must equal the @name entries of the data.
  static const std::map<std::string, std::string_view> m = {
      {"FMT_TRACE", F::FMT_TRACE},         {"FMT_HEAD_1", F::FMT_HEAD_1},
      {"FMT_HEAD_2", F::FMT_HEAD_2},       {"FMT_HEAD_3", F::FMT_HEAD_3},
      {"FMT_HEAD_4", F::FMT_HEAD_4},       {"FMT_HEAD_5", F::FMT_HEAD_5},
      {"FMT_HEAD_6", F::FMT_HEAD_6},       {"FMT_HEAD_7", F::FMT_HEAD_7},
      {"FMT_HEAD_8", F::FMT_HEAD_8},       {"FMT_HEAD_9", F::FMT_HEAD_9},
      {"FMT_IE_HEAD", F::FMT_IE_HEAD},     {"FMT_IE_END", F::FMT_IE_END},
      {"FMT_BAD_XS", F::FMT_BAD_XS},       {"FMT_BAD_SUM", F::FMT_BAD_SUM},
      {"FMT_BAD_GAS_SALT", F::FMT_BAD_GAS_SALT}, {"FMT_CONV_FIRST", F::FMT_CONV_FIRST},
      {"FMT_CONV_NEXT", F::FMT_CONV_NEXT}, {"FMT_CONV_TOTAL", F::FMT_CONV_TOTAL},
      {"FMT_CHECK_PV", F::FMT_CHECK_PV},   {"FMT_ERR_INIT", F::FMT_ERR_INIT},
      {"FMT_PV_HEAD", F::FMT_PV_HEAD},     {"FMT_PV_ELEM", F::FMT_PV_ELEM},
      {"FMT_EXCESS_SALT", F::FMT_EXCESS_SALT}, {"FMT_LIQ_EVOLVES", F::FMT_LIQ_EVOLVES},
      {"FMT_GAS_EVOLVES", F::FMT_GAS_EVOLVES}, {"FMT_GAS_GOES", F::FMT_GAS_GOES},
      {"FMT_LIQ_GOES", F::FMT_LIQ_GOES},   {"FMT_PRECIP", F::FMT_PRECIP},
      {"FMT_DISSOLVE", F::FMT_DISSOLVE},   {"FMT_CANNOT", F::FMT_CANNOT},
      {"FMT_SATB_FAIL", F::FMT_SATB_FAIL}, {"FMT_DUMP_HEAD", F::FMT_DUMP_HEAD},
      {"FMT_DUMP_ELEM", F::FMT_DUMP_ELEM}, {"FMT_DUMP_SET", F::FMT_DUMP_SET},
  };
  return m;
}

TEST(EosLayouts, AgreeWithTheFortranRendering) {
  auto cases = oracle_cases();
  // A data file that cannot be opened gives no cases, and the loop would then compare nothing.
  ASSERT_GE(cases.size(), 30u);
  i64 checked = 0;
  for (const Case& c : cases) {
    auto it = layouts().find(c.name);
    if (it == layouts().end()) continue;  // a version record: checked in VERS below
    std::vector<fio::Out> items = c.items();
    // format leaves out the final line end that the expected text carries, so it is added here.
    std::string got = fio::format(it->second, std::span<const fio::Out>(items.data(), items.size())) + "\n";
    EXPECT_EQ(got, c.expect) << c.name;
    ++checked;
  }
  // Catches a layout in the map that has no case in the data, provided no name occurs twice there.
  EXPECT_EQ(checked, static_cast<i64>(layouts().size()));
}

TEST(EosLayouts, CurveVersionRecords) {
  // The three curve routines are called for their version records, not for their results.
  double krl = 0, krg = 0, pc = 0;
  RELP(0.5, krl, krg, 1);
  PCAP(0.5, 25.0, pc, 1);
  (void)SIGMA(25.0);
  // VERS is read back by name while its unit is still open, so buffered records must be written
  // out first.
  fio::flush(UNIT_VERS);
  std::string vers = testutil::slurp(fio::file_name(UNIT_VERS));
  for (const Case& c : oracle_cases()) {
    if (c.name.find("_VERSION") == std::string::npos) continue;
    // A search, not an equality, because VERS may hold records of other routines as well.
    EXPECT_NE(vers.find(c.expect), std::string::npos) << c.name << "\n" << vers;
  }
}

}  // namespace test_eos_layouts
