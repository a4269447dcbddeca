#pragma once
/// Helpers of the mesh generator tests: a scratch run directory with flow.inp, flow.out and
/// MESH connected as the flow input phase leaves them, and a reader of MESH/MINC that uses the
/// record layouts the grid set-up reads them with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/fortio.hpp"
#include "common/stop.hpp"
#include "meshgen/meshgen.hpp"
#include "meshgen/meshm.hpp"
#include "support/testutil.hpp"

namespace mgtest {

/// One generator run: flow.inp holds the records after the MESHM keyword (one per line).
/// The working directory is the run directory while the object lives.
struct MeshRun {
  std::string dir, home;
  explicit MeshRun(const std::string& tag, const std::string& records, const std::string& mesh = "") {
    dir = testutil::scratch_dir("meshgen-" + tag);
    char buf[4096];
    home = ::getcwd(buf, sizeof buf) ? buf : ".";
    EXPECT_EQ(::chdir(dir.c_str()), 0);
    testutil::spit(dir + "/flow.inp", records);
    if (!mesh.empty()) testutil::spit(dir + "/MESH", mesh);
    EXPECT_EQ(fio::open(UNIT_INP, dir + "/flow.inp", fio::Status::Old, fio::Action::Read), fio::IO_OK);
    EXPECT_EQ(fio::open(UNIT_OUT, dir + "/flow.out", fio::Status::Replace), fio::IO_OK);
    EXPECT_EQ(fio::open(UNIT_MESH, dir + "/MESH", mesh.empty() ? fio::Status::Replace : fio::Status::Old),
              fio::IO_OK);
    NMINC = 0;
    // A stopping run is watched from a forked copy of this process, which sees the units open.
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  ~MeshRun() {
    for (i64 u : {UNIT_INP, UNIT_OUT, UNIT_MESH, UNIT_MINC}) fio::close(u);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(::chdir(home.c_str()), 0);
  }
  std::string file(const std::string& name) const {
    fio::flush_all();
    return testutil::slurp(dir + "/" + name);
  }
  std::vector<std::string> lines(const std::string& name) const {
    fio::flush_all();
    return testutil::lines(dir + "/" + name);
  }
  bool exists(const std::string& name) const { return fio::exists(dir + "/" + name); }
};

/// MESHM stops the run (exit status of a failed run); the units are flushed first so that the
/// forked copy does not write their buffers a second time.
#define EXPECT_MESHM_STOPS()                                          \
  do {                                                                \
    fio::flush_all();                                                 \
    EXPECT_EXIT(MESHM(), ::testing::ExitedWithCode(EXIT_FAILED), ""); \
  } while (0)

/// An element record as the grid set-up reads it.
struct Elem {
  std::string name;
  i64 mat;  ///< domain number (columns 19-20, 16-18 blank); -1 when 16-20 hold a name
  double v, aht, pmx, x, y, z;
};
/// A connection record as the grid set-up reads it.
struct Conn {
  std::string e1, e2;
  i64 isox;
  double d1, d2, area, beta, sigx;
};
struct Mesh {
  std::vector<Elem> el;
  std::vector<Conn> cn;
  bool ok = false;  ///< every record read under its layout, both blocks closed
};

/// Read a MESH or MINC file with the element and connection layouts of the grid set-up.
inline Mesh read_mesh(const std::string& path) {
  constexpr i64 U = 47;
  Mesh m;
  fio::flush_all();
  if (fio::open(U, path, fio::Status::Old, fio::Action::Read) != fio::IO_OK) return m;
  FStr<5> head;
  bool good = fio::read(U, "(A5)", {&head}) == fio::IO_OK;
  while (good) {
    FStr<5> name;
    FStr<3> d3;
    FStr<2> d2;
    Elem e{};
    if (fio::read(U, "(A5,10X,A3,A2,2E10.4,4E10.4)",
                  {&name, &d3, &d2, &e.v, &e.aht, &e.pmx, &e.x, &e.y, &e.z}) != fio::IO_OK) {
      good = false;
      break;
    }
    if (name.blank()) break;
    e.name = name.str();
    e.mat = -1;
    if (d3.blank() && fio::read_text(d2.str(), "(I2)", {&e.mat}) != fio::IO_OK) good = false;
    m.el.push_back(e);
  }
  good = good && fio::read(U, "(A5)", {&head}) == fio::IO_OK;
  while (good) {
    FStr<5> n1, n2;
    Conn c{};
    if (fio::read(U, "(2A5,15X,I5,5E10.4)", {&n1, &n2, &c.isox, &c.d1, &c.d2, &c.area, &c.beta, &c.sigx}) !=
        fio::IO_OK) {
      good = false;
      break;
    }
    if (n1.blank() || n1 == "+++  ") break;
    c.e1 = n1.str();
    c.e2 = n2.str();
    m.cn.push_back(c);
  }
  fio::close(U);
  m.ok = good;
  return m;
}

inline double sum_v(const Mesh& m) {
  double s = 0.0;
  for (const Elem& e : m.el) s += e.v;
  return s;
}

}  // namespace mgtest

namespace mgtest {

/// Input fields: a count in 5 columns, a real in 10 columns (free notation with a point).
inline std::string I5(i64 n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 5 ? 5 - s.size() : 0, ' ') + s;
}
inline std::string F10(double x) {
  char b[64];
  std::snprintf(b, sizeof b, "%.9g", x);
  std::string s = b;
  if (s.find_first_of(".e") == std::string::npos) s += ".";
  return std::string(s.size() < 10 ? 10 - s.size() : 0, ' ') + s;
}
/// Records joined by line ends.
inline std::string recs(std::initializer_list<std::string> r) {
  std::string s;
  for (const std::string& x : r) s += x + "\n";
  return s;
}
/// Values stored in E10.4 / ES10.4 fields agree to 4 significant digits.
inline bool near4(double got, double want) { return std::fabs(got - want) <= 5e-4 * std::fabs(want) + 1e-30; }
/// Index of the element of this name, -1 when absent.
inline i64 find_elem(const Mesh& m, const std::string& name) {
  for (std::size_t k = 0; k < m.el.size(); ++k)
    if (m.el[k].name == name) return static_cast<i64>(k);
  return -1;
}
/// The lines of text that follow the line equal to head (none when head is absent).
inline std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& head,
                                      std::size_t n) {
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k] == head)
      return std::vector<std::string>(lines.begin() + static_cast<long>(k) + 1,
                                      lines.begin() + static_cast<long>(std::min(lines.size(), k + 1 + n)));
  return {};
}
inline bool contains(const std::vector<std::string>& lines, const std::string& l) {
  for (const std::string& x : lines)
    if (x == l) return true;
  return false;
}
inline std::string stars(std::size_t n) { return std::string(n, '*'); }
inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

}  // namespace mgtest
