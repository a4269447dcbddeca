/// The aqueous plot file (unit 61): flow state seen by the chemistry, pH, density, ionic
/// strength, conductivity, totals of the listed primary species, the listed aqueous
/// species, surface complexes and exchanged species of every grid block.
#include "chemout/formats.hpp"
#include "chemout/plotparts.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemzones.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/solucontrol.hpp"

namespace {

constexpr std::string_view FMT_TITLE = "(A45,A26,A11,A32,A11,A28)";
constexpr std::string_view FMT_VARIABLES = "(A17,2(1X,A8),9(1X,A12),250(1X,A14))";
constexpr std::string_view TITLE_TEXTS[] = {": Aqueous Total & ", "Species Concentrations in ",
                                            " Surface & Exchanged Species in ",
                                            " Dry blocks in mol/L medium\""};
constexpr std::string_view STATE_NAMES[] = {"\"P(bar)\"",     "\"T(C)\"",    "\"SatGas\"",
                                            "\"SatLiq\"",     "\"SatSalt\"", "\"pH\"",
                                            "\"Dwat(g_cc)\"", "\"IonStr\"",  "\"EC(uS_cm)\""};
constexpr std::size_t NAME_CUT = 12;  ///< characters of a name in the Variables line
/// A prefixed label ("t_", "X_") keeps its closing quote in the A14 field: 10 characters.
constexpr std::size_t PREFIXED_CUT = 10;

/// Values of one record: 12 state columns, then totals, species, surface complexes and
/// exchanged species at their largest counts.
constexpr i64 MVALS = 12 + MWPRI_IDX + MAQX + mads + MXsites * MEXC;

}  // namespace

namespace chemplot {

void aqueous_title() {
  const std::string unit = soluctl.CONCUNIT.trimmed() + ",";
  title(UNIT_PLOT_AQ, FMT_TITLE, TITLE_TEXTS[0],
        {TITLE_TEXTS[1], unit, TITLE_TEXTS[2], unit, TITLE_TEXTS[3]});
}

void aqueous_variables() {
  const ChemSys& s = chemsys;
  const ChemZones& z = chemzones;
  NameLine l = NameLine::plot_head();
  for (std::string_view t : STATE_NAMES) l.add(std::string(t));
  for (i64 i = 1; i <= z.NWPRI; ++i) l.add(quoted("t_", s.name_pri(z.iwpri(i)), PREFIXED_CUT));
  for (i64 i = 1; i <= z.NWAQ; ++i) l.add(quoted("", s.name_aq(z.iwaq(i)), NAME_CUT));
  for (i64 i = 1; i <= z.NWADS; ++i) l.add(quoted("", s.name_ads(z.iwads(i)), NAME_CUT));
  for (i64 site = 1; site <= s.nxsite; ++site)
    for (i64 j = 1; j <= z.NWEXC; ++j) l.add(quoted("X_", s.name_exc(z.iwexc(j)), PREFIXED_CUT));
  l.write(UNIT_PLOT_AQ, FMT_VARIABLES);
}

void aqueous_record(i64 n, const double* xyz) {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  const ChemZones& z = chemzones;
  const BlockChem& b = BLOCKCHEM;
  const FlowChem& f = FLOWCHEM;
  const i64 flag = soluctl.ICONFLAG;
  const double d = f.dliq_chem(n);
  double v[MVALS];
  i64 k = 0;
  for (i64 c = 0; c < 3; ++c) v[k++] = xyz[c];
  v[k++] = ELEMTAB.PREF(n) / 1.0e5;
  v[k++] = ELEMTAB.TREF(n);
  v[k++] = f.sg_chem(n);
  v[k++] = f.sl_chem(n);
  v[k++] = 1 - f.sg_chem(n) - f.sl_chem(n);
  v[k++] = d == 0 ? 0.0 : b.pH(n);
  v[k++] = d;
  v[k++] = b.ionstr(n);
  v[k++] = b.econd(n);
  // Factor of the species, surface and exchange columns: 1 under 0, 3 and 4, the liquid
  // density under 1 and 2, 0 for any other flag.
  const double per_litre = flag == 1 || flag == 2 ? d : flag == 0 || flag == 3 || flag == 4 ? 1.0 : 0.0;
  for (i64 i = 1; i <= z.NWPRI; ++i) {
    const i64 j = z.iwpri(i);
    double t = 0;
    if (flag == 0 || flag == 4)
      t = b.ctot(n, j);
    else if (flag == 1)
      t = b.ut(n, j);
    else if (flag == 2)
      t = s.name_pri(j) == "tracer" ? b.ut(n, j) : b.ut(n, j) * 1000.0 * p.mw_aq(j);
    else if (flag == 3)
      t = b.ctot(n, j) * 1000.0 * p.mw_aq(j);
    v[k++] = t;
  }
  for (i64 i = 1; i <= z.NWAQ; ++i) {
    const i64 m = z.iwaq(i);
    v[k++] = flag == 3 ? b.c(n, m) * 1000.0 * p.mw_aq(m) : b.c(n, m) * per_litre;
  }
  const double solid_factor = flag == 3 ? 1.0 : per_litre;
  for (i64 i = 1; i <= z.NWADS; ++i) v[k++] = b.cads(n, z.iwads(i)) * solid_factor;
  for (i64 site = 1; site <= s.nxsite; ++site)
    for (i64 j = 1; j <= z.NWEXC; ++j) v[k++] = b.xexc(n, site, z.iwexc(j)) * solid_factor;
  for (i64 i = 0; i < k; ++i) v[i] = file_value(v[i]);
  const std::string_view layout =
      comma_form() ? cofmt::FMT_AQ_COMMA : cofmt::FMT_AQ_RECORD[precision_variant()];
  fio::write(UNIT_PLOT_AQ, layout, {fio::Out::reals(v, k)});
}

}  // namespace chemplot
