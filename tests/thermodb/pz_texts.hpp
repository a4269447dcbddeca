/*
 * Cuts a text file of expected output into named blocks and hands out one by name, reading the
 * file once at the first call and keeping the blocks for later calls.
 */
#pragma once
/// The expected texts of tools/oracles/pitzer_texts.py (tests/thermodb/data/pitzer_texts.txt),
/// rendered by gfortran from the layouts: one block by name.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "support/testutil.hpp"

namespace pztext {

inline std::string block(const std::string& name) {
  static std::map<std::string, std::string> blocks = [] {
    std::map<std::string, std::string> b;
    std::ifstream f(testutil::source_path("tests/thermodb/data/pitzer_texts.txt"), std::ios::binary);
    std::string line, cur, text;
    while (std::getline(f, line)) {
      if (line.rfind("@block ", 0) == 0) {
        cur = line.substr(7);
        text.clear();
      } else if (line == "@end") {
        b[cur] = text;
      } else if (!cur.empty()) {
        // getline drops the newline, so it is put back and a block ends with one. Lines ahead of
        // the first @block are passed over because cur is still empty.
        text += line + "\n";
      }
    }
    return b;
  }();
  auto it = blocks.find(name);
  EXPECT_NE(it, blocks.end()) << "no expected block " << name;
  return it == blocks.end() ? std::string() : it->second;
}

}  // namespace pztext
