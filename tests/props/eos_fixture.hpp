#pragma once
/// A small problem for the fluid-property module: a few elements of one or two rock domains,
/// the shipped CO2 table in a scratch working directory, flow.out on a scratch file. The
/// tables are filled directly, as the input and set-up leave them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "props/curves.hpp"
#include "props/eos.hpp"
#include "props/eos_internal.hpp"
#include "props/props.hpp"
#include "support/testutil.hpp"

namespace eosfix {

/// Death tests fork without re-running the test, so that parent and child share the paths.
struct FastDeath {
  std::string old = testing::FLAGS_gtest_death_test_style;
  FastDeath() { testing::FLAGS_gtest_death_test_style = "fast"; }
  ~FastDeath() { testing::FLAGS_gtest_death_test_style = old; }
};

/// One element: primary variables, rock domain and porosity.
struct Elem {
  double p, x2, x3, t;
  i64 mat = 1;
  double phi = 0.3;
};

constexpr double DFAC = 1.4901161193847656e-08;  // 2**-26, the default increment factor

/// One of the states the element-loop tests mix, of kind 0..7 at pressure p [Pa] and
/// temperature t [deg C], with its Newton update: aqueous with CO2, two-phase near either
/// end, pure water in domain 2, solid salt, dissolving salt, a small random move, two-phase
/// in domain 2. `draw` gives the test's next random number in [0, 1).
template <class Draw>
void mixed_state(int kind, double p, double t, Draw&& draw, std::vector<Elem>& els,
                 std::vector<std::array<double, 4>>& dx) {
  switch (kind) {
    case 0: els.push_back({p, 0.1, 0.01, t}); dx.push_back({1e4, 0, 0.05, 0}); break;
    case 1: els.push_back({p, 0.05, 10.02, t}); dx.push_back({0, 0, -0.05, 0}); break;
    case 2: els.push_back({p, 0.05, 10.97, t}); dx.push_back({0, 0, 0.05, 0}); break;
    case 3: els.push_back({p, 0.0, 0.99, t, 2}); dx.push_back({-1e5, 0, 0, 0.5}); break;
    case 4: els.push_back({p, 10.01, 10.3, t}); dx.push_back({0, -0.02, 0, 0}); break;
    case 5: els.push_back({p, 0.2, 0.002, t}); dx.push_back({0, 0.2, 0, -5.0}); break;
    case 6: els.push_back({p, 0.12, 1e-4, t}); dx.push_back({3e4 * draw(), 1e-3, 1e-5, 0.2}); break;
    default: els.push_back({p, 0.15, 10.4, t, 2}); dx.push_back({2e4 * draw(), 0, 0.01 * draw(), 0.1}); break;
  }
}

/// Index of variable k of element n in X, DX, DELX.
inline i64 pv(i64 n, i64 k) { return (n - 1) * DIMS.NK1 + k; }
inline double& X(i64 n, i64 k) { return PRIMVAR.X(pv(n, k)); }
inline double& DX(i64 n, i64 k) { return PRIMVAR.DX(pv(n, k)); }
inline double& DELX(i64 n, i64 k) { return PRIMVAR.DELX(pv(n, k)); }
/// Word w of phase ip of set m of element n, and the two closing words.
inline double& W(i64 n, i64 m, i64 ip, i64 w) { return par_word(n, m, ip, w); }
inline double& TW(i64 n, i64 m) { return SECPAR.PAR(par_temp(par_set(n, m))); }
inline double& PW(i64 n, i64 m) { return SECPAR.PAR(par_pres(par_set(n, m))); }

/// Rock domain m with van Genuchten-Mualem curves (IRP 7, ICP 7) of a sandstone.
inline void vg_domain(i64 m, const std::string& name) {
  auto& R = ROCKTAB;
  R.MAT(m).set(name);
  R.POR(m) = 0.3;
  R.TORT(m) = 0.0;
  R.IRP(m) = 7;
  R.ICP(m) = 7;
  const double rp[7] = {0.457, 0.3, 1.0, 0.05, 0, 0, 0};
  const double cp[7] = {0.457, 0.0, 5.1e-5, 1e7, 0.999, 0, 0};
  for (i64 i = 1; i <= 7; ++i) {
    R.RP(i, m) = rp[i - 1];
    R.CP(i, m) = cp[i - 1];
  }
}

/// The module's tables for the elements, all active unless nela is given.
inline void setup_tables(const std::vector<Elem>& els, i64 neq = 4, i64 nb = 6, i64 nela = -1) {
  DIMS.NK = 3;
  DIMS.NEQ = neq;
  DIMS.NPH = 3;
  DIMS.NB = nb;
  derive_dims();
  DIMS.NEL = static_cast<i64>(els.size());
  DIMS.NELA = nela < 0 ? DIMS.NEL : nela;
  ROCKTAB.NM = 2;
  vg_domain(1, "SAND1");
  vg_domain(2, "SAND2");
  ROCKTAB.IRPD = 5;
  ROCKTAB.ICPD = 1;
  for (i64 i = 1; i <= 7; ++i) ROCKTAB.RPD(i) = ROCKTAB.CPD(i) = 0.0;
  ROCKTAB.CPD(3) = 1.0;
  for (i64 i = 1; i <= MIE; ++i) OPTIONS.IE(i) = 0;
  for (i64 i = 1; i <= MMOPR; ++i) OPTIONS.MOPR(i) = 0;
  for (i64 i = 1; i <= MMOP; ++i) PARAMS.MOP(i) = 0;
  PARAMS.DFAC = DFAC;
  PARAMS.RE1 = 1e-5;
  PARAMS.RE2 = 1.0;
  PARAMS.TEXP = 0.0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    const Elem& e = els[static_cast<std::size_t>(n - 1)];
    ELEMTAB.ELEM(n).set("E" + std::to_string(1000 + n).substr(1) + " ");
    ELEMTAB.EMAT(n) = e.mat;
    ELEMTAB.PHI(n) = e.phi;
    ELEMTAB.PCSCALE(n) = 1.0;
    ELEMTAB.FUGCO2(n) = 0.0;
    const double x[4] = {e.p, e.x2, e.x3, e.t};
    for (i64 k = 1; k <= 4; ++k) {
      X(n, k) = x[k - 1];
      DX(n, k) = 0.0;
      DELX(n, k) = 0.0;
    }
    for (i64 w = 1; w <= DIMS.NEQ1 * DIMS.NSEC; ++w) SECPAR.PAR(par_set(n, 1) + w) = 0.0;
  }
  STEPSTATE.KC = 0;
  STEPSTATE.KCYC = 0;
  STEPSTATE.ITER = 0;
  STEPSTATE.IRSTOR = 0;
  STEPSTATE.IERFLG = 0;
}

