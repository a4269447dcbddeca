/// MINCME: the secondary (multiple-interacting-continua) mesh made from the primary mesh in
/// MESH with the partition of MINCTAB, written to MINC.
#include <cmath>
#include <string>

#include "common/capacities.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/version.hpp"
#include "meshgen/formats.hpp"
#include "meshgen/meshgen.hpp"
#include "meshgen/messages.hpp"

namespace {

constexpr std::string_view FMT_HEADS = "(16A5)";
constexpr std::string_view FMT_READ_ELEM = "(A1,A4,10X,I5,E10.4,E10.4,10X,3E10.4)";
constexpr std::string_view FMT_READ_CONN = "(2(A1,A4),15X,I5,4E10.4)";
constexpr std::string_view FMT_ELEM = "(A5,10X,I5,2ES10.4,10X,3E10.4)";
constexpr std::string_view FMT_GLOBAL = "(2A5,15X,I5,3ES10.4,E10.4)";
constexpr std::string_view FMT_LOCAL = "(2(A1,A4),19X,'1',3ES10.4)";
// A negative value does not fit an ES10.4 field (it would print as asterisks and could not be
// read back); such records keep their values in the E10.4 form, which has room for the sign.
constexpr std::string_view FMT_ELEM_SIGNED = "(A5,10X,I5,2E10.4,10X,3E10.4)";
constexpr std::string_view FMT_GLOBAL_SIGNED = "(2A5,15X,I5,3E10.4,E10.4)";

/// Index of the secondary names met so far: fracture names of the subdivided primary elements
/// and full names of the copied ones, kept in ELEMTAB.ELEM at the element's primary position.
struct NameIndex {
  Arr1<i64, MHASH> SLOT;   ///< primary position of the name in this slot (0: empty)
  Arr1<char, MNEL> FIRST;  ///< first character of the primary name
};
NameIndex NIDX;

std::size_t slot_of(const FStr<5>& name) {
  std::size_t h = 2166136261u;
  for (std::size_t k = 0; k < 5; ++k) h = (h ^ static_cast<unsigned char>(name.at(k))) * 16777619u;
  return h & static_cast<std::size_t>(MHASH - 1);
}

/// Primary position whose name is name, or 0.
i64 find(const FStr<5>& name) {
  for (std::size_t s = slot_of(name);; s = (s + 1) & static_cast<std::size_t>(MHASH - 1)) {
    i64 n = NIDX.SLOT(static_cast<i64>(s) + 1);
    if (n == 0) return 0;
    if (ELEMTAB.ELEM(n) == name) return n;
  }
}

void insert(const FStr<5>& name, i64 n) {
  std::size_t s = slot_of(name);
  while (NIDX.SLOT(static_cast<i64>(s) + 1) != 0) s = (s + 1) & static_cast<std::size_t>(MHASH - 1);
  NIDX.SLOT(static_cast<i64>(s) + 1) = n;
}

std::string primary_name(i64 n) {
  std::string s = ELEMTAB.ELEM(n).str();
  s[0] = NIDX.FIRST(n) ? NIDX.FIRST(n) : ' ';
  return s;
}

/// Secondary elements are named, and found by the connections, by characters 2-5 of the
/// primary name: two primary elements that agree in them would be merged or mis-connected.
[[noreturn]] void duplicate(i64 m, const std::string& other) {
  mesh_fatal(MSG_MINCME_DUPLICATE, {primary_name(m), other});
}

/// Continuum character l: blank for the fractures, then "2" ... "9", "A" ... .
std::string_view cont(i64 l) { return l == 1 ? std::string_view(" ") : namech(l); }

void write_element(const std::string& name, i64 mat, double v, double q, double x, double y, double z) {
  fio::write(UNIT_MINC, v < 0.0 || q < 0.0 ? FMT_ELEM_SIGNED : FMT_ELEM, {name, mat, v, q, x, y, z});
}

void write_global(const std::string& n1, const std::string& n2, i64 isox, double d1, double d2, double area,
                  double beta) {
  bool signed_values = d1 < 0.0 || d2 < 0.0 || area < 0.0;
  fio::write(UNIT_MINC, signed_values ? FMT_GLOBAL_SIGNED : FMT_GLOBAL, {n1, n2, isox, d1, d2, area, beta});
}

void check_head(std::string_view want) {
  FStr<5> heads[16];
  mesh_read(UNIT_MESH, FMT_HEADS, {fio::In::texts(heads, 16)});
  if (!(heads[0] == want)) {
    fio::write(UNIT_OUT, MSG_MINCME_LABEL, {heads[0]});
    mesh_stop();
  }
}

}  // namespace

