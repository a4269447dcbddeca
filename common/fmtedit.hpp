#pragma once
/// Editing of single values: numbers to fixed-width fields and fields back to numbers.
/// No routine here allocates once the output string has room for the field.
#include <string>
#include <string_view>

#include "common/fmtparse.hpp"
#include "common/types.hpp"

namespace fio {

/// Output editing of a real under a data descriptor (F, E, ES, EN, D, G), with scale factor
/// k and sign control (plus = write a plus sign). Appends exactly the field to out.
void edit_real(std::string& out, double x, const Node& n, i64 k, bool plus);
/// Output editing of an integer under I (or G, which edits integers as I).
void edit_int(std::string& out, i64 v, const Node& n, bool plus);
/// Output editing of an integer under B, O or Z (base 2, 8, 16).
void edit_based(std::string& out, i64 v, const Node& n);
/// Output editing of a text under A with width w (-1: the text's own length).
void edit_text(std::string& out, const char* t, i64 len, i64 w);

/// Input conversion of a numeric field. Blanks are ignored (blank_zero: read as zeros);
/// an empty field is 0. Reals without a decimal point get d implied decimals; without an
/// exponent the scale factor k divides the value. Return false when the field is not a
/// number: also for "NaN", "Inf" and numbers beyond the range of a double.
bool parse_int_field(std::string_view f, bool blank_zero, i64& v);
bool parse_real_field(std::string_view f, i64 d, i64 k, bool blank_zero, double& v);

/// Significant decimal digits of ax > 0 rounded to nd digits with ties away from zero:
/// ax ~ 0.D1 D2 ... Dnd * 10^exp10. digits receives nd characters.
void round_digits(double ax, int nd, std::string& digits, int& exp10);

/// True for +0 and -0 (by the bits, so that a subnormal value is never taken for zero
/// when subnormal operands are read as zero).
bool is_zero(double x);

}  // namespace fio
