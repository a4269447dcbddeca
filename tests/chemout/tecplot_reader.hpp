#pragma once
/// A reader of Tecplot ASCII point zones as a plotting program sees them: a title line, a
/// Variables line (it may continue on further lines), zone lines, and after each zone line
/// I*J*K records whose values may continue on further lines. It reports what such a program
/// would refuse: a missing title or Variables line, a zone that ends early, a number that
/// does not parse whole, a record whose value count is not the variable count.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tecplot {

struct Zone {
  double time = 0;
  long i = 0, j = 0, k = 0;
  std::vector<std::vector<double>> records;
};
struct File {
  std::string title;
  std::vector<std::string> variables;
  std::vector<Zone> zones;
  std::string error;  ///< "" when the file loads
};

/// The whitespace-separated numbers of a line; false when a token is not a whole number.
inline bool numbers(const std::string& line, std::vector<double>& out) {
  std::istringstream s(line);
  std::string tok;
  while (s >> tok) {
    char* end = nullptr;
    const double v = std::strtod(tok.c_str(), &end);
    if (end == tok.c_str() || *end != '\0') return false;
    out.push_back(v);
  }
  return true;
}

/// The texts between double quotes of a line; false when a quote is left open.
inline bool quoted_texts(const std::string& line, std::vector<std::string>& out) {
  std::size_t a = line.find('"');
  while (a != std::string::npos) {
    const std::size_t b = line.find('"', a + 1);
    if (b == std::string::npos) return false;
    out.push_back(line.substr(a + 1, b - a - 1));
    a = line.find('"', b + 1);
  }
  return true;
}

/// Zone T="<time> sec" I=<i> J=<j> K=<k> F=Point
inline bool zone_line(const std::string& l, Zone& z) {
  if (l.rfind("Zone T= \"", 0) != 0) return false;
  const std::size_t sec = l.find(" sec\"");
  if (sec == std::string::npos) return false;
  z.time = std::strtod(l.substr(9, sec - 9).c_str(), nullptr);
  const std::size_t i = l.find(" I="), j = l.find(" J="), k = l.find(" K="), f = l.find(" F=Point");
  if (i == std::string::npos || j == std::string::npos || k == std::string::npos || f == std::string::npos)
    return false;
  z.i = std::strtol(l.substr(i + 3, j - i - 3).c_str(), nullptr, 10);
  z.j = std::strtol(l.substr(j + 3, k - j - 3).c_str(), nullptr, 10);
  z.k = std::strtol(l.substr(k + 3, f - k - 3).c_str(), nullptr, 10);
  return true;
}

inline bool blank(const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; }

inline File load(const std::string& text) {
  File t;
  std::istringstream s(text);
  std::string line;
  auto refuse = [&t](const std::string& why) {
    t.error = why;
    return t;
  };
  if (!std::getline(s, line) || line.rfind("Title=\"", 0) != 0 || line.back() != '"')
    return refuse("no title line");
  t.title = line.substr(7, line.size() - 8);
  while (std::getline(s, line) && blank(line)) {
  }
  if (line.rfind("Variables= ", 0) != 0) return refuse("no Variables line");
  // The Variables line and its continuations, up to the first zone line.
  std::string zone;
  do {
    if (line.rfind("Zone T=", 0) == 0) {
      zone = line;
      break;
    }
    if (!quoted_texts(line, t.variables)) return refuse("a name without its closing quote: " + line);
  } while (std::getline(s, line));
  while (!zone.empty()) {
    Zone z;
    if (!zone_line(zone, z)) return refuse("not a zone line: " + zone);
    zone.clear();
    for (long r = 0; r < z.i * z.j * z.k; ++r) {
      std::vector<double> v;
      while (v.size() < t.variables.size()) {
        if (!std::getline(s, line)) return refuse("zone ends early");
        if (line.rfind("Zone T=", 0) == 0) return refuse("zone ends early");
        if (!numbers(line, v)) return refuse("unreadable number in: " + line);
      }
      if (v.size() != t.variables.size()) return refuse("record of " + std::to_string(v.size()) + " values");
      z.records.push_back(v);
    }
    t.zones.push_back(z);
    while (std::getline(s, line)) {
      if (blank(line)) continue;
      zone = line;
      break;
    }
    if (!zone.empty() && zone.rfind("Zone T=", 0) != 0) {
      // A header phase again (title and Variables of a second time-0 call).
      if (zone.rfind("Title=", 0) != 0) return refuse("not a zone line: " + zone);
      std::vector<std::string> again;
      std::getline(s, line);
      while (blank(line) && std::getline(s, line)) {
      }
      do {
        if (line.rfind("Zone T=", 0) == 0) break;
        if (!quoted_texts(line, again)) return refuse("a name without its closing quote: " + line);
      } while (std::getline(s, line));
      if (again != t.variables) return refuse("the repeated Variables line differs");
      zone = line;
    }
  }
  return t;
}

}  // namespace tecplot
