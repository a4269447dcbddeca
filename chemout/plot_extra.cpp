/// The optional plot files of fixed layout: saturation indices (min_SI.tec, unit 77),
/// kinetic rates (rctn_rate.tec, 78), reactive surface areas (rct_sfarea.tec, 79), rock
/// thermal properties (thermalparam.tec, 64) and reaction heats (heatreaction.tec, 69).
/// Files whose Variables line names the listed minerals carry the listed minerals.
#include "chemout/plotparts.hpp"
#include "common/blockchem.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"

namespace {

// The first field holds the common title prefix and the file's own text together: 27 + 10
// characters for ": Mineral " give A37. A changed text needs its field width changed with it, or
// the title is cut or padded.
constexpr std::string_view FMT_SI_TITLE = "(A37,A28)";
constexpr std::string_view FMT_SI_VARIABLES = "(A17,2(1X,A8),1(1X,A12),100(1X,A16))";
constexpr std::string_view FMT_SI_RECORD = "(3ES19.11,F11.3,80ES14.6)";
constexpr std::string_view FMT_RATE_TITLE = "(A45,A21)";
constexpr std::string_view FMT_RATE_VARIABLES = "(A17,2(1X,A8),1(1X,A12),100(1X,A16))";
constexpr std::string_view FMT_RATE_RECORD = "(3ES19.11,F11.3,80ES14.6)";
constexpr std::string_view FMT_AREA_TITLE = "(A45,A27)";
constexpr std::string_view FMT_AREA_VARIABLES = "(A17,2(1X,A8),3(1X,A11),100(1X,A16))";
constexpr std::string_view FMT_AREA_RECORD = "(3ES19.11,3ES12.5,80ES12.4)";
constexpr std::string_view FMT_THERMAL_TITLE = "(A55,A60,A59,A22)";
constexpr std::string_view FMT_THERMAL_VARIABLES = "(A17,2(1X,A8),9(1X,A12))";
constexpr std::string_view FMT_THERMAL_VARIABLES_MINERALS = "(A17,2(1X,A8),9(1X,A11),100(1X,A14))";
// Values meet these descriptors by position, in the order thermal_record adds them. A diffusivity
// near 1E-6 needs the ES13.5 field, since F11.4 would show it as 0.0000.
constexpr std::string_view FMT_THERMAL_RECORD = "(3ES19.11,F10.4,F10.2,F10.4,ES13.5,F11.4,4ES14.6,100ES13.5)";
constexpr std::string_view FMT_HEAT_TITLE = "(A38,A60,A62,A16)";
// The three A11 fields take HEAT_NAMES. In the record the last two of those columns come out of
// the repeated group, so 2 + 250 makes its count 252.
constexpr std::string_view FMT_HEAT_VARIABLES = "(A17,2(1X,A8),3(1X,A11),250(1X,A14))";
/// The repeated group is parenthesised: a record longer than it continues with it.
constexpr std::string_view FMT_HEAT_RECORD = "(3ES19.11,F11.5,252(ES13.5))";

constexpr std::string_view SI_TITLE[] = {": Mineral ", "Saturation Index (log[Q/K])\""};
constexpr std::string_view RATE_TITLE[] = {": Mineral Reaction", " Rate (mol/kg H2O/s)\""};
constexpr std::string_view AREA_TITLE[] = {": Mineral Reactive", " Surface Area (m^2/kg H2O)\""};
constexpr std::string_view AREA_NAMES[] = {"\"SatLiq\"", "\"A_fracmtx\"", "\"A_Factor\""};
constexpr std::string_view THERMAL_TITLE[] = {
    ": Thermal Properties: Grain ", "Density = kg/m^3, Therm Cond = W/m/K, Solid Therm Diff = m^2",
    "/s, Cp Rock = J/kg/K, Cp Coeff (a + bT + c/T^2 + d/sqrt(T),", " Cp Mineral = J/mol/K\""};
constexpr std::string_view THERMAL_NAMES[] = {"\"T(C)\"",    "\"Dens_Grain\"", "\"RkTCond\"",
                                              "\"RkTDiff\"", "\"RkHeatCap\"",  "\"CpRkCfa\"",
                                              "\"CpRkCfb\"", "\"CpRkCfc\"",    "\"CpRkCfd\""};
constexpr std::string_view HEAT_TITLE[] = {
    ": Heats of ", "Reaction for Minerals & Secondary Species Reactions: Source ",
    " Term = J, dH_Total = J/kg H2O, dH_Rctn (Minerals, Aq Species,", " Gases) = J/mol\""};
constexpr std::string_view HEAT_NAMES[] = {"\"T(C)\"", "\"SrcTerm\"", "\"dH_Total\""};
// With its two quotes a name of 14 characters just fills the A16 field of the Variables line.
constexpr std::size_t SI_CUT = 14;
// 12 characters and two quotes fill an A14 field, the narrowest that takes these names.
constexpr std::size_t NAME_CUT = 12;

/// Columns of dhrxn_blk: the aqueous complexes first, then the minerals, then the gases.
constexpr i64 DH_MINERALS = MAQX;
// The offsets use the largest counts, not those of the run, so gas 1 stays in column MAQX + mmin +
// 1 however few minerals are present.
constexpr i64 DH_GASES = MAQX + mmin;

// Sized for the heat record: 3 coordinates, 3 leading values, then minerals, complexes and gases
// at their largest counts.
constexpr i64 MVALS = 6 + MAQX + mmin + mgas;

/// The kinetic minerals nmequ+1 to nmin, cut to 12 characters, after the given columns.
void kinetic_names(chemplot::NameLine& l) {
  // The name of mineral nmequ + k heads the k-th value of the rate and area records, which count k
  // from 1 to nmkin.
  for (i64 m = chemsys.nmequ + 1; m <= chemsys.nmin; ++m)
    l.add(chemplot::quoted("", chemsys.name_min(m), NAME_CUT));
}

/// The listed minerals, cut to cut characters.
void listed_minerals(chemplot::NameLine& l, std::size_t cut) {
  const ChemZones& z = chemzones;
  for (i64 i = 1; i <= z.NWMIN; ++i) l.add(chemplot::quoted("", chemsys.name_min(z.iwmin(i)), cut));
}

/// Coordinates and the given values, written under the layout.
struct Record {
  double v[MVALS];
  // Number of values held and also the index of the next free place.
  i64 k = 0;
  explicit Record(const double* xyz) {
    for (i64 c = 0; c < 3; ++c) v[k++] = xyz[c];
  }
  // There is no bounds check, so a new column in a record must still fit within MVALS.
  void add(double x) { v[k++] = x; }
  void write(i64 unit, std::string_view layout) {
    // The values are converted in place, so add everything before writing.
    for (i64 i = 0; i < k; ++i) v[i] = chemplot::file_value(v[i]);
    fio::write(unit, layout, {fio::Out::reals(v, k)});
  }
};

/// Area factor of the reactive surfaces of block n (S liquid saturation, F fracture-matrix
/// factor); 0 where the cases leave it undefined or a divisor is 0.
double area_factor(i64 n, double S, double F) {
  const double V = COUPLEWORK.wcont(n), rho = FLOWCHEM.dliq_chem(n), phi = ELEMTAB.PHI(n);
  const double pore = phi * 1000.0 * rho;
  // This case must come before the test for S == 1. With S = 1, F = 0.5, V = phi = 0.1 and rho = 1
  // it gives 0.5 / 100 = 0.005, where the next line would give 0.01.
  if (S > F && V > 0 && F > 0 && rho > 0) return F / (V * 1000.0 * rho);
  if (S == 1) return pore > 0 ? 1 / pore : 0.0;
  // The same value as at full saturation, here for F above S. Equal S and F below 1 match no case
  // and end at 0.
  if (F > S && S != 0 && rho > 0) return pore > 0 ? 1 / pore : 0.0;
  return 0.0;
}

}  // namespace

