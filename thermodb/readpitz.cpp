/// READPITZ: the Pitzer ion-interaction parameters of a database file.
///
/// Outline: open the file; the "StartPitzerParams" keyword and the "miscellaneous" part (the
/// eight temperatures and the eight A-phi values, fitted); the entry sections in their fixed
/// order (cation-anion, like-sign, neutral-ion, nn, nn', triplets, neutral-cation-anion,
/// nnn'), each entry stored when all its species are in the run and echoed to runlog.out;
/// the alpha parameters from the charges; zero parameters for every pair the file did not
/// supply; the formulation options MOPR(22), MOPR(23).
#include <string_view>

#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/listrecords.hpp"
#include "common/params.hpp"
#include "common/pitzer.hpp"
#include "common/rxtables.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

namespace {

// Moves a whole record as text: a shorter one is filled with blanks and anything beyond column 80
// is not seen by the reader.
constexpr std::string_view FMT_A80 = "(A80)";
constexpr std::string_view FMT_STARS = "(5X,/,'************************************',/)";
constexpr std::string_view FMT_NOW_READING =
    "('    --> Now reading ',A20,' for ion interaction parameters',/)";
// Eight values are written with this layout of four; the format is then used again from its start,
// which gives two lines.
constexpr std::string_view FMT_4F = "(5X,4F10.4)";
constexpr std::string_view FMT_NO_KEYWORD =
    "(' Cannot find keyword \"StartPitzerParams\" at end of thermo DB',/,' needed to read Pitzer interaction parameters')";
constexpr std::string_view FMT_NO_MISC =
    "(' Cannot find \"Miscellaneous\" heading in the Pitzer',/,'  ion interaction parameters section of the thermo DB')";
constexpr std::string_view FMT_CA =
    "(I5,2(3X,A20),/,3X,A20,6(1X,E10.4),/,3X,A20,6(1X,E10.4),/,3X,A20,6(1X,E10.4),/,3X,A20,6(1X,E10.4),/)";
// The last field receives a single blank from like_sign and so prints an empty line under the
// entry.
constexpr std::string_view FMT_THETA_CC = "(I5,2(3X,A20),/,3X,A20,6(1X,E10.4),/,3X,A70)";
constexpr std::string_view FMT_THETA_AA = "(I5,2(3X,A20),/,3X,A20,6(1X,E10.4),/)";
// Six coefficients are passed to a group of four, so the last two go to a further line when the
// group is used again. The caa and nca layouts work in the same way.
constexpr std::string_view FMT_LAMBDA = "(I5,2(3X,A20),/,3X,A20,4(1X,E10.4),/)";
constexpr std::string_view FMT_PSI_CCA = "(I5,3(3X,A20),/,3X,A20,6(1X,E10.4),/)";
constexpr std::string_view FMT_PSI_CAA = "(I5,3(3X,A20),/,3X,A20,4(1X,E10.4),/)";
constexpr std::string_view FMT_ZETA = "(I5,3(3X,A20),/,3X,A20,4(1X,E10.4),/)";
constexpr std::string_view FMT_NOT_USED =
    "('  These combinations are not accounted for in the present',' model',/)";
constexpr std::string_view FMT_TOO_MANY =
    "(/,1X,'Error: more than ',I5,' ',A,' entries in the Pitzer parameters - stop')";
constexpr std::string_view FMT_NO_SEPARATOR =
    "(1X,'Warning: the line after the heading ',A,/,1X,'is not a separator line; it is passed over: ',A)";
constexpr std::string_view MSG_OPEN1 = " Error opening";
constexpr std::string_view MSG_OPEN2 = " stop";
constexpr std::string_view MSG_MISC = " Error reading Miscellaneous section: stop ";
constexpr std::string_view MSG_TPOINTS = "  Temperature Points:";
constexpr std::string_view MSG_APHI = "  Debel Huckel Aphi:";
constexpr std::string_view MSG_FINISHED = " >>>> Finished reading Pitzer interaction parameters";
constexpr std::string_view MSG_END1 = "    END READING ION-INTERACTION DATA";
constexpr std::string_view MSG_OPTIONS = "Pitzer Model formulation options:";
constexpr std::string_view MSG_FULL = "    >>Full Harvie-Moller-Weare formulation installed";
constexpr std::string_view MSG_STANDARD = "    >>Standard Harvie-Moller-Weare Fomulation";
constexpr std::string_view MSG_NO_NCA = "    >>Neutral-cation-anion terms are ignored";
constexpr std::string_view MSG_NO_TERNARY = "    >>All other ternary terms are ignored";
constexpr std::string_view MSG_NO_THETA = "    >>Cation-cation and anion-anion terms are ignored";
constexpr std::string_view MSG_NO_ISTR = "    >>Ionic strength dependence of the mixing terms ignored";
// Compared as a prefix, so a separator line may continue with any characters after these.
constexpr std::string_view SEPARATOR = "+---------------";

/// The entry sections in file order, their headings and read-error messages.
enum Sec { CA, LIKE, NEUION, NN, NNP, TRIP, NCA, NNNP, NSEC };
// Indexed by Sec and compared with the raw line, so case and spelling must match the file.
// sections() looks up entry s + 1, hence the entry for CA is never compared; miscellaneous()
// passes that heading.
constexpr std::string_view HEADING[NSEC] = {"",          "cc' and aa' combi", "nc and na combi",
                                            "nn combi",  "nn' combi",         "cc'a and aa'c combi",
                                            "nca combi", "nnn' combi"};
constexpr std::string_view SEC_ERROR[NSEC] = {
    " Error reading CA combinations: stop ",        " Error reading CC and AA combinations: stop ",
    " Error reading NC and NA combinations: stop ", " Error reading NN combinations: stop ",
    " Error reading NN' combinations: stop ",       " Error reading CCA and CAA combinations: stop ",
    " Error reading NCA combinations: stop ",       " Error reading NNN combinations: stop "};
// A section marked false still has its heading recognised, which keeps the order of sections
// intact, but its lines are skipped without being parsed. Setting one to true also needs a case in
// entry().
constexpr bool USED[NSEC] = {true, true, true, false, false, true, true, false};

// The state of one reading, reached by the helpers through R. line is overwritten by each read, so
// whatever is needed from it later must be copied first. supplied is indexed by pair number less
// one and tells clear_unsupplied() which pairs already have coefficients.
struct Reader {
  FStr<20> file{};
  FStr<80> line{};
  FStr<80> separator{};  ///< the separator line last read (for the echo)
  bool supplied[mpair] = {};

