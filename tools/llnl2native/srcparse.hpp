#pragma once
/// The text helpers of the source readers (sources.cpp), shared by the readers of llnl.dat and
/// pitzer.dat: a malformed line ends the converter with a message naming the file and line.
#include <string>
#include <vector>

#include "tools/llnl2native/native.hpp"

namespace llnl::src {

[[noreturn]] void fail(const std::string& path, int line, const std::string& what);
std::string slurp(const std::string& path);
std::vector<std::string> split_lines(const std::string& text);
std::vector<std::string> tokens(const std::string& s);
bool is_number(const std::string& s);
double to_number(const std::string& s, const std::string& path, int line);
std::string lower(std::string s);
/// A reaction "a A + b B = c C + ..." into the two sides of e.
void parse_reaction(const std::string& text, Entry& e, const std::string& path, int line);
/// "Range:  lo-hi" in a comment.
bool parse_range(const std::string& comment, double& lo, double& hi);
/// A line of SOLUTION_SPECIES (species true) or PHASES that is no option: a phase name, or a
/// reaction entered as a master species (X = X), an aqueous species or a phase; cur is the
/// entry its options go to.
void entry_line(Source& src, bool species, const std::string& raw, const std::string& l, std::string& pending_phase,
                Entry*& cur, const std::string& path, int ln);
/// A PHREEQC keyword line (SOLUTION_SPECIES, PHASES, PITZER, ...).
bool is_keyword(const std::string& l);

}  // namespace llnl::src
