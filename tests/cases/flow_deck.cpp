/*
 * Builds the text of an input deck from plain values: the functions return fixed-column records as
 * strings, which a test joins in the order it wants. No state is kept between calls. Element,
 * connection, initial-condition and source functions return bare records that block() has to wrap,
 * while the rocks, parameter and mesh builders close their own blocks. block3d runs through the
 * whole chain and makes names, elements, connections and initial states for a grid.
 */
#include "flow_deck.hpp"

#include <cstdio>

#include "run_input.hpp"

namespace deck {

namespace {
using runinp::e;
using runinp::pad;
std::string num(long long v, int w) { return runinp::i(v, w); }
// A positive value such as 1e7 takes 19 characters and gets one leading blank; a minus sign uses
// that blank, so neighbouring fields stay aligned.
std::string e20(double x) {
  char b[32];
  std::snprintf(b, sizeof b, "%20.13E", x);
  return b;
}
std::string curve(int f, const std::array<double, 7>& v) {
  std::string s = num(f, 5) + "     ";
  for (double x : v) s += e(x);
  return s + "\n";
}
}  // namespace

Rock two_phase_rock() {
  Rock r;
  r.irp = 3;
  r.rp = {0.3, 0.05};
  r.icp = 7;
  r.cp = {0.457, 0.0, 5.1e-5, 1e7, 0.999};
  return r;
}

// The count in the first record is 2 when curve records follow and 1 otherwise. Both places test
// irp, so an icp set with irp = 0 is not written.
std::string rocks(const std::vector<Rock>& r) {
  std::string s = "ROCKS\n";
  for (const Rock& d : r) {
    s += pad(d.name, 5) + num(d.irp > 0 ? 2 : 1, 5) + e(d.drok) + e(d.por) + e(d.k) + e(d.k) +
         e(d.kz != 0 ? d.kz : d.k) + e(d.cwet) + e(d.spheat) + "\n";
    s += e(d.compr) + e(d.expan) + e(d.cwet) + e(0) + "\n";
    if (d.irp > 0) s += curve(d.irp, d.rp) + curve(d.icp, d.cp);
  }
  return s + "\n";
}

std::string param(const Param& p) {
  std::string s =
      "MULTI\n    3" + std::string(p.isothermal ? "    3" : "    4") + "    3" + num(p.nb, 5) + "\n";
  // MOP(k) is the character at k - 1, so k runs from 1 to 24 and v must be a single digit: {15, 1}
  // puts '1' at index 14.
  std::string mop(24, '0');
  for (auto [k, v] : p.mop) mop[static_cast<std::size_t>(k - 1)] = static_cast<char>('0' + v);
  s += "PARAM\n" + num(p.noite, 2) + num(p.kdata, 2) + num(p.mcyc, 4) + num(p.msec, 4) + num(p.mcypr, 4) +
       mop + "\n";
  s += e(p.tstart) + e(p.timax) + e(p.delten) + e(p.deltmx) + "     " + "     " + e(p.gf) + e(p.redlt) + "\n";
  s += e(p.re1) + e(p.re2) + std::string(10, ' ') + e(p.wup) + std::string(10, ' ') + e(p.dfac) + "\n";
  for (double x : p.dep) s += e20(x);
  return s + "\n";
}

std::string selec(const std::vector<std::pair<int, int>>& ie, const std::array<double, 8>& fe) {
  int v[16] = {};
  for (auto [k, x] : ie) v[k - 1] = x;
  std::string s = "SELEC\n";
  for (int x : v) s += num(x, 5);
  s += "\n";
  for (double x : fe) s += e(x);
  return s + "\n";
}

std::string times(const std::vector<double>& t) {
  std::string s = "TIMES\n" + num(static_cast<long long>(t.size()), 5) + "\n";
  for (std::size_t k = 0; k < t.size(); ++k) {
    s += e(t[k]);
    // Breaks after the eighth value of a line or after the last one, so eight times give one line
    // and nine give two, without an empty line between.
    if (k % 8 == 7 || k + 1 == t.size()) s += "\n";
  }
  return s;
}

std::string element(const std::string& name, const std::string& mat, double vol, double x, double y, double z,
                    double aht) {
  return pad(name, 5) + std::string(10, ' ') + pad(mat, 5) + e(vol) +
         (aht != 0 ? e(aht) : std::string(10, ' ')) + std::string(10, ' ') + e(x) + e(y) + e(z) + "\n";
}

std::string connection(const std::string& a, const std::string& b, int isox, double d1, double d2,
                       double area, double beta) {
  return pad(a, 5) + pad(b, 5) + std::string(15, ' ') + num(isox, 5) + e(d1) + e(d2) + e(area) + e(beta) +
         "\n";
}

std::string incon(const std::string& name, const std::array<double, 4>& x, double por) {
  // The blank text and the %15.8E form are both 15 columns wide, so the record has the same length
  // with or without a porosity.
  char b[32] = "               ";
  if (por != 0) std::snprintf(b, sizeof b, "%15.8E", por);
  std::string s = pad(name, 5) + std::string(10, ' ') + b + "\n";
  for (double v : x) s += e20(v);
  return s + "\n";
}

std::string source(const std::string& el, const std::string& name, const std::string& type, double rate,
                   double enth) {
  return runinp::gener_record(el, name, type, rate, enth);
}

// The point count comes from times alone, so rates, and enths when a letter is given, must have
// the same length.
std::string source_table(const std::string& el, const std::string& name, const std::string& type, char letter,
                         const std::vector<double>& times, const std::vector<double>& rates,
                         const std::vector<double>& enths) {
  auto list = [](const std::vector<double>& v, const char* f) {
    std::string t;
    for (std::size_t k = 0; k < v.size(); ++k) {
      char b[32];
      std::snprintf(b, sizeof b, f, v[k]);
      t += b;
      if (k % 4 == 3 || k + 1 == v.size()) t += "\n";
    }
    return t;
  };
  std::string s = pad(el, 5) + pad(name, 5) + std::string(15, ' ') +
                  num(static_cast<long long>(times.size()), 5) + std::string(5, ' ') + pad(type, 4) + letter +
                  "\n";
  // Times fill their 14 columns with eight decimals and have no room for a sign; rates and
  // enthalpies give up one decimal for it.
  s += list(times, "%14.8E") + list(rates, "%14.7E");
  if (letter != ' ') s += list(enths, "%14.7E");
  return s;
}

// The records must end in a newline themselves; the one added here then makes the blank closing
// record.
std::string block(const std::string& key, const std::string& records) { return key + "\n" + records + "\n"; }

std::string list(const std::string& key, const std::vector<std::string>& names) {
  std::string s = key + "\n";
  for (const std::string& n : names) s += n + "\n";
  return s + "\n";
}

std::string rz2d(double rw, int n1, double dr, int n2, double r2, int n3, double r3, double h) {
  return "MESHM\nRZ2D \nRADII\n    1\n" + e(rw) + "\nEQUID\n" + num(n1, 5) + "     " + e(dr) + "\nLOGAR\n" +
         num(n2, 5) + "     " + e(r2) + "\nLOGAR\n" + num(n3, 5) + "     " + e(r3) + "\nLAYER\n    1\n" +
         e(h) + "\n\n";
}

// Prefix and digits together must not exceed five characters, because the unsigned subtraction
// would wrap. ("A", 7) gives "A   7".
std::string name(const std::string& prefix, int number) {
  std::string n = std::to_string(number);
  return prefix + std::string(5 - prefix.size() - n.size(), ' ') + n;
}

// Element 1 is "A00 1" and element 1000 is "A0A 0", since 1000 / 100 = 10 is the digit A. Names
// repeat after 36 * 36 * 100 = 129600 elements.
std::string block_name(long n) {
  static const char D[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s = "A";
  s += D[n / 100 / 36 % 36];
  s += D[n / 100 % 36];
  const long r = n % 100;
  s += r >= 10 ? static_cast<char>('0' + r / 10) : ' ';
  s += static_cast<char>('0' + r % 10);
  return s;
}

// Must agree with id() and the centre ic, jc, kc in block3d. The default grid gives 1 + 5 + 10 *
// (5 + 10 * 8) = 856.
long block_injector(const Block3d& b) { return 1 + b.nx / 2 + b.nx * (b.ny / 2 + static_cast<long>(b.ny) * (b.nz - 2)); }

std::string block3d(const Block3d& b) {
  auto id = [&](int i, int j, int k) { return 1 + i + b.nx * (j + static_cast<long>(b.ny) * k); };
  std::string els, cons, inc;
  const double v = b.d * b.d * b.d, a = b.d * b.d, h = b.d / 2;
  const int ic = b.nx / 2, jc = b.ny / 2, kc = b.nz - 2;
  for (int k = 0; k < b.nz; ++k)
    for (int j = 0; j < b.ny; ++j)
      for (int i = 0; i < b.nx; ++i) {
        const std::string n = block_name(id(i, j, k));
        const double depth = b.d * (k + 0.5);
        els += element(n, b.mat, v, b.d * (i + 0.5), b.d * (j + 0.5), -depth);
        // Squared distance in blocks, not metres; a block exactly 4 away has r2 = 16 and stays
        // single-phase.
        const double r2 = (i - ic) * (i - ic) + (j - jc) * (j - jc) + (k - kc) * (k - kc);
        inc += incon(n, {b.p0 + 1100.0 * 9.80665 * depth, b.xs, r2 < 16.0 ? 10.3 : 0.0, b.t});
        // Links go only to the next block in x, y and z, so a shared face is written once: 2700
        // connections for the default grid.
        if (i + 1 < b.nx) cons += connection(n, block_name(id(i + 1, j, k)), 1, h, h, a);
        if (j + 1 < b.ny) cons += connection(n, block_name(id(i, j + 1, k)), 2, h, h, a);
        if (k + 1 < b.nz) cons += connection(n, block_name(id(i, j, k + 1)), 3, h, h, a, 1.0);
      }
  return block("ELEME", els) + block("CONNE", cons) + block("INCON", inc);
}

}  // namespace deck