  [[noreturn]] void fail(std::string_view msg) {
    fio::write_list(fio::STDOUT, {msg, file});
    stop_run(EXIT_FAILED);
  }
  bool get() {
    // Cleared first so that a failed read cannot leave the previous record to be taken for a new
    // one. End of file and a read fault both return false.
    line.set("");
    return fio::read(UNIT_PITZER, FMT_A80, {&line}) == fio::IO_OK;
  }
  void need(std::string_view err) {
    if (!get()) fail(err);
  }
  bool begins(std::string_view s) const { return std::string_view(line.c, 80).substr(0, s.size()) == s; }
  /// First n characters of the line, normalised.
  std::string_view normalised_head(FStr<80>& w, std::size_t n) const {
    // The work is done on the caller's copy, which keeps line as read for echoes and prefix tests.
    // The returned view points into w, so w must outlive it.
    w = line;
    normname(w);
    return std::string_view(w.c, n);
  }
  /// Free-form values over as many records as they need.
  void values(std::string_view err, double* v, i64 n) {
    const fio::In items[] = {fio::In::reals(v, n)};
    if (read_list_records(UNIT_PITZER, line, std::span<const fio::In>(items)) != fio::IO_OK) fail(err);
  }
  /// Six coefficient lines (two words, then the value).
  void coefficients(std::string_view err, double* c) {
    // Each coefficient has its own line, and the two words before it are read and dropped. The
    // callers' arrays have six elements, so MPITZC must not exceed 6.
    for (int k = 0; k < MPITZC; ++k) {
      need(err);
      FStr<20> w1{}, w2{};
      if (fio::read_list_text(std::string_view(line.c, 80), {&w1, &w2, &c[k]}) != fio::IO_OK) fail(err);
    }
  }
  void pass(std::string_view err, int n) {
    for (int k = 0; k < n; ++k) need(err);
  }
};

// Set by READPITZ before it calls a helper; the functions below dereference it without a test.
Reader* R = nullptr;

/// First position in a species list (icat, ian or ineu of count n) whose name is s, 0 none;
/// after = the position to start after.
i64 find_in(const Arr1<i64, MAQ>& list, i64 n, const Name20& s, i64 after = 0) {
  // Passing the last hit as after continues the search. For a list named na+, k+, na+ and s = na+
  // the calls return 1, then 3 with after = 1, then 0 with after = 3.
  for (i64 k = after + 1; k <= n; ++k)
    if (chemsys.name_aq(list(k)) == s) return k;
  return 0;
}

/// A new entry of a list of room mpair; more stop the run.
i64 new_entry(i64& count, std::string_view what) {
  // Tested before the count grows, so the returned row lies in 1..mpair and can be stored to
  // directly.
  if (count >= mpair) {
    fio::write(fio::STDOUT, FMT_TOO_MANY, {mpair, what});
    fio::write(UNIT_RUNLOG, FMT_TOO_MANY, {mpair, what});
    stop_run(EXIT_FAILED);
  }
  return ++count;
}

// A template because the coefficient tables differ in type. Rows and columns count from 1, the
// source array from 0.
template <class Tab>
void store(Tab& t, i64 row, const double* c) {
  for (i64 k = 1; k <= MPITZC; ++k) t(row, k) = c[k - 1];
}

// Reads the full entry before looking up the species, because an entry of species outside the run
// must still be consumed to leave the file at the next one. With six coefficients in a block that
// is 3 + 6 + 1 + 6 + 1 + 6 + 1 + 6 = 30 lines after the line of names.
void cation_anion(const Name20* nm) {
  const PitzPairs& pp = pitzpairs;
  PitzPar& par = pitzpar;
  std::string_view err = SEC_ERROR[CA];
  double b0[6], b1[6], b2[6], cp[6];
  R->pass(err, 3);
  R->coefficients(err, b0);
  R->pass(err, 1);
  R->coefficients(err, b1);
  R->pass(err, 1);
  R->coefficients(err, b2);
  R->pass(err, 1);
  R->coefficients(err, cp);
  const i64 c = find_in(pp.icat, pp.ncat, nm[0]), a = find_in(pp.ian, pp.nan, nm[1]);
  if (c == 0 || a == 0) return;
  // Cation-anion pairs have the lowest pair numbers, so the pair number serves directly as the
  // table row here, unlike in neutral_ion().
  const i64 p = pp.ipair(c, a);
  store(par.betat0, p, b0);
  store(par.betat1, p, b1);
  store(par.betat2, p, b2);
  store(par.cmxt, p, cp);
  R->supplied[p - 1] = true;
  fio::write(UNIT_RUNLOG, FMT_CA,
             {p, nm[0], nm[1], "betat0: ", fio::Out::reals(b0, 6), "betat1: ", fio::Out::reals(b1, 6),
              "betat2: ", fio::Out::reals(b2, 6), "cmxt: ", fio::Out::reals(cp, 6)});
}

/// Like-sign entries of one list (cations or anions) for the names nm: every member of the first
/// name with the first member of the second; echo(n) writes entry n.
template <class Echo>
void like_entries(const Arr1<i64, MAQ>& list, i64 nlist, const Name20* nm, const double* th, i64& count,
                  Arr2<double, mpair, MPITZC>& tab, Arr1<i64, mpair>& m1, Arr1<i64, mpair>& m2, Echo echo) {
  const i64 j = find_in(list, nlist, nm[1]);
  if (j == 0) return;
  // The search resumes after each hit, so a name carried by several members of the list gives one
  // entry for each of them.
  for (i64 i = find_in(list, nlist, nm[0]); i > 0; i = find_in(list, nlist, nm[0], i)) {
    const i64 n = new_entry(count, "theta");
    store(tab, n, th);
    // These are positions in the cation or anion list, not aqueous species numbers; the species is
    // found through icat or ian.
    m1(n) = i, m2(n) = j;
    echo(n);
  }
}

// The entry does not say which sign it concerns, so the names are tried in both lists. Two cations
// fill theta_cc, two anions theta_aa, and a pair with a name in neither list or one in each is
// read and dropped.
void like_sign(const Name20* nm) {
  const PitzPairs& pp = pitzpairs;
  PitzPar& par = pitzpar;
  double th[6];
  R->pass(SEC_ERROR[LIKE], 1);
  R->coefficients(SEC_ERROR[LIKE], th);
  like_entries(pp.icat, pp.ncat, nm, th, par.ntheta_cc, par.theta_cc, par.itheta_cc1, par.itheta_cc2, [&](i64 n) {
    fio::write(UNIT_RUNLOG, FMT_THETA_CC, {n, nm[0], nm[1], "theta_cc: ", fio::Out::reals(th, 6), " "});
  });
  like_entries(pp.ian, pp.nan, nm, th, par.ntheta_aa, par.theta_aa, par.itheta_aa1, par.itheta_aa2, [&](i64 n) {
    fio::write(UNIT_RUNLOG, FMT_THETA_AA, {n, nm[0], nm[1], "theta_aa: ", fio::Out::reals(th, 6)});
  });
}

void neutral_ion(const Name20* nm) {
  const PitzPairs& pp = pitzpairs;
  PitzPar& par = pitzpar;
  double la[6];
  R->pass(SEC_ERROR[NEUION], 1);
  R->coefficients(SEC_ERROR[NEUION], la);
  const i64 n = find_in(pp.ineu, pp.nneu, nm[0]);
  if (n == 0) return;
  // The second name may be a cation or an anion, so both lists are searched and the one that holds
  // it decides the table.
  const i64 c = find_in(pp.icat, pp.ncat, nm[1]), a = find_in(pp.ian, pp.nan, nm[1]);
  if (c > 0) {
    // In ipair the rows after the ncat cations belong to the neutral species with cations, and the
    // nneu rows after those to the same species with anions.
    const i64 p = pp.ipair(pp.ncat + n, c);
    // Pair numbers run through all three kinds of pair, while each lambda table starts at row 1.
    // With npair_ca = 12 and npair_nc = 15, pair 14 is row 2 of lambda_nc and pair 17 is row 2 of
    // lambda_na. The supplied flag keeps the full pair number.
    store(par.lambda_nc, p - pp.npair_ca, la);
    R->supplied[p - 1] = true;
    fio::write(UNIT_RUNLOG, FMT_LAMBDA, {p, nm[0], nm[1], "lambda: ", fio::Out::reals(la, 6)});
  }
  if (a > 0) {
    const i64 p = pp.ipair(pp.ncat + pp.nneu + n, a);
    store(par.lambda_na, p - pp.npair_nc, la);
    R->supplied[p - 1] = true;
    fio::write(UNIT_RUNLOG, FMT_LAMBDA, {p, nm[0], nm[1], "lambda: ", fio::Out::reals(la, 6)});
  }
}

/// Every combination of members of the three lists whose names are nm[0..2].
template <class F>
void each_triplet(const Arr1<i64, MAQ>& l1, i64 n1, const Arr1<i64, MAQ>& l2, i64 n2,
                  const Arr1<i64, MAQ>& l3, i64 n3, const Name20* nm, F f) {
  // Each loop restarts its own search from the last hit, and f receives list positions. If one
  // name has no member in its list, f is not called and the entry leaves no trace.
  for (i64 i = find_in(l1, n1, nm[0]); i > 0; i = find_in(l1, n1, nm[0], i))
    for (i64 j = find_in(l2, n2, nm[1]); j > 0; j = find_in(l2, n2, nm[1], j))
      for (i64 k = find_in(l3, n3, nm[2]); k > 0; k = find_in(l3, n3, nm[2], k)) f(i, j, k);
}

void triplet(const Name20* nm) {
  const PitzPairs& pp = pitzpairs;
  PitzPar& par = pitzpar;
  double ps[6];
  R->pass(SEC_ERROR[TRIP], 1);
  R->coefficients(SEC_ERROR[TRIP], ps);
  // The first name must be a cation and the third an anion in both searches; the second decides
  // between psit_cca and psi_caa. An entry written in another order matches neither.
  each_triplet(pp.icat, pp.ncat, pp.icat, pp.ncat, pp.ian, pp.nan, nm, [&](i64 i, i64 j, i64 k) {
    const i64 n = new_entry(par.npsi_cca, "psi");
    store(par.psit_cca, n, ps);
    par.ipsi_cca1(n) = i, par.ipsi_cca2(n) = j, par.ipsi_cca3(n) = k;
    fio::write(UNIT_RUNLOG, FMT_PSI_CCA, {n, nm[0], nm[1], nm[2], "psit_cca: ", fio::Out::reals(ps, 6)});
  });
  each_triplet(pp.icat, pp.ncat, pp.ian, pp.nan, pp.ian, pp.nan, nm, [&](i64 i, i64 j, i64 k) {
    const i64 n = new_entry(par.npsi_caa, "psi");
    store(par.psi_caa, n, ps);
    par.ipsi_caa1(n) = i, par.ipsi_caa2(n) = j, par.ipsi_caa3(n) = k;
    fio::write(UNIT_RUNLOG, FMT_PSI_CAA, {n, nm[0], nm[1], nm[2], "psi_caa: ", fio::Out::reals(ps, 6)});
  });
}

void neutral_cation_anion(const Name20* nm) {
  const PitzPairs& pp = pitzpairs;
  PitzPar& par = pitzpar;
  double ze[6];
  R->pass(SEC_ERROR[NCA], 1);
  R->coefficients(SEC_ERROR[NCA], ze);
  // The names must come in the order neutral, cation, anion, since each is looked up in one list
  // alone.
  each_triplet(pp.ineu, pp.nneu, pp.icat, pp.ncat, pp.ian, pp.nan, nm, [&](i64 i, i64 j, i64 k) {
    const i64 n = new_entry(par.nzeta, "zeta");
    store(par.zeta_nca, n, ze);
    par.izeta1(n) = i, par.izeta2(n) = j, par.izeta3(n) = k;
    fio::write(UNIT_RUNLOG, FMT_ZETA, {n, nm[0], nm[1], nm[2], "zeta_nca: ", fio::Out::reals(ze, 6)});
  });
}

/// The first line of an entry of section s: its names, normalised, and the entry's lines.
void entry(Sec s) {
  FStr<80> w;
  // Names are taken from the normalised copy because they are compared with name_aq; Ca++ in the
  // file becomes ca+2.
  R->normalised_head(w, 80);
  Name20 nm[3]{};
  const int nnames = s == TRIP || s == NCA ? 3 : 2;
  const int st = nnames == 3 ? fio::read_list_text(std::string_view(w.c, 80), {&nm[0], &nm[1], &nm[2]})
                             : fio::read_list_text(std::string_view(w.c, 80), {&nm[0], &nm[1]});
  if (st != fio::IO_OK) R->fail(SEC_ERROR[s]);
  switch (s) {
    case CA:
      cation_anion(nm);
      break;
    case LIKE:
      like_sign(nm);
      break;
    case NEUION:
      neutral_ion(nm);
      break;
    case TRIP:
      triplet(nm);
      break;
    case NCA:
      neutral_cation_anion(nm);
      break;
    // Not reached from sections(), which skips the lines of unused sections before it calls
    // entry().
    default:
      break;
  }
}

/// The keyword, the miscellaneous part and the A-phi fit, up to the cation-anion heading.
void miscellaneous() {
  FStr<80> w;
  for (;;) {
    if (!R->get()) {
      fio::write(fio::STDOUT, FMT_NO_KEYWORD);
      fio::write(UNIT_RUNLOG, FMT_NO_KEYWORD);
      stop_run(EXIT_FAILED);
    }
    // The keyword has 17 letters and 20 columns are searched, so it must begin in columns 1 to 4,
    // with capitals as written.
    if (std::string_view(R->line.c, 20).find("StartPitzerParams") != std::string_view::npos) break;
  }
  for (;;) {
    if (!R->get()) {
      fio::write(fio::STDOUT, FMT_NO_MISC);
      fio::write(UNIT_RUNLOG, FMT_NO_MISC);
      stop_run(EXIT_FAILED);
    }
    FStr<80> head{};
    // Unlike the keyword, this heading is normalised before the test, so capitals and leading
    // blanks are accepted as long as the word lies within the first 20 columns.
    head.set(std::string_view(R->line.c, 20));
    normname(head);
    if (std::string_view(head.c, 13) == "miscellaneous") break;
  }
  // The temperatures are found by position: exactly four lines stand between the heading and the
  // first of them.
  R->pass(MSG_MISC, 4);
  double temps[MTEMP] = {}, aphi[MTEMP] = {};
  R->values(MSG_MISC, temps, 8);
  for (;;) {
    R->need(MSG_MISC);
    if (R->normalised_head(w, 7) == "debye h") break;
  }
  R->values(MSG_MISC, aphi, 8);
  fio::write_list(UNIT_RUNLOG, {MSG_TPOINTS});
  fio::write(UNIT_RUNLOG, FMT_4F, {fio::Out::reals(temps, 8)});
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {MSG_APHI});
  fio::write(UNIT_RUNLOG, FMT_4F, {fio::Out::reals(aphi, 8)});
  double coef[5] = {};
  const i64 m = 5, n = 8, ngrid = MTEMP;
  // The temperatures are in deg C, since the fit adds 273.15 itself. Its echo of fitted values
  // clamps them to tdbmin..tdbmax, so that range must be set before READPITZ is called. Values of
  // 500 or 999 are left out of the fit as markers.
  fitlogk(temps, aphi, m, n, ngrid, coef, Name20::of("Debye-Huckel Aphi"));
  PitzPar& par = pitzpar;
  // The fit has five terms; a further column of the table is set to zero.
  for (i64 k = 1; k <= MPITZC; ++k) par.aphi_coef(k) = k <= 5 ? coef[k - 1] : 0.0;
  do R->need(MSG_MISC);
  while (!R->begins(SEPARATOR));
  R->separator = R->line;
  fio::write(UNIT_RUNLOG, FMT_A80, {R->line});
  // These two lines must be consumed here, because sections() takes its first line as content of
  // the cation-anion section.
  for (int k = 0; k < 2; ++k) {
    R->need(MSG_MISC);
    fio::write(UNIT_RUNLOG, FMT_A80, {R->line});
  }
}

