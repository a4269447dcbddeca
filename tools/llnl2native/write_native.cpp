/// The writer of the native database and its name map, and their provenance header.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/fortio.hpp"
#include "tools/llnl2native/native.hpp"

namespace llnl {

namespace {

// Both files are open at the same time in write_native, so the two unit numbers must differ.
constexpr long long UNIT_DAT = 71;
constexpr long long UNIT_MAP = 72;
// The hash and KNOWN_COMMIT belong together: a source with other content gets "origin not
// recorded" in the header, so a move to a new source file needs both updated.
constexpr const char* KNOWN_BLOB = "37725f06ce0e207c2af3190fcac47097d193648e";
constexpr const char* KNOWN_PITZER_BLOB = "13d586a626c1a6ded83dc8a5519a2b9371e77d4d";
constexpr const char* KNOWN_COMMIT = "usgs-coupled/phreeqc3 commit 8176af0c5e28ac469227b932f89fac3a29d5909c";

constexpr std::string_view FMT_REC = "(A)";
constexpr std::string_view FMT_PRIMARY = "(F8.3,F6.1,F12.5)";
constexpr std::string_view FMT_AQ_HEAD = "(F12.5,F8.3,F6.1)";
constexpr std::string_view FMT_MIN_HEAD = "(F12.5,F12.4)";
constexpr std::string_view FMT_GAS_HEAD = "(F12.5,ES12.4)";
// Eight fields, one for each temperature of GRID_T.
constexpr std::string_view FMT_GRID = "(8F11.4)";
constexpr std::string_view FMT_COEFS = "(5ES22.14)";
constexpr std::string_view FMT_STQ = "(F10.4)";
constexpr std::string_view NO_PRESSURE = "  0 0 0 0 0";
constexpr std::string_view NO_DIFFUSION = "  0 0";
// The count, then the temperatures. The text repeats GRID_T by hand, so a change to one must be
// made in the other.
constexpr std::string_view TEMPERATURES = "8 0.01 25 60 100 150 200 250 300";

// The width counts the quotes: at 24, a 20-character name still has two blanks after it. A longer
// name is not cut, and width 0 means no padding.
std::string quoted(const std::string& name, std::size_t width) {
  std::string q = "'" + name + "'";
  if (q.size() < width) q.append(width - q.size(), ' ');
  return q;
}

void put(long long unit, const std::string& rec) { fio::write(unit, FMT_REC, {rec}); }

std::string components(const Reaction& r, const Native& db) {
  // The count comes first, followed by pairs of coefficient and quoted native name.
  std::string s = fio::format("(I4)", {static_cast<long long>(r.comps.size())});
  for (const Term& t : r.comps) {
    auto n = db.native_name.find(t.species);
    // Reactions hold source names, which must be translated. One without a native name ends the
    // program, at a point where write_native has already opened both files.
    if (n == db.native_name.end()) {
      std::fprintf(stderr, "llnl2native: component %s is not a basis species\n", t.species.c_str());
      std::exit(1);
    }
    s += " " + fio::exact_field(t.nu, 10, FMT_STQ) + " " + quoted(n->second, 0);
  }
  return s;
}

/// Records b and c: log K on the grid (500 outside the range and, for a constant, away from
/// 25 deg C), then the coefficients (zero for a constant) and five zero pressure terms.
void logk_records(long long u, const NativeSpecies& s) {
  const LogK& k = s.rx.lk;
  double v[8];
  for (int j = 0; j < 8; ++j) {
    double t = GRID_T[j];
    // A constant is known only at 25, compared exactly because GRID_T holds that literal.
    // Otherwise the tiny slack admits a bound equal to a grid point: a range of 0 to 200 fills six
    // values and leaves 250 and 300 at 500.
    bool known = k.kind == LogK::Constant ? t == 25.0 : (t >= k.lo - 1e-9 && t <= k.hi + 1e-9);
    v[j] = known ? logk_at(k, t) : 500.0;
  }
  put(u, quoted(s.native, 24) + fio::format(FMT_GRID, {fio::Out::reals(v, 8)}));
  // Stays zero for a constant and for a fit with a T^2 term. In the copy below, the comparison
  // with 0.0 also turns a negative zero into a plain one, so no "-0" is written.
  double c[5] = {};
  // a T^2 term: the grid carries it, the reader fits the five coefficients to the grid
  if (k.kind != LogK::Constant && k.t2 == 0.0)
    for (int j = 0; j < 5; ++j) c[j] = k.c[j] == 0.0 ? 0.0 : k.c[j];
  put(u, quoted(s.native, 24) + fio::format(FMT_COEFS, {fio::Out::reals(c, 5)}) + std::string(NO_PRESSURE));
}

// Pads but does not cut; map_line adds a blank after each column, so an overlong name shifts the
// later columns without running into them.
std::string padded(const std::string& s, std::size_t width) {
  return s.size() < width ? s + std::string(width - s.size(), ' ') : s;
}

void map_line(long long u, const char* section, const NativeSpecies& s) {
  put(u, padded(section, 9) + " " + padded(s.native, 22) + " " + padded(s.llnl, 30) + " " + padded(s.formula, 40) +
             s.notes);
}

}  // namespace

std::vector<std::string> provenance(const Source& src, const std::vector<std::string>& vm_sources) {
  std::string blob = git_blob_hash(src.text);
  std::vector<std::string> h = {
      "QUARVENTIS native thermodynamic database, written by the converter " + std::string(CONVERTER_VERSION),
      "of the QUARVENTIS project (tools/llnl2native): a modified form of llnl.dat, not the original.",
      "Source: llnl.dat of the PHREEQC 3 distribution of the U.S. Geological Survey, git blob " + blob,
      std::string("        (") + (blob == KNOWN_BLOB ? KNOWN_COMMIT : "origin not recorded") + ").",
      "Its data: thermo.com.V8.R6.230 prepared by J. Johnson at Lawrence Livermore National Laboratory,",
      "        converted to PHREEQC format by G. Anderson with D. Parkhurst.",
  };
  // At least one volume source is required: at(0) throws on an empty list. Further sources go on
  // continuation lines.
  h.push_back("Molar volumes of minerals: -Vm of " + vm_sources.at(0));
  for (std::size_t k = 1; k < vm_sources.size(); ++k) h.push_back("        " + vm_sources[k]);
  // The number 87 is fixed text, not counted from the source; it must be kept in step with the
  // master species by hand.
  h.push_back("Basis: the 87 master species of llnl.dat, o2(aq) in place of e-.");
  h.push_back("Modifications: each reaction is the dissociation (dissolution) of one mole into the basis;");
  h.push_back("        log K = a ln T + b + c T + d/T + e/T^2, exactly the -analytic fits, van 't Hoff");
  h.push_back("        and constant entries as tools/llnl2native/README.md states; lower-case names, (aq) on");
  h.push_back("        neutral aqueous species; ion sizes, molecular weights, molar volumes and gas diameters");
  h.push_back("        from the sources that README cites. Grid values outside a fit's range are 500.");
  h.push_back("The U.S. Geological Survey's User Rights Notice (NOTICE.TXT) applies; it ships beside this file.");
  return h;
}

std::vector<std::string> provenance_pitzer(const Source& src) {
  const std::string blob = git_blob_hash(src.text);
  return {
      "QUARVENTIS native thermodynamic database with Pitzer parameters, written by the converter " +
          std::string(CONVERTER_VERSION),
      "of the QUARVENTIS project (tools/llnl2native): a modified form of pitzer.dat, not the original.",
      "Source: pitzer.dat of the PHREEQC 3 distribution of the U.S. Geological Survey, git blob " + blob,
      std::string("        (") + (blob == KNOWN_PITZER_BLOB ? KNOWN_COMMIT : "origin not recorded") + ").",
      "Its data: compiled by D. L. Parkhurst and C. A. J. Appelo from the literature cited in pitzer.dat.",
      "Basis: pitzer.dat's master species, hco3- and sio2(aq) in place of CO3-2 and H4SiO4 (the basis",
      "        matrix inverted); Hdg, Oxg, Mtg, Ntg, H2Sg as h2(aq), o2(aq), ch4(aq), n2(aq), h2s(aq).",
      "Modifications: each reaction is the dissociation (dissolution) of one mole into the basis;",
      "        log K = a ln T + b + c T + d/T + e/T^2 from the -analytic fits, van 't Hoff and constant",
      "        entries; a fit with a T^2 term is given by its values on the grid only; the PITZER block",
      "        as the Pitzer section (cation first; zero theta entries added; neutral-neutral lambda",
      "        left out; A-phi of PHREEQC 3 with this file), as tools/llnl2native/README.md states.",
      "The U.S. Geological Survey's User Rights Notice (NOTICE.TXT) applies; it ships beside this file.",
  };
}

void write_native(const Native& db, const std::vector<std::string>& header, const std::string& dat_path,
                  const std::string& map_path) {
  // The map is opened only if the database could be; Replace means existing files of these names
  // are overwritten.
  if (fio::open(UNIT_DAT, dat_path, fio::Status::Replace) != fio::IO_OK ||
      fio::open(UNIT_MAP, map_path, fio::Status::Replace) != fio::IO_OK) {
    std::fprintf(stderr, "llnl2native: cannot write %s or %s\n", dat_path.c_str(), map_path.c_str());
    std::exit(1);
  }
  const long long u = UNIT_DAT;
  for (const std::string& l : header) put(u, l);
  // Header lines are free text, so this mark shows where the data records begin.
  put(u, "!end-of-header");
  // Must agree with the five coefficients that logk_records writes for each species.
  put(u, "coefficients 5");
  put(u, std::string(TEMPERATURES));
  // Basis species have no reaction, so each takes a single record with a0, z, mw; the aqueous
  // records below use the order mw, a0, z.
  for (const NativeSpecies& s : db.primary)
    put(u, quoted(s.native, 24) + fio::format(FMT_PRIMARY, {s.a0, s.z, s.mw}) + std::string(NO_DIFFUSION));
  // Each section is closed by this record, which is written even when the section is empty.
  put(u, "'null'");
  // Three records for each species: the head with its reaction, the grid of log K, and the
  // coefficients. Minerals and gases follow the same pattern with other head fields.
  for (const NativeSpecies& s : db.secondary) {
    put(u, quoted(s.native, 24) + fio::format(FMT_AQ_HEAD, {s.mw, s.a0, s.z}) +
               components(s.rx, db));
    logk_records(u, s);
  }
  put(u, "'null'");
  for (const NativeSpecies& s : db.minerals) {
    put(u, quoted(s.native, 24) + fio::format(FMT_MIN_HEAD, {s.mw, s.vm}) + components(s.rx, db));
    logk_records(u, s);
  }
  put(u, "'null'");
  for (const NativeSpecies& s : db.gases) {
    // The diameter goes out in exponent form, because a length in metres of molecular size would
    // round to zero in a fixed field.
    put(u, quoted(s.native, 24) + fio::format(FMT_GAS_HEAD, {s.mw, s.dm}) + components(s.rx, db));
    logk_records(u, s);
  }
  put(u, "'null'");
  // The first of the two marks ends the gases, the second the surface section, which stays empty.
  // The Pitzer lines must come after it; without them the file ends here.
  put(u, "'null'");
  for (const std::string& l : db.pitzer) put(u, l);
  fio::close(u);

  const long long m = UNIT_MAP;
  for (const std::string& l : header) put(m, "# " + l);
  // The column header names the source from source_label, since llnl.dat and pitzer.dat databases
  // share this writer.
  put(m, "# Columns: section, native name, " + db.source_label +
             " name, formula, notes (a0=HKF: tabulated HKF radius;");
  put(m, "# a0~llnl / a0~default: approximate, from llnl.dat's B-dot size or 4; vm=<file> / vm=unknown;");
  put(m, "# dm=Breck / dm=unknown: gas diameter; mw=none: no formula weight; renamed: see the README).");
  // The map lists species in the same section order as the database, one line each.
  for (const NativeSpecies& s : db.primary) map_line(m, "primary", s);
  for (const NativeSpecies& s : db.secondary) map_line(m, "aqueous", s);
  for (const NativeSpecies& s : db.minerals) map_line(m, "mineral", s);
  for (const NativeSpecies& s : db.gases) map_line(m, "gas", s);
  fio::close(m);
}

}  // namespace llnl
