/// The rock-domain blocks ROCKS, RPCAP and INDOM.
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/rocktab.hpp"
#include "run/inprec.hpp"
#include "run/input_blocks.hpp"
#include "run/inputstate.hpp"
#include "run/messages.hpp"

namespace {

// The seven reals after the name and NAD are DROK, POR, the three PER values, CWET and SPHEAT, in
// that order.
constexpr std::string_view FMT_DOMAIN1 = "(A5,I5,7E10.4)";
constexpr std::string_view FMT_DOMAIN2 = "(9E10.4)";
constexpr std::string_view FMT_CURVE = "(I5,5X,7E10.4)";
constexpr std::string_view FMT_THCOND = "(I5,5X,3E10.4)";
constexpr std::string_view FMT_HEATCAP = "(I5,5X,4E14.6)";
constexpr std::string_view FMT_DOMAIN_NO = "(/,' DOMAIN NO.',I3,'     MATERIAL NAME -- ',A5)";

/// All values of one domain as read, stored into the table only when there is room.
struct Domain {
  FStr<5> mat{};
  // Decides which records follow the first one, so a wrong value puts every later record out of
  // step.
  i64 nad = 0;
  double drok = 0, por = 0, per[3] = {}, cwet = 0, spheat = 0;
  double compr = 0, expan = 0, cdry = 0, tort = 0, rkgk = 0, rkc3 = 0, rkc4 = 0, tortn = 0, tortpc = 0;
  i64 irp = 0, icp = 0, kthopt = 0, cpopt = 0;
  double rp[7] = {}, cp[7] = {}, kthco[3] = {}, cpco[4] = {};
};

// Runs at most once for a domain: right after the second record for NAD 2 or 3, or after the two
// coefficient records for NAD 6 and above.
void read_curves(Domain& d) {
  inp_read(FMT_CURVE, {&d.irp, fio::In::reals(d.rp, 7)});
  inp_read(FMT_CURVE, {&d.icp, fio::In::reals(d.cp, 7)});
}

// Needs m within 1 to MNROCK, which block_rocks tests before the call. The table counts from 1 and
// the arrays of Domain from 0, hence the j - 1.
void store(i64 m, const Domain& d) {
  RockTab& R = ROCKTAB;
  R.MAT(m) = d.mat;
  R.DROK(m) = d.drok;
  R.POR(m) = d.por;
  for (i64 j = 1; j <= 3; ++j) R.PER(j, m) = d.per[j - 1];
  R.CWET(m) = d.cwet;
  R.SPHEAT(m) = d.spheat;
  R.COMPR(m) = d.compr;
  R.EXPAN(m) = d.expan;
  R.CDRY(m) = d.cdry;
  R.TORT(m) = d.tort;
  R.RKGK(m) = d.rkgk;
  R.RKC3(m) = d.rkc3;
  R.RKC4(m) = d.rkc4;
  R.TORTN(m) = d.tortn;
  R.TORTPC(m) = d.tortpc;
  R.IRP(m) = d.irp;
  R.ICP(m) = d.icp;
  for (i64 j = 1; j <= 7; ++j) { R.RP(j, m) = d.rp[j - 1]; R.CP(j, m) = d.cp[j - 1]; }
  R.KTHOPT(m) = d.kthopt;
  for (i64 j = 1; j <= 3; ++j) R.KTHCO(j, m) = d.kthco[j - 1];
  R.CPOPT(m) = d.cpopt;
  for (i64 j = 1; j <= 4; ++j) R.CPCO(j, m) = d.cpco[j - 1];
  R.XINDOM(1, m) = 0;
}

}  // namespace

