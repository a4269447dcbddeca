#pragma once
/// The source-tree checks of tools/ (shell scripts run on a tree) on small trees made for
/// them: the tree, and the script's exit status with what it printed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/testutil.hpp"

namespace treecheck {

struct Result {
  int status = -1;
  std::string out;  ///< stdout and stderr
};

/// Run tools/<script> on tree.
inline Result check(const std::string& script, const std::string& tree) {
  const std::string log = testutil::scratch_dir("tree-check-log") + "/check.txt";
  const std::string cmd =
      "'" + testutil::source_path("tools/" + script) + "' '" + tree + "' > '" + log + "' 2>&1";
  const int st = std::system(cmd.c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, testutil::slurp(log)};
}

/// Paths below the tree with their texts.
using Files = std::vector<std::pair<std::string, std::string>>;

/// A new scratch tree holding files.
inline std::string make_tree(const Files& files) {
  const std::string d = testutil::scratch_dir("tree");
  for (const auto& [path, text] : files) {
    std::filesystem::create_directories(std::filesystem::path(d + "/" + path).parent_path());
    testutil::spit(d + "/" + path, text);
  }
  return d;
}

}  // namespace treecheck
