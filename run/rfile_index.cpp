/// Index lists of the completed auxiliary files (MESH or MINC, GENER, FIXPT): written by
/// the set-up from name lookups, read back by later runs and checked against the records
/// they belong to before the set-up trusts them.
#include <string>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/nameindex.hpp"
#include "run/messages.hpp"
#include "run/rfile.hpp"

namespace {

/// Values to a record of an index list under its layout, (16I5) or (15I6).
i64 per_record(std::string_view layout) { return layout == "(16I5)" ? 16 : 15; }

/// Put unit u back right behind its record number rec (the "+++  " record), where the list
/// is then written anew.
void back_behind_record(i64 u, i64 rec) {
  fio::rewind(u);
  FStr<5> skip{};
  for (i64 k = 0; k < rec; ++k) fio::read(u, "(A5)", {&skip});
}

}  // namespace

bool rfile_index_list(i64 u, std::string_view file, std::string_view item, i64 per_item,
                      i64 count, std::string_view layout, IndexListName name,
                      IndexListStore store) {
  const i64 after_head = fio::record_number(u);
  const i64 per = per_record(layout);
  const i64 nel = DIMS.NEL;
  for (i64 done = 0; done < count; done += per) {
    const i64 n = count - done < per ? count - done : per;
    i64 v[16] = {};
    if (fio::read(u, layout, {fio::In::ints(v, n)}) != fio::IO_OK) {
      fio::write(UNIT_OUT, MSG_LIST_UNREADABLE, {file, fio::last_error()});
      back_behind_record(u, after_head);
      return false;
    }
    for (i64 j = 0; j < n; ++j) {
      const i64 pos = done + j, idx = v[j];
      const FStr<5>& want = name(pos);
      // A known index must name the item's element; 0 stands for a name no element has.
      const bool fits = idx > 0 ? idx <= nel && ELEMTAB.ELEM(idx) == want
                                : idx == 0 && ELEMINDEX.find(want) == 0;
      if (!fits) {
        fio::write(UNIT_OUT, MSG_LIST_MISFIT, {file, item, pos / per_item + 1, want, idx});
        back_behind_record(u, after_head);
        return false;
      }
      store(pos, idx);
    }
  }
  return true;
}

void rfile_write_index_list(i64 u, i64 count, i64 per_item, std::string_view layout,
                            IndexListName name, IndexListStore store, std::string_view unknown) {
  const i64 per = per_record(layout);
  for (i64 done = 0; done < count; done += per) {
    const i64 n = count - done < per ? count - done : per;
    i64 v[16] = {};
    for (i64 j = 0; j < n; ++j) {
      const i64 pos = done + j;
      v[j] = ELEMINDEX.find(name(pos));
      store(pos, v[j]);
      if (v[j] == 0 && !unknown.empty()) fio::write(UNIT_OUT, unknown, {name(pos), pos / per_item + 1});
    }
    fio::write(u, layout, {fio::Out::ints(v, n)});
  }
  fio::endfile(u);
}
