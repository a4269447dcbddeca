#pragma once
/// The restart record that follows "+++  " in INCON and SAVE: KCYC, ITERC, the number of rock
/// domains, the start time and the time reached.
///
/// It is written in the fixed layout (2I6,I3,2E15.8) whenever the counters fit six columns.
/// A counter beyond that (ITERC runs up to 9999999, KCYC across restarts without bound)
/// would not read back, so then the record is written in twelve-column counters instead and
/// the "+++  " record before it carries the mark "WIDE" in columns 6-9, which the reader
/// looks for; files without the mark read as before.
#include "common/fstr.hpp"
#include "common/types.hpp"

struct RestartRecord {
  i64 kcyc = 0, iterc = 0, nm = 0;
  double tstart = 0, time = 0;
};

/// Write the "+++  " record and the restart record; exp_form selects ES15.8 (input copy)
/// or E15.8 (SAVE) for the two times.
void write_restart_record(i64 unit, const RestartRecord& r, bool es_form);
/// Whether the "+++" record announces the wide restart record.
bool restart_record_wide(const FStr<80>& plus_record);
/// Read the restart record after a "+++" record; returns the read status.
int read_restart_record(i64 unit, bool wide, RestartRecord& r);
