/// PART: the partitioning request of a "MINC " sub-block (proximity function, continua,
/// volume fractions, fracture spacings, matrix-matrix flow option).
#include <algorithm>
#include <iterator>

#include "common/version.hpp"
#include "meshgen/formats.hpp"
#include "meshgen/meshgen.hpp"
#include "meshgen/messages.hpp"

namespace {
// The position in this list becomes NPROX, so the order is fixed. For the first three entries
// NPROX is also the number of fracture spacings that PART checks.
constexpr std::string_view PROX_IDS[] = {"ONE-D", "TWO-D", "THRED", "STANA", "STANB", "STANT"};
}

/// Read the PART record, the continua record and the volume fractions into MINCTAB and
/// print the matrix-matrix flow choice.
void PART() {
  static constexpr std::string_view FMT_VERS =
      "(6X,'PART     1.0      22 JANUARY   1990',6X,'READ SPECIFICATIONS OF MINC-PARTITIONING FROM "
      "FILE *INPUT*')";
  // Sixteen words of five characters cover 80 columns: the label is in 1-5, the proximity function
  // in 6-10 and the matrix-matrix option in 16-20.
  static constexpr std::string_view FMT_WORDS = "(16A5)";
  static constexpr std::string_view FMT_CONTINUA = "(2I3,A4,7E10.4)";
  static constexpr std::string_view FMT_MM_CHOICE =
      "(/,' CHOICE OF MATRIX-MATRIX FLOW HANDLING: \"',A5,'\"')";
  static constexpr std::string_view FMT_MM_OPTIONS =
      "(/,'                       THE OPTIONS ARE: \"     \"',' (DEFAULT), NO GLOBAL MATRIX-MATRIX FLOW; "
      "GLOBAL FLOW ONLY',' THROUGH FRACTURES',/,40X,'\"MMVER\", GLOBAL MATRIX-MATRIX FLOW IN VERTICAL "
      "DIRECTION',' ONLY',/,40X,'\"MMALL\", GLOBAL MATRIX-MATRIX FLOW IN ALL DIRECTIONS',/)";
  QV_VERSION(FMT_VERS);
  MincTab& M = MINCTAB;
  FStr<5> words[16];
  mesh_read(UNIT_INP, FMT_WORDS, {fio::In::texts(words, 16)});
  if (!(words[0] == "PART ")) {
    fio::write(UNIT_OUT, MSG_PART_LABEL, {words[0]});
    mesh_stop();
  }
  M.NPROX = 0;
  for (i64 k = 1; k <= static_cast<i64>(std::size(PROX_IDS)); ++k)
    if (words[1] == PROX_IDS[k - 1]) M.NPROX = k;
  if (M.NPROX == 0) {
    fio::write(UNIT_OUT, MSG_PART_PROX, {words[1]});
    mesh_stop();
  }
  // Text other than the two option words, blank or not, selects 0.
  const FStr<5>& mmword = words[3];
  M.MM = mmword == "MMVER" ? 1 : mmword == "MMALL" ? 2 : 0;

  M.J = 0;
  M.NVOL = 0;
  for (i64 k = 1; k <= 7; ++k) M.MPAR(k) = 0.0;
  mesh_read(UNIT_INP, FMT_CONTINUA, {&M.J, &M.NVOL, &M.WHERE, fio::In::reals(M.MPAR.at(1), 7)});
  // Must precede the use of J as an index into VOL, which has MCONT entries.
  if (M.J < 2 || M.J > MCONT) mesh_fatal(MSG_PART_J, {M.J, MCONT});
  M.NVOL = std::max<i64>(M.NVOL, 0);
  // Keeps the index J - l + 1 below at 1 or more.
  if (M.NVOL > M.J) mesh_fatal(MSG_PART_NVOL, {M.NVOL, M.J});
  // Clears fractions left by an earlier sub-block; those not given stay 0.
  for (i64 l = 1; l <= MCONT; ++l) M.VOL(l) = 0.0;
  if (M.WHERE == "OUT ") {
    mesh_read(UNIT_INP, FMT_REALS, {fio::In::reals(M.VOL.at(1), M.NVOL)});
  } else if (M.WHERE == "IN  ") {
    // Given from the core outwards: VOL(J), VOL(J-1), ...
    Arr1<double, MCONT> given;
    mesh_read(UNIT_INP, FMT_REALS, {fio::In::reals(given.at(1), M.NVOL)});
    // With J = 5 and NVOL = 2, given(1) goes to VOL(5) and given(2) to VOL(4).
    for (i64 l = 1; l <= M.NVOL; ++l) M.VOL(M.J - l + 1) = given(l);
  }

  if (M.NPROX == 2 || M.NPROX == 3) {
    // Blank spacings take the one before, so this set must be filled before the third: THRED with
    // 10, 0, 0 becomes 10, 10, 10.
    if (M.MPAR(2) == 0.0) M.MPAR(2) = M.MPAR(1);
    if (M.NPROX == 3 && M.MPAR(3) == 0.0) M.MPAR(3) = M.MPAR(2);
  }

  fio::write(UNIT_OUT, FMT_MM_CHOICE, {mmword});
  fio::write(UNIT_OUT, FMT_MM_OPTIONS);
  if (M.MM == 2 && M.J != 2) fio::write(UNIT_OUT, MSG_PART_MMALL);

  // An unknown word has skipped both reads of the fractions, so the run cannot go on from here.
  if (!(M.WHERE == "OUT ") && !(M.WHERE == "IN  ")) mesh_fatal(MSG_PART_WHERE, {M.WHERE});
  // The regular fracture sets divide by their spacings.
  const i64 nsets = M.NPROX <= 3 ? M.NPROX : 0;
  // Runs after the blanks are filled, so a blank second or third spacing passes if the first is
  // valid. The negated comparison also rejects NaN.
  for (i64 k = 1; k <= nsets; ++k)
    if (!(M.MPAR(k) > 0.0)) mesh_fatal(MSG_PART_SPACING, {k, M.MPAR(k), PROX_IDS[M.NPROX - 1]});
}
