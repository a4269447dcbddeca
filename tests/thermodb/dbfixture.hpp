/*
 * Builds the text of a small database out of sections that a test can change one at a time before
 * asking for the whole. Joining them puts the terminator line after the primary, secondary,
 * mineral, gas and surface sections, in that order. A species added to a section needs the
 * three-line layout of a reaction, except a primary one, which takes a single line.
 */
#pragma once
/// Small native databases written by the tests, record by record.
#include <string>
#include <vector>

namespace dbfix {

/// The three records of a reaction: head (a), grid values (b), coefficients (c).
inline std::string reaction(const std::string& head, const std::string& name, const std::string& grid,
                            const std::string& coefs) {
  return head + "\n'" + name + "' " + grid + "\n'" + name + "' " + coefs + "\n";
}

/// Grid of eight equal values.
inline std::string flat(double v) {
  std::string s;
  // std::to_string writes six decimals, so flat(2.5) gives 2.500000 eight times; digits beyond the
  // sixth are lost.
  for (int k = 0; k < 8; ++k) s += std::to_string(v) + " ";
  return s;
}

constexpr const char* NO_COEFS = "0 0 0 0 0  0 0 0 0 0";
constexpr const char* GRID8 = "8 0.01 25 60 100 150 200 250 300";

struct Db {
  std::string header = "test database\n!end-of-header\ncoefficients 5\n";
  std::string temps = std::string(GRID8) + "\n";
  std::string primary =
      "'h2o'    0.0   0.0  18.015  0 0\n"
      "'h+'     3.08  1.0   1.008  0 0\n"
      "'ca+2'   2.87  2.0  40.078  0 0\n"
      "'hco3-'  2.10 -1.0  61.016  0 0\n"
      "'cl-'    1.81 -1.0  35.45   0 0\n";
  // The 500 entries mark temperatures without a value: cacl+ has only 0.6738, at 25, the second
  // place of GRID8. Only oh- comes with coefficients of its own; the other three have zeros there.
  std::string secondary =
      "'oh-' 17.007 1.40 -1.0 2 1.0 'h2o' -1.0 'h+'\n"
      "'oh-' 14.9264 14.0162 13.0366 12.2419 11.6133 11.2889 11.1961 11.2850\n"
      "'oh-' -12.1619826712187 67.506 0.030619 1990.1 31.033 0 0 0 0 0\n"
      "'co2(aq)' 44.009 0.0 0.0 3 1.0 'hco3-' 1.0 'h+' -1.0 'h2o'\n"
      "'co2(aq)' -6.5657 -6.3654 -6.2760 -6.3734 -6.7054 -7.2013 -7.8137 -8.5119\n"
      "'co2(aq)' 0 0 0 0 0 0 0 0 0 0\n"
      "'cacl+' 75.53 2.19 1.0 2 1.0 'ca+2' 1.0 'cl-'\n"
      "'cacl+' 500 0.6738 500 500 500 500 500 500\n"
      "'cacl+' 0 0 0 0 0 0 0 0 0 0\n"
      "'nacl(aq)' 58.44 0.0 0.0 2 1.0 'na+' 1.0 'cl-'\n"
      "'nacl(aq)' 500 -0.78 500 500 500 500 500 500\n"
      "'nacl(aq)' 0 0 0 0 0 0 0 0 0 0\n";
  std::string minerals =
      "'calcite' 100.09 36.9 3 1.0 'ca+2' 1.0 'hco3-' -1.0 'h+'\n"
      "'calcite' 2.2379 1.8247 1.3203 0.7867 0.1189 -0.5902 -1.3604 -2.1989\n"
      "'calcite' 26.2565757869068 -149.78 -0.04837 4897.4 76.464 0 0 0 0 0\n";
  std::string gases =
      "'co2(g)' 44.009 3.3e-10 3 1.0 'h+' 1.0 'hco3-' -1.0 'h2o'\n"
      "'co2(g)' -7.6657 -7.8287 -8.0601 -8.3467 -8.7530 -9.2187 -9.7438 -10.3251\n"
      "'co2(g)' 14.0828671646767 -85.938 -0.030431 2070.2 32.328 0 0 0 0 0\n";
  // Empty by default, so its terminator directly follows that of the gases.
  std::string surface;
  std::string tail;
  std::string terminator = "'null'";

  std::string text() const {
    std::string t = terminator + "\n";
    return header + temps + primary + t + secondary + t + minerals + t + gases + t + surface + t + tail;
  }
};

}  // namespace dbfix
