#pragma once
/// The chemical state of the output tests (data/chemout_fixture.txt, written by
/// tools/chemout_oracle.py), the cases of the oracle listing (data/chemout_listing.txt) with
/// their options and expected files, and a scratch directory with the result units open.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/types.hpp"

namespace cofix {

/// One case of the listing: its options, the expected text of each file, the arrays a
/// speciation dump leaves changed.
struct Case {
  std::map<std::string, std::string> opt;
  std::map<std::string, std::string> file;
  std::map<std::string, std::vector<double>> changed;
  i64 num(const std::string& k) const { return std::stoll(opt.at(k)); }
  std::vector<double> times() const;
};
/// The cases of the listing by name.
const std::map<std::string, Case>& cases();

/// Load the fixture state into the tables (dimensions, grid, flow state, chemical system,
/// per-block chemistry, reaction tables, output lists).
void load_state();
/// Set the options of case c as solute.inp and flow.inp would: output options, unit texts,
/// the output lists (counts and entries), the OUTPT order, the swelling flag.
void apply(const Case& c);

/// A scratch directory with the units of the chemistry output open under the names the
/// listing uses; every writer's call counter and the mass account start again.
class OutputDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// The text of a result file written in the directory (its unit flushed first).
  std::string text(const std::string& name);
  /// Its records.
  std::vector<std::string> lines(const std::string& name);
  /// Exit status of f run in a forked copy of the test (same directory, same open units),
  /// its console output in the file console.txt of the directory.
  int in_child(const std::function<void()>& f);
  /// The file of the listing's name for unit-based files (aq, min, gas, ...).
  static std::string file_of(const std::string& listing_name);
  std::string dir_;

 private:
  char cwd_[4096] = {};
};

}  // namespace cofix
