#pragma once
/// A small flow problem in the process-wide tables for the tests of the flow assembly and
/// the source routines, a test double of the fluid-property module that fills PAR from X
/// with smooth closed-form properties, and a check of the assembled Jacobian against central
/// differences of the residuals.
#include <array>
#include <string>
#include <vector>

#include "common/types.hpp"

namespace ff {

/// Scratch flow.out (and, when asked, TABLE) for one test, connected to the program's units.
struct Listing {
  std::string dir, out, table;
  explicit Listing(const std::string& tag);
  ~Listing();
  std::string text() const;
  /// Connect TABLE (unit 8) to a file of the scratch directory holding text.
  void open_table(const std::string& text);
  std::string table_text() const;
};

/// Primary variables of one element: P [Pa], X2 (salt fraction, or solid saturation + 10),
/// X3 (dissolved CO2 fraction, or gas saturation + 10), T [deg C].
using Prim = std::array<double, 4>;

/// Start a problem: dimensions (NK = 3, NPH = 3, NEQ 3 or 4, NB 6 or 8), one rock domain
/// (sandstone-like) and every option at its default; no elements, connections or sources.
void reset(i64 neq = 4, i64 nb = 6);
/// Rock domain m with density, porosity, permeability, conductivities and specific heat.
void rock(i64 m, double drok, double por, double perm, double cwet, double spheat, double compr = 0,
          double expan = 0, double cdry = -1);
/// Append an element of volume vol and porosity phi in domain m; returns its index. Elements
/// added after set_active() count as inactive (fixed-state).
i64 element(const Prim& x, double vol = 10.0, double phi = 0.2, i64 m = 1);
/// Elements 1..n are active (NELA); by default all.
void set_active(i64 n);
/// Append a connection; returns its index.
i64 connect(i64 n1, i64 n2, double d1, double d2, double area, double beta = 0.0, i64 isox = 1,
            double sigx = 0.0);
/// Append a source of type word (with the option letter as its fifth character) at element n.
i64 source(i64 n, const std::string& type, double gx, double ex = 0.0, double hx = 0.0, i64 ltab = 0);
/// Time table of source n (times, rates and, when given, enthalpies) in the shared stores.
void time_table(i64 n, const std::vector<double>& t, const std::vector<double>& q,
                const std::vector<double>& h = {});
/// Generation-factor table of source n (appended to the shared store).
void factor_table(i64 n, const std::vector<double>& t, const std::vector<double>& f);
/// Wellbore-pressure table of source n (an "F" source): rates g, enthalpies h, pressures
/// p[i][j] at rate g[i] and enthalpy h[j].
void well_table(i64 n, const std::vector<double>& g, const std::vector<double>& h,
                const std::vector<std::vector<double>>& p);

/// Derivative increments as the module sets them (relative for P and T, absolute for X2, X3).
void set_delx(double rel = 1e-7);
/// The test double of EOS: PAR of all NEQ1 sets of elements 1..NEL from X + DX (+ DELX).
/// Two-phase when X3 >= 10 (gas saturation X3 - 10), aqueous otherwise (X3 = dissolved CO2);
/// solid salt when X2 >= 10 (solid saturation X2 - 10). Isothermal runs take T of the element.
void fake_eos();
/// Fail (IERFLG = 2) at the next fake_eos call, leaving PAR untouched from element 2 on.
void fail_next_eos();
/// ACCOLD of every active element from its current set 1 (as if the step started here).
void accold_now();
/// fake_eos then MULTI; the residuals of the active elements.
std::vector<double> residuals();
/// The assembled triplets summed into a dense matrix of NELA NEQ rows (row-major).
std::vector<double> dense_jacobian();
/// Solve a x = b (dense, row-major) by elimination with partial pivoting.
std::vector<double> solve_dense(std::vector<double> a, std::vector<double> b);

/// Worst mismatch of the assembled Jacobian against central differences of the residuals
/// (entries of -dR/dx): the largest |J - CD| / (|CD| + floor), where floor is 1e-7 of the
/// row's largest contribution per relative change of a variable. Fills what with the entry.
/// With cd_iter the differences are taken at that Newton iteration (models that act only in
/// the first iterations then hold what the assembly left).
double jacobian_mismatch(std::string* what = nullptr, double rel = 1e-4, i64 cd_iter = 0);

/// The primary variables of element n and their scale for the checks.
double& x(i64 n, i64 k);

}  // namespace ff