/// A section heading: the echo, the line after it, the counts of the new section.
void heading(Sec s) {
  PitzPar& par = pitzpar;
  // Copied because the next read replaces line, while the warning further down still needs the
  // heading.
  const FStr<80> head = R->line;
  fio::write(UNIT_RUNLOG, FMT_A80, {R->separator});
  fio::write(UNIT_RUNLOG, FMT_A80, {head});
  R->need(SEC_ERROR[s]);
  fio::write(UNIT_RUNLOG, FMT_A80, {R->line});
  // The line after a heading is passed over: an entry written there would be lost unnoticed.
  if (!R->begins(SEPARATOR)) fio::write(UNIT_RUNLOG, FMT_NO_SEPARATOR, {head.trimmed(), R->line.trimmed()});
  R->separator = R->line;
  if (s == LIKE) par.ntheta_cc = par.ntheta_aa = 0;
  if (s == TRIP) par.npsi_cca = par.npsi_caa = 0;
  if (s == NCA) par.nzeta = 0;
  if (!USED[s]) fio::write(UNIT_RUNLOG, FMT_NOT_USED);
}

void sections() {
  Sec s = CA;
  for (;;) {
    R->need(SEC_ERROR[s]);
    // The sole heading looked for is the one after the current section, so all of them must be
    // present and in the order of Sec. This test comes before the others so that the sections not
    // used are also left at the right place.
    if (s + 1 < NSEC && R->begins(HEADING[s + 1])) {
      s = static_cast<Sec>(s + 1);
      heading(s);
      continue;
    }
    // The end is accepted in the last section alone: 'null' with two blanks after it, or a line
    // beginning with elements. The quoted word takes six characters, hence the offset 6. A file
    // that ends earlier is a read error.
    if (s == NNNP &&
        ((R->begins("'null'") && std::string_view(R->line.c + 6, 2) == "  ") || R->begins("elements")))
      break;
    // Placed after the heading and end tests, which must still see the lines of a section that is
    // not used.
    if (!USED[s]) continue;
    if (R->begins(SEPARATOR)) {
      R->separator = R->line;
      continue;
    }
    // Such lines are skipped between entries only; within an entry the lines are counted, so an
    // extra one would shift the coefficients.
    if (R->begins("*")) continue;
    entry(s);
  }
  fio::write(UNIT_RUNLOG, FMT_A80, {R->separator});
  fio::write_list(UNIT_RUNLOG, {MSG_FINISHED});
  fio::write(UNIT_RUNLOG, FMT_A80, {R->separator});
  fio::write_list(UNIT_RUNLOG, {});
}

