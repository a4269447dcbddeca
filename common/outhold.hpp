#pragma once
/// Records held back in a parallel loop and written afterwards in the order of its items,
/// so that a loop run on several threads writes exactly what it writes on one.
///
/// Inside the loop each thread opens a hold (OutHold) and names the item it works on
/// (out_hold_item, items ascending on each thread); every record it writes to a unit (and
/// every version record its routines write at their first call) is then kept with that
/// item instead of being written. After the loop the calling thread writes the kept records
/// of all threads in ascending item order (out_hold_replay), or drops them
/// (out_hold_discard). A stop on a holding thread writes that thread's kept records first.
#include <atomic>
#include <mutex>
#include <string_view>

#include "common/types.hpp"

namespace fio {

struct HeldRecords;

/// The calling thread's hold, or nullptr when it writes directly.
HeldRecords* held_here();

/// Keep a record written to unit while holding.
void hold_record(HeldRecords& h, i64 unit, std::string_view rec);
/// Keep a version record (the routine's first call while holding); the replay writes it
/// unless an earlier item's replay has already done so.
void hold_version(HeldRecords& h, std::once_flag& once, std::atomic<bool>& done, std::string_view layout);

/// Scope of a thread's hold within a parallel region: records the thread writes are kept
/// from construction to destruction. Threads of the region share one pool of kept records.
class OutHold {
 public:
  OutHold();
  ~OutHold();
  OutHold(const OutHold&) = delete;
  OutHold& operator=(const OutHold&) = delete;
};

/// The item the calling thread works on from now on (ascending on each thread).
void out_hold_item(i64 item);
/// Write the kept records of every thread, item by item in ascending order (each item's
/// records in the order they were written), then forget them. Main thread, after the loop.
void out_hold_replay();
/// Forget the kept records without writing them.
void out_hold_discard();
/// The stop routine: write what the calling thread keeps (a stop inside a held loop).
void out_hold_flush_on_stop();

}  // namespace fio
