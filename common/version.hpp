#pragma once
/// The program's version, and the version table: every routine writes its own version record
/// to VERS (unit 11) once, at its first call, also when first calls race on several threads.
#include <atomic>
#include <mutex>
#include <string_view>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/outhold.hpp"

/// The program's version and its date as every listing prints them.
constexpr std::string_view VERSION9 = "V4.13omp ";         ///< the version, as printed in A9
constexpr std::string_view VERSION_DATE = "Jan 10, 2022";  ///< the date, as printed in A12
constexpr char PAGE_EJECT = '\f';                          ///< starts every new listing page

/// Write the record under the layout to VERS unless this routine has already done so.
inline void version_once(std::once_flag& once, std::string_view layout) {
  std::call_once(once, [layout] { fio::write(UNIT_VERS, layout); });
}

/// The same with the routine's flag done: set once the record is written. A thread inside a
/// held parallel loop (common/outhold.hpp) keeps the record with its item instead, so that
/// the records come in the order of the items whatever thread reaches a routine first.
inline void version_once(std::once_flag& once, std::atomic<bool>& done, std::string_view layout) {
  if (done.load(std::memory_order_acquire)) return;
  if (fio::HeldRecords* h = fio::held_here()) {
    fio::hold_version(*h, once, done, layout);
    return;
  }
  std::call_once(once, [layout] { fio::write(UNIT_VERS, layout); });
  done.store(true, std::memory_order_release);
}

/// In a routine: QV_VERSION("(6X,'IO       1.0 ...')"); writes the record at the first call.
#define QV_VERSION(layout)                 \
  do {                                     \
    static std::once_flag qv_vers_once_;   \
    static std::atomic<bool> qv_vers_done_; \
    version_once(qv_vers_once_, qv_vers_done_, (layout)); \
  } while (0)