/// What the module's calls leave: PAR, DX, DELX, FUGCO2 of the n elements, IERFLG and the
/// flow.out records written after the first `before`.
struct After {
  std::vector<double> par, dx, delx, fug;
  i64 ierflg = 0;
  std::vector<std::string> records;
};

/// A test of the module: the working directory is a scratch directory holding the shipped
/// CO2 table, with flow.out open on its unit.
class EosTest : public ::testing::Test {
 protected:
  std::string dir, cwd;
  void SetUp() override {
    char buf[4096];
    cwd = getcwd(buf, sizeof buf) ? buf : ".";
    dir = testutil::scratch_dir("eos");
    ASSERT_EQ(symlink(testutil::source_path("data/CO2TAB").c_str(), (dir + "/CO2TAB").c_str()), 0);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    fio::open(UNIT_OUT, "flow.out", fio::Status::Replace);
  }
  void TearDown() override {
    if (fio::is_open(UNIT_OUT)) fio::close(UNIT_OUT);
    if (chdir(cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd;
    STEPSTATE.IERFLG = 0;
    STEPSTATE.IRSTOR = 0;
    for (i64 i = 1; i <= MIE; ++i) OPTIONS.IE(i) = 0;
  }
  /// The start-up call (KC = 0) on the elements.
  void start(const std::vector<Elem>& els, i64 neq = 4, i64 nb = 6, i64 nela = -1) {
    setup_tables(els, neq, nb, nela);
    EOS();
    STEPSTATE.KC = 1;
    STEPSTATE.KCYC = 1;
  }
  /// One call after a Newton update (ITER = 1) by dx of the elements given; the others keep
  /// their DX.
  void update(std::vector<std::pair<i64, std::array<double, 4>>> dx) {
    for (const auto& [n, d] : dx)
      for (i64 k = 1; k <= 4; ++k) DX(n, k) = d[static_cast<std::size_t>(k - 1)];
    STEPSTATE.ITER = 1;
    EOS();
  }
  void update(i64 n, std::array<double, 4> dx) { update({{n, dx}}); }
  /// The records of flow.out so far (the file stays open for appending).
  std::vector<std::string> out() {
    fio::flush(UNIT_OUT);
    return testutil::lines(dir + "/flow.out");
  }
  /// Run fn in a child process that must stop the run; the child's flow.out.
  template <class Fn>
  std::vector<std::string> stops(Fn fn) {
    FastDeath fast;
    const std::string path = dir + "/flow.death";
    fio::flush(UNIT_OUT);
    EXPECT_EXIT((fio::close(UNIT_OUT), fio::open(UNIT_OUT, path, fio::Status::Replace), fn()),
                ::testing::ExitedWithCode(EXIT_FAILED), "");
    return testutil::lines(path);
  }
  /// What the calls left in n elements, with the flow.out records after the first `before`;
  /// IERFLG and MOP(5) then back to 0.
  After after(i64 n, std::size_t before) {
    After a;
    const i64 w = n * DIMS.NEQ1 * DIMS.NSEC;
    a.par.assign(SECPAR.PAR.at(1), SECPAR.PAR.at(1) + w);
    a.dx.assign(PRIMVAR.DX.at(1), PRIMVAR.DX.at(1) + 4 * n);
    a.delx.assign(PRIMVAR.DELX.at(1), PRIMVAR.DELX.at(1) + 4 * n);
    a.fug.assign(ELEMTAB.FUGCO2.at(1), ELEMTAB.FUGCO2.at(1) + n);
    a.ierflg = STEPSTATE.IERFLG;
    const auto l = out();
    a.records.assign(l.begin() + static_cast<std::ptrdiff_t>(before), l.end());
    STEPSTATE.IERFLG = 0;
    PARAMS.MOP(5) = 0;
    return a;
  }
  /// Bit for bit (a value that is not a number on both sides included).
  static bool bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  }
  /// Two results the same bit for bit, record for record.
  static void same(const After& a, const After& b, const std::string& what) {
    EXPECT_TRUE(bits(a.par, b.par)) << what << ": PAR";
    EXPECT_TRUE(bits(a.dx, b.dx)) << what << ": DX";
    EXPECT_TRUE(bits(a.delx, b.delx)) << what << ": DELX";
    EXPECT_TRUE(bits(a.fug, b.fug)) << what << ": FUGCO2";
    EXPECT_EQ(a.ierflg, b.ierflg) << what << ": IERFLG";
    EXPECT_EQ(a.records, b.records) << what << ": flow.out";
  }
  /// Whether flow.out has the record.
  bool has(const std::string& rec) {
    for (const auto& l : out())
      if (l == rec) return true;
    return false;
  }
};

}  // namespace eosfix