/// alpha1, alpha2 of every cation-anion pair from the charges.
void alphas() {
  const PitzPairs& pp = pitzpairs;
  PitzPar& par = pitzpar;
  for (i64 c = 1; c <= pp.ncat; ++c)
    for (i64 a = 1; a <= pp.nan; ++a) {
      const i64 p = pp.ipair(c, a);
      // Takes the charges set by set_aqueous_species, so the species sections of the database must
      // have been read before.
      const double zc = std::abs(chemprops.z_aq(pp.icat(c))), za = std::abs(chemprops.z_aq(pp.ian(a)));
      double a1 = 0.0, a2 = 0.0;
      // The order of the tests matters. They compare from one side, so a charge of 1 would also
      // pass the test for 2 if it were not taken out here. Charges 1 and 2 give 2 and 12, 2 and 2
      // give 1.4 and 12, 3 and 2 give 2 and 50.
      if (zc - 1.0 < 1e-30 || za - 1.0 < 1e-30)
        a1 = 2.0, a2 = 12.0;
      else if (zc - 2.0 < 1e-30 && za - 2.0 < 1e-30)
        a1 = 1.4, a2 = 12.0;
      else if ((zc > 2.1 && za > 1.1) || (zc > 1.1 && za > 2.1))
        a1 = 2.0, a2 = 50.0;
      par.alpha1(p) = a1;
      par.alpha2(p) = a2;
    }
}

