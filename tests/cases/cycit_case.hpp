#pragma once
/// A whole run of the time loop on the doubles, in a scratch directory: its exit status,
/// files and the record of what the doubles saw.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/fortio.hpp"
#include "flow_double.hpp"
#include "run_input.hpp"
#include "support/testutil.hpp"

namespace cycitcase {

using dbl::Assembly;
using runinp::Inp;

struct RunResult {
  std::string dir;
  int status = -1;
  std::vector<dbl::Rec> log;
  std::string file(const std::string& name) const { return testutil::slurp(dir + "/" + name); }
  std::vector<std::string> lines(const std::string& name) const { return testutil::lines(dir + "/" + name); }
  std::vector<double> steps() const { return dbl::steps_of(log); }
  std::vector<dbl::Rec> of(const std::string& what) const {
    std::vector<dbl::Rec> r;
    for (const dbl::Rec& x : log)
      if (x.what == what) r.push_back(x);
    return r;
  }
};

/// Run flow.inp of inp in a new directory (with extra files) on the doubles.
inline RunResult run_case(
    const std::string& tag, const Inp& inp, Assembly a,
    const std::vector<std::pair<std::string, std::string>>& files = {},
    const std::function<void()>& in_child = [] {}) {
  RunResult r;
  r.dir = testutil::run_dir(tag);
  testutil::spit(r.dir + "/flow.inp", runinp::text(inp));
  for (const auto& f : files) testutil::spit(r.dir + "/" + f.first, f.second);
  r.status = dbl::run_in_child(r.dir, [a, &in_child] {
    dbl::use_doubles(a);
    in_child();
  });
  r.log = dbl::log_of(r.dir);
  return r;
}

/// RelDiff% of every component in the last balance of mbalance.out.
inline std::map<std::string, double> relative_differences(const RunResult& r) {
  std::map<std::string, double> m;
  const std::vector<std::string> ls = r.lines("mbalance.out");
  std::size_t at = ls.size();
  for (std::size_t k = 0; k < ls.size(); ++k)
    if (ls[k].find("Input+Initial") != std::string::npos) at = k + 2;
  for (; at < ls.size() && ls[at].find("-----") == std::string::npos; ++at) {
    FStr<10> name{};
    double v[6] = {};
    EXPECT_EQ(fio::read_text(ls[at], "(1X,A10,2X,E12.4,4X,E12.4,4E13.4)", {&name, fio::In::reals(v, 6)}),
              fio::IO_OK);
    m[name.trimmed()] = v[3];
  }
  return m;
}

inline int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

/// Primary variables of a SAVE file in element order, and its restart record.
struct SaveFile {
  std::vector<double> x;
  std::string restart;
};
inline SaveFile read_save(const std::string& text) {
  SaveFile f;
  std::vector<std::string> ls;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    ls.push_back(text.substr(at, nl - at));
    at = nl == std::string::npos ? text.size() : nl + 1;
  }
  for (std::size_t k = 1; k < ls.size(); ++k) {
    if (ls[k].rfind("+++", 0) == 0) {
      if (k + 1 < ls.size()) f.restart = ls[k + 1];
      break;
    }
    if (ls[k].size() >= 20 && ls[k][0] == ' ')
      for (std::size_t c = 0; c + 20 <= ls[k].size(); c += 20) f.x.push_back(std::stod(ls[k].substr(c, 20)));
  }
  return f;
}

/// Doubles reset to their defaults for each test.
class CycitRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dbl::SCRIPT = dbl::Script{};
    dbl::PHYS = dbl::Physics{};
  }
};

/// A block of the records the Fortran run-time library renders for the time loop's layouts
/// (data/cycit_listing.txt, made by data/cycit_oracle.f90).
inline std::string oracle(const std::string& name) {
  std::vector<std::string> ls = testutil::lines(testutil::source_path("tests/cases/data/cycit_listing.txt"));
  std::string block;
  bool in = false;
  for (const std::string& l : ls) {
    if (!l.empty() && l[0] == '@') {
      if (in) break;
      in = l.substr(1) == name;
      continue;
    }
    if (in) block += l + "\n";
  }
  EXPECT_FALSE(block.empty()) << "no oracle block " << name;
  return block;
}

}  // namespace cycitcase
