#pragma once
/// Helpers shared by the tests: scratch directories, whole files, running the program.
#include <string>
#include <vector>

namespace testutil {

/// A new empty directory under the build tree's temporary area, named after tag.
std::string scratch_dir(const std::string& tag);
/// Remove this process's scratch directories (all of them, with what the runs left there).
void remove_scratch();
/// The child of a death test keeps its scratch directories inside its parent's.
void scratch_inside_parent();
/// A scratch directory for a whole run: it holds the shipped CO2 property table CO2TAB.
std::string run_dir(const std::string& tag);
/// Contents of a file ("" when missing).
std::string slurp(const std::string& path);
void spit(const std::string& path, const std::string& text);
/// The records of a text file, without line ends.
std::vector<std::string> lines(const std::string& path);
/// Path of a file under the source tree.
std::string source_path(const std::string& rel);
/// Run the program in dir; returns its exit status. Console output goes to dir/console.txt.
int run_program(const std::string& dir);

}  // namespace testutil
