/// echotherm: the echo in chemical.out of the thermodynamic data of the chemical system, and
/// the reference log K of every reaction.
///
/// Outline: the ion data of the primary species; the log K and dV coefficients (native
/// database) or the valid temperature and pressure ranges (grid database); one table per
/// reaction class with each reaction's reference log K and its coefficients over all primary
/// species.
#include <cmath>

#include "chemin/chemin.hpp"
#include "chemistry/kernel.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/ptgrid.hpp"
#include "common/rxtables.hpp"
#include "common/version.hpp"

namespace {

// Prints what the database readers left in chemsys, chemprops, rxtables and ptgrid, and works out
// a reference log K for each reaction on the way. The first stage goes through the reaction
// classes, prints fit coefficients or grid limits, and stores each reference value in the caller's
// four arrays. The second stage prints the reaction tables and takes the values back out of those
// arrays, so the two stages cannot be swapped. MOPR(17) decides whether a value comes from
// ref_logk or from grid_line. The shared tables are only read.
constexpr std::string_view FMT_VERS_ECHOTHERM =
    "(6X,'echotherm 2.1     03 December  2013',6X,'Echo all data read in chemical thermodynamic database')";
constexpr std::string_view FMT_PRIMARY = "(2X,A10,2X,F8.3,2X,F5.1)";
constexpr std::string_view FMT_LOGK_HEAD =
    "(/,/,' Log K interpolation coefficients as a function',' of temperature (K) (a,b,c,d,e)')";
constexpr std::string_view FMT_RANGE = "(' valid temperature range (deg.C.): ',F5.1,' to ',F5.1)";
constexpr std::string_view FMT_LOGK_COLS =
    "(' ',15X,'        a*ln(TK)       b          c*TK','     d*(TK)**-1  e*(TK)**-2')";
constexpr std::string_view FMT_COEFS = "(' ',A20,6(1P,E12.4))";
constexpr std::string_view FMT_DV_HEAD =
    "(/,' dV interpolation coefficients as a function of temperature',' (K) (a,b,c,d,e) for log(K) pressure dependency ')";
// These terms differ from those of the log K heading: here the first coefficient stands alone and
// the second goes with TK, while for log K the first multiplies ln(TK) and the second stands
// alone.
constexpr std::string_view FMT_DV_COLS =
    "(' ',15X,'        a              b*TK       c*TK**2','     d*(TK)**-1  e*(TK)**-2')";
constexpr std::string_view FMT_GRID_HEAD =
    "(/,/,' Log K will be interpolated from P-T grid',' at valid P-T ranges given below',/,'                        Tmin (C) Tmax (C)  ','Pmin (bar) Pmax (bar)    ')";
// Two temperatures only, since the pressure along the saturation line follows from the
// temperature; grid_line passes four numbers to the other layout.
constexpr std::string_view FMT_GRID_LV = "(A20,1X,2F10.2,5X,'at H2O Psat')";
constexpr std::string_view FMT_GRID_ALL = "(A20,1X,4F10.2)";
constexpr std::string_view FMT_AQX_TITLE = "(/,' Derived Species Reactions')";
// The A7 heads stand over the F7.2 values of the row layout, so a change of one width needs the
// same change in the other.
constexpr std::string_view FMT_AQX_HEAD = "(2X,'species',8X,'a0',3X,'charge',2X,'logK(',F3.0,' C)',2X,50A7)";
constexpr std::string_view FMT_AQX_ROW = "(' ',A12,F8.3,1X,F5.1,3X,F10.3,50(F7.2))";
constexpr std::string_view FMT_MIN_TITLE = "(/,' Mineral Reactions')";
constexpr std::string_view FMT_MIN_HEAD = "(2X,'minerals',4X,'m.vol(L/mol)',2X,'logK(',F3.0,' C)',2X,50A7)";
constexpr std::string_view FMT_MIN_ROW = "(' ',A12,2X,F10.4,2X,F10.3,1X,50(F7.2))";
constexpr std::string_view FMT_GAS_TITLE = "(/,' Gas Reactions')";
constexpr std::string_view FMT_GAS_HEAD = "(2X,'gases   ',18X,'logK(',F4.0,'C)',2X,50A7)";
constexpr std::string_view FMT_GAS_ROW = "(' ',A12,14X,F10.3,1X,50(F7.2))";
constexpr std::string_view FMT_ADS_TITLE = "(/,' Surface Adsorption Reactions')";
constexpr std::string_view FMT_ADS_HEAD = "(2X,'surf.cmplex',15X,'logK(',F4.0,'C)',2X,50A7)";
// The F5.1 is the charge of the complex; it falls in the blank gap of the heading, which has no
// label for it.
constexpr std::string_view FMT_ADS_ROW = "(' ',A12,7X,F5.1,3X,F10.3,50(F7.2))";
// Only text for the table headings. ref_logk holds the same temperature separately as 298.15 K (25
// + 273.15), so the two must be changed together.
constexpr double T_REF_LABEL = 25.0;

/// log K at 298.15 K of the first nfit coefficients of row r (the others taken as 0).
template <class Tab>
double ref_logk(const Tab& c, i64 r) {
  // Computed once per table type, on the first call, and reused for every reaction.
  static const double T = 298.15, lnT = std::log(T), rT = 1.0 / T, rT2 = rT * rT;
  double co[MLOGK] = {};
  // Slots past nfit stay 0, so tfun6 can be given all MLOGK coefficients and the unused terms add
  // nothing, whatever the table holds there.
  for (i64 k = 1; k <= rxtables.nfit && k <= MLOGK; ++k) co[k - 1] = c(r, k);
  return tfun6(co, T, lnT, rT, rT2, MLOGK);
}

/// Coefficient line of a reaction (the first nfit coefficients).
template <class Tab>
void coef_line(const Name20& name, const Tab& c, i64 r) {
  double co[MLOGK] = {};
  const i64 n = rxtables.nfit;
  for (i64 k = 1; k <= n && k <= MLOGK; ++k) co[k - 1] = c(r, k);
  fio::write(UNIT_CHEM_OUT, FMT_COEFS, {name, fio::Out::reals(co, n)});
}

/// dV line of a reaction whose first pressure coefficient is not 0.
template <class Tab>
void dv_line(const Name20& name, const Tab& w, i64 r) {
  if (w(r, 1) == 0.0) return;
  double v[MDV];
  for (i64 k = 1; k <= MDV; ++k) v[k - 1] = w(r, k);
  fio::write(UNIT_CHEM_OUT, FMT_COEFS, {name, fio::Out::reals(v, MDV)});
}

/// The grid line of a reaction and its reference log K: node (1, 1) along the liquid-vapour
/// line, node (2, 1) on the grid.
double grid_line(const Name20& name, const double* slab, bool lv) {
  const PtGrid& g = ptgrid;
  if (lv) {
    fio::write(UNIT_CHEM_OUT, FMT_GRID_LV, {name, g.ptgrid_lim(3), g.ptgrid_lim(4)});
    // slab points at node (1, 1) of one reaction, and the first index runs fastest, so slab[0] is
    // node (1, 1) and slab[1] is node (2, 1). Another storage order of the grid tables would break
    // both returns.
    return slab[0];
  }
  fio::write(UNIT_CHEM_OUT, FMT_GRID_ALL,
             {name, rxtables.tdbmin, rxtables.tdbmax, g.ptgrid_lim(1), g.ptgrid_lim(2)});
  return slab[1];
}

/// The coefficient of every primary species in reaction r (0 when absent; the later slot of a
/// species named twice wins).
template <class N, class I, class S>
void coefficient_row(const N& ncomp, const I& icomp, const S& stq, i64 r, double* row) {
  // The caller uses one row buffer for all reactions, so the values of the previous reaction must
  // be cleared first.
  for (i64 k = 0; k < chemsys.npri; ++k) row[k] = 0.0;
  // icomp counts from 1 and row from 0, and icomp must lie in 1 to npri because it is not checked
  // here. With npri = 4 and the slots (2, -1.0) and (4, 1.0) the row becomes 0, -1, 0, 1.
  for (i64 s = 1; s <= ncomp(r); ++s) row[icomp(r, s) - 1] = stq(r, s);
}

}  // namespace

