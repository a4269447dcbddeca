/// The table of numbered units: files of text records opened by name, read and written
/// record by record, rewound, stepped back one record, cut at the current position.
///
/// As in Fortran sequential files, writing a record where the file has further records
/// makes the written record the last one: the rest of the file is cut off.
///
/// Locking: each unit has its own lock, held by a statement for its whole duration, so
/// statements on one unit never interleave and statements on different units run side by
/// side. Around the unit locks a gate (a reader-writer lock, writers first) is held
/// shared by every statement; fio::lock() holds it alone and so stops every unit.
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "common/fortio.hpp"
#include "common/stop.hpp"
#include "common/unitio.hpp"

namespace fio {

/// One unit: its lock, its file and the position state of a sequential file.
struct UnitRec {
  std::recursive_mutex m;
  i64 number = 0;
  std::FILE* fp = nullptr;
  std::string name;      ///< file of the connection; kept after close for messages
  bool can_read = false, can_write = false;
  bool at_end = false;   ///< the position is the end of the file (writing cuts nothing)
  bool at_eof = false;   ///< the last read met the end of the file
  bool writing = false;  ///< the last transfer was a write (stdio needs a seek between)
  i64 recno = 0;
};

namespace {

constexpr i64 MAXUNIT = 1000;

struct UnitTable {
  UnitRec units[MAXUNIT + 1];  ///< the last one stands for every invalid unit number
  UnitTable() {
    for (i64 u = 0; u <= MAXUNIT; ++u) units[u].number = u;
    UnitRec& c = units[STDOUT];
    c.fp = stdout;
    c.name = "(console)";
    c.can_write = true;
    c.at_end = true;
  }
};

/// The record of unit u (the spare last one for numbers outside 0..MAXUNIT-1).
UnitRec& table(i64 u) {
  static UnitTable t;
  return t.units[(u >= 0 && u < MAXUNIT) ? u : MAXUNIT];
}

bool valid(i64 u) { return u >= 0 && u < MAXUNIT && u != STDOUT; }

struct Gate {
  pthread_rwlock_t l;
  Gate() {
    pthread_rwlockattr_t a;
    pthread_rwlockattr_init(&a);
    pthread_rwlockattr_setkind_np(&a, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&l, &a);
    pthread_rwlockattr_destroy(&a);
  }
};

pthread_rwlock_t* gate() {
  static Gate g;
  return &g.l;
}

/// What the calling thread holds.
struct Holds {
  int excl;          ///< fio::lock() calls not yet undone
  int shared;        ///< statements in progress holding the gate shared
  int gen;           ///< changes when fio::lock() lets go of the statements in progress
  int nheld;
  UnitRec* held[8];  ///< units held by the statements in progress
};
thread_local Holds tl;

thread_local std::string last_io_error;

/// A write to the unit's file failed: the message names the file, then the run stops.
[[noreturn]] void write_failed(const UnitRec& r, const char* why) {
  std::fprintf(stderr, " CANNOT WRITE FILE *%s* (UNIT %lld): %s --- STOP EXECUTION\n", r.name.c_str(),
               static_cast<long long>(r.number), why);
  stop_run(EXIT_FAILED);
}

/// Push buffered records to the file; a failure ends the run.
void sync(UnitRec& r) {
  if (r.fp && std::fflush(r.fp) != 0 && r.can_write) write_failed(r, std::strerror(errno));
}

/// Between reading and writing a stream the C library needs a flush or a seek.
void switch_to(UnitRec& r, bool write) {
  if (r.writing != write) {
    if (r.writing) sync(r);
    std::fseek(r.fp, 0, SEEK_CUR);
    r.writing = write;
  }
}

/// End the file at position p (devices and pipes have no length to cut).
void cut(UnitRec& r, long p) {
  if (::ftruncate(::fileno(r.fp), p) != 0 && errno != EINVAL) write_failed(r, std::strerror(errno));
  std::fseek(r.fp, p, SEEK_SET);
}

/// Close the unit's file (the name stays for messages); a failed last write stops the run.
void close_rec(UnitRec& r) {
  if (!r.fp) return;
  std::FILE* fp = r.fp;
  bool wr = r.can_write;
  r.fp = nullptr;
  r.can_read = r.can_write = false;
  if (std::fclose(fp) != 0 && wr) write_failed(r, std::strerror(errno));
}

}  // namespace

UnitHold::UnitHold(i64 unit) : r_(&table(unit)), gate_(tl.excl == 0) {
  if (gate_ && tl.shared++ == 0) pthread_rwlock_rdlock(gate());
  r_->m.lock();
  gen_ = tl.gen;
  if (tl.nheld < 8) tl.held[tl.nheld] = r_;
  ++tl.nheld;
}

UnitHold::~UnitHold() {
  if (gen_ != tl.gen) return;  // let go of by fio::lock() on the way to a stop
  --tl.nheld;
  r_->m.unlock();
  if (gate_ && --tl.shared == 0) pthread_rwlock_unlock(gate());
}

void lock() {
  if (tl.excl++ > 0) return;
  if (tl.shared > 0) {
    // Reached from inside a statement (a stop after a fault): let go of the statement's
    // units first, so that the statements of other threads can finish.
    for (int j = std::min(tl.nheld, 8) - 1; j >= 0; --j) tl.held[j]->m.unlock();
    tl.nheld = 0;
    tl.shared = 0;
    ++tl.gen;
    pthread_rwlock_unlock(gate());
  }
  pthread_rwlock_wrlock(gate());
}

void unlock() {
  if (tl.excl > 0 && --tl.excl == 0) pthread_rwlock_unlock(gate());
}

void program_fault(std::string_view why, std::string_view layout) {
  std::fprintf(stderr, "internal error in a formatted statement: %.*s\n", static_cast<int>(why.size()), why.data());
  if (!layout.empty())
    std::fprintf(stderr, "  layout: %.*s\n", static_cast<int>(layout.size()), layout.data());
  stop_run(EXIT_FAILED);
}

std::string& io_error() { return last_io_error; }

std::string last_error() { return last_io_error; }

bool exists(std::string_view name) {
  struct stat st;
  return ::stat(std::string(name).c_str(), &st) == 0;
}

int open(i64 unit, std::string_view name, Status status, Action action, Position position) {
  if (!valid(unit)) return IO_ERR;
  UnitHold h(unit);
  UnitRec& r = h.rec();
  close_rec(r);
  std::string nm(name);
  bool there = exists(nm);
  if (status == Status::Old && !there) return IO_ERR;
  if (status == Status::New && there) return IO_ERR;
  std::FILE* fp = nullptr;
  bool create = status == Status::Replace || status == Status::Scratch || !there;
  if (create) {
    if (action == Action::Read) return IO_ERR;
    fp = std::fopen(nm.c_str(), "w+b");
  } else if (action == Action::Read) {
    fp = std::fopen(nm.c_str(), "rb");
  } else {
    fp = std::fopen(nm.c_str(), "r+b");
    if (!fp && errno == EACCES && action == Action::ReadWrite) {
      fp = std::fopen(nm.c_str(), "rb");
      action = Action::Read;
    }
  }
  if (!fp) return IO_ERR;
  r.fp = fp;
  r.name = nm;
  r.can_read = action != Action::Write;
  r.can_write = action != Action::Read;
  r.at_eof = r.writing = false;
  r.recno = 0;
  if (position == Position::Append) std::fseek(fp, 0, SEEK_END);
  long here = std::ftell(fp);
  std::fseek(fp, 0, SEEK_END);
  r.at_end = std::ftell(fp) == here;
  std::fseek(fp, here, SEEK_SET);
  if (status == Status::Scratch) ::unlink(nm.c_str());
  return IO_OK;
}

bool is_open(i64 unit) {
  if (unit == STDOUT) return true;
  if (!valid(unit)) return false;
  UnitHold h(unit);
  return h.rec().fp != nullptr;
}

std::string file_name(i64 unit) {
  if (unit == STDOUT) return "(console)";
  if (!valid(unit)) return std::string();
  UnitHold h(unit);
  return h.rec().fp ? h.rec().name : std::string();
}

std::string unit_label(i64 unit) {
  std::string n = file_name(unit);
  return n.empty() ? "unit " + std::to_string(unit) : n;
}

void close(i64 unit) {
  if (!valid(unit)) return;
  UnitHold h(unit);
  close_rec(h.rec());
}

void close_delete(i64 unit) {
  if (!valid(unit)) return;
  UnitHold h(unit);
  UnitRec& r = h.rec();
  bool had = r.fp != nullptr;
  close_rec(r);
  if (had) ::unlink(r.name.c_str());
}

void rewind(i64 unit) {
  if (!valid(unit)) return;
  UnitHold h(unit);
  UnitRec& r = h.rec();
  if (!r.fp) return;
  sync(r);
  std::fseek(r.fp, 0, SEEK_SET);
  r.writing = false;
  r.at_eof = false;
  r.recno = 0;
  std::fseek(r.fp, 0, SEEK_END);
  r.at_end = std::ftell(r.fp) == 0;
  std::fseek(r.fp, 0, SEEK_SET);
}

void backspace(i64 unit) {
  if (!valid(unit)) return;
  UnitHold h(unit);
  UnitRec& r = h.rec();
  if (!r.fp) return;
  if (r.at_eof) {  // step back over the end-of-file condition only
    r.at_eof = false;
    return;
  }
  sync(r);
  long p = std::ftell(r.fp);
  r.writing = false;
  if (p <= 0) return;
  // The record before the position ends at p-1 (its line end) or at p (a last record
  // without one); look back for the line end of the record before it.
  long q = p - 1;
  std::fseek(r.fp, q, SEEK_SET);
  if (std::fgetc(r.fp) != '\n') ++q;
  long start = 0;
  char buf[4096];
  long hi = q;  // search [0, hi) backwards for '\n'
  while (hi > 0) {
    long lo = hi > static_cast<long>(sizeof buf) ? hi - static_cast<long>(sizeof buf) : 0;
    std::fseek(r.fp, lo, SEEK_SET);
    std::size_t n = std::fread(buf, 1, static_cast<std::size_t>(hi - lo), r.fp);
    bool found = false;
    for (long j = static_cast<long>(n) - 1; j >= 0; --j) {
      if (buf[j] == '\n') { start = lo + j + 1; found = true; break; }
    }
    if (found) break;
    hi = lo;
  }
  std::fseek(r.fp, start, SEEK_SET);
  r.at_end = false;
  if (r.recno > 0) --r.recno;
}

void endfile(i64 unit) {
  if (!valid(unit)) return;
  UnitHold h(unit);
  UnitRec& r = h.rec();
  if (!r.fp) return;
  sync(r);
  if (r.can_write) cut(r, std::ftell(r.fp));
  r.writing = false;
  r.at_end = true;
}

void flush(i64 unit) {
  if (unit != STDOUT && !valid(unit)) return;
  UnitHold h(unit);
  sync(h.rec());
}

void flush_all() {
  for (i64 u = 0; u < MAXUNIT; ++u) {
    UnitHold h(u);
    sync(h.rec());
  }
}

void stop_flush() {
  for (i64 u = 0; u < MAXUNIT; ++u)
    if (table(u).fp) std::fflush(table(u).fp);
}

i64 record_number(i64 unit) {
  if (!valid(unit)) return 0;
  UnitHold h(unit);
  return h.rec().recno;
}

UnitRec& unit_for_write(i64 unit) {
  UnitRec& r = table(unit);
  if (unit != STDOUT && !valid(unit))
    program_fault("write to unit " + std::to_string(unit) + ", which is not a unit number");
  if (!r.fp) {
    if (r.name.empty()) program_fault("write to unit " + std::to_string(unit) + ", which was never opened");
    write_failed(r, "the unit is closed");
  }
  if (!r.can_write) write_failed(r, "the file is open for reading only");
  return r;
}

UnitRec* unit_for_read(i64 unit) {
  UnitRec& r = table(unit);
  if (unit == STDOUT || !valid(unit))
    program_fault("read from unit " + std::to_string(unit) + ", which cannot be read");
  if (!r.fp) {
    if (r.name.empty()) program_fault("read from unit " + std::to_string(unit) + ", which was never opened");
    last_io_error = "file " + r.name + " (unit " + std::to_string(unit) + ") is closed";
    return nullptr;
  }
  if (!r.can_read) {
    last_io_error = "file " + r.name + " is open for writing only";
    return nullptr;
  }
  return &r;
}

bool unit_get(UnitRec& r, std::string& rec) {
  switch_to(r, false);
  rec.clear();
  int c;
  bool any = false;
  std::FILE* fp = r.fp;
  while ((c = getc_unlocked(fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    rec.push_back(static_cast<char>(c));
  }
  if (!any) {
    r.at_eof = true;
    r.at_end = true;
    return false;
  }
  if (!rec.empty() && rec.back() == '\r') rec.pop_back();
  ++r.recno;
  return true;
}

void unit_put(UnitRec& r, std::string& rec) {
  if (r.number != STDOUT) {
    switch_to(r, true);
    if (!r.at_end) {
      sync(r);
      long p = std::ftell(r.fp);
      cut(r, p);
      r.at_end = true;
    }
    r.at_eof = false;
  }
  rec.push_back('\n');
  // Only statements holding the unit touch its file; the console is shared with the
  // C library's own output, so it keeps the stream's lock.
  std::size_t n = r.number == STDOUT ? std::fwrite(rec.data(), 1, rec.size(), r.fp)
                                     : fwrite_unlocked(rec.data(), 1, rec.size(), r.fp);
  rec.pop_back();
  if (n != rec.size() + 1) write_failed(r, std::strerror(errno));
  ++r.recno;
}

}  // namespace fio
