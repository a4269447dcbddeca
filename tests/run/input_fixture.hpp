#pragma once
/// Runs the flow-input reader in this process on a flow.inp made from text, in a scratch
/// directory that is the working directory while it runs.
#include <string>

namespace inputfix {

/// Column helpers for building fixed-column records.
std::string I(long long v, int w);
std::string E(double x, int w = 10);
std::string A(const std::string& s, int w);

/// Reset the input tables, write flow.inp (a title record, then text), open the units the
/// main program opens, read the title and call INPUT. Returns the scratch directory.
std::string run_input(const std::string& text);
/// Contents of a file of the last scratch directory.
std::string file(const std::string& name);

}  // namespace inputfix