// The four arrays are pure output: entries 1 to the number of reactions of the class are set and
// later ones are left as they were. Names come from the separate tables of each class, so this can
// run before the common name table of the aqueous species exists.
void echotherm(KAqx& logk_ref_aqx, KMin& logk_ref_min, KGas& logk_ref_gas, KAds& logk_ref_ads) {
  QV_VERSION(FMT_VERS_ECHOTHERM);
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  const RxTables& t = rxtables;
  const PtGrid& g = ptgrid;
  const i64 u = UNIT_CHEM_OUT, npri = s.npri;
  fio::write_list(u, {});
  for (i64 i = 1; i <= npri; ++i) fio::write(u, FMT_PRIMARY, {s.name_pri(i), p.a0_aq(i), p.z_aq(i)});

  // init has already stopped the run for values other than 0 and 1, so the else branch means the
  // grid database. The reader was chosen by the same option, which is why the tables used here are
  // the ones that were filled.
  if (OPTIONS.MOPR(17) == 0) {
    fio::write(u, FMT_LOGK_HEAD);
    fio::write(u, FMT_RANGE, {t.tdbmin, t.tdbmax});
    fio::write(u, FMT_LOGK_COLS);
    for (i64 j = 1; j <= s.naqx; ++j) {
      coef_line(s.name_aqx(j), t.logk_aqx, j);
      logk_ref_aqx(j) = ref_logk(t.logk_aqx, j);
    }
    for (i64 m = 1; m <= s.nmin; ++m) {
      coef_line(s.name_min(m), t.logk_min, m);
      logk_ref_min(m) = ref_logk(t.logk_min, m);
    }
    for (i64 n = 1; n <= s.ngas; ++n) {
      coef_line(s.name_gas(n), t.logk_gas, n);
      logk_ref_gas(n) = ref_logk(t.logk_gas, n);
    }
    for (i64 a = 1; a <= s.nads; ++a) {
      coef_line(s.name_ads(a), t.logk_ads, a);
      logk_ref_ads(a) = ref_logk(t.logk_ads, a);
    }
    fio::write(u, FMT_DV_HEAD);
    fio::write(u, FMT_RANGE, {t.tdbmin, t.tdbmax});
    fio::write(u, FMT_DV_COLS);
    // Surface complexes have no part in this list; dV lines are written for derived species,
    // minerals and gases.
    for (i64 j = 1; j <= s.naqx; ++j) dv_line(s.name_aqx(j), t.dv_aqx, j);
    for (i64 m = 1; m <= s.nmin; ++m) dv_line(s.name_min(m), t.dv_min, m);
    for (i64 n = 1; n <= s.ngas; ++n) dv_line(s.name_gas(n), t.dv_gas, n);
  } else {
    fio::write(u, FMT_GRID_HEAD);
    for (i64 j = 1; j <= s.naqx; ++j)
      logk_ref_aqx(j) = grid_line(s.name_aqx(j), &g.logk_ptgrid_aqx(1, 1, j), g.lv_aqx(j) != 0);
    for (i64 m = 1; m <= s.nmin; ++m)
      logk_ref_min(m) = grid_line(s.name_min(m), &g.logk_ptgrid_min(1, 1, m), g.lv_min(m) != 0);
    for (i64 n = 1; n <= s.ngas; ++n)
      logk_ref_gas(n) = grid_line(s.name_gas(n), &g.logk_ptgrid_gas(1, 1, n), g.lv_gas(n) != 0);
    // No grid is looked up for surface complexes. The 0 makes their table below print a defined
    // value instead of the caller's old content.
    for (i64 a = 1; a <= s.nads; ++a) logk_ref_ads(a) = 0.0;
  }

  double row[MPRI];
  const fio::Out heads = fio::Out::texts(&s.name_pri(1), npri);
  if (s.naqx > 0) {
    fio::write(u, FMT_AQX_TITLE);
    fio::write(u, FMT_AQX_HEAD, {T_REF_LABEL, heads});
    for (i64 j = 1; j <= s.naqx; ++j) {
      coefficient_row(t.ncomp_aqx, t.icomp_aqx, t.stq_aqx, j, row);
      // In the tables of all aqueous species the derived ones follow the primary ones: with npri =
      // 10, derived species 3 has its ion size and charge at 13.
      const i64 i = npri + j;
      fio::write(u, FMT_AQX_ROW,
                 {s.name_aqx(j), p.a0_aq(i), p.z_aq(i), logk_ref_aqx(j), fio::Out::reals(row, npri)});
    }
  }
  if (s.nmin > 0) {
    fio::write(u, FMT_MIN_TITLE);
    fio::write(u, FMT_MIN_HEAD, {T_REF_LABEL, heads});
    for (i64 m = 1; m <= s.nmin; ++m) {
      coefficient_row(t.ncomp_min, t.icomp_min, t.stq_min, m, row);
      fio::write(u, FMT_MIN_ROW, {s.name_min(m), p.vmol_min(m), logk_ref_min(m), fio::Out::reals(row, npri)});
    }
  }
  if (s.ngas > 0) {
    fio::write(u, FMT_GAS_TITLE);
    fio::write(u, FMT_GAS_HEAD, {T_REF_LABEL, heads});
    for (i64 n = 1; n <= s.ngas; ++n) {
      coefficient_row(t.ncomp_gas, t.icomp_gas, t.stq_gas, n, row);
      fio::write(u, FMT_GAS_ROW, {s.name_gas(n), logk_ref_gas(n), fio::Out::reals(row, npri)});
    }
  }
  if (s.nads > 0) {
    fio::write(u, FMT_ADS_TITLE);
    fio::write(u, FMT_ADS_HEAD, {T_REF_LABEL, heads});
    for (i64 a = 1; a <= s.nads; ++a) {
      coefficient_row(t.ncomp_ads, t.icomp_ads, t.stq_ads, a, row);
      fio::write(u, FMT_ADS_ROW, {s.name_ads(a), p.z_ads(a), logk_ref_ads(a), fio::Out::reals(row, npri)});
    }
  }
}
