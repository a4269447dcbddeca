/// Every layout constant of the program's sources (FMT_... = "(...)") is a valid layout, so
/// that no statement meets a bad layout for the first time in a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "common/fmtparse.hpp"
#include "support/testutil.hpp"

namespace test_layouts {

/// The text of the C++ string literals in src (adjacent literals joined, escapes undone).
std::string unquote(const std::string& src) {
  std::string out;
  bool in = false;
  for (std::size_t j = 0; j < src.size(); ++j) {
    char c = src[j];
    if (!in) { if (c == '"') in = true; continue; }
    if (c == '"') { in = false; continue; }
    if (c == '\\' && j + 1 < src.size()) {
      char e = src[++j];
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      continue;
    }
    out += c;
  }
  return out;
}

TEST(Layouts, EveryLayoutConstantOfTheSourcesParses) {
  namespace fs = std::filesystem;
  const std::regex constant(R"re(\bFMT_\w+\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[;,])re");
  int seen = 0;
  for (const char* dir : {"common", "run", "props", "flow", "meshgen", "thermodb", "chemin", "chemistry",
                          "coupling", "chemout", "tools"}) {
    fs::path root = testutil::source_path(dir);
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp") continue;
      std::string text = testutil::slurp(e.path().string());
      for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m) {
        std::string layout = unquote((*m)[1].str());
        if (layout.empty() || layout[0] != '(') continue;  // messages kept as FMT_ texts
        ++seen;
        fio::Prog p = fio::parse_layout(layout);
        EXPECT_TRUE(p.error.empty()) << e.path().filename().string() << ": " << p.error;
      }
    }
  }
  EXPECT_GT(seen, 200) << "layout constants found";
}

}  // namespace test_layouts
