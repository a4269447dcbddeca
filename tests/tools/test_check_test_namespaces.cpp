/// The check that every test source keeps its code in the namespace named after its file
/// (tools/check_test_namespaces.sh), on small trees made for it: braces and namespace words
/// inside comments, string literals, character literals and raw strings do not count, extern
/// "C" declarations may stand outside; a line of code outside the namespace, a second
/// opening of it, or a file without it fails the check with file and line. The shipped tree
/// itself passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testutil.hpp"
#include "tools/tree_check.hpp"

namespace test_check_test_namespaces {

using treecheck::Files;
using treecheck::make_tree;
using treecheck::Result;

Result check(const std::string& tree) { return treecheck::check("check_test_namespaces.sh", tree); }

/// Two sound test sources (one with every literal and comment form that holds braces) and a
/// fixture, which is not looked at.
Files sound_tree() {
  return {{"tests/flow/test_multi.cpp",
           "/// Tests { of } MULTI.\n#include <gtest/gtest.h>\n\nextern \"C\" {\nvoid dgesv_(int* n);\n}\n"
           "extern \"C\" void dcopy_(int* n);\n\nnamespace test_multi {\n\nusing namespace ff;\n\n"
           "const char* OPEN = \"{ namespace x {\";\nconst char BRACE = '}';\n"
           "const char* RAW = R\"x(\n}\n} // namespace test_multi\n)x\";\n/* a block\n}\n comment */\n"
           "TEST(Multi, A) {\n  if (true) {\n  }\n}\n\n}  // namespace test_multi\n"},
          {"tests/run/test_out.cpp", "#include \"x.hpp\"\n\nnamespace test_out {\nint f() { return 1; }\n}\n"},
          {"tests/run/out_fixture.cpp", "int shared = 1;\nusing namespace std;\n"}};
}

TEST(CheckTestNamespaces, TestSourcesInTheirFileNamespacePass) {
  const Result r = check(make_tree(sound_tree()));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("check_test_namespaces: 2 test sources, each in its file namespace"), std::string::npos)
      << r.out;
}

TEST(CheckTestNamespaces, CodeOutsideTheFileNamespaceIsNamedWithItsFileAndLine) {
  struct Case {
    const char* what;
    std::string text, named;
  };
  const std::vector<Case> cases = {
      {"a using line before it", "using namespace ff;\nnamespace test_gas {\n}  // namespace test_gas\n",
       "tests/flow/test_gas.cpp:1: code outside namespace test_gas"},
      {"an anonymous namespace beside it", "namespace test_gas {\n}\n\nnamespace {\nint k = 1;\n}  // namespace\n",
       "tests/flow/test_gas.cpp:4: code outside namespace test_gas"},
      {"a test after it closes", "namespace test_gas {\n}\nTEST(Gas, A) {\n}\n",
       "tests/flow/test_gas.cpp:3: code outside namespace test_gas"},
      {"a namespace of another name", "namespace test_gas {\n}\nnamespace test_liquid {\n}\n",
       "tests/flow/test_gas.cpp:3: code outside namespace test_gas"},
      {"a second opening", "namespace test_gas {\n}\n\nnamespace test_gas {\n}\n",
       "tests/flow/test_gas.cpp:4: a second opening of namespace test_gas"},
      {"no namespace at all", "// only a comment\n#include <x>\n", "tests/flow/test_gas.cpp: no namespace test_gas"},
  };
  for (const Case& c : cases) {
    Files files = sound_tree();
    files.emplace_back("tests/flow/test_gas.cpp", c.text);
    const Result r = check(make_tree(files));
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(c.named + "\n"), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find("check_test_namespaces: 1 line of 3 test sources outside their file namespace"),
              std::string::npos)
        << c.what << "\n" << r.out;
  }
}

TEST(CheckTestNamespaces, TheShippedTreePasses) {
  const Result r = check(testutil::source_path(""));
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace test_check_test_namespaces
