#pragma once
/// The version table: every routine writes its own version record to VERS (unit 11) once,
/// at its first call, also when first calls race on several threads.
#include <mutex>
#include <string_view>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"

/// Write the record under the layout to VERS unless this routine has already done so.
inline void version_once(std::once_flag& once, std::string_view layout) {
  std::call_once(once, [layout] { fio::write(UNIT_VERS, layout); });
}

/// In a routine: QV_VERSION("(6X,'IO       1.0 ...')"); writes the record at the first call.
#define QV_VERSION(layout)                 \
  do {                                     \
    static std::once_flag qv_vers_once_;   \
    version_once(qv_vers_once_, (layout)); \
  } while (0)