/// Subdivide every active primary element of MESH into MINCTAB.J continua, copy the inactive
/// ones, turn each primary connection into a fracture connection (with matrix companions as MM
/// asks) and add the local connections between the continua; write all to MINC. Leaves the
/// secondary counts in DIMS.NEL, NELA, NCON and the fracture names in ELEMTAB.ELEM(1..NA).
void MINCME() {
  static constexpr std::string_view FMT_VERS =
      "(6X,'MINCME   1.0      14 FEBRUARY  1990',6X,'PROCESS PRIMARY MESH FROM FILE *MESH*, AND WRITE',"
      "' SECONDARY MESH ON FILE *MINC*')";
  static constexpr std::string_view FMT_READING = "(/,' READ PRIMARY MESH FROM FILE *MESH*')";
  static constexpr std::string_view FMT_PRIMARY =
      "('            THE PRIMARY MESH HAS',I5,' ELEMENTS (',I5,' ACTIVE) AND',I5,' CONNECTIONS "
      "(INTERFACES) BETWEEN THEM')";
  static constexpr std::string_view FMT_SECONDARY =
      "(/,' WRITE SECONDARY MESH ON FILE *MINC*',/,'          THE SECONDARY MESH HAS',I5,' ELEMENTS (',"
      "I5,' ACTIVE)',' AND',I5,' CONNECTIONS (INTERFACES) BETWEEN THEM')";
  QV_VERSION(FMT_VERS);
  const MincTab& M = MINCTAB;
  const i64 J = M.J;
  fio::rewind(UNIT_MESH);
  fio::rewind(UNIT_MINC);
  MESHGEN.PARTIAL_MINC = true;
  fio::write(UNIT_MINC, FMT_ELEME);
  fio::write(UNIT_OUT, FMT_READING);
  check_head("ELEME");
  for (i64 s = 1; s <= MHASH; ++s) NIDX.SLOT(s) = 0;

  // Elements: the active ones (before the first without volume) become J continua each.
  i64 nelp = 0, na = 0;
  for (;;) {
    FStr<1> c1;
    FStr<4> c25;
    i64 mat = 0;
    double v = 0.0, q = 0.0, x = 0.0, y = 0.0, z = 0.0;
    mesh_read(UNIT_MESH, FMT_READ_ELEM, {&c1, &c25, &mat, &v, &q, &x, &y, &z});
    if (c1.blank() && c25.blank()) break;
    const i64 n = ++nelp;
    if (n > MNEL) mesh_fatal(MSG_MINCME_TOO_MANY, {MNEL});
    if (v <= 0.0 && na == 0) na = n - 1;
    NIDX.FIRST(n) = c1.at(0);
    const std::string full = c1.str() + c25.str();
    if (na == 0 || n <= na) {
      FStr<5> frac = FStr<5>::of(" " + c25.str());
      if (i64 m = find(frac)) duplicate(m, full);
      ELEMTAB.ELEM(n) = frac;
      insert(frac, n);
      write_element(frac.str(), mat + 1, v * M.VOL(1), M.MM == 1 ? q * M.VOL(1) : q, x, y, z);
      for (i64 l = 2; l <= J; ++l)
        write_element(std::string(cont(l)) + c25.str(), mat + 2, v * M.VOL(l), M.MM == 1 ? q * M.VOL(l) : 0.0,
                      x, y, z);
    } else {
      // A copied element keeps its full name, which no other secondary element may have; and
      // its characters 2-5 must not be those of an active element, whose fracture the
      // connections would otherwise take it for.
      FStr<5> name = FStr<5>::of(full);
      if (i64 m = find(name)) duplicate(m, full);
      if (i64 m = find(FStr<5>::of(" " + c25.str())); m > 0 && m <= na) duplicate(m, full);
      ELEMTAB.ELEM(n) = name;
      insert(name, n);
      write_element(full, mat, v, q, x, y, z);
    }
  }
  fio::write(UNIT_MINC, FMT_BLANK);
  fio::write(UNIT_MINC, FMT_CONNE);
  const i64 NA = na > 0 ? na : nelp;
  DIMS.NEL = (nelp - NA) + J * NA;
  DIMS.NELA = J * NA;

  // Global connections between the fracture continua, with their matrix companions.
  check_head("CONNE");
  i64 nconp = 0, ncon = 0;
  for (;;) {
    FStr<1> a1, b1;
    FStr<4> a25, b25;
    i64 isox = 0;
    double d1 = 0.0, d2 = 0.0, area = 0.0, beta = 0.0;
    mesh_read(UNIT_MESH, FMT_READ_CONN, {&a1, &a25, &b1, &b25, &isox, &d1, &d2, &area, &beta});
    if ((a1.blank() && a25.blank()) || a1.at(0) == '+') break;
    ++nconp;
    ++ncon;
    i64 m1 = find(FStr<5>::of(" " + a25.str())), m2 = find(FStr<5>::of(" " + b25.str()));
    const bool f1 = m1 > 0 && m1 <= NA, f2 = m2 > 0 && m2 <= NA;
    const std::string full1 = a1.str() + a25.str(), full2 = b1.str() + b25.str();
    write_global(f1 ? " " + a25.str() : full1, f2 ? " " + b25.str() : full2, isox, d1, d2, area, beta);
    if ((f1 || f2) && (M.MM == 2 || (M.MM == 1 && std::fabs(beta) == 1.0))) {
      for (i64 l = 2; l <= J; ++l) {
        std::string c(cont(l));
        write_global(f1 ? c + a25.str() : full1, f2 ? c + b25.str() : full2, isox, d1, d2,
                     M.MM == 1 ? area * M.VOL(l) : area, beta);
        ++ncon;
      }
    }
  }
  fio::write(UNIT_OUT, FMT_PRIMARY, {nelp, NA, nconp});

  // Local connections between the nested continua of each active element.
  fio::rewind(UNIT_MESH);
  mesh_read(UNIT_MESH, FMT_HEADS, {});
  for (i64 n = 1; n <= NA; ++n) {
    FStr<1> c1;
    FStr<4> c25;
    i64 mat = 0;
    double v = 0.0, q = 0.0, x = 0.0, y = 0.0, z = 0.0;
    mesh_read(UNIT_MESH, FMT_READ_ELEM, {&c1, &c25, &mat, &v, &q, &x, &y, &z});
    if (c1.blank() && c25.blank()) break;
    for (i64 l = 1; l < J; ++l)
      fio::write(UNIT_MINC, FMT_LOCAL, {cont(l), c25, cont(l + 1), c25, M.D(l), M.D(l + 1), M.A(l) * v});
    ncon += J - 1;
  }
  DIMS.NCON = ncon;
  fio::write(UNIT_OUT, FMT_SECONDARY, {DIMS.NEL, DIMS.NELA, DIMS.NCON});
  fio::write(UNIT_MINC, FMT_BLANK);
  fio::endfile(UNIT_MINC);
  MESHGEN.PARTIAL_MINC = false;
}
