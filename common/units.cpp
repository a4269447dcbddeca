/// The table of numbered units: files of text records opened by name, read and written
/// record by record, rewound, stepped back one record, cut at the current position.
///
/// As in Fortran sequential files, writing a record where the file has further records
/// makes the written record the last one: the rest of the file is cut off.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

#include "common/fortio.hpp"
#include "common/unitio.hpp"

namespace fio {

namespace {

constexpr i64 MAXUNIT = 1000;

struct UnitRec {
  std::FILE* fp = nullptr;
  std::string name;
  bool can_read = false, can_write = false;
  bool at_end = false;  ///< the position is the end of the file (writing cuts nothing)
  bool at_eof = false;  ///< the last read met the end of the file
  bool writing = false; ///< the last transfer was a write (stdio needs a seek between)
  i64 recno = 0;
};

UnitRec& units(i64 u) {
  static UnitRec table[MAXUNIT];
  return table[(u >= 0 && u < MAXUNIT) ? u : 0];
}

std::recursive_mutex& io_mutex() {
  static std::recursive_mutex m;
  return m;
}

struct Guard {
  Guard() { io_mutex().lock(); }
  ~Guard() { io_mutex().unlock(); }
};

bool valid(i64 u) { return u >= 0 && u < MAXUNIT && u != STDOUT; }

void switch_to(UnitRec& r, bool write) {
  if (r.writing != write) {
    std::fseek(r.fp, 0, SEEK_CUR);
    r.writing = write;
  }
}

UnitRec* connected(i64 u, bool for_write) {
  if (!valid(u)) return nullptr;
  UnitRec& r = units(u);
  if (!r.fp) {
    std::string nm = "fort." + std::to_string(u);
    if (open(u, nm, for_write ? Status::Unknown : Status::Old) != IO_OK) return nullptr;
  }
  return &r;
}

}  // namespace

std::string& io_error() {
  static std::string e;
  return e;
}

void lock() { io_mutex().lock(); }
void unlock() { io_mutex().unlock(); }

bool exists(std::string_view name) {
  struct stat st;
  return ::stat(std::string(name).c_str(), &st) == 0;
}

int open(i64 unit, std::string_view name, Status status, Action action, Position position) {
  Guard g;
  if (!valid(unit)) return IO_ERR;
  UnitRec& r = units(unit);
  if (r.fp) close(unit);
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
  r = UnitRec{};
  r.fp = fp;
  r.name = nm;
  r.can_read = action != Action::Write;
  r.can_write = action != Action::Read;
  if (position == Position::Append) std::fseek(fp, 0, SEEK_END);
  long here = std::ftell(fp);
  std::fseek(fp, 0, SEEK_END);
  r.at_end = std::ftell(fp) == here;
  std::fseek(fp, here, SEEK_SET);
  if (status == Status::Scratch) ::unlink(nm.c_str());
  return IO_OK;
}

bool is_open(i64 unit) {
  Guard g;
  return unit == STDOUT || (valid(unit) && units(unit).fp != nullptr);
}

std::string file_name(i64 unit) {
  Guard g;
  if (unit == STDOUT) return "(console)";
  return valid(unit) ? units(unit).name : std::string();
}

std::string unit_label(i64 unit) {
  std::string n = file_name(unit);
  return n.empty() ? "unit " + std::to_string(unit) : n;
}

void close(i64 unit) {
  Guard g;
  if (!valid(unit)) return;
  UnitRec& r = units(unit);
  if (r.fp) std::fclose(r.fp);
  r = UnitRec{};
}

void close_delete(i64 unit) {
  Guard g;
  if (!valid(unit)) return;
  std::string nm = units(unit).name;
  close(unit);
  if (!nm.empty()) ::unlink(nm.c_str());
}

void rewind(i64 unit) {
  Guard g;
  if (!valid(unit) || !units(unit).fp) return;
  UnitRec& r = units(unit);
  std::fflush(r.fp);
  std::fseek(r.fp, 0, SEEK_SET);
  r.writing = false;
  r.at_eof = false;
  r.recno = 0;
  std::fseek(r.fp, 0, SEEK_END);
  r.at_end = std::ftell(r.fp) == 0;
  std::fseek(r.fp, 0, SEEK_SET);
}

void backspace(i64 unit) {
  Guard g;
  if (!valid(unit) || !units(unit).fp) return;
  UnitRec& r = units(unit);
  if (r.at_eof) {  // step back over the end-of-file condition only
    r.at_eof = false;
    return;
  }
  std::fflush(r.fp);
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
  Guard g;
  if (!valid(unit) || !units(unit).fp) return;
  UnitRec& r = units(unit);
  std::fflush(r.fp);
  long p = std::ftell(r.fp);
  if (r.can_write && ::ftruncate(::fileno(r.fp), p) != 0) return;
  std::fseek(r.fp, p, SEEK_SET);
  r.writing = false;
  r.at_end = true;
}

void flush(i64 unit) {
  Guard g;
  if (unit == STDOUT) { std::fflush(stdout); return; }
  if (valid(unit) && units(unit).fp) std::fflush(units(unit).fp);
}

void flush_all() {
  Guard g;
  std::fflush(stdout);
  for (i64 u = 0; u < MAXUNIT; ++u)
    if (units(u).fp) std::fflush(units(u).fp);
}

i64 record_number(i64 unit) {
  Guard g;
  return valid(unit) ? units(unit).recno : 0;
}

bool unit_get(i64 unit, std::string& rec) {
  UnitRec* r = connected(unit, false);
  rec.clear();
  if (!r || !r->can_read) return false;
  switch_to(*r, false);
  int c;
  bool any = false;
  while ((c = std::getc(r->fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    rec += static_cast<char>(c);
  }
  if (!any) {
    r->at_eof = true;
    r->at_end = true;
    return false;
  }
  if (!rec.empty() && rec.back() == '\r') rec.pop_back();
  ++r->recno;
  return true;
}

void unit_put(i64 unit, std::string_view rec) {
  if (unit == STDOUT) {
    std::fwrite(rec.data(), 1, rec.size(), stdout);
    std::fputc('\n', stdout);
    return;
  }
  UnitRec* r = connected(unit, true);
  if (!r || !r->can_write) return;
  switch_to(*r, true);
  if (!r->at_end) {
    std::fflush(r->fp);
    long p = std::ftell(r->fp);
    if (::ftruncate(::fileno(r->fp), p) == 0) std::fseek(r->fp, p, SEEK_SET);
    r->at_end = true;
  }
  r->at_eof = false;
  std::fwrite(rec.data(), 1, rec.size(), r->fp);
  std::fputc('\n', r->fp);
  ++r->recno;
}

}  // namespace fio
