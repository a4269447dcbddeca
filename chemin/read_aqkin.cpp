/// read_aqkin: the records of one aqueous kinetic reaction of chemical.inp; and
/// aqkin_stoichiometry: the indices of their species once the database has defined them.
///
/// Records of a reaction: its number; the component record (count, coefficient and name
/// pairs, form of the equilibrium factor, log10 K, exponent; "!" starts a comment); the model
/// record (model flag, mechanisms); per mechanism its rate constant (-1: k25 and Ea follow,
/// -2: kopt, Tmax, Tmin, Topt), the product list (one record), the Monod and inhibition lists
/// (free form over records), the competitive lists A and B after a Monod count of -1, and for
/// model 2 a text record and five values.
#include <string_view>
#include <vector>

#include "chemin/chemin.hpp"
#include "chemin/chemrec.hpp"
#include "common/aqkintab.hpp"
#include "common/chemsys.hpp"
#include "common/cut_comment.hpp"
#include "common/fileunits.hpp"
#include "common/listrecords.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "thermodb/thermodb.hpp"

namespace {

constexpr std::string_view FMT_VERS_READ_AQKIN =
    "(6X,'read_aqkin 2.2    10 March     2015',6X,'Read data for aqueous kinetic reactions')";
constexpr std::string_view FMT_VERS_STOICHIOMETRY =
    "(6X,'aqkin_stoichiometry 2.1 10 March 2015',6X,'Obtain stoichiometry coefficients for aqueous','kinetic reactions')";
constexpr std::string_view FMT_NUMBER = "(I3)";
constexpr std::string_view FMT_COMPONENTS = "(I5,10(F8.4,2X,A13))";
constexpr std::string_view FMT_MODEL = "(2I5)";
constexpr std::string_view FMT_CONSTANT = "(4X,E12.4)";
constexpr std::string_view FMT_ARRHENIUS = "(2X,E12.4)";
constexpr std::string_view FMT_LIST = "(2X,I5,10(15X,A13,I5,F6.2))";
constexpr std::string_view FMT_TEXT = "(A100)";
constexpr std::string_view FMT_FIVE = "(5E17.8)";
constexpr std::string_view MSG_READ_ERROR = "error reading aqueous kinetics of the system";
constexpr std::string_view FMT_REACTION_NO = "(/,2X,'Aqueous kinetic reaction no.',I5)";
constexpr std::string_view FMT_TOO_MANY_COMPONENTS =
    "(2X,'Number of components in reaction exceeds maximum allowed=',I5)";
constexpr std::string_view FMT_TOO_MANY =
    "('maximum number of aqueous kinetic mechanisms is',' exceeded',/,' max allowed =',I5)";
constexpr std::string_view FMT_NOT_PRIMARY =
    "(/,/,2X,'Error: Species for mass balance terms',' in AQUEOUS KINETICS block: ',A15,/,6X,' was not found in the list of primary species')";
constexpr std::string_view FMT_NOT_AQUEOUS =
    "(/,/,2X,'Error: Species for Product/Monod/Inhibition terms',' at AQUEOUS KINETICS block: ',A15,/,6X,' was not found in the list of all aqueous species')";
constexpr std::string_view FMT_TOTAL_NOT_PRIMARY =
    "(/,/,2X,'Error: When using the total concentration',' in AQUEOUS KINETICS block: the species, ',A15,/,6X,', must be in the list of primary species')";

using chemrec::Rec;

[[noreturn]] void read_error() {
  fio::write_list(UNIT_CHEM_OUT, {MSG_READ_ERROR});
  fio::write_list(UNIT_RUNLOG, {MSG_READ_ERROR});
  stop_run(EXIT_FAILED);
}

/// A capacity of the reaction's lists exceeded: the message with the maximum, then the stop.
[[noreturn]] void too_many(i64 max) {
  fio::write(UNIT_RUNLOG, FMT_TOO_MANY, {max});
  fio::write(UNIT_CHEM_OUT, FMT_TOO_MANY, {max});
  stop_run(EXIT_FAILED);
}

/// The next record of the file (its end is a read error).
void next_record(Rec& rec) {
  rec.set("");
  if (fio::read(UNIT_CHEM_INP, "(A200)", {&rec}) != fio::IO_OK) read_error();
  chemrec::LAST = rec;
}

/// Free-form values straight from the file, from its next record on.
void read_values(std::initializer_list<fio::In> items) {
  if (read_list_records(UNIT_CHEM_INP, chemrec::LAST,
                        std::span<const fio::In>(items.begin(), items.size())) != fio::IO_OK)
    read_error();
}

/// Step 2: the component record.
void read_components(i64 n, i64 number) {
  AqKinTab& t = aqkin_tab;
  Rec rec;
  next_record(rec);
  cut_comment(rec);
  const std::string_view text(rec.c, 200);
  t.eqf_rx(n) = 0, t.logk_rx(n) = 0.0, t.eqexp_rx(n) = 0.0, t.ncomp_rx(n) = 0;
  i64 c = 0;
  const int st = fio::read_list_text(text, {&c});
  if (st == fio::IO_ERR) read_error();
  if (st == fio::IO_END) c = 0;  // a record without values: no components
  if (c > MRXCOMP) {
    for (i64 u : {UNIT_CHEM_OUT, UNIT_RUNLOG}) {
      fio::write(u, FMT_REACTION_NO, {number});
      fio::write(u, FMT_TOO_MANY_COMPONENTS, {MRXCOMP});
    }
    stop_run(EXIT_FAILED);
  }
  if (c < 0) c = 0;
  std::vector<fio::In> items{&c};
  for (i64 i = 1; i <= c; ++i) items.insert(items.end(), {&t.stq_rx(n, i), &t.name_rx(n, i)});
  const std::size_t pairs = items.size();
  items.insert(items.end(), {&t.eqf_rx(n), &t.logk_rx(n), &t.eqexp_rx(n)});
  // The three values after the pairs are optional; the pairs are not.
  if (fio::read_list_text(text, items) == fio::IO_ERR) read_error();
  if (fio::read_list_text(text, std::span<const fio::In>(items.data(), pairs)) != fio::IO_OK && c > 0)
    read_error();
  t.ncomp_rx(n) = c;
  std::vector<fio::Out> echo{c};
  for (i64 i = 1; i <= c; ++i) {
    normname20(t.name_rx(n, i));
    echo.insert(echo.end(), {t.stq_rx(n, i), std::string_view(t.name_rx(n, i).c, 13)});
  }
  fio::write(UNIT_CHEM_OUT, FMT_COMPONENTS, std::span<const fio::Out>(echo.data(), echo.size()));
}

/// The entries (name, flag, value) of a list as free-form items after its count.
std::vector<fio::In> list_items(i64* count, RxTerms& L, i64 n, i64 j) {
  std::vector<fio::In> items{count};
  for (i64 e = 1; e <= *count; ++e)
    items.insert(items.end(), {&L.name(n, j, e), &L.flag(n, j, e), &L.value(n, j, e)});
  return items;
}

/// The count of a list checked against the room of a list; negative counts hold no entries.
i64 entries(i64 count) {
  if (count > MRXTERM) too_many(MRXTERM);
  return count < 0 ? 0 : count;
}

/// Names normalised, the list echoed.
void finish_list(RxTerms& L, i64 n, i64 j, i64 count) {
  std::vector<fio::Out> echo{count};
  for (i64 e = 1; e <= entries(count); ++e) {
    normname20(L.name(n, j, e));
    echo.insert(echo.end(), {std::string_view(L.name(n, j, e).c, 13), L.flag(n, j, e), L.value(n, j, e)});
  }
  fio::write(UNIT_CHEM_OUT, FMT_LIST, std::span<const fio::Out>(echo.data(), echo.size()));
}

/// The product list: one record, its count first.
void read_product_list(i64 n, i64 j) {
  RxTerms& L = aqkin_tab.prod_rx;
  Rec rec;
  next_record(rec);
  const std::string_view text(rec.c, 200);
  i64 count = 0;
  if (fio::read_list_text(text, {&count}) != fio::IO_OK) read_error();
  i64 k = entries(count);
  const std::vector<fio::In> items = list_items(&k, L, n, j);
  if (fio::read_list_text(text, items) != fio::IO_OK) read_error();
  L.count(n, j) = count;
  finish_list(L, n, j, count);
}

/// A Monod, inhibition or competitive list: free form from the file, over records.
void read_free_list(RxTerms& L, i64 n, i64 j, bool monod) {
  Rec rec;
  next_record(rec);
  i64 count = 0;
  const fio::In first[] = {&count};
  if (read_list_records(UNIT_CHEM_INP, chemrec::LAST, std::span<const fio::In>(first), true) != fio::IO_OK)
    read_error();
  i64 k = entries(count);
  // A Monod count of -1 switches the competitive lists on; other lists hold no entries then.
  if (!monod && count < 0) count = 0;
  const std::vector<fio::In> items = list_items(&k, L, n, j);
  if (read_list_records(UNIT_CHEM_INP, chemrec::LAST, std::span<const fio::In>(items), true) != fio::IO_OK)
    read_error();
  L.count(n, j) = count;
  finish_list(L, n, j, count);
}

/// Step 4: mechanism j.
void read_mechanism(i64 n, i64 j) {
  AqKinTab& t = aqkin_tab;
  double k = 0.0;
  read_values({&k});
  t.k_rx(n, j) = k;
  fio::write(UNIT_CHEM_OUT, FMT_CONSTANT, {k});
  if (k == -1.0) {
    read_values({&t.kpar_rx(n, j, 1), &t.kpar_rx(n, j, 2)});
    for (i64 p = 1; p <= 2; ++p) fio::write(UNIT_CHEM_OUT, FMT_ARRHENIUS, {t.kpar_rx(n, j, p)});
  } else if (k == -2.0) {
    read_values({fio::In::reals(&t.kpar_rx(n, j, 1), 4, MTRX * MRXMECH)});
    for (i64 p = 1; p <= 4; ++p) fio::write(UNIT_CHEM_OUT, FMT_CONSTANT, {t.kpar_rx(n, j, p)});
  }
  read_product_list(n, j);
  read_free_list(t.monod_rx, n, j, true);
  read_free_list(t.inhib_rx, n, j, false);
  t.compa_rx.count(n, j) = t.compb_rx.count(n, j) = 0;
  if (t.monod_rx.count(n, j) == -1) {
    read_free_list(t.compa_rx, n, j, false);
    read_free_list(t.compb_rx, n, j, false);
  }
  if (t.model_rx(n) == 2) {
    Rec rec;
    next_record(rec);
    t.text_rx(n).set(std::string_view(rec.c, 100));
    fio::write(UNIT_CHEM_OUT, FMT_TEXT, {t.text_rx(n)});
    read_values({fio::In::reals(&t.extra_rx(n, 1), 5, MTRX)});
    fio::write(UNIT_CHEM_OUT, FMT_FIVE, {fio::Out::reals(&t.extra_rx(n, 1), 5, MTRX)});
  }
}

/// Index of name among the first count entries of a name table (0 none).
template <class Names>
i64 find_name(const Names& names, i64 count, const Name20& name) {
  for (i64 i = 1; i <= count; ++i)
    if (names(i) == name) return i;
  return 0;
}

/// The species indices of the entries of list L of mechanism j of reaction n.
void resolve_list(RxTerms& L, i64 n, i64 j) {
  const ChemSys& s = chemsys;
  for (i64 e = 1; e <= L.count(n, j); ++e) {
    const Name20& name = L.name(n, j, e);
    L.idx(n, j, e) = find_name(s.name_aq, s.npri + s.naqx, name);
    if (L.idx(n, j, e) == 0) {
      fio::write(UNIT_RUNLOG, FMT_NOT_AQUEOUS, {std::string_view(name.c, 15)});
      stop_run(EXIT_FAILED);
    }
    if (L.flag(n, j, e) == 3 && find_name(s.name_pri, s.npri, name) == 0) {
      fio::write(UNIT_RUNLOG, FMT_TOTAL_NOT_PRIMARY, {std::string_view(name.c, 15)});
      stop_run(EXIT_FAILED);
    }
  }
}

}  // namespace

