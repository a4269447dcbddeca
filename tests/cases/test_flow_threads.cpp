/// Whole runs on one and on four threads write the same files: CO2 injected into a 3D block
/// large enough for every parallel loop of the Newton iteration (the property module's
/// element loop, the assembly, the block-row solver with its levels and fixed-block sums),
/// with phase transitions reported in flow.out.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "flow_deck.hpp"
#include "flow_run.hpp"

namespace test_flow_threads {

using flowrun::Result;

/// The records of flow.out without those that differ by right: the threads allotted and
/// the elapsed times.
std::vector<std::string> records(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line))
    if (line.find("threads allotted") == std::string::npos && line.find("ELAPSED TIME") == std::string::npos)
      out.push_back(line);
  return out;
}

/// The first record where a and b differ ("" when they do not).
std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
    const std::string x = k < a.size() ? a[k] : "(none)", y = k < b.size() ? b[k] : "(none)";
    if (x != y) return "record " + std::to_string(k + 1) + ":\n" + x + "\n" + y;
  }
  return "";
}

/// 12 x 12 x 8 blocks (4608 equations), KDATA kdata, time series of two blocks, two
/// connections and the injector.
std::string input(int kdata) {
  deck::Rock r = deck::two_phase_rock();
  r.name = "AQUI1";
  r.compr = 4.5e-10;
  deck::Param p;
  p.kdata = kdata;
  p.mcyc = 8;
  p.mcypr = 4;
  p.mop = {{5, 3}, {16, 4}};
  p.timax = 1e9;
  p.delten = 2e4;
  p.deltmx = 1e5;
  p.gf = 9.80665;
  p.dep = {1.2e7, 0.15, 0, 45};
  deck::Block3d b;
  b.nx = 12;
  b.ny = 12;
  b.nz = 8;
  const std::string inj = deck::block_name(deck::block_injector(b));
  const std::string a = deck::block_name(deck::block_injector(b) + 1), c = deck::block_name(700);
  return "threads 3D\n" + deck::rocks({r}) + deck::param(p) + deck::block3d(b) +
         deck::block("GENER", deck::source(inj, "INJ 1", "COM3", 2.0, 3e5)) + deck::list("FOFT ", {inj, a, c}) +
         deck::list("COFT ", {inj + a, c + deck::block_name(701)}) + deck::list("GOFT ", {inj}) + "START\nENDCY\n";
}

TEST(FlowThreads, OneAndFourThreadsWriteTheSameFilesOnABlockOfBrine) {
  for (int kdata : {3, 4}) {
    const std::string inp = input(kdata), tag = "kdata" + std::to_string(kdata);
    flowrun::Options one, four;
    one.threads = 1;
    four.threads = 4;
    Result a = flowrun::run("threads1-" + tag, inp, {}, one), b = flowrun::run("threads4-" + tag, inp, {}, four);
    ASSERT_EQ(a.status, 0) << a.file("console.txt");
    ASSERT_EQ(b.status, 0) << b.file("console.txt");
    const std::string out = a.file("flow.out");
    // The run made its steps with phase changes around the injector.
    EXPECT_NE(out.find("GAS PHASE EVOLVES"), std::string::npos) << tag;
    EXPECT_EQ(a.last().kcyc, 8) << tag;
    EXPECT_EQ(first_difference(records(out), records(b.file("flow.out"))), "") << tag << ": flow.out";
    std::vector<std::string> files = {"SAVE", "FOFT", "COFT", "GOFT"};
    if (kdata == 4) files.insert(files.end(), {"flowdata.tec", "flowvector.tec"});
    for (const std::string& f : files) {
      EXPECT_FALSE(a.file(f).empty()) << tag << ": " << f;
      EXPECT_EQ(first_difference(records(a.file(f)), records(b.file(f))), "") << tag << ": " << f;
      EXPECT_TRUE(a.file(f) == b.file(f)) << tag << ": " << f;
    }
  }
}

}  // namespace test_flow_threads
