/// Reading records of flow.inp and counting input errors.
#include "run/inprec.hpp"

#include "common/fileunits.hpp"
#include "common/params.hpp"
#include "common/stop.hpp"
#include "run/inputstate.hpp"

namespace {
// Reads records and sorts failures into two kinds. A record that cannot be read ends the run
// through aux_read_failure, while input_error only writes its message and raises ERRCNT, so
// reading goes on and later errors are reported in the same run.
constexpr std::string_view FMT_READ_ERROR = "(/,' ***** ERROR READING FILE *',A,'*: ',A,/,' --- STOP EXECUTION')";

}  // namespace

void aux_read_failure(i64 unit) {
  std::string why = fio::last_error(), name = fio::file_name(unit);
  fio::write(UNIT_OUT, FMT_READ_ERROR, {name, why});
  fio::write(fio::STDOUT, FMT_READ_ERROR, {name, why});
  stop_run(EXIT_FAILED);
}

std::string_view index_layout() { return INPST.NELREC < 100000 ? "(16I5)" : "(15I6)"; }

void inp_read(std::string_view layout, std::initializer_list<fio::In> items) {
  if (fio::read(UNIT_INP, layout, items) != fio::IO_OK) aux_read_failure(UNIT_INP);
}

void inp_read_list(std::initializer_list<fio::In> items) {
  if (fio::read_list(UNIT_INP, items) != fio::IO_OK) aux_read_failure(UNIT_INP);
}

// With n = 10 and per = 8, one record of eight values is read and then one of two. The buffer v
// bounds per at 16, and n of zero or less reads nothing and returns true for a cap of zero or
// more.
bool read_real_list(i64 unit, std::string_view layout, i64 per, double* dst, i64 n, i64 cap) {
  for (i64 done = 0; done < n; done += per) {
    i64 m = n - done < per ? n - done : per;
    double v[16] = {};
    if (fio::read(unit, layout, {fio::In::reals(v, m)}) != fio::IO_OK) aux_read_failure(unit);
    for (i64 j = 0; j < m; ++j)
      if (done + j < cap) dst[done + j] = v[j];
  }
  return n <= cap;
}

bool inp_record(FStr<80>& rec) { return fio::read(UNIT_INP, "(A80)", {&rec}) == fio::IO_OK; }

void input_error(std::string_view layout, std::initializer_list<fio::Out> items) {
  fio::write(UNIT_OUT, layout, items);
  ++ERRCNT;
}
