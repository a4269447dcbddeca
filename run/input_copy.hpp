#pragma once
/// Helpers of the blocks that copy flow.inp records into the auxiliary files.
#include <string>
#include <string_view>

#include "common/types.hpp"

/// A real in the 10 columns of a copied record, with all the digits the columns hold
/// (the value written under the preferred layout when that reads back exactly).
std::string field10(double x, std::string_view layout = "(E10.4)");
/// Whether a generated name number fits the two columns of a name; if not, the input error
/// is reported for the block and the name letters.
bool name_number_fits(std::string_view block, std::string_view letters, i64 number);
/// Copy an index list of count integers from flow.inp to unit, record by record, in the
/// width the number of element records chooses: (16I5) below 100000, else (15I6).
void copy_index_list(i64 unit, i64 count);
