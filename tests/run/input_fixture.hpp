#pragma once
/// Runs the flow-input reader in this process on a flow.inp made from text, in a scratch
/// directory that is the working directory while it runs.
#include <string>
#include <utility>
#include <vector>

namespace inputfix {

/// Column helpers for building fixed-column records.
std::string I(long long v, int w);
std::string E(double x, int w = 10);
std::string A(const std::string& s, int w);

/// Reset the input tables, write flow.inp (a title record, then text), open the units the
/// main program opens, read the title and call INPUT. Returns the scratch directory.
std::string run_input(const std::string& text, const std::string& dir = "");
/// As run_input, then the grid, source and initial-state set-up (RFILE) when the input had
/// no errors. Files of extra (name, text) are placed in the directory first; with dir
/// given, the run happens in that directory again (a second run reads what the first left).
std::string run_setup(const std::string& text, const std::vector<std::pair<std::string, std::string>>& extra = {},
                      const std::string& dir = "");
/// Contents of a file of the last scratch directory, and its path.
std::string file(const std::string& name);
std::string file_path(const std::string& name);

}  // namespace inputfix
