/// The initial mineral zones of chemical.inp (block 11): per zone the volume fraction (or
/// mass fraction) of each mineral, its exclusion flag and, for a kinetic mineral, its grain
/// radius, surface area and IMFLG; the grid blocks of the zone (by zone number or rock name)
/// get their mineral amounts, grains and surface-area input.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "chemin/init_formats.hpp"
#include "chemin/zone_checks.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/minkin.hpp"
#include "common/rocktab.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

using namespace initfmt;
using chemrec::Zone;

namespace {

/// One mineral zone as read: per mineral the value (a volume fraction, or minus a mass
/// fraction stored as value x 2650 vmol/mw) and the flag; per kinetic mineral the three
/// grain and area values; per record the value as read and its mineral (for the sums).
struct MinZone {
  i64 z = 0;
  FStr<5> rock{};
  Arr1<double, mmin> v;
  Arr1<i64, mmin> f;
  i64 nrec = 0;
  Arr1<double, 4 * mmin> rec_value;  ///< values as read, one per record
  Arr1<i64, 4 * mmin> rec_min;       ///< the first mineral of that record's name
  double S = 0.0;                    ///< sum of |value| over the records, as read
};
MinZone Z;

/// The zone's records up to the terminator.
void read_minerals(Arr1<double, mmin>& mz_area, Arr1<double, mmin>& mz_par1, Arr1<i64, mmin>& imflg) {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  chemrec::Rec rec;
  chemrec::zone_start(Zone::Mineral, Z.z, rec);
  while (!chemrec::is_terminator(rec)) {
    Name20 name{};
    double value = 0.0;
    i64 flag = 0;
    chemrec::zone_read(Zone::Mineral, Z.z, rec, {&name, &value, &flag});
    normname20(name);
    i64 first = 0;
    for (i64 m = 1; m <= s.nmin; ++m) {
      if (!(s.name_min(m) == name)) continue;
      if (first == 0) first = m;
      Z.v(m) = value >= 0.0 ? value : value * 2650.0 * p.vmol_min(m) / p.mw_min(m);
      Z.f(m) = flag;
      if (m > s.nmequ) {
        const i64 k = m - s.nmequ;
        chemrec::zone_span(Zone::Mineral, Z.z, {&mz_par1(k), &mz_area(k), &imflg(k)});
      }
    }
    if (first == 0) {
      chemrec::both_fmt(FMT_MINERAL_UNKNOWN, {std::string_view(name.c, 12)});
      stop_run(EXIT_FAILED);
    }
    if (Z.nrec >= 4 * mmin) chemrec::zone_read_error(Zone::Mineral, Z.z);
    ++Z.nrec;
    Z.rec_value(Z.nrec) = value;
    Z.rec_min(Z.nrec) = first;
    Z.S += std::fabs(value);
    chemrec::zone_record(Zone::Mineral, Z.z, rec);
  }
}

void echo_zone(const Arr1<double, mmin>& mz_area, const Arr1<double, mmin>& mz_par1,
               const Arr1<i64, mmin>& imflg) {
  const ChemSys& s = chemsys;
  for (i64 m = 1; m <= s.nmequ; ++m)
    fio::write(UNIT_CHEM_OUT, FMT_MINZONE_EQ, {s.name_min(m), std::fabs(Z.v(m))});
  for (i64 k = 1; k <= s.nmkin; ++k) {
    fio::write(UNIT_CHEM_OUT, FMT_MINZONE_KIN, {s.name_min(s.nmequ + k), std::fabs(Z.v(s.nmequ + k))});
    fio::write(UNIT_CHEM_OUT, FMT_MINZONE_KIN2, {mz_par1(k), mz_area(k), imflg(k)});
  }
  fio::write(UNIT_CHEM_OUT, FMT_ONE_BLANK, {" "});
  fio::write(UNIT_CHEM_OUT, FMT_MINZONE_SUM, {Z.S});
}

/// Volume fraction of the solid taken by a value as read in block n: a mass fraction (a
/// negative value) turns into one with the block's own solid density.
double block_fraction(double value, i64 m, i64 n) {
  if (value >= 0.0) return value;
  const ChemProps& p = chemprops;
  return -value * 1000.0 * p.vmol_min(m) / p.mw_min(m) * ELEMCOPY.rho_solid(n);
}

/// Block n takes the zone: mineral amounts, exclusions, grains and surface-area input.
void fill_block(i64 n, const Arr1<double, mmin>& mz_area, const Arr1<double, mmin>& mz_par1,
                const Arr1<i64, mmin>& imflg) {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  const MinKinTab& kin = minkin_tab;
  BlockChem& b = BLOCKCHEM;
  const double w = 1.0 - b.phit0(n);
  for (i64 m = 1; m <= s.nmin; ++m) {
    const double v = Z.v(m) < 0.0 ? Z.v(m) * ELEMCOPY.rho_solid(n) / -2.65 : Z.v(m);
    b.pre(n, m) = b.pre0(n, m) = b.preold(n, m) = v / p.vmol_min(m) * w;
    b.vmol_blk(n, m) = p.vmol_min(m);
    if (Z.f(m) == 2) b.min_off(n, m) = 1;
  }
  const double solid = 1.0 - ELEMTAB.PHI(n);
  for (i64 k = 1; k <= s.nmkin; ++k) {
    const i64 m = s.nmequ + k;
    const double r = mz_par1(k);
    b.grain_r(n, k) = r;
    b.grain_r3(n, k) = r * r * r;
    b.imflg_blk(n, k) = imflg(k);
    if (s.ikin_eqtwin(k) != 0) b.pre(n, s.ikin_eqtwin(k)) = b.pre0(n, s.ikin_eqtwin(k)) = 0.0;
    const double vf = std::max(b.pre(n, m) * p.vmol_min(m), 1.0e-15);
    const double a = kin.vf0_p(k) * solid;
    const double amax = std::max(a, vf);
    if (r == 0.0) {
      b.ngrain(n, k) = 1.0;
    } else {
      const double a1 = std::max(a, 1.0e-15);
      const double N = std::max(1.0, 0.125 * a1 / (r * r * r));
      b.ngrain(n, k) = N * a1 / amax;
    }
    switch (imflg(k)) {
      case 0:
        b.rsa_zone(n, k) = mz_area(k) * 0.1 * p.mw_min(m) / p.vmol_min(m);
        break;
      case 1:
        b.rsa_zone(n, k) = mz_area(k);
        break;
      case 2:
        b.rsa_zone(n, k) = solid > 0.0 ? mz_area(k) / solid : 0.0;
        break;
      case 3:
        b.rsa_zone(n, k) = mz_area(k);
        break;
      case 4:
        b.rsa_zone(n, k) = 1.0;
        break;
      default:
        break;
    }
  }
  // The inert solid: what the listed minerals leave, their fractions converted in this block.
  double S = 0.0;
  for (i64 r = 1; r <= Z.nrec; ++r) S += std::fabs(block_fraction(Z.rec_value(r), Z.rec_min(r), n));
  b.pre0(n, s.nmin + 1) = w * (1.0 - S);
}

/// One zone: its record, minerals, echo and blocks.
void read_zone(Arr1<double, mmin>& mz_area, Arr1<double, mmin>& mz_par1) {
  const ChemSys& s = chemsys;
  chemrec::Rec rec;
  chemrec::zone_start(Zone::Mineral, 0, rec);
  i64 z = 0;
  chemrec::zone_read(Zone::Mineral, 0, rec, {&z});
  Z.rock.set("");
  if (z < 0) chemrec::zone_read(Zone::Mineral, z, rec, {&z, &Z.rock});
  Z.z = z;
  if (z < 0)
    fio::write(UNIT_CHEM_OUT, FMT_MINZONE_ROCK, {-z, Z.rock});
  else
    fio::write(UNIT_CHEM_OUT, FMT_MINZONE, {z});
  fio::write(UNIT_CHEM_OUT, FMT_MINZONE_HEAD);
  static Arr1<i64, mmin> imflg;
  for (i64 m = 1; m <= s.nmin; ++m) Z.v(m) = 0.0, Z.f(m) = 0;
  for (i64 k = 1; k <= s.nmkin; ++k) mz_par1(k) = mz_area(k) = 0.0, imflg(k) = 0;
  Z.S = 0.0;
  Z.nrec = 0;
  read_minerals(mz_area, mz_par1, imflg);
  echo_zone(mz_area, mz_par1, imflg);
  ChemZones& cz = chemzones;
  i64 current = z;
  const bool by_rock = !Z.rock.blank();
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    if (cz.IZMI(n) != current) {
      if (!by_rock || !(ROCKTAB.MAT(ELEMTAB.EMAT(n)) == Z.rock)) continue;
      current = std::abs(z);
      cz.IZMI(n) = current;
    }
    fill_block(n, mz_area, mz_par1, imflg);
  }
  zonecheck::take_numbered(cz.IZMI, z, std::abs(z));
}

}  // namespace

void read_mineral_zone_block(Arr1<double, mmin>& mz_area, Arr1<double, mmin>& mz_par1) {
  const ChemSys& s = chemsys;
  BlockChem& b = BLOCKCHEM;
  fio::write(UNIT_CHEM_OUT, FMT_ZONE_RULE);
  fio::write_list(UNIT_CHEM_OUT, {MSG_MINERAL_ZONES});
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    for (i64 m = 1; m <= s.nmin; ++m) b.min_off(n, m) = 0;
    b.pre0(n, s.nmin + 1) = 1.0 - b.phit0(n);
  }
  zonecheck::clear_taken();
  chemrec::Rec rec;
  chemrec::zone_start(Zone::Mineral, 0, rec);
  i64 nzones = 0;
  if (!chemrec::is_terminator(rec)) {
    chemrec::zone_read(Zone::Mineral, 0, rec, {&nzones});
    for (i64 k = 1; k <= nzones; ++k) read_zone(mz_area, mz_par1);
  }
  fio::write(UNIT_CHEM_OUT, FMT_N_MINZONES, {std::max<i64>(nzones, 0)});
  zonecheck::require_taken("IZMI", "mineral zone", chemzones.IZMI, nzones);
}
