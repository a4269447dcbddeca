/// Records held back by the threads of a parallel loop, written afterwards item by item.
#include "common/outhold.hpp"

#include <string>
#include <vector>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/unitio.hpp"

namespace fio {

namespace {

/// One kept record (unit > 0) or version record (once set).
struct Held {
  i64 item;
  i64 unit;
  std::size_t off, len;  ///< its text in HeldRecords::text, or the layout of a version record
  std::once_flag* once;
  std::atomic<bool>* done;
  const char* layout;
};

}  // namespace

/// What one thread keeps. Its storage grows to the largest need and is then reused.
struct HeldRecords {
  std::string text;
  std::vector<Held> kept;
  i64 item = 0;
  std::size_t next = 0;  ///< replay cursor
  bool open = false;     ///< a hold of the current region is open on the thread
  bool pooled = false;   ///< registered in the pool of the current region
};

namespace {

constexpr int MAX_POOL = 1024;  ///< threads of one region that can keep records
HeldRecords* POOL[MAX_POOL];
std::atomic<int> NPOOL{0};
thread_local HeldRecords OWN;
thread_local HeldRecords* ACTIVE = nullptr;

void forget(HeldRecords& h) {
  h.text.clear();
  h.kept.clear();
  h.next = 0;
  h.item = 0;
}

void write_held(const HeldRecords& h, const Held& e) {
  if (e.once != nullptr) {
    const std::string_view layout(e.layout, e.len);
    std::call_once(*e.once, [layout] { write(UNIT_VERS, layout); });
    e.done->store(true, std::memory_order_release);
    return;
  }
  std::string rec(h.text, e.off, e.len);
  UnitHold hold(e.unit);
  unit_put(unit_for_write(e.unit), rec);
}

}  // namespace

HeldRecords* held_here() { return ACTIVE; }

void hold_record(HeldRecords& h, i64 unit, std::string_view rec) {
  h.kept.push_back({h.item, unit, h.text.size(), rec.size(), nullptr, nullptr, nullptr});
  h.text.append(rec);
}

void hold_version(HeldRecords& h, std::once_flag& once, std::atomic<bool>& done, std::string_view layout) {
  // Once per item is enough: later calls of the item would find the record written.
  for (std::size_t k = h.kept.size(); k > 0 && h.kept[k - 1].item == h.item; --k)
    if (h.kept[k - 1].once == &once) return;
  h.kept.push_back({h.item, 0, 0, layout.size(), &once, &done, layout.data()});
}

OutHold::OutHold() {
  HeldRecords& h = OWN;
  if (!h.pooled) {
    const int slot = NPOOL.fetch_add(1);
    if (slot >= MAX_POOL) program_fault("more threads keep records than the pool of held records holds");
    POOL[slot] = &h;
    h.pooled = true;
  }
  h.open = true;
  ACTIVE = &h;
}

OutHold::~OutHold() {
  OWN.open = false;
  ACTIVE = nullptr;
}

void out_hold_item(i64 item) {
  if (ACTIVE != nullptr) ACTIVE->item = item;
}

void out_hold_replay() {
  const int np = NPOOL.load();
  for (;;) {
    // The thread whose next kept record has the lowest item (an item is one thread's).
    HeldRecords* best = nullptr;
    for (int t = 0; t < np; ++t) {
      HeldRecords* h = POOL[t];
      if (h->next < h->kept.size() && (best == nullptr || h->kept[h->next].item < best->kept[best->next].item))
        best = h;
    }
    if (best == nullptr) break;
    const i64 item = best->kept[best->next].item;
    while (best->next < best->kept.size() && best->kept[best->next].item == item) write_held(*best, best->kept[best->next++]);
  }
  out_hold_discard();
}

void out_hold_discard() {
  const int np = NPOOL.load();
  for (int t = 0; t < np; ++t) {
    forget(*POOL[t]);
    POOL[t]->pooled = false;
  }
  NPOOL.store(0);
}

void out_hold_flush_on_stop() {
  HeldRecords* h = ACTIVE;
  if (h == nullptr) return;
  ACTIVE = nullptr;
  for (const Held& e : h->kept) {
    if (e.once != nullptr) continue;
    std::string rec(h->text, e.off, e.len);
    UnitHold hold(e.unit);
    unit_put(unit_for_write(e.unit), rec);
  }
  forget(*h);
}

}  // namespace fio
