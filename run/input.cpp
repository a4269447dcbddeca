/// The keyword loop of flow.inp and the blocks of run parameters and options.
#include "run/input.hpp"

#include <cmath>

#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/stepstate.hpp"
#include "run/inprec.hpp"
#include "run/input_blocks.hpp"
#include "run/inputstate.hpp"
#include "run/messages.hpp"
#include "meshgen/meshm.hpp"

// Drives the reading of flow.inp: INPUT resets the shared state, then takes one keyword record at
// a time and hands control to the block routine found in KEYWORDS, which consumes its own records
// and returns at the next keyword. The blocks communicate through process-wide tables, so their
// order in the file matters: MULTI sets the dimensions that PARAM and DIFFU use as list lengths.
// Recoverable errors add to ERRCNT and reading continues. After the last keyword come the steps
// that need the whole input, such as missing defaults and the INDOM records.
i64 ENDFI_READ;
InputState INPST;

namespace {

constexpr std::string_view FMT_KEYWORD = "(A5,A75)";
constexpr std::string_view FMT_ENDFI =
    "(/,' HAVE READ KEYWORD *ENDFI* IN FILE INPUT ---',' BYPASS FLOW SIMULATION   ',62('*'),/,' OPTIONAL  PRINTOUT OF INPUT DATA (FOR MOP(7).NE.0) IS',' AVAILABLE')";
constexpr std::string_view FMT_UNKNOWN_BOX =
    "(A1,/,23X,86('*'),/,23X,'*',84X,'*',/,23X,'*',5X,'Comments in Input Data (have ','encountered',I4,' records with unknown keywords)',4X,'*',/,23X,'*',30X,'(print up to 50 of them)',30X,'*',/,23X,'*',84X,'*',/,23X,86('*'),/,23X,'*',84X,'*')";
constexpr std::string_view FMT_UNKNOWN_REC = "(23X,'*  ',A80,'  *')";
constexpr std::string_view FMT_UNKNOWN_END = "(23X,'*',84X,'*',/,23X,86('*'))";
constexpr std::string_view FMT_SELEC_WARN =
    "(' WWWWW WARNING WWWWW:',' IE(1) =',I5,' IN BLOCK *SELEC* IS TOO LARGE; CAN READ AT MOST',' 64 RECORDS',/)";
constexpr std::string_view FMT_8E = "(8E10.4)";
constexpr std::string_view FMT_9E = "(9E10.4)";
constexpr std::string_view FMT_16I5 = "(16I5)";

// Set by block_param and cleared by at_start; it tells INPUT whether the defaults still have to be
// applied.
bool param_read = false;

/// Values read into a table of capacity cap: n values arrive in records of eight; those
/// beyond the capacity are read (so the records stay in step) and dropped with one input error.
void read_capped(const char* block, const char* what, double* dst, i64 n, i64 cap) {
  // The block name must have at least five characters, because the view takes five without looking
  // for a terminator.
  if (!read_real_list(UNIT_INP, FMT_8E, 8, dst, n, cap))
    input_error(MSG_OVER_CAPACITY, {std::string_view(block, 5), what, n, cap, cap});
}

/// Defaults of the run parameters; applied whether or not a PARAM block was read.
void param_defaults() {
  // A blank numeric field reads as zero, so zero stands for "not given" here and cannot be
  // requested as a value. WUP treats negative input the same way.
  if (PARAMS.NOITE == 0) PARAMS.NOITE = 8;
  if (PARAMS.KDATA == 0) PARAMS.KDATA = 1;
  if (PARAMS.MCYPR == 0) PARAMS.MCYPR = 1;
  if (PARAMS.REDLT == 0) PARAMS.REDLT = 4;
  if (PARAMS.SCALE == 0) PARAMS.SCALE = 1;
  if (PARAMS.RE1 == 0) PARAMS.RE1 = 1e-5;
  if (PARAMS.RE2 == 0) PARAMS.RE2 = 1;
  if (PARAMS.FOR == 0) PARAMS.FOR = 1;
  if (PARAMS.WUP <= 0) PARAMS.WUP = 1;
  if (PARAMS.WNR == 0) PARAMS.WNR = 1;
  if (PARAMS.U == 0) PARAMS.U = 0.1;
  if (PARAMS.DELTMN == 0) PARAMS.DELTMN = 1e-4;
  if (PARAMS.MOP(21) == 0) PARAMS.MOP(21) = 5;
}

void block_param() {
  param_read = true;
  inp_read("(2I2,3I4,24I1,4E10.4)",
           {&PARAMS.NOITE, &PARAMS.KDATA, &PARAMS.MCYC, &PARAMS.MSEC, &PARAMS.MCYPR,
            fio::In::ints(PARAMS.MOP.data(), MMOP), &PARAMS.DIFF0, &PARAMS.TEXP, &PARAMS.BE,
            &PARAMS.RCOUR});
  if (PARAMS.MOP(21) == 0) PARAMS.MOP(21) = 5;
  inp_read("(4E10.4,A5,F5.3,3E10.4)",
           {&PARAMS.TSTART, &PARAMS.TIMAX, &PARAMS.DELTEN, &PARAMS.DELTMX, &PARAMS.ELST,
            &PARAMS.DELTMN, &PARAMS.GF, &PARAMS.REDLT, &PARAMS.SCALE});
  // The value "wdata" in ELST announces extra records right here: a count, then one name per
  // record. They must be consumed before the time steps or the following reads would be out of
  // step.
  if (PARAMS.ELST == "wdata") {
    inp_read_list({&PARAMS.NOBSEL});
    i64 n = PARAMS.NOBSEL;
    for (i64 j = 1; j <= n; ++j) {
      FStr<5> name{};
      inp_read("(A5)", {&name});
      // Names beyond MOBSEL are read but not stored, which keeps the file position right; the
      // count is cut to the capacity afterwards.
      if (j <= MOBSEL) PARAMS.OBSEL(j) = name;
    }
    if (n > MOBSEL) {
      input_error(MSG_OVER_CAPACITY, {"PARAM", "NOBSEL", n, MOBSEL, MOBSEL});
      PARAMS.NOBSEL = MOBSEL;
    }
    if (n < 0) PARAMS.NOBSEL = 0;
    fio::open(UNIT_GASOBS, "GASOBS.DAT", fio::Status::Unknown);
  }
  if (PARAMS.DELTEN < 0) {
    // A negative DELTEN is a count of step records, not a step. For example -2 gives NDLT = 2 and
    // 16 values to read, after which DELTEN takes the first of them as the initial step.
    PARAMS.NDLT = static_cast<i64>(-PARAMS.DELTEN);
    read_capped("PARAM", "8*NDLT", PARAMS.DLT.data(), 8 * PARAMS.NDLT, MDLT);
    // The count is rounded down to whole records of eight, so that 8 * NDLT never runs past DLT.
    if (8 * PARAMS.NDLT > MDLT) PARAMS.NDLT = MDLT / 8;
    PARAMS.DELTEN = PARAMS.DLT(1);
  } else {
    PARAMS.NDLT = 0;
  }
  inp_read(FMT_9E, {&PARAMS.RE1, &PARAMS.RE2, &PARAMS.U, &PARAMS.WUP, &PARAMS.WNR, &PARAMS.DFAC,
                    &PARAMS.FOR});
  // The defaults have to follow the third record, since its blank fields would put zeros back into
  // RE1, RE2 and the others.
  param_defaults();
  STEPSTATE.KCYC = 0;
  STEPSTATE.ITER = 0;
  STEPSTATE.ITERC = 0;
  STEPSTATE.TZERO = PARAMS.TSTART;
  // The list length comes from NKIC as it stands now: four values with the starting dimensions,
  // where NKIC is 3. A MULTI block that changes NKIC must therefore come before PARAM.
  inp_read("(4E20.13)", {fio::In::reals(PARAMS.DEP.data(), DIMS.NKIC + 1)});
}

// An nkic of zero means "same as nk". The derived dimensions are computed last, once all the basic
// ones are in place.
void set_dims(i64 nk, i64 neq, i64 nph, i64 nb, i64 nkic) {
  DIMS.NK = nk;
  DIMS.NEQ = neq;
  DIMS.NPH = nph;
  DIMS.NB = nb;
  DIMS.NKIC = nkic == 0 ? nk : nkic;
  derive_dims();
}

void block_multi() {
  i64 v[16] = {};
  inp_read(FMT_16I5, {fio::In::ints(v, 16)});
  struct Check { const char* name; i64 value, hi; };
  // The limits apply to what will be used, not always to the raw field: NB is checked as a sum
  // with NK, and a zero NKIC is replaced by NK first. The input 3, 4, 3, 6, 0 is checked as 3, 4,
  // 3, 9 and 3.
  const Check checks[] = {
      {"NK", v[0], MNK}, {"NEQ", v[1], MNEQ}, {"NPH", v[2], MNPH},
      {"NB + NK", v[3] + v[0], MNB}, {"NKIC", v[4] == 0 ? v[0] : v[4], v[0] < MNK ? v[0] : MNK},
  };
  for (const Check& c : checks) {
    if (c.value < 1 || c.value > c.hi) {
      // The first failing value ends the block before set_dims, so the earlier dimensions remain
      // in force as a whole.
      input_error(MSG_DIMENSION, {c.name, c.value, c.hi, DIMS.NK, DIMS.NEQ, DIMS.NPH, DIMS.NB});
      return;
    }
  }
  set_dims(v[0], v[1], v[2], v[3], v[4]);
}

void block_times() {
  i64 nprte = 0;
  double dtprin = 0;
  inp_read("(2I5,2E10.4)", {&OPTIONS.NPRT, &nprte, &OPTIONS.DTPRT, &dtprin});
  i64 n = OPTIONS.NPRT < 0 ? 0 : OPTIONS.NPRT;
  read_capped("TIMES", "NPRT", OPTIONS.TPRINT.data(), n, MTPRINT);
  OPTIONS.NPRT = n < MTPRINT ? n : MTPRINT;
  // Further print times are generated from the last one read. With times 10 and 20, nprte = 4 and
  // dtprin = 5, the entries 25 and 30 are added; with no times read, the first entry is dtprin
  // itself.
  if (nprte > OPTIONS.NPRT && dtprin > 0) {
    if (nprte > MTPRINT) {
      input_error(MSG_OVER_CAPACITY, {"TIMES", "NPRTE", nprte, MTPRINT, MTPRINT});
      nprte = MTPRINT;
    }
    for (i64 i = OPTIONS.NPRT + 1; i <= nprte; ++i)
      OPTIONS.TPRINT(i) = (i > 1 ? OPTIONS.TPRINT(i - 1) : 0.0) + dtprin;
    OPTIONS.NPRT = nprte;
  }
}

void block_selec() {
  inp_read(FMT_16I5, {fio::In::ints(OPTIONS.IE.data(), MIE)});
  // IE(1) is the number of records of eight reals that follow. Zero or less still reads one
  // record, so the block has at least two records after its keyword.
  i64 n = OPTIONS.IE(1) < 1 ? 1 : OPTIONS.IE(1);
  if (n > 64) {
    fio::write(UNIT_OUT, FMT_SELEC_WARN, {OPTIONS.IE(1)});
    n = 64;
  }
  inp_read(FMT_8E, {fio::In::reals(OPTIONS.FE.data(), 8 * n)});
}

void block_solvr() {
  LSOLV.ISOLVR = 1;
  inp_read("(I1,2X,A2,3X,A2,2E10.4)", {&LSOLV.MATSLV, &LSOLV.ZPROCS, &LSOLV.OPROCS, &LSOLV.RITMAX, &LSOLV.CLOSUR});
}

void block_react() { inp_read("(30I1)", {fio::In::ints(OPTIONS.MOPR.data(), MMOPR)}); }

void block_outpt() { inp_read_list({&OPTIONS.IOUTPT, &OPTIONS.NXP, &OPTIONS.NYP, &OPTIONS.NZP}); }

void block_diffu() {
  // Each k starts a new record holding NPH values, so both counts must already be set when this
  // block is met.
  for (i64 k = 1; k <= DIMS.NK; ++k) inp_read(FMT_9E, {fio::In::reals(OPTIONS.DIFCO.col(k), DIMS.NPH)});
}

void block_chemp() {
  // The seven records hold 32 values in all, stored without gaps: they start at positions 1, 6,
  // 11, 16, 21, 26 and 30.
  static constexpr i64 counts[] = {5, 5, 5, 5, 5, 4, 3};
  i64 at = 1;
  for (i64 c : counts) {
    inp_read(FMT_8E, {fio::In::reals(INPST.CHEMP.at(at), c)});
    at += c;
  }
}

void block_start() { OPTIONS.ISTART = 1; }
void block_noop() {}
void block_nover() { OPTIONS.IVERS = 0; }
void block_meshm() {
  MESHM();
}

void list_unknown_keywords() {
  if (INPST.NUNKW <= 0) return;
  fio::write(UNIT_OUT, FMT_UNKNOWN_BOX, {std::string_view("\f", 1), INPST.NUNKW});
  // NUNKW counts all unknown records while only the first MUNKW are kept, so the heading can
  // announce more records than are listed.
  i64 n = INPST.NUNKW < MUNKW ? INPST.NUNKW : MUNKW;
  for (i64 j = 1; j <= n; ++j) fio::write(UNIT_OUT, FMT_UNKNOWN_REC, {INPST.UNKW(j)});
  fio::write(UNIT_OUT, FMT_UNKNOWN_END);
}

// Flags and counters that the blocks only raise must be cleared here, before the first keyword.
// The dimensions set near the end hold unless a MULTI block replaces them.
void at_start() {
  OPTIONS.MOPR = {};
  OPTIONS.MOPR(1) = 2;
  OPTIONS.MOPR(4) = 1;
  OPTIONS.IOUTPT = OPTIONS.NXP = OPTIONS.NYP = OPTIONS.NZP = 0;
  INPST.NFOFT = INPST.NGOFT = INPST.NCOFT = 0;
  INPST.NFOFTK = INPST.NGOFTK = INPST.NCOFTK = 0;
  OPTIONS.ISTART = 0;
  PARAMS.DELTMX = 0;
  OPTIONS.NPRT = 0;
  ERRCNT = 0;
  ENDFI_READ = 0;
  PARAMS.DEP = {};
  INPST.NPOISE = 0;
  INPST.NUNKW = 0;
  INPST.NELREC = 0;
  INPST.NINDOM = 0;
  INPST.ELEME_READ = 0;
  NMINC = 0;
  LSOLV.ISOLVR = 0;
  ROCKTAB.IRPD = 5;
  ROCKTAB.ICPD = 1;
  ROCKTAB.CPD(1) = 0;
  ROCKTAB.CPD(2) = 0;
  ROCKTAB.CPD(3) = 1;
  set_dims(3, 4, 3, 6, 0);
  param_read = false;
}

// A null block marks a word that ends the input; INPUT then tells ENDFI from ENDCY by the word
// itself.
struct Keyword {
  std::string_view word;
  void (*block)();
};

/// The keywords, matched in this order on all five characters.
constexpr Keyword KEYWORDS[] = {
    {"PARAM", block_param}, {"ELEME", block_eleme}, {"CONNE", block_conne},
    {"GENER", block_gener}, {"INCON", block_incon}, {"START", block_start},
    {"RESTA", block_noop},  {"ENDCY", nullptr},     {"ENDFI", nullptr},
    {"ROCKS", block_rocks}, {"MULTI", block_multi}, {"TIMES", block_times},
    {"SELEC", block_selec}, {"RPCAP", block_rpcap}, {"MESHM", block_meshm},
    {"INDOM", block_indom}, {"NOVER", block_nover}, {"FOFT ", block_foft},
    {"GOFT ", block_goft},  {"DIFFU", block_diffu}, {"COFT ", block_coft},
    {"CHEMP", block_chemp}, {"SOLVR", block_solvr}, {"REACT", block_react},
    {"OUTPT", block_outpt}, {"POISE", block_poise},
};

}  // namespace

void INPUT() {
  at_start();
  for (;;) {
    FStr<5> word{};
    FStr<75> rest{};
    inp_read(FMT_KEYWORD, {&word, &rest});
    const Keyword* hit = nullptr;
    for (const Keyword& k : KEYWORDS)
      if (word == k.word) { hit = &k; break; }
    if (!hit) {
      ++INPST.NUNKW;
      // The two parts are joined again into the full 80 columns for the later listing. Data
      // records left behind by a block also end up here, as they match no keyword.
      if (INPST.NUNKW <= MUNKW) INPST.UNKW(INPST.NUNKW) = word.str() + rest.str();
      continue;
    }
    if (hit->block) {
      hit->block();
      continue;
    }
    if (word == "ENDFI") {
      fio::write(UNIT_OUT, FMT_ENDFI);
      // ERRCNT is raised although nothing is wrong with the data; ENDFI_READ distinguishes this
      // case from real input errors.
      ++ERRCNT;
      ENDFI_READ = 1;
    }
    break;
  }
  if (!param_read) param_defaults();
  list_unknown_keywords();
  // This waits for the end of the loop so that INDOM may precede ROCKS in the file.
  apply_indom();
}
