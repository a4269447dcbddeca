/// READSOLU: the reactive-transport controls of solute.inp, from the title to the output
/// control record; the print lists and the zone table follow in readsolu_lists.cpp.
///
/// Outline: open solute.inp, solute.out, runlog.out; title; options; constraints; database
/// name; the five result files (opened at once); weighting and diffusion; convergence;
/// output control; then the lists and zones, which close the three files.
#include <cmath>
#include <string>

#include "chemin/chemin.hpp"
#include "chemin/readsolu_formats.hpp"
#include "chemin/readsolu_lists.hpp"
#include "chemin/solurec.hpp"
#include "common/fileunits.hpp"
#include "common/chemzones.hpp"
#include "common/dims.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"

using namespace solufmt;
using solurec::Rec;

namespace {

// S is the shared control block, not a copy: what the functions below store is what the list
// reader and the rest of the run find in soluctl.
SoluCtl& S = soluctl;

/// Files a result file must not replace: the inputs, listings and fixed-name files of a run.
constexpr std::string_view RESERVED_NAMES[] = {
    "flow.inp", "flow.out", "solute.inp", "solute.out", "runlog.out", "chemical.inp", "chemical.out",
    "CO2TAB", "MESH", "MINC", "INCON", "GENER", "FIXPT", "SAVE", "VERS", "LINEQ", "TABLE",
    "inchem", "savechem", "aqdiffusion.dat", "electric_cond.dat", "min_volf.inp", "min_volf.out",
    "chdump.out", "min_SI.tec", "rctn_rate.tec", "rct_sfarea.tec", "CO2trap_tim.out", "mbalance.out",
    "GASOBS.DAT", "FOFT", "GOFT", "COFT", "flowdata.tec", "flowvector.tec", "wellbore.out",
    "osmo-flux.dat", "permeate.out", "thermalparam.tec", "heatreaction.tec"};

// The input is opened before the listings, so a run without solute.inp stops with a message on
// standard output and leaves an earlier solute.out and runlog.out as they were.
void open_files() {
  if (fio::open(UNIT_SOLU_INP, "solute.inp", fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
    fio::write_list(fio::STDOUT, {MSG_NO_SOLUTE_INP});
    stop_run(EXIT_FAILED);
  }
  fio::open(UNIT_SOLU_OUT, "solute.out", fio::Status::Replace);
  fio::open(UNIT_RUNLOG_NEW, "runlog.out", fio::Status::Replace);
  fio::write_list(fio::STDOUT, {MSG_READING});
  fio::write_list(UNIT_SOLU_OUT, {MSG_BANNER, MSG_SOLUTE_OUT});
  fio::write_list(UNIT_SOLU_OUT, {});
  fio::write_list(UNIT_SOLU_OUT, {MSG_START});
  fio::write_list(UNIT_RUNLOG_NEW, {MSG_BANNER, MSG_RUNLOG_OUT});
  fio::write_list(UNIT_RUNLOG_NEW, {});
  fio::write_list(UNIT_RUNLOG_NEW, {MSG_START});
}

void read_title() {
  Rec rec;
  solurec::data_record(rec);
  // The echo takes a fixed 82 characters from the record buffer, matching the A82 field of the
  // layout.
  fio::write(UNIT_SOLU_OUT, FMT_TITLE, {std::string_view(rec.c, 82)});
  fio::write(UNIT_SOLU_OUT, FMT_WRITING);
  // The record after the title is passed over, whatever it holds.
  if (!solurec::plain_record(rec)) solurec::read_error();
}

// Reads nine integers from one record, then replaces values outside their range before echoing
// them. The order matters: ICOUPL is settled here, and read_constraints and read_convergence both
// branch on it.
void read_options() {
  const i64 u = UNIT_SOLU_OUT;
  fio::write(u, FMT_OPTIONS_HEAD);
  Rec rec;
  solurec::data_record(rec);
  solurec::read_all(rec.str(), {&S.ICOUPL, &S.IRSFA, &S.ITRSOLV, &S.NDHIT, &S.IGASTR, &S.ISPECP, &S.IPOROP,
                                &S.IRXSRC, &S.IDENRX});
  // With MOPR(1) = 4 only the monitoring choice, IPOROP = 2, survives; 1 or 3 becomes 0.
  if (OPTIONS.MOPR(1) == 4 && S.IPOROP != 2) S.IPOROP = 0;
  if (S.ICOUPL < 0 || S.ICOUPL > 3) S.ICOUPL = 2;
  // This replacement is silent: 1 or 9 becomes 5. Values of 6 and below zero are left for the
  // warning further down, while 0 stays 0 in S and is echoed as the default solver.
  if (S.ITRSOLV == 1 || S.ITRSOLV > 6) S.ITRSOLV = 5;
  if (S.IGASTR < 0) S.IGASTR = 0;
  switch (S.ICOUPL) {
    case 0: fio::write(u, FMT_ICOUPL0); fio::write(u, FMT_NOT_FLOW); break;
    case 1: fio::write(u, FMT_ICOUPL1); fio::write(u, FMT_NOT_FLOW); break;
    case 2: fio::write(u, FMT_ICOUPL2); break;
    default: fio::write(u, FMT_ICOUPL3); break;
  }
  // 6 and negative numbers name no solver either: without one the transport would take
  // its zero start vector for every total.
  if (S.ITRSOLV == 6 || S.ITRSOLV < 0) {
    fio::write(u, FMT_ITRSOLV_NONE, {S.ITRSOLV});
    S.ITRSOLV = 5;
  }
  // Negative numbers have become 5 by now, so the second condition is met by 0 alone; 2, 3 and 4
  // are echoed by number.
  if (S.ITRSOLV == 5 || S.ITRSOLV <= 0) fio::write(u, FMT_ITRSOLV_DEFAULT);
  else fio::write(u, FMT_ITRSOLV, {S.ITRSOLV});
  fio::write(u, S.NDHIT == 0 ? FMT_NDHIT0 : FMT_NDHIT);
  fio::write(u, FMT_IGASTR, {S.IGASTR});
  fio::write(u, S.ISPECP == 0 ? FMT_ISPECP0 : S.ISPECP == 1 ? FMT_ISPECP1 : FMT_ISPECP_OTHER);
  // A value outside 0 to 3 has no text in the table. It is kept in S but not echoed, and the test
  // keeps the index within the array.
  if (S.IPOROP >= 0 && S.IPOROP <= 3) fio::write(u, FMT_IPOROP[S.IPOROP]);
  if (S.IRXSRC >= 0 && S.IRXSRC <= 3) fio::write(u, FMT_IRXSRC[S.IRXSRC]);
  fio::write(u, S.IDENRX == 2 ? FMT_IDENRX2 : FMT_IDENRX);
  // Raised to 1 only after the echo, which needs to see the 0 to announce the default iteration.
  if (S.NDHIT <= 0) S.NDHIT = 1;
}

void read_constraints() {
  const i64 u = UNIT_SOLU_OUT;
  fio::write(u, FMT_CONSTRAINTS_HEAD);
  Rec rec;
  solurec::data_record(rec);
  double rcour = 0.0;
  solurec::read_all(rec.str(), {&S.SLMINC, &rcour, &S.stimax, &S.CPLSW});
  // With MOPR(26) above 0 the same record is read again for a fifth value. The array starts from
  // the values already held and only v[4] is copied back, so when this second read fails awmin
  // keeps its former value.
  if (OPTIONS.MOPR(26) > 0) {
    double v[5] = {S.SLMINC, rcour, S.stimax, S.CPLSW, S.awmin};
    if (fio::read_list_text(rec.str(), {fio::In::reals(v, 5)}) == fio::IO_OK) S.awmin = v[4];
  }
  PARAMS.RCOUR = rcour;
  // Written as a negated comparison so that a NaN stops the run as well as zero and negative
  // values; the logarithm below needs a positive argument.
  if (!(S.stimax > 0.0)) solurec::input_stop_fmt(FMT_STIMAX_BAD, {S.stimax});
  S.logstimax = std::log10(S.stimax);
  // The non-iterative coupling overrides the switch from the record. In the other modes any
  // nonzero entry is normalised, so 0.3 becomes 1.0.
  if (S.ICOUPL == 2) S.CPLSW = 0.0;
  if (S.CPLSW != 0.0) S.CPLSW = 1.0;
  fio::write(u, FMT_SLMINC, {S.SLMINC});
  // The sign of rcour selects the scope and its size is the factor: -0.5 is echoed as a limit of
  // 0.50 for aqueous species alone. PARAMS.RCOUR keeps the sign.
  if (rcour == 0.0) fio::write(u, FMT_NO_COURANT);
  else if (rcour > 0.0) fio::write(u, FMT_COURANT_BOTH, {rcour});
  else fio::write(u, FMT_COURANT_AQ, {std::fabs(rcour)});
  fio::write(u, FMT_STIMAX, {S.stimax});
}

/// Refuse a result-file name that is blank, holds a path, or names a file of the run: an
/// input read later (chemical.inp, the database) or a listing would be destroyed.
void check_result_name(const FStr<20>& name, const FStr<20>* earlier, i64 nearlier) {
  std::string nm = name.trimmed();
  if (nm.empty() || nm.find('/') != std::string::npos) solurec::input_stop_fmt(FMT_FILE_PATH, {name});
  // Both database names must be set before the first call, or a result file could take the name of
  // the database and replace it.
  bool taken = nm == S.dbname(1).trimmed() || nm == S.dbname(2).trimmed();
  for (std::string_view r : RESERVED_NAMES) taken = taken || nm == r;
  for (i64 k = 0; k < nearlier; ++k) taken = taken || nm == earlier[k].trimmed();
  if (taken) solurec::input_stop_fmt(FMT_FILE_TAKEN, {name});
}

// Opening replaces an existing file at once, so a name taken from the input has to pass
// check_result_name first.
void open_result(i64 unit, const FStr<20>& name) {
  if (fio::open(unit, name.trimmed(), fio::Status::Replace) != fio::IO_OK)
    solurec::input_stop_fmt(FMT_FILE_OPEN, {name});
}

// The database record comes first, then five result names in the order of the table below, one
// record each.
void read_file_names() {
  const i64 u = UNIT_SOLU_OUT;
  fio::write(u, FMT_FILES_HEAD);
  S.dbname(1).set("thermok.dat");
  S.dbname(2).set("data0.ypf");
  Rec rec;
  solurec::data_record(rec);
  // The name is read into a copy, so a failed read leaves the default thermok.dat in place.
  FStr<20> db = S.dbname(1);
  if (fio::read_list_text(rec.str(), {&db}) == fio::IO_OK) S.dbname(1) = db;
  fio::write(u, FMT_DBNAME, {S.dbname(1)});
  struct ResultFile {
    FStr<20>* name;
    i64 unit;
    std::string_view echo;
  };
  const ResultFile files[] = {{&S.iter_file, UNIT_ITER, FMT_ITER_FILE},
                              {&S.plot_aq_file, UNIT_PLOT_AQ, FMT_AQ_FILE},
                              {&S.plot_min_file, UNIT_PLOT_MIN, FMT_MIN_FILE},
                              {&S.plot_gas_file, UNIT_PLOT_GAS, FMT_GAS_FILE},
                              {&S.time_file, UNIT_TIMESERIES, FMT_TIME_FILE}};
  // Holds the names accepted so far. A name is added only after its own check, so it is compared
  // with its predecessors and not with itself.
  FStr<20> earlier[std::size(files)];
  i64 n = 0;
  for (const ResultFile& f : files) {
    solurec::data_record(rec);
    f.name->set(std::string_view(rec.c, 20));
    // The echo precedes the check, so solute.out shows the name that caused a stop.
    fio::write(u, f.echo, {*f.name});
    check_result_name(*f.name, earlier, n);
    earlier[n++] = *f.name;
    open_result(f.unit, *f.name);
  }
  // The levels are cumulative: MOPR(8) = 2 opens min_SI.tec and rctn_rate.tec but not
  // rct_sfarea.tec, and CO2trap_tim.out joins them when IEOS is 13 to 16. These names are
  // reserved, so none of the five files above can already hold one.
  const i64 mopr8 = OPTIONS.MOPR(8);
  if (mopr8 >= 1) open_result(UNIT_MIN_SI, FStr<20>::of("min_SI.tec"));
  if (mopr8 >= 1 && DIMS.IEOS >= 13 && DIMS.IEOS <= 16) open_result(UNIT_CO2TRAP, FStr<20>::of("CO2trap_tim.out"));
  if (mopr8 >= 2) open_result(UNIT_RCTN_RATE, FStr<20>::of("rctn_rate.tec"));
  if (mopr8 >= 3) open_result(UNIT_RCT_SFAREA, FStr<20>::of("rct_sfarea.tec"));
}

void read_weighting() {
  fio::write(UNIT_SOLU_OUT, FMT_WEIGHT_HEAD);
  // These three get values before the read because the record may end before reaching them.
  S.MEMFAC = 0.0;
  S.DIFADD = 0.0;
  S.MEMEXP = 1.0;
  Rec rec;
  solurec::data_record(rec);
  std::string text = rec.str();
  // Text from an exclamation mark on is a remark and is cut off, so its words are not taken for
  // numbers. Without a mark the first 199 characters are used.
  std::size_t bang = text.find('!');
  text = bang == std::string::npos ? text.substr(0, 199) : text.substr(0, bang);
  // Only IO_ERR stops the run. A record that merely ends early is accepted, and the values it does
  // not reach keep what they held.
  if (fio::read_list_text(text, {&S.WTIME, &S.WUPC, &S.DIFUN, &S.DIFUNG, &S.MEMFAC, &S.DIFADD, &S.MEMEXP}) ==
      fio::IO_ERR)
    solurec::read_error();
  if (S.WTIME < 0.0 || S.WTIME > 1.0) S.WTIME = 1.0;
  if (S.WUPC < 0.0 || S.WUPC > 1.0) S.WUPC = 1.0;
  // The sign of DIFUN is a switch and must be tested before it is removed: -1.0E-9 gives DIFUNEA =
  // 10000 and DIFUN = 1.0E-9, while a value of zero or more gives DIFUNEA = 0.
  S.DIFUNEA = S.DIFUN < 0.0 ? 10000.0 : 0.0;
  S.DIFUN = std::fabs(S.DIFUN);
  fio::write(UNIT_SOLU_OUT, FMT_WEIGHTS, {S.WTIME, S.WUPC, S.DIFUN, S.DIFUNG});
}

void read_convergence() {
  const i64 u = UNIT_SOLU_OUT;
  fio::write(u, FMT_CONV_HEAD);
  Rec rec;
  solurec::data_record(rec);
  solurec::read_all(rec.str(), {&S.MXITTR, &S.TOLTR, &S.MXITCH, &S.TOLCH, &S.TOLMB, &S.TOLSSC, &S.TOLSSR});
  if (S.TOLMB <= 0.0) S.TOLMB = 1.0e-8;
  // The non-iterative coupling makes one transport pass, whatever the record asks for; the echo
  // below shows this 1.
  if (S.ICOUPL == 2) S.MXITTR = 1;
  fio::write(u, FMT_MXITTR, {S.MXITTR});
  fio::write(u, FMT_TOLTR, {S.TOLTR});
  fio::write(u, FMT_MXITCH, {S.MXITCH});
  // Tested after its echo, so the listing holds the refused value.
  if (S.MXITCH < 1) solurec::input_stop_fmt(FMT_MXITCH_RANGE, {S.MXITCH});
  fio::write(u, FMT_TOLCH, {S.TOLCH});
  fio::write(u, FMT_MASS_ACTION);
  fio::write(u, FMT_TOLMB, {S.TOLMB});
  fio::write(u, FMT_TOLSSC, {S.TOLSSC});
  fio::write(u, FMT_TOLSSR, {S.TOLSSR});
  // Starting values for the iteration thresholds and step factors. A CONVP block at the end of the
  // zone table can replace them, so this has to run before readsolu_lists.
  const i64 itcht[] = {30, 50, 75, 100};
  const double dtfac[] = {2.0, 1.5, 1.0, 0.8, 0.6, 0.5};
  for (i64 k = 1; k <= 4; ++k) S.ITCHT(k) = itcht[k - 1];
  for (i64 k = 1; k <= 6; ++k) S.DTFAC(k) = dtfac[k - 1];
}

void read_output_control() {
  fio::write(UNIT_SOLU_OUT, FMT_OUTPUT_HEAD);
  Rec rec;
  solurec::data_record(rec);
  ChemZones& z = chemzones;
  solurec::read_all(rec.str(), {&S.NWFREQ, &z.NWNODE, &z.NWPRI, &z.NWMIN, &z.NWAQ, &z.NWADS, &z.NWEXC,
                                &S.ICONFLAG, &S.MINFLAG, &S.IGASFLAG});
  // A negative frequency also turns on ITERALL, so the flag is taken before the sign is dropped:
  // -5 gives ITERALL = 1 and NWFREQ = 5.
  S.ITERALL = S.NWFREQ < 0 ? 1 : 0;
  S.NWFREQ = S.NWFREQ < 0 ? -S.NWFREQ : S.NWFREQ;
  fio::write(UNIT_SOLU_OUT, FMT_OUTPUT_FLAGS,
             {S.NWFREQ, z.NWNODE, z.NWPRI, z.NWMIN, z.NWAQ, z.NWADS, z.NWEXC, S.ICONFLAG, S.MINFLAG, S.IGASFLAG});
  // The size of the text table bounds the flag: 2 selects "mg/L", while a flag outside the table
  // leaves the unit text unchanged.
  if (S.ICONFLAG >= 0 && S.ICONFLAG < static_cast<i64>(std::size(CONC_UNITS))) S.CONCUNIT.set(CONC_UNITS[S.ICONFLAG]);
  if (S.MINFLAG >= 0 && S.MINFLAG < static_cast<i64>(std::size(MIN_UNITS))) S.MINUNIT.set(MIN_UNITS[S.MINFLAG]);
}

}  // namespace

// The calls follow the order of the records in solute.inp, which is read once from front to back,
// so they cannot be rearranged. The counts from read_output_control decide which lists
// readsolu_lists expects.
void READSOLU() {
  QV_VERSION(FMT_VERS);
  open_files();
  read_title();
  read_options();
  read_constraints();
  read_file_names();
  read_weighting();
  read_convergence();
  read_output_control();
  readsolu_lists();
}