void read_aqkin(const i64& n) {
  QV_VERSION(FMT_VERS_READ_AQKIN);
  AqKinTab& t = aqkin_tab;
  i64 number = 0;
  read_values({&number});
  fio::write(UNIT_CHEM_OUT, FMT_NUMBER, {number});
  read_components(n, number);
  i64 model = 0, nmech = 0;
  read_values({&model, &nmech});
  fio::write(UNIT_CHEM_OUT, FMT_MODEL, {model, nmech});
  if (nmech > MRXMECH) too_many(MRXMECH);
  t.model_rx(n) = model;
  t.nmech_rx(n) = nmech < 0 ? 0 : nmech;
  for (i64 j = 1; j <= t.nmech_rx(n); ++j) read_mechanism(n, j);
}

void aqkin_stoichiometry() {
  QV_VERSION(FMT_VERS_STOICHIOMETRY);
  const ChemSys& s = chemsys;
  AqKinTab& t = aqkin_tab;
  for (i64 n = 1; n <= s.ntrx; ++n)
    for (i64 i = 1; i <= t.ncomp_rx(n); ++i) {
      t.icomp_rx(n, i) = find_name(s.name_pri, s.npri, t.name_rx(n, i));
      if (t.icomp_rx(n, i) != 0) continue;
      fio::write(UNIT_RUNLOG, FMT_NOT_PRIMARY, {std::string_view(t.name_rx(n, i).c, 15)});
      stop_run(EXIT_FAILED);
    }
  for (i64 n = 1; n <= s.ntrx; ++n)
    for (i64 j = 1; j <= t.nmech_rx(n); ++j) {
      resolve_list(t.prod_rx, n, j);
      resolve_list(t.monod_rx, n, j);
      resolve_list(t.inhib_rx, n, j);
      if (t.monod_rx.count(n, j) != -1) continue;
      resolve_list(t.compa_rx, n, j);
      resolve_list(t.compb_rx, n, j);
    }
}
