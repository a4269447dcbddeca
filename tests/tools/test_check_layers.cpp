/// The layering check (tools/check_layers.sh) on small trees made for it: it passes a tree
/// whose includes keep to the order of the layers, and fails one with an include that runs up
/// the order, naming the file and the line, also when the include is a relative path, an
/// angle-bracket path or a header of the tests, and for flow/solvers, the layer below flow
/// although it lies inside it. The shipped tree itself passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testutil.hpp"
#include "tools/tree_check.hpp"

namespace test_check_layers {

using treecheck::Files;
using treecheck::make_tree;
using treecheck::Result;

Result check(const std::string& tree) { return treecheck::check("check_layers.sh", tree); }

/// Headers every case can include: one per layer, each including the one below it.
Files sound_tree() {
  return {{"common/types.hpp", "#pragma once\n#include <cstdint>\n"},
          {"props/props.hpp", "#pragma once\n#include \"common/types.hpp\"\n"},
          {"flow/solvers/lineq.hpp", "#pragma once\n#include \"props/props.hpp\"\n"},
          {"flow/multi.hpp", "#pragma once\n#include \"flow/solvers/lineq.hpp\"\n"},
          {"flow/multi.cpp", "#include \"flow/multi.hpp\"\n#include \"solvers/lineq.hpp\"\n"},
          {"chemin/chemin.hpp", "#pragma once\n#include \"local.hpp\"\n#include <vector>\n"},
          {"chemin/local.hpp", "#pragma once\n"},
          {"run/main.cpp", "#include \"chemin/chemin.hpp\"\n#include <common/types.hpp>\n"},
          {"tests/run/test_main.cpp", "#include \"run/main.hpp\"\n"}};
}

TEST(CheckLayers, ATreeWhoseIncludesKeepToTheOrderPasses) {
  const Result r = check(make_tree(sound_tree()));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("check_layers: 8 files"), std::string::npos) << r.out;
}

TEST(CheckLayers, EveryIncludeThatRunsUpTheOrderIsNamedWithItsFileAndLine) {
  struct Case {
    const char* what;
    std::string path, text, named;
  };
  const std::vector<Case> cases = {
      {"a folder above", "props/eos.cpp", "#include \"common/types.hpp\"\n#include \"flow/multi.hpp\"\n",
       "props/eos.cpp:2: includes flow/multi.hpp (flow), above its own layer props"},
      {"flow from inside flow/solvers", "flow/solvers/dslubc.cpp", "\n\n#include \"flow/multi.hpp\"\n",
       "flow/solvers/dslubc.cpp:3: includes flow/multi.hpp (flow), above its own layer flow/solvers"},
      {"a relative path", "chemin/init.cpp", "#include \"../run/main.hpp\"\n",
       "chemin/init.cpp:1: includes ../run/main.hpp (run), above its own layer chemin"},
      {"a path beside the file", "flow/solvers/sin.cpp", "#include \"../multi.hpp\"\n",
       "flow/solvers/sin.cpp:1: includes ../multi.hpp (flow), above its own layer flow/solvers"},
      {"angle brackets", "common/stop.cpp", "#include <vector>\n  #  include <chemin/chemin.hpp>\n",
       "common/stop.cpp:2: includes chemin/chemin.hpp (chemin), above its own layer common"},
      {"a header of the tests", "run/cycit.cpp", "#include \"tests/support/testutil.hpp\"\n",
       "run/cycit.cpp:1: includes tests/support/testutil.hpp (tests, bench or tools), above its own layer "
       "run"},
  };
  for (const Case& c : cases) {
    Files files = sound_tree();
    files.emplace_back(c.path, c.text);
    const Result r = check(make_tree(files));
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(c.named + "\n"), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find("check_layers: 1 include runs up the layers (common < props < flow/solvers < flow"),
              std::string::npos)
        << c.what << "\n" << r.out;
  }
}

TEST(CheckLayers, TheShippedTreePasses) {
  const Result r = check(testutil::source_path(""));
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace test_check_layers
