#pragma once
/// CONNLIST: the connections of every element, by element, for loops over elements that
/// gather what their connections computed (each element in ascending connection order, so
/// that its sums are formed in the order of a loop over the connections).
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct ConnList {
  i64 NEL, NCON;                ///< sizes of the tables the lists were built from (0: none)
  Arr1<i64, MNEL + 1> PTR;      ///< first entry of element n's list; PTR(NEL+1) one past the last
  Arr1<i64, 2 * MNCON> ENTRY;   ///< 2 (c - 1) + side - 1: connection c, side 1 (first element) or 2
  Arr1<i64, MNCON> NEX1, NEX2;  ///< the element indices the lists were built from
};
extern ConnList CONNLIST;

/// The lists of elements 1..NEL from NEX1, NEX2 of connections 1..NCON (entries with an
/// element index outside 1..NEL are left out); rebuilt only when the connections changed.
void connection_lists();
/// Connection and side of an entry of ENTRY.
inline i64 connlist_conn(i64 e) { return e / 2 + 1; }
inline i64 connlist_side(i64 e) { return e % 2 + 1; }
