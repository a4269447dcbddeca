#pragma once
/// Parsed form of a Fortran layout, shared by the formatted write and read statements.
#include <string>
#include <string_view>
#include <vector>

#include "common/types.hpp"

namespace fio {

enum class Op : unsigned char {
  Lit,      ///< literal text (quoted or nH)
  I, F, E, ES, EN, D, G, A, L, B, O, Z,  ///< data edit descriptors
  X,        ///< move right n columns
  T, TL, TR,
  Slash,    ///< end of record (n times)
  Colon,    ///< stop when no values remain
  P,        ///< scale factor k
  BN, BZ,   ///< blank interpretation on input
  SS, SP,   ///< sign control (S is SS)
  Open,     ///< start of a group, repeated rep times; match = index of its Close
  Close,    ///< end of a group; match = index of its Open
  End,      ///< end of the layout
};

struct Node {
  Op op;
  i64 rep = 1;     ///< repeat count (data descriptors, groups, slashes)
  i64 w = -1;      ///< field width (-1: none given)
  i64 d = -1;      ///< decimals / digits (-1: none given)
  i64 e = -1;      ///< exponent digits (-1: none given)
  i64 n = 0;       ///< column or column count (X, T, TL, TR), scale factor (P)
  i64 match = -1;  ///< partner of a group bracket
  std::string lit; ///< text of a literal
};

/// Deepest nesting of groups a layout may use.
constexpr int MAX_GROUP_DEPTH = 16;

struct Prog {
  std::vector<Node> nodes;  ///< ends with End
  i64 revert = 0;           ///< node where reversion resumes (an Open, or 0)
  bool has_data = false;    ///< the layout holds at least one data edit descriptor
  i64 pass_values = 0;      ///< values one pass of the layout takes (its data descriptors)
  bool revert_has_data = false;  ///< the part repeated for further values holds one
  std::string error;        ///< non-empty when the layout is not valid
  std::string text;         ///< the layout itself
};

bool is_data(Op op);

/// The parsed layout, parsed at its first use. Looked up by the address and length of the
/// text (checked against the stored text), in a cache of the calling thread; safe from any
/// thread without the I/O locks.
const Prog& compiled(std::string_view layout);

/// Parse a layout. Besides syntax errors a repeat count of 0 is rejected. Whether values
/// beyond the first pass can be taken (the part the layout repeats for them, its last
/// group or the whole layout, holds a data descriptor) is kept for the statements, which
/// reject such values before they begin: a layout such as (I3,2(' x')) is sound for one
/// value and could never end with two.
Prog parse_layout(std::string_view layout);

}  // namespace fio
