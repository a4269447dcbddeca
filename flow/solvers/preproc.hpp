#pragma once
/// Jacobian preprocessing: neighbour lists of the elements, block-position tables that give
/// the triplet position of every entry of the NEQ by NEQ blocks, and the row operations
/// that remove zero main-diagonal entries (Z options) or reduce the diagonal blocks
/// (O options). Every operation acts on whole rows (coefficients and right-hand side), so
/// the solution of the system is unchanged.
#include "common/arr.hpp"
#include "common/capacities.hpp"

inline constexpr i64 NCONUP = 181500;        ///< upper neighbour pairs of all active elements
inline constexpr i64 NCONDN = 181500;        ///< lower neighbour pairs of all active elements
inline constexpr i64 MNBRL = MNEL + 2 * MNCON;  ///< room of the neighbour lists
inline constexpr i64 NULLPOS = MNZ + 1;      ///< the null position of CO (value 0)
inline constexpr i64 MBLK = MNEQ * MNEQ;     ///< entries of one NEQ by NEQ block

struct PreprocTab {
  i64 BUILT;   ///< 1 once ELINDX and REASSN have run for the flow Jacobian
  i64 USABLE;  ///< 1 when every triplet found its place in the tables
  i64 NZB;     ///< NZ of the Jacobian the tables describe
  i64 NEQB;    ///< NEQ the tables were built with
  i64 NUNPL;   ///< triplets that found no place (joining elements with no connection)
  Arr1<i64, MNEL + 1> nbrptr;  ///< first entry of each element's list, 1..NEL+1
  Arr1<i64, MNBRL> nbrlst;     ///< the lists: the element itself, lower, then upper neighbours
  Arr1<i64, MNEL> nlow;        ///< lower neighbours of each active element
  Arr1<i64, MNEL> nupp;        ///< upper neighbours of each active element
  Arr1<i64, MNEL + 1> lowsum;  ///< lowsum(n+1): lower pairs of elements 1..n; lowsum(1) = 0
  Arr1<i64, MNEL + 1> uppsum;  ///< uppsum(n+1): upper pairs of elements 1..n; uppsum(1) = 0
  Arr1<i64, MBLK * (MNEL + 1)> dd;  ///< diagonal blocks, (c, r, n) at MBLK(n-1) + MNEQ(r-1) + c
  Arr1<i64, MBLK * NCONUP> pp;      ///< upper pairs, (m, c, r) at MBLK(m-1) + MNEQ(r-1) + c
  Arr1<i64, MBLK * NCONDN> mm;      ///< lower pairs, same layout
};
extern PreprocTab PREPROC;

/// Triplet position of entry (row equation r, column equation c) of element n's diagonal block.
inline i64& isumdd(i64 c, i64 r, i64 n) { return PREPROC.dd(MBLK * (n - 1) + MNEQ * (r - 1) + c); }
/// Position of entry (r, c) of upper pair m (row element n, column its upper neighbour).
inline i64& isumpp(i64 m, i64 c, i64 r) { return PREPROC.pp(MBLK * (m - 1) + MNEQ * (r - 1) + c); }
/// Position of entry (r, c) of lower pair m.
inline i64& isummm(i64 m, i64 c, i64 r) { return PREPROC.mm(MBLK * (m - 1) + MNEQ * (r - 1) + c); }

/// Build the neighbour list of every element from the connection table (NEX1, NEX2).
void ELINDX();
/// Build the block-position tables from the triplets IRN, ICN of the JACOBIAN; stops the run
/// when the pair tables are too small.
void REASSN();
/// Z-preprocessing of the triplets and R in place: option <= 1 (and > 4) replaces exact-zero
/// diagonal entries by 1e-25 (any system); 2 combines equations of an element so its
/// diagonal is non-zero; 3 and 4 normalise every row first (3 by its diagonal block, 4 by
/// the whole row). Options 2-4 need the tables of the current Jacobian, else they act as 1.
void MTRXIN(i64 option);
/// O-preprocessing of the flow Jacobian: 1 eliminates below the diagonal of each diagonal
/// block, 2 also above it, 3 then scales each row to a diagonal of -1.
void MTRXPR(i64 option);