// Reads domains until a blank name. NAD 0 takes one record, 1 takes two, 2 or 3 take four, 4 takes
// three, 5 takes four and 6 takes six.
void block_rocks() {
  for (i64 m = 1; m <= MNROCK; ++m)
    for (i64 j = 1; j <= 4; ++j) ROCKTAB.CPCO(j, m) = 0;
  i64 m = 1;
  bool over = false;
  for (;;) {
    // A fresh Domain for each pass keeps values of the previous domain out of fields this one does
    // not read.
    Domain d;
    inp_read(FMT_DOMAIN1, {&d.mat, &d.nad, &d.drok, &d.por, fio::In::reals(d.per, 3), &d.cwet, &d.spheat});
    if (d.mat.blank()) break;
    if (d.nad > 0)
      inp_read(FMT_DOMAIN2, {&d.compr, &d.expan, &d.cdry, &d.tort, &d.rkgk, &d.rkc3, &d.rkc4,
                             &d.tortn, &d.tortpc});
    // Must follow the second record, and also covers NAD 0, where that record is absent and CDRY
    // is still zero.
    if (d.cdry == 0) d.cdry = d.cwet;
    if (d.nad == 2 || d.nad == 3) read_curves(d);
    if (d.nad >= 4) inp_read(FMT_THCOND, {&d.kthopt, fio::In::reals(d.kthco, 3)});
    if (d.nad >= 5) inp_read(FMT_HEATCAP, {&d.cpopt, fio::In::reals(d.cpco, 4)});
    if (d.nad >= 6) read_curves(d);
    // A porosity outside 0..1 would give negative pore volumes (the POR of SEED is the seed of
    // its random permeability modifiers, not a porosity).
    if (!(d.mat == "SEED ") && !(d.por >= 0 && d.por <= 1)) input_error(MSG_ROCK_POROSITY, {d.mat, d.por});
    if (m > MNROCK) {
      // The domain is read (so the records stay in step) but there is no room for it.
      if (!over) input_error(MSG_OVER_CAPACITY, {"ROCKS", "NM", m, MNROCK, MNROCK});
      over = true;
      ++m;
      continue;
    }
    store(m, d);
    fio::write(UNIT_OUT, FMT_DOMAIN_NO, {m, d.mat});
    ++m;
  }
  // Here m is one past the last domain read: three domains leave m = 4 and NM = 3. Surplus domains
  // were counted too, so the result is capped.
  ROCKTAB.NM = (m - 1) < MNROCK ? m - 1 : MNROCK;
}

void block_rpcap() {
  inp_read(FMT_CURVE, {&ROCKTAB.IRPD, fio::In::reals(ROCKTAB.RPD.data(), 7)});
  inp_read(FMT_CURVE, {&ROCKTAB.ICPD, fio::In::reals(ROCKTAB.CPD.data(), 7)});
}

void block_indom() {
  bool over = false;
  for (;;) {
    FStr<5> name{};
    inp_read("(A5)", {&name});
    if (name.blank()) break;
    // Values beyond NKIC + 1 stay zero and are stored as such. NKIC + 1 must not exceed MDEP.
    double x[MDEP] = {};
    // The count comes from NKIC, so NKIC must be set before this block is read. Five values take
    // two records, four on the first and one on the second.
    inp_read("(4E20.13)", {fio::In::reals(x, DIMS.NKIC + 1)});
    if (INPST.NINDOM >= MINDOM) {
      if (!over) input_error(MSG_OVER_CAPACITY, {"INDOM", "RECORDS", INPST.NINDOM + 1, MINDOM, MINDOM});
      over = true;
      continue;
    }
    ++INPST.NINDOM;
    INPST.INDOMNAM(INPST.NINDOM) = name;
    for (i64 j = 1; j <= MDEP; ++j) INPST.INDOMX(j, INPST.NINDOM) = x[j - 1];
  }
}

// Needs both the domains and the INDOM records in place. When two records bear the same name the
// later one wins, and a name without a domain changes nothing.
void apply_indom() {
  for (i64 r = 1; r <= INPST.NINDOM; ++r) {
    for (i64 m = 1; m <= ROCKTAB.NM; ++m) {
      if (ROCKTAB.MAT(m) == INPST.INDOMNAM(r)) {
        for (i64 j = 1; j <= DIMS.NKIC + 1; ++j) ROCKTAB.XINDOM(j, m) = INPST.INDOMX(j, r);
        // Only the first domain of that name receives the values.
        break;
      }
    }
  }
}
