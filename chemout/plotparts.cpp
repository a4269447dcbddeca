/// What the chemistry plot files and the time series share: the precision variant, the
/// quoted names, the output-list defaults and the rules of the mineral, porosity,
/// permeability and gas columns.
#include "chemout/plotparts.hpp"

#include "chemout/formats.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"

namespace chemplot {

i64 precision_variant() {
  switch (OPTIONS.MOPR(7)) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    case 5:
      return 4;
    case 6:
      return 5;
    case 7:
      return 6;
    case 8:
    case 9:
      return 7;
    // Takes 4 as well as 0 and anything outside 1 to 9, so the result stays within 0 to 7 and can
    // index the layout tables directly.
    default:
      return 3;
  }
}

bool comma_form() {
  const i64 d = OPTIONS.MOPR(7);
  // A chosen precision wins over the commas: IOUTPT 2 with MOPR(7) 6 gives false, and the callers
  // take layout 5 instead.
  return OPTIONS.IOUTPT == 2 && (d == 0 || d == 4);
}

std::string quoted(std::string_view prefix, const Name20& name, std::size_t cut) {
  std::string s = name.trimmed();
  // Cutting comes before the blanks are stripped because the cut itself can end on a blank: "abc
  // def" cut to 4 leaves "abc ", then "abc". The prefix does not count towards the cut.
  if (s.size() > cut) s.resize(cut);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return "\"" + std::string(prefix) + s + "\"";
}

void NameLine::write(i64 unit, std::string_view layout) const {
  std::vector<fio::Out> items;
  items.reserve(texts_.size());
  for (const std::string& t : texts_) items.emplace_back(t);
  fio::write(unit, layout, std::span<const fio::Out>(items));
}

NameLine NameLine::plot_head() {
  NameLine l;
  l.add(std::string(cofmt::VARIABLES_HEAD));
  l.add("\"Y(m)\"");
  l.add("\"Z(m)\"");
  return l;
}

void output_defaults() {
  ChemZones& z = chemzones;
  const ChemSys& s = chemsys;
  // A nonzero count means a list was given and is kept, so a second call changes nothing. With
  // npaq 5 the list becomes 3, 4, 5 and NWPRI 3; with npaq 2 or less it stays empty.
  if (z.NWPRI == 0 && s.npaq > 2) {
    for (i64 i = 1; i <= s.npaq - 2; ++i) z.iwpri(i) = i + 2;
    z.NWPRI = s.npaq - 2;
  }
  if (z.NWMIN == 0 && s.nmin > 0) {
    for (i64 i = 1; i <= s.nmin; ++i) z.iwmin(i) = i;
    z.NWMIN = s.nmin;
  }
}

double mineral_value(i64 n, i64 m) {
  const BlockChem& b = BLOCKCHEM;
  const double pre = b.pre(n, m), pre0 = b.pre0(n, m), vmol = b.vmol_blk(n, m);
  auto change_in_volume = [&] {
    // Under swelling each amount is multiplied by its own molar volume, so a mineral can change
    // volume at constant amount: 2 mol at 0.11 now and 0.10 initially give 0.02, where the other
    // form gives 0.
    return COUPLEWORK.swell_flag == 1 ? pre * vmol - pre0 * chemprops.vmol_min(m) : (pre - pre0) * vmol;
  };
  double v = 0;
  switch (soluctl.MINFLAG) {
    case 1:
      v = change_in_volume();
      break;
    case 2:
      v = pre * vmol;
      break;
    case 3:
      v = 100.0 * change_in_volume();
      break;
    case 4:
      // Measured from preold, unlike the default case, which measures from the initial amount
      // pre0. The factor 1000 turns mol/dm^3 into mol/m^3.
      v = 1000.0 * (pre - b.preold(n, m));
      break;
    case 5:
      v = 1000.0 * pre;
      break;
    default:
      v = 1000.0 * (pre - pre0);
      break;
  }
  return file_value(v);
}

double shown_porosity(i64 n) { return soluctl.IPOROP == 2 ? PHIMON(n) : ELEMTAB.PHI(n); }

double shown_permeability(i64 d, i64 n) { return soluctl.IPOROP == 2 ? PERMMON(d, n) : ELEMTAB.PERM(d, n); }

double mole_fraction(double p, i64 n) {
  const double pref = ELEMTAB.PREF(n);
  // The partial pressure is brought to Pa to match PREF: 2 bar in a block at 1.0e7 Pa is 0.02.
  return pref > 0 ? p * 1.0e5 / pref : 0.0;
}

void title(i64 unit, std::string_view layout, std::string_view first,
           std::initializer_list<std::string_view> rest) {
  // Prefix and first text form one item and share the first field, so a layout needs one field for
  // them and one for each further text.
  const std::string head = std::string(cofmt::TITLE_PREFIX) + std::string(first);
  std::vector<fio::Out> items{head};
  for (std::string_view t : rest) items.emplace_back(t);
  fio::write(unit, layout, std::span<const fio::Out>(items));
}

}  // namespace chemplot
