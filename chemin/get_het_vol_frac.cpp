/// get_het_vol_frac: the mineral volume fractions of every grid block from min_volf.inp, in a
/// new run, and the mineral amounts, grains and inert solid that follow from them.
#include <algorithm>

#include "chemin/chemin.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/minkin.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS_HETVOLF =
    "(6X,'get_het_vol_frac 2.1  03 December  2013',6X,'Reads heterogeneous volume fractions of minerals')";
constexpr std::string_view MSG_READING = " --> reading heterogeneous mineral volume fractions";
constexpr std::string_view FMT_ECHO = "(A,45(7X,F6.4))";
constexpr std::string_view FMT_REC = "(A2000)";
constexpr std::string_view FMT_NO_FILE = "(/,1X,'Error: the file min_volf.inp does not exist - stop')";
constexpr std::string_view FMT_BAD_RECORD =
    "(/,1X,'Error reading min_volf.inp: record',I7,' (grid block',I7,') does not hold',I4,' volume fractions',' from column 7 on - stop',/,1X,'record starts with: ',A40)";
constexpr std::string_view FMT_SHORT_FILE =
    "(/,1X,'Error reading min_volf.inp: the file ends at grid block',I7,' of',I7,' - stop')";

[[noreturn]] void volf_stop(std::string_view layout, std::initializer_list<fio::Out> items) {
  fio::write(UNIT_RUNLOG, layout, items);
  fio::write(fio::STDOUT, layout, items);
  stop_run(EXIT_FAILED);
}

/// The fractions of every block, f(block, mineral).
Arr2<double, MNEL, mmin> FRAC;

}  // namespace

void get_het_vol_frac(Arr1<double, MINITW>& mz_area, Arr1<double, MINITW>& mz_par1) {
  QV_VERSION(FMT_VERS_HETVOLF);
  (void)mz_area, (void)mz_par1;  // every block keeps the grain radius and area of its own zone
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  const MinKinTab& kin = minkin_tab;
  BlockChem& b = BLOCKCHEM;
  const i64 nel = FLOWCHEM.nel, nmin = s.nmin;
  fio::write_list(fio::STDOUT, {MSG_READING});
  if (!fio::exists("min_volf.inp") ||
      fio::open(UNIT_MIN_VOLF_INP, "min_volf.inp", fio::Status::Old, fio::Action::Read) != fio::IO_OK)
    volf_stop(FMT_NO_FILE, {});
  fio::open(UNIT_MIN_VOLF_OUT, "min_volf.out", fio::Status::Replace);
  static FStr<2000> rec;
  FStr<200> header{};
  if (fio::read(UNIT_MIN_VOLF_INP, "(A200)", {&header}) != fio::IO_OK) volf_stop(FMT_SHORT_FILE, {0, nel});
  fio::write(UNIT_MIN_VOLF_OUT, "(A)", {header.trimmed()});
  for (i64 k = 1; k <= nel; ++k) {
    rec.set("");
    if (fio::read(UNIT_MIN_VOLF_INP, FMT_REC, {&rec}) != fio::IO_OK) volf_stop(FMT_SHORT_FILE, {k, nel});
    double f[mmin] = {};
    if (fio::read_list_text(std::string_view(rec.c + 6, 2000 - 6), {fio::In::reals(f, nmin)}) != fio::IO_OK)
      volf_stop(FMT_BAD_RECORD, {k + 1, k, nmin, std::string_view(rec.c, 40)});
    for (i64 m = 1; m <= nmin; ++m) FRAC(k, m) = f[m - 1];
    fio::write(UNIT_MIN_VOLF_OUT, FMT_ECHO, {std::string_view(rec.c, 5), fio::Out::reals(f, nmin)});
  }
  for (i64 k = 1; k <= nel; ++k) {
    const double phi = ELEMTAB.PHI(k), w = 1.0 - ELEMCOPY.PHICPY(k, 1);
    double sum = 0.0;
    for (i64 m = 1; m <= nmin; ++m) {
      // vmol_min: a block without a mineral zone has no vmol_blk of its own yet
      b.vmol_blk(k, m) = p.vmol_min(m);
      b.pre(k, m) = b.pre0(k, m) = b.preold(k, m) = FRAC(k, m) / p.vmol_min(m) * w;
      sum += FRAC(k, m);
    }
    for (i64 i = 1; i <= s.nmkin; ++i) {
      const i64 m = s.nmequ + i;
      if (s.ikin_eqtwin(i) != 0) b.pre(k, s.ikin_eqtwin(i)) = b.pre0(k, s.ikin_eqtwin(i)) = 0.0;
      const double vf = std::max(b.pre(k, m) * p.vmol_min(m), 1.0e-15);
      const double a = kin.vf0_p(i) * (1.0 - phi);
      const double amax = std::max(a, vf);
      const double r = b.grain_r(k, i);
      if (r == 0.0) {
        b.ngrain(k, i) = 1.0;
      } else {
        const double a1 = std::max(a, 1.0e-15);
        b.ngrain(k, i) = std::max(1.0, 0.125 * a1 / (r * r * r)) * a1 / amax;
      }
      // area_blk keeps what the block's own mineral zone gave it (imflg_blk): its conversions
      // do not depend on the volume fractions.
    }
    b.pre0(k, nmin + 1) = (1.0 - sum) * w;
  }
  fio::close(UNIT_MIN_VOLF_INP);
  fio::close(UNIT_MIN_VOLF_OUT);
}