namespace chemplot {

void si_header() {
  title(UNIT_MIN_SI, FMT_SI_TITLE, SI_TITLE[0], {SI_TITLE[1]});
  NameLine l = NameLine::plot_head();
  l.add("\"T(C)\"");
  listed_minerals(l, SI_CUT);
  l.write(UNIT_MIN_SI, FMT_SI_VARIABLES);
}

void si_record(i64 n, const double* xyz) {
  Record r(xyz);
  r.add(ELEMTAB.TREF(n));
  // Walks iwmin in the same order as listed_minerals, which keeps each value under its name.
  for (i64 i = 1; i <= chemzones.NWMIN; ++i) r.add(BLOCKCHEM.si_blk(n, chemzones.iwmin(i)));
  r.write(UNIT_MIN_SI, FMT_SI_RECORD);
}

void rate_header() {
  title(UNIT_RCTN_RATE, FMT_RATE_TITLE, RATE_TITLE[0], {RATE_TITLE[1]});
  NameLine l = NameLine::plot_head();
  l.add("\"T(C)\"");
  kinetic_names(l);
  l.write(UNIT_RCTN_RATE, FMT_RATE_VARIABLES);
}

void rate_record(i64 n, const double* xyz) {
  Record r(xyz);
  r.add(ELEMTAB.TREF(n));
  // rate_blk is indexed by the kinetic mineral's own number k, not by its place nmequ + k among
  // all minerals.
  for (i64 k = 1; k <= chemsys.nmkin; ++k) r.add(BLOCKCHEM.rate_blk(n, k));
  r.write(UNIT_RCTN_RATE, FMT_RATE_RECORD);
}

void area_header() {
  title(UNIT_RCT_SFAREA, FMT_AREA_TITLE, AREA_TITLE[0], {AREA_TITLE[1]});
  NameLine l = NameLine::plot_head();
  for (std::string_view t : AREA_NAMES) l.add(std::string(t));
  kinetic_names(l);
  l.write(UNIT_RCT_SFAREA, FMT_AREA_VARIABLES);
}

void area_record(i64 n, const double* xyz) {
  const double S = FLOWCHEM.sl_chem(n), F = AFRAC(n);
  Record r(xyz);
  r.add(S);
  r.add(F);
  r.add(area_factor(n, S, F));
  for (i64 k = 1; k <= chemsys.nmkin; ++k) r.add(BLOCKCHEM.area_blk(n, k));
  r.write(UNIT_RCT_SFAREA, FMT_AREA_RECORD);
}

void thermal_title() {
  title(UNIT_THERMAL, FMT_THERMAL_TITLE, THERMAL_TITLE[0],
        {THERMAL_TITLE[1], THERMAL_TITLE[2], THERMAL_TITLE[3]});
}

void thermal_variables() {
  NameLine l = NameLine::plot_head();
  // thermal_record tests the same option. The two must agree, or the mineral columns lose their
  // names or their values.
  if (OPTIONS.MOPR(9) < 1) {
    fio::write_list(UNIT_THERMAL, {});
    for (std::string_view t : THERMAL_NAMES) l.add(std::string(t));
    l.write(UNIT_THERMAL, FMT_THERMAL_VARIABLES);
    return;
  }
  l.add("\"T(C)\"");
  // Spelled without the underscore of THERMAL_NAMES: quoted, it has 11 characters and keeps its
  // closing quote in the A11 field.
  l.add("\"DensGrain\"");
  // Starts at 2 because the temperature and density labels were added by hand above, so those two
  // must stay first in THERMAL_NAMES.
  for (std::size_t i = 2; i < std::size(THERMAL_NAMES); ++i) l.add(std::string(THERMAL_NAMES[i]));
  listed_minerals(l, NAME_CUT);
  l.write(UNIT_THERMAL, FMT_THERMAL_VARIABLES_MINERALS);
}

void thermal_record(i64 n, const double* xyz) {
  const double rho = ELEMCOPY.rho_solid(n), lambda = ELEMTAB.CWETE(n), c = ELEMTAB.SPHEATE(n);
  Record r(xyz);
  r.add(ELEMTAB.TREF(n));
  r.add(rho * 1000.0);
  r.add(lambda);
  // Conductivity over density times heat capacity: 2.6 / (1000 * 2.6 * 1000) = 1E-6 m^2/s. The
  // test keeps a zero out of the divisor, and lambda itself is then written.
  r.add(c != 0 && rho != 0 ? lambda / (1000.0 * rho * c) : lambda);
  r.add(c);
  for (i64 j = 1; j <= 4; ++j) r.add(ELEMCOPY.CPCOEFEL(n, j));
  if (OPTIONS.MOPR(9) >= 1)
    for (i64 i = 1; i <= chemzones.NWMIN; ++i) r.add(ELEMCOPY.cp_min_blk(n, chemzones.iwmin(i)));
  r.write(UNIT_THERMAL, FMT_THERMAL_RECORD);
}

void heat_title() {
  title(UNIT_HEATRXN, FMT_HEAT_TITLE, HEAT_TITLE[0], {HEAT_TITLE[1], HEAT_TITLE[2], HEAT_TITLE[3]});
}

void heat_variables() {
  const ChemSys& s = chemsys;
  NameLine l = NameLine::plot_head();
  for (std::string_view t : HEAT_NAMES) l.add(std::string(t));
  listed_minerals(l, NAME_CUT);
  // The names of the complexes follow those of the npri primary species, while their heats in
  // dhrxn_blk start at column 1.
  for (i64 j = 1; j <= s.naqx; ++j) l.add(quoted("", s.name_aq(s.npri + j), NAME_CUT));
  for (i64 g = 1; g <= s.ngas; ++g) l.add(quoted("", s.name_gas(g), NAME_CUT));
  l.write(UNIT_HEATRXN, FMT_HEAT_VARIABLES);
}

void heat_record(i64 n, const double* xyz) {
  const ChemSys& s = chemsys;
  const BlockChem& b = BLOCKCHEM;
  const double q = RXFEED.rxheat(n);
  // Mass of liquid in the block [kg]: a content of 0.1 in 2 m3 at density 1 kg/L gives 200 kg, so
  // 4000 J become 20 J/kg in the dH_Total column.
  const double water = COUPLEWORK.wcont(n) * 1000.0 * ELEMTAB.EVOL(n) * FLOWCHEM.dliq_chem(n);
  Record r(xyz);
  r.add(ELEMTAB.TREF(n));
  r.add(q);
  r.add(water != 0 ? q / water : q);
  // Minerals go first, as in heat_variables, although dhrxn_blk stores the complexes first. A
  // change of order here must be made there too.
  for (i64 i = 1; i <= chemzones.NWMIN; ++i) r.add(b.dhrxn_blk(n, DH_MINERALS + chemzones.iwmin(i)));
  for (i64 j = 1; j <= s.naqx; ++j) r.add(b.dhrxn_blk(n, j));
  for (i64 g = 1; g <= s.ngas; ++g) r.add(b.dhrxn_blk(n, DH_GASES + g));
  r.write(UNIT_HEATRXN, FMT_HEAT_RECORD);
}

}  // namespace chemplot
