/// The minerals block of chemical.inp: each mineral with its equilibrium window or its
/// kinetic rate laws, then the kinetic-to-equilibrium twins, the salt minerals and the ideal
/// solid solutions.
#include <cmath>
#include <vector>

#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/minkin.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

using chemrec::Block;

namespace {

constexpr std::string_view MSG_MINERALS = "MINERALS";
constexpr std::string_view FMT_MMIN =
    "(/,1X,'Error: maximum number of minerals (mmin)',/,1X,'was exceeded.  Current max= ',I3)";
// The four integers are ikin, idispre, iss and isalt, in the order in which they are read.
constexpr std::string_view FMT_MINERAL_ECHO = "(A20,4I3)";
constexpr std::string_view MSG_SST2 = " ** error - sst2 is non zero and less or equal to sst1 ";
constexpr std::string_view MSG_SSTK2 = " ** error - sstk2 is non zero and less or equal to sstk1 ";
constexpr std::string_view FMT_WINDOW = "(3F10.3)";
constexpr std::string_view MSG_MECH_MAX = "max number of rate mechanisms is exceeded, max=";
constexpr std::string_view MSG_MECHSP_MAX = "number of species in rate product exceeds max of,";
// The six F fields are eta, theta, ea and the three alog values. FMT_PRE_LAW is this layout plus
// vf0_p and iplaw_p, which only precipitation has.
constexpr std::string_view FMT_DIS_LAW = "(ES12.4,I4,6F9.3)";
constexpr std::string_view FMT_PRE_LAW = "(ES12.4,I4,6F9.3,1X,ES12.4,I3)";
constexpr std::string_view FMT_PH_TERMS = "(4F10.4)";
constexpr std::string_view FMT_NMECH = "(I10)";
// Holds five pairs of species name and exponent; a name takes 15 columns, which is why
// read_law_tail passes its first 15 characters.
constexpr std::string_view FMT_MECHANISM = "(9X,ES14.4,F10.4,I5,4X,5(2X,A15,F10.4))";
constexpr std::string_view FMT_EQUILIBRIUM_AFTER_KINETIC =
    "(/,1X,'Error: the equilibrium mineral ',A20,' follows a kinetic mineral',/,1X,'       (list the equilibrium minerals first) - stop')";
constexpr std::string_view FMT_EQUILIBRIUM_SS =
    "(/,1X,'Error: the mineral ',A20,' has ikin = ',I0,' and iss = ',I0,': only kinetic minerals',/,1X,'       (ikin 1 or 2) can be members of a solid solution - stop')";
constexpr std::string_view FMT_MIN_DONE = "('   finished reading minerals')";
constexpr std::string_view FMT_NMIN = "('    nmin  = ',I3)";
constexpr std::string_view FMT_NMEQU = "('    nmequ = ',I3)";
constexpr std::string_view FMT_NMKIN = "('    nmkin = ',I3)";
constexpr std::string_view FMT_NSALT = "('    nsalt = ',I3,/)";
constexpr std::string_view MSG_SALT_HEAD = "   Salt Minerals";
// The label has 23 characters and is set to the right in the 36 columns, so 13 blanks precede it
// and the mineral name follows at once.
constexpr std::string_view FMT_SALT_DUPLICATE = "(A36,A20)";
constexpr std::string_view MSG_SALT_DUPLICATE = "Duplicate salt mineral ";
constexpr std::string_view FMT_SALT_ECHO = "(A20,A13,I4,2X,A7,I3)";
constexpr std::string_view MSG_SALT_FIX = "Fix salt mineral numbering";
constexpr std::string_view FMT_SS_HEAD = "(/,2X,'The following minerals form ideal',' solid solutions:')";
constexpr std::string_view MSG_SS_ID = " Solid solution ID exceeds maximum number of solid solutions";
constexpr std::string_view MSG_SS_MAX = " Maximum number of solid solutions exceeded";
constexpr std::string_view FMT_SS_ENDMEMBERS =
    "(/,5X,'Maximum number of ss endmembers exceeded',/,5X,'Mineral: ',A8,' solid solution index: ',I3)";
constexpr std::string_view MSG_SS_ENDMEMBERS = " Maximum number of ss endmembers exceeded";
constexpr std::string_view FMT_SS_MEMBER = "(5X,'Mineral: ',A12,5X,'Solid solution ID:',I3,'   Index:',I3)";
constexpr std::string_view MSG_SS_TOTAL = "  Total number of solid solutions:";
constexpr std::string_view MSG_SS_NONE = "  None";

/// One kinetic law (dissolution or precipitation) of kinetic mineral k, as its tables hold it.
struct Law {
  // The members are references into minkin_tab: an assignment through a Law, even a const one,
  // changes the shared tables, and a Law owns no data.
  Arr1<double, mmin>& rk25;
  Arr1<i64, mmin>& idep;
  Arr1<double, mmin>& eta;
  Arr1<double, mmin>& theta;
  Arr1<double, mmin>& ea;
  Arr2<double, mmin, 3>& alog;
  // Two pairs for idep = 1: places 1 and 3 hold 10 to the power -pH, places 2 and 4 the value that
  // goes with each.
  Arr2<double, mmin, 4>& pterm;
  Arr1<i64, mmin>& nmech;
  Arr2<double, mmin, MMECH>& kmech;
  Arr2<double, mmin, MMECH>& eamech;
  Arr2<i64, mmin, MMECH>& nspmech;
  // Species numbers of the rate product. read_law_tail sets them to 0 and keeps the names in
  // namemech, so the numbers are not usable until the names have been looked up.
  Arr3<i64, mmin, MMECH, MMECHSP>& ispmech;
  Arr3<double, mmin, MMECH, MMECHSP>& expmech;
  Arr3<FStr<20>, mmin, MMECH, MMECHSP>& namemech;
};

// The list is matched to the members of Law by position. Several neighbours share a type, so
// swapping two of them, say eta_d and theta_d, would compile and send input to the wrong table.
Law dissolution() {
  MinKinTab& t = minkin_tab;
  return {t.rk25_d, t.idep_d, t.eta_d, t.theta_d, t.ea_d, t.alog_d, t.pterm_d,
          t.nmech_d, t.kmech_d, t.eamech_d, t.nspmech_d, t.ispmech_d, t.expmech_d, t.namemech_d};
}
// Same order as dissolution(), with the _p tables. vf0_p, iplaw_p and the window are not in Law
// because dissolution has no counterpart; read_kinetic_laws fills them directly.
Law precipitation() {
  MinKinTab& t = minkin_tab;
  return {t.rk25_p, t.idep_p, t.eta_p, t.theta_p, t.ea_p, t.alog_p, t.pterm_p,
          t.nmech_p, t.kmech_p, t.eamech_p, t.nspmech_p, t.ispmech_p, t.expmech_p, t.namemech_p};
}

/// A window (sswin, sst1, sst2) clamped; sst2 at or below a non-zero sst1 stops the run.
void read_window(double& w, double& t1, double& t2, const Name20& name, std::string_view msg) {
  chemrec::read_span(Block::Minerals, {&w, &t1, &t2});
  if (w < 0) w = 0;
  if (t1 < 0) t1 = 0;
  if (t2 <= 0) t2 = 0;
  // An upper value of 0 means that none was given and passes with any lower one: 100 and 0 go
  // through, while 100 and 50 or 100 and 100 stop the run. The test follows the clamping, so
  // negative input counts as 0.
  if (t2 > 0 && t2 <= t1) {
    fio::write_list(UNIT_CHEM_OUT, {name, msg});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
}

/// The pH-term pair or the mechanisms of a law whose head has been read, with their echo
/// (after the head's echo).
void read_law_tail(const Law& L, i64 k) {
  // idep decides which records follow the head: 1 brings one set of four numbers, 2 or more a
  // count and its mechanisms, 0 or less nothing. Reading the wrong kind would shift all records
  // after it.
  if (L.idep(k) == 1) {
    double x[4];
    chemrec::read_span(Block::Minerals, {fio::In::reals(x, 4)});
    // The input is a pH, the table holds the h+ activity: 5 is stored as 1e-5. The echo below
    // prints x, the numbers as given.
    L.pterm(k, 1) = std::pow(10.0, -x[0]);
    L.pterm(k, 2) = x[1];
    L.pterm(k, 3) = std::pow(10.0, -x[2]);
    L.pterm(k, 4) = x[3];
    fio::write(UNIT_CHEM_OUT, FMT_PH_TERMS, {fio::Out::reals(x, 4)});
    return;
  }
  if (L.idep(k) < 2) return;
  i64 nmech = 0;
  chemrec::read_span(Block::Minerals, {&nmech});
  if (nmech > MMECH) chemrec::capacity_stop_list({MSG_MECH_MAX, MMECH});
  L.nmech(k) = nmech < 0 ? 0 : nmech;
  // Counts laws, not minerals: a mineral with mechanisms for both dissolution and precipitation
  // adds 2.
  ++minkin_tab.nmkin_mech;
  fio::write(UNIT_CHEM_OUT, FMT_NMECH, {nmech});
  for (i64 j = 1; j <= L.nmech(k); ++j) {
    chemrec::Rec rec;
    chemrec::list_record(Block::Minerals, rec);
    double kr = 0, ea = 0;
    i64 nsp = 0;
    // First pass over the record, only to learn nsp. The same record is read again below with nsp
    // pairs added, so that list starts once more with kr, ea and nsp.
    chemrec::read_rec(Block::Minerals, rec, {&kr, &ea, &nsp});
    // Both tests must precede the loops, which index sp and ex, arrays of MMECHSP places, up to
    // nsp - 1.
    if (nsp > MMECHSP) chemrec::capacity_stop_list({MSG_MECHSP_MAX, MMECHSP});
    if (nsp < 0) chemrec::read_error(Block::Minerals);
    std::vector<fio::In> items{&kr, &ea, &nsp};
    Name20 sp[MMECHSP] = {};
    double ex[MMECHSP] = {};
    // With nsp = 2 the list becomes kr, ea, nsp, name, exponent, name, exponent. The items point
    // at sp and ex, which therefore have to live until the second read is done.
    for (i64 s = 0; s < nsp; ++s) {
      items.emplace_back(&sp[s]);
      items.emplace_back(&ex[s]);
    }
    chemrec::read_rec(Block::Minerals, rec, items);
    L.kmech(k, j) = kr;
    L.eamech(k, j) = ea;
    L.nspmech(k, j) = nsp;
    std::vector<fio::Out> echo{kr, ea, nsp};
    for (i64 s = 0; s < nsp; ++s) {
      normname20(sp[s]);
      L.namemech(k, j, s + 1) = sp[s];
      L.expmech(k, j, s + 1) = ex[s];
      L.ispmech(k, j, s + 1) = 0;
      echo.emplace_back(std::string_view(sp[s].c, 15));
      echo.emplace_back(ex[s]);
    }
    fio::write(UNIT_CHEM_OUT, FMT_MECHANISM, echo);
  }
}

// Reads the records that follow the head of a kinetic mineral, in fixed order: dissolution law and
// its tail, precipitation law and its tail, then the window. k is the kinetic number, m the number
// among all minerals.
void read_kinetic_laws(i64 m, const Name20& name) {
  ChemSys& cs = chemsys;
  MinKinTab& t = minkin_tab;
  i64 k = ++cs.nmkin;
  // Set for both directions, so the one whose law is not read keeps exponents of 1.
  t.eta_d(k) = t.theta_d(k) = t.eta_p(k) = t.theta_p(k) = 1.0;
  const i64 idispre = cs.idispre(m);
  // idispre = 2 reads precipitation only, 3 reads both laws, and any other value dissolution only.
  if (idispre != 2) {
    Law L = dissolution();
    // The three alog values of mineral k lie mmin places apart in the table, hence the stride;
    // without it the read would spill into the minerals after k.
    chemrec::read_span(Block::Minerals, {&L.rk25(k), &L.idep(k), &L.eta(k), &L.theta(k), &L.ea(k),
                                          fio::In::reals(&L.alog(k, 1), 3, mmin)});
    t.vf0_p(k) = 0.0;
    fio::write(UNIT_CHEM_OUT, FMT_DIS_LAW, {L.rk25(k), L.idep(k), L.eta(k), L.theta(k), L.ea(k),
                                            fio::Out::reals(&L.alog(k, 1), 3, mmin)});
    read_law_tail(L, k);
  }
  if (idispre == 2 || idispre == 3) {
    Law L = precipitation();
    chemrec::read_span(Block::Minerals, {&L.rk25(k), &L.idep(k), &L.eta(k), &L.theta(k), &L.ea(k),
                                          fio::In::reals(&L.alog(k, 1), 3, mmin), &t.vf0_p(k), &t.iplaw_p(k)});
    fio::write(UNIT_CHEM_OUT, FMT_PRE_LAW, {L.rk25(k), L.idep(k), L.eta(k), L.theta(k), L.ea(k),
                                            fio::Out::reals(&L.alog(k, 1), 3, mmin), t.vf0_p(k), t.iplaw_p(k)});
    read_law_tail(L, k);
    read_window(t.sswink(k), t.sstk1(k), t.sstk2(k), name, MSG_SSTK2);
    fio::write(UNIT_CHEM_OUT, FMT_WINDOW, {t.sswink(k), t.sstk1(k), t.sstk2(k)});
  } else {
    // Without a precipitation law its switch and window are cleared, so no values from an earlier
    // filling of the tables remain in them.
    t.idep_p(k) = 0;
    t.sswink(k) = 0.0;
  }
}

// Twins are the same name listed once as equilibrium and once as kinetic mineral; 0 means no twin.
// With nmequ = 3, kinetic mineral 1 is mineral 4, and if it shares its name with mineral 2,
// ikin_eqtwin(1) is 2.
void link_twins() {
  ChemSys& cs = chemsys;
  for (i64 k = 1; k <= cs.nmkin; ++k) {
    cs.ikin_eqtwin(k) = 0;
    for (i64 m = 1; m <= cs.nmequ; ++m)
      if (cs.name_min(m) == cs.name_min(cs.nmequ + k)) cs.ikin_eqtwin(k) = m;
  }
}

[[noreturn]] void salt_numbering_stop() {
  fio::write_list(UNIT_CHEM_OUT, {MSG_SALT_FIX});
  chemrec::console_error();
  stop_run(EXIT_FAILED);
}

// The salt numbers must be 1 to nsalt, once apiece, in whatever order the minerals stand;
// isalt_list then leads from the salt number back to the mineral. With two salts, numbers 1 and 1
// stop as a duplicate, and 1 and 3 stop because 2 has no mineral.
void number_salts() {
  ChemSys& cs = chemsys;
  fio::write_list(UNIT_CHEM_OUT, {MSG_SALT_HEAD});
  for (i64 n = 1; n <= cs.nsalt; ++n) {
    i64 carriers = 0;
    for (i64 m = 1; m <= cs.nmin; ++m) {
      if (cs.isalt(m) != n) continue;
      if (++carriers > 1) {
        fio::write(UNIT_CHEM_OUT, FMT_SALT_DUPLICATE, {MSG_SALT_DUPLICATE, cs.name_min(m)});
        chemrec::console_error();
        stop_run(EXIT_FAILED);
      }
      cs.isalt_list(n) = m;
      fio::write(UNIT_CHEM_OUT, FMT_SALT_ECHO, {cs.name_min(m), "Salt mineral ", n, "isalt= ", m});
    }
    if (carriers == 0) salt_numbering_stop();
  }
  for (i64 m = 1; m <= cs.nmin; ++m)
    if (cs.isalt(m) > cs.nsalt) salt_numbering_stop();
}

// Replaces the solid solution numbers of the input by numbers without gaps, in order of first
// appearance. Minerals with iss 7, 7, 0, 3 become 1, 1, 0, 2 with nss = 2, provided 7 is within
// MSS.
void group_solid_solutions() {
  ChemSys& cs = chemsys;
  fio::write(UNIT_CHEM_OUT, FMT_SS_HEAD);
  i64 original[MSS] = {};
  cs.nss = 0;
  for (i64 m = 1; m <= cs.nmin; ++m) {
    i64 id = cs.iss(m);
    if (id <= 0) {
      cs.iss(m) = 0;
      continue;
    }
    if (id > MSS) {
      for (i64 u : {fio::STDOUT, UNIT_CHEM_OUT, UNIT_RUNLOG}) fio::write_list(u, {MSG_SS_ID});
      stop_run(EXIT_FAILED);
    }
    i64 s = 0;
    // original keeps the input number of each solution. It is needed because cs.iss is overwritten
    // as the loop goes on and can no longer be compared with the input.
    for (i64 q = 1; q <= cs.nss; ++q)
      if (original[q - 1] == id) s = q;
    if (s == 0) {
      if (cs.nss + 1 > MSS) {
        for (i64 u : {fio::STDOUT, UNIT_CHEM_OUT, UNIT_RUNLOG}) fio::write_list(u, {MSG_SS_MAX});
        stop_run(EXIT_FAILED);
      }
      s = ++cs.nss;
      original[s - 1] = id;
      cs.ss_nend(s) = 0;
    }
    if (cs.ss_nend(s) + 1 > MSSEND) {
      chemrec::both_fmt(FMT_SS_ENDMEMBERS, {std::string_view(cs.name_min(m).c, 8), s});
      fio::write_list(fio::STDOUT, {MSG_SS_ENDMEMBERS});
      stop_run(EXIT_FAILED);
    }
    // ss_member(s, n) and iss(m) describe the same membership from both sides and have to be
    // changed together.
    i64 n = ++cs.ss_nend(s);
    cs.ss_member(s, n) = m;
    cs.iss(m) = s;
    fio::write(UNIT_CHEM_OUT, FMT_SS_MEMBER, {std::string_view(cs.name_min(m).c, 12), s, n});
  }
  if (cs.nss > 0) fio::write_list(UNIT_CHEM_OUT, {MSG_SS_TOTAL, cs.nss});
  else fio::write_list(UNIT_CHEM_OUT, {MSG_SS_NONE});
  fio::write_list(UNIT_CHEM_OUT, {});
}

}  // namespace

// Each pass of the loop handles one mineral: its head record, the checks, then the window or the
// rate laws, which consume their own records. The linking steps run after the loop because they
// need the complete list.
void read_mineral_block() {
  ChemSys& cs = chemsys;
  cs.nmin = cs.nmkin = cs.nsalt = 0;
  minkin_tab.nmkin_mech = 0;
  fio::write_list(UNIT_CHEM_OUT, {MSG_MINERALS});
  chemrec::Rec rec;
  chemrec::block_start(Block::Minerals, rec);
  while (!chemrec::is_terminator(rec)) {
    if (cs.nmin + 1 > mmin) chemrec::capacity_stop(FMT_MMIN, {mmin});
    Name20 name{};
    i64 ikin = 0, idispre = 0, iss = 0, isalt = 0;
    chemrec::read_rec(Block::Minerals, rec, {&name, &ikin, &idispre, &iss, &isalt});
    normname20(name);
    i64 m = ++cs.nmin;
    cs.name_min(m) = name;
    cs.ikin(m) = ikin;
    cs.idispre(m) = idispre;
    cs.iss(m) = iss;
    cs.isalt(m) = isalt;
    fio::write(UNIT_CHEM_OUT, FMT_MINERAL_ECHO, {name, ikin, idispre, iss, isalt});
    // Must count the same minerals that number_salts looks for, since nsalt is the highest salt
    // number it accepts.
    if (isalt >= 1) ++cs.nsalt;
    // Kinetic mineral k is mineral nmequ + k: the equilibrium minerals come first.
    if (ikin <= 0 && cs.nmkin > 0) {
      chemrec::both_fmt(FMT_EQUILIBRIUM_AFTER_KINETIC, {name});
      chemrec::console_error();
      stop_run(EXIT_FAILED);
    }
    // The solid-solution rate laws work on the kinetic minerals only.
    if (ikin <= 0 && iss > 0) {
      chemrec::both_fmt(FMT_EQUILIBRIUM_SS, {name, ikin, iss});
      chemrec::console_error();
      stop_run(EXIT_FAILED);
    }
    // A negative ikin has no window record and is still an equilibrium mineral, because nmkin is
    // raised only in read_kinetic_laws.
    if (ikin == 0) {
      read_window(cs.sswin(m), cs.sst1(m), cs.sst2(m), name, MSG_SST2);
      fio::write(UNIT_CHEM_OUT, FMT_WINDOW, {cs.sswin(m), cs.sst1(m), cs.sst2(m)});
    } else if (ikin >= 1) {
      read_kinetic_laws(m, name);
    }
    // Reached once the mineral's own records are used up, so this is the next head or the
    // terminator.
    chemrec::list_record(Block::Minerals, rec);
  }
  // Valid as a dividing line because equilibrium minerals after a kinetic one were refused:
  // minerals 1 to nmequ are equilibrium, the rest kinetic. link_twins relies on it and has to
  // follow.
  cs.nmequ = cs.nmin - cs.nmkin;
  fio::write(UNIT_CHEM_OUT, FMT_MIN_DONE);
  fio::write(UNIT_CHEM_OUT, FMT_NMIN, {cs.nmin});
  fio::write(UNIT_CHEM_OUT, FMT_NMEQU, {cs.nmequ});
  fio::write(UNIT_CHEM_OUT, FMT_NMKIN, {cs.nmkin});
  fio::write(UNIT_CHEM_OUT, FMT_NSALT, {cs.nsalt});
  link_twins();
  number_salts();
  group_solid_solutions();
}
