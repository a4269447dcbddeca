/// Helpers of the blocks that copy flow.inp records into the auxiliary files.
#include "run/input_copy.hpp"

#include "common/fortio.hpp"
#include "run/inprec.hpp"
#include "run/inputstate.hpp"
#include "run/messages.hpp"

// Supports the copying blocks with exact ten-column reals, a check on generated names and the
// transfer of index lists.
std::string field10(double x, std::string_view layout) { return fio::exact_field(x, 10, layout); }

bool name_number_fits(std::string_view block, std::string_view letters, i64 number) {
  if (number >= 0 && number <= 99) return true;
  input_error(MSG_NAME_NUMBER, {block, number, letters});
  return false;
}

// With count = 20 in the narrow layout, records of 16 and 4 are copied. NELREC must be final by
// then, since it decides the width.
void copy_index_list(i64 unit, i64 count) {
  bool narrow = INPST.NELREC < 100000;
  std::string_view layout = narrow ? "(16I5)" : "(15I6)";
  i64 per = narrow ? 16 : 15;
  for (i64 done = 0; done < count; done += per) {
    i64 n = count - done < per ? count - done : per;
    i64 v[16] = {};
    inp_read(layout, {fio::In::ints(v, n)});
    fio::write(unit, layout, {fio::Out::ints(v, n)});
  }
}
