/// OUTDF: the interblock diffusive mass flows of every connection, per phase and component
/// (MOP(24) = 1) or per component over all phases (MOP(24) = 0).
#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "run/inputstate.hpp"
#include "run/out.hpp"
#include "run/out_formats.hpp"
#include "run/out_parts.hpp"

namespace {

constexpr std::string_view FMT_VERSION =
    "(6X,'OUTDF    1.0       7 January   2001',6X,'PRINT OUT INTERBLOCK DIFFUSIVE FLOW RATES.')";
/// Labels of phase and component numbers 1 to 5, three characters each.
constexpr std::string_view NUMBER_LABELS = "-1--2--3--4--5-";
constexpr std::string_view ALL_LABEL = "all";
constexpr std::string_view COLUMN_TITLE = "  PHASE COMP";
constexpr i64 MCOLS = MNPH * MNK;
static_assert(MNPH <= 5 && MNK <= 5, "labels exist for phase and component numbers 1 to 5");
static_assert(MCOLS <= 10, "the row layout holds ten columns");

/// The two column lines; line 1 starts with the page-eject character on a page restart.
void column_lines(bool page, i64 ncol, const char* labels) {
  char titles[MCOLS * 12];
  for (i64 j = 0; j < ncol; ++j)
    for (i64 k = 0; k < 12; ++k) titles[j * 12 + k] = COLUMN_TITLE[static_cast<std::size_t>(k)];
  fio::write(UNIT_OUT, page ? FMT_DF_COL1_PAGE : FMT_DF_COL1,
             {page ? FORM_FEED : std::string_view(" "), fio::Out::texts(titles, 12, ncol)});
  fio::write(UNIT_OUT, FMT_DF_COL2, {fio::Out::texts(labels, 3, 2 * ncol)});
}

void put_label(char* at, std::string_view label) {
  for (std::size_t k = 0; k < 3; ++k) at[k] = label[k];
}

}  // namespace

void OUTDF() {
  QV_VERSION(FMT_VERSION);
  const StepState& S = STEPSTATE;
  fio::write(UNIT_OUT, FMT_DF_HEAD, {FORM_FEED, INPST.TITLE, S.KCYC, S.ITER, S.SUMTIM});
  i64 mode = PARAMS.MOP(24);
  if (mode != 0 && mode != 1) return;
  i64 nk = DIMS.NK, nph = DIMS.NPH;
  // Columns: phase (outer) by component (inner), or one per component over all phases;
  // either way consecutive entries of FLOD from the column's first.
  i64 ncol = mode == 1 ? nph * nk : nk;
  i64 first = mode == 1 ? flod_index(1, 1, 1) : flod_index(1, IPLIQ, 1);
  char labels[2 * MCOLS * 3];
  for (i64 j = 0; j < ncol; ++j) {
    i64 p = j / nk + 1, k = j % nk + 1;
    put_label(labels + 6 * j, mode == 1 ? NUMBER_LABELS.substr(static_cast<std::size_t>(3 * (p - 1)), 3) : ALL_LABEL);
    put_label(labels + 6 * j + 3, NUMBER_LABELS.substr(static_cast<std::size_t>(3 * (k - 1)), 3));
  }
  column_lines(false, ncol, labels);
  const ConnTab& C = CONNTAB;
  i64 stride = nk * nph;
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    if (C.NEX1(c) == 0 || C.NEX2(c) == 0) continue;
    if (c % PAGE == PAGE_BREAK_DIFFUSION) column_lines(true, ncol, labels);
    fio::write(UNIT_OUT, FMT_DF_LINE,
               {C.ELEM1(c), C.ELEM2(c), fio::Out::reals(FLOWRES.FLOD.at(first + (c - 1) * stride), ncol)});
  }
  fio::write(UNIT_OUT, FMT_DF_END);
}