/// Zero coefficients for every pair the file did not supply.
void clear_unsupplied() {
  const PitzPairs& pp = pitzpairs;
  PitzPar& par = pitzpar;
  const double zero[MPITZC] = {};
  // The ranges 1..npair_ca, up to npair_nc and up to npair hold the cation-anion, neutral-cation
  // and neutral-anion pairs. Without this pass an absent pair would keep whatever its rows held
  // before. The theta, psi and zeta lists need no such pass because their counts bound them.
  for (i64 p = 1; p <= pp.npair; ++p) {
    if (R->supplied[p - 1]) continue;
    if (p <= pp.npair_ca) {
      store(par.betat0, p, zero);
      store(par.betat1, p, zero);
      store(par.betat2, p, zero);
      store(par.cmxt, p, zero);
    } else if (p <= pp.npair_nc) {
      store(par.lambda_nc, p - pp.npair_ca, zero);
    } else {
      store(par.lambda_na, p - pp.npair_nc, zero);
    }
  }
}

void options() {
  PitzPar& par = pitzpar;
  const i64 f = OPTIONS.MOPR(22), mix = OPTIONS.MOPR(23);
  const std::string_view stars = "****************************************************";
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {stars});
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {MSG_END1});
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {stars});
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {MSG_OPTIONS});
  fio::write_list(UNIT_RUNLOG, {});
  if (f == 0 && mix == 0) fio::write_list(UNIT_RUNLOG, {MSG_FULL});
  if (f == 1) fio::write_list(UNIT_RUNLOG, {MSG_STANDARD});
  // The levels of MOPR(22) add up: 1 drops the zeta terms, 2 also the psi terms, 3 also the theta
  // terms. A group is switched off by setting its count to 0, while its coefficients stay in the
  // tables.
  if (f >= 1) {
    fio::write_list(UNIT_RUNLOG, {MSG_NO_NCA});
    par.nzeta = 0;
  }
  if (f >= 2) {
    fio::write_list(UNIT_RUNLOG, {MSG_NO_TERNARY});
    par.npsi_cca = par.npsi_caa = 0;
  }
  if (f >= 3) {
    fio::write_list(UNIT_RUNLOG, {MSG_NO_THETA});
    par.ntheta_cc = par.ntheta_aa = 0;
  }
  // At level 3 no mixing terms remain, so the message would have no subject. This function reports
  // MOPR(23) and changes nothing for it.
  if (f <= 2 && mix > 0) fio::write_list(UNIT_RUNLOG, {MSG_NO_ISTR});
  fio::write_list(UNIT_RUNLOG, {});
}

}  // namespace

void READPITZ(const FStr<20>& fname) {
  static Reader reader;
  // The object outlives the call, so it is reset here; flags left in supplied by an earlier file
  // would keep clear_unsupplied() from zeroing pairs that this file lacks.
  reader = Reader{};
  R = &reader;
  R->file = fname;
  if (fio::open(UNIT_PITZER, fname.trimmed(), fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
    fio::write_list(fio::STDOUT, {MSG_OPEN1});
    fio::write_list(fio::STDOUT, {MSG_OPEN2});
    stop_run(EXIT_FAILED);
  }
  fio::write(UNIT_RUNLOG, FMT_STARS);
  for (i64 u : {UNIT_RUNLOG, fio::STDOUT, UNIT_CHEM_OUT}) fio::write(u, FMT_NOW_READING, {fname});
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(fio::STDOUT, {});
  PitzPar& par = pitzpar;
  par.ntheta_cc = par.ntheta_aa = par.npsi_cca = par.npsi_caa = par.nzeta = 0;
  // The order is fixed: the first two steps consume the file from front to back,
  // clear_unsupplied() needs the flags set by sections(), and options() must come last because it
  // zeroes counts that sections() fills.
  miscellaneous();
  sections();
  alphas();
  clear_unsupplied();
  options();
  fio::close(UNIT_PITZER);
}
