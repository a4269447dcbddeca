/// Editing of single values under the Fortran data edit descriptors.
///
/// Reals are converted to decimal digits by the C library (which prints the exact binary
/// value to the precision asked) and then rounded here, ties away from zero, so that a
/// value such as 12345.0 in E11.4 reads " 0.1235E+05" as the compatible rounding mode writes.
#include "common/fmtedit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fio {

namespace {

void stars(std::string& out, i64 w) { out.append(static_cast<std::size_t>(std::max<i64>(w, 0)), '*'); }

void right(std::string& out, const std::string& s, i64 w) {
  if (w <= 0) { out += s; return; }
  if (static_cast<i64>(s.size()) > w) { stars(out, w); return; }
  out.append(static_cast<std::size_t>(w) - s.size(), ' ');
  out += s;
}

/// All digits the C library gives for ax > 0 at precision prec, and the exponent of the
/// 0.D form (ax = 0.D * 10^e).
void raw_digits(double ax, int prec, std::string& all, int& e) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, "%.*e", prec, ax);
  all.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') all += *p;
  e = (*p == 'e') ? std::atoi(p + 1) + 1 : 1;
}

/// Exponent of ax > 0 in the 0.D form, unrounded.
int exponent_of(double ax) {
  std::string all;
  int e;
  raw_digits(ax, 20, all, e);
  return e;
}

/// The exponent part of an E-type field; false when it does not fit.
bool exponent_field(std::string& s, int ex, i64 edigits, char letter) {
  int a = ex < 0 ? -ex : ex;
  char sign = ex < 0 ? '-' : '+';
  char buf[32];
  if (edigits > 0) {
    i64 lim = 1;
    for (i64 j = 0; j < edigits && lim < 1000000000; ++j) lim *= 10;
    if (a >= lim) return false;
    std::snprintf(buf, sizeof buf, "%c%c%0*d", letter, sign, static_cast<int>(edigits), a);
  } else if (a <= 99) {
    std::snprintf(buf, sizeof buf, "%c%c%02d", letter, sign, a);
  } else if (a <= 999) {
    std::snprintf(buf, sizeof buf, "%c%03d", sign, a);
  } else {
    return false;
  }
  s += buf;
  return true;
}

bool special(std::string& out, double x, i64 w, bool plus) {
  if (std::isnan(x)) {
    if (w > 0 && w < 3) stars(out, w); else right(out, "NaN", w);
    return true;
  }
  if (std::isinf(x)) {
    const char* sg = x < 0 ? "-" : (plus ? "+" : "");
    std::string longf = std::string(sg) + "Infinity", shortf = std::string(sg) + "Inf";
    if (w <= 0 || w >= static_cast<i64>(longf.size())) right(out, longf, w);
    else if (w >= static_cast<i64>(shortf.size())) right(out, shortf, w);
    else stars(out, w);
    return true;
  }
  return false;
}

/// Fw.d with scale factor k (the value times 10^k).
void edit_fixed(std::string& out, double x, i64 w, i64 d, i64 k, bool plus) {
  double ax = std::fabs(x);
  std::string digs;
  int ex = 0;
  if (ax > 0) {
    int e0 = exponent_of(ax);
    i64 nd = e0 + k + d;
    if (nd >= 1) {
      round_digits(ax, static_cast<int>(std::min<i64>(nd, 780)), digs, ex);
      ex += static_cast<int>(k);
    } else if (nd == 0) {
      std::string all;
      int e;
      raw_digits(ax, 40, all, e);
      if (all[0] >= '5') { digs = "1"; ex = static_cast<int>(-d + 1); }
    }
  }
  std::string ip, fp;
  if (!digs.empty()) {
    for (int j = 0; j < ex; ++j) ip += j < static_cast<int>(digs.size()) ? digs[j] : '0';
    for (i64 j = 0; j < d; ++j) {
      i64 pos = ex + j;
      fp += (pos >= 0 && pos < static_cast<i64>(digs.size())) ? digs[static_cast<std::size_t>(pos)] : '0';
    }
  } else {
    fp.assign(static_cast<std::size_t>(d), '0');
  }
  std::string sg = std::signbit(x) ? "-" : (plus ? "+" : "");
  std::string s = sg + ip + "." + fp;
  if (ip.empty() && (w <= 0 || static_cast<i64>(s.size()) < w || d == 0)) s = sg + "0." + fp;
  right(out, s, w);
}

/// E, D, ES and EN editing.
void edit_exp(std::string& out, double x, Op op, i64 w, i64 d, i64 e, i64 k, bool plus) {
  double ax = std::fabs(x);
  std::string sg = std::signbit(x) ? "-" : (plus ? "+" : "");
  char letter = op == Op::D ? 'D' : 'E';
  std::string mant;
  int shown = 0;  // printed exponent
  bool optional_zero = false;
  if (op == Op::ES || op == Op::EN) {
    std::string digs;
    int ex = 1;
    i64 nint = 1;
    if (ax > 0) {
      if (op == Op::ES) {
        round_digits(ax, static_cast<int>(d + 1), digs, ex);
      } else {
        int e0 = exponent_of(ax);
        nint = (((e0 - 1) % 3) + 3) % 3 + 1;
        round_digits(ax, static_cast<int>(d + nint), digs, ex);
        if (ex != e0) {  // rounded up to a power of ten: regroup the digits
          nint = (((ex - 1) % 3) + 3) % 3 + 1;
          digs = "1" + std::string(static_cast<std::size_t>(d + nint - 1), '0');
        }
      }
      shown = ex - static_cast<int>(nint);
    } else {
      digs.assign(static_cast<std::size_t>(d + 1), '0');
      shown = 0;
    }
    mant = digs.substr(0, static_cast<std::size_t>(nint)) + "." + digs.substr(static_cast<std::size_t>(nint));
  } else {
    if (k <= -d || k >= d + 2) { stars(out, w); return; }
    i64 nd = k <= 0 ? d + k : d + 1;
    std::string digs;
    int ex = 0;
    if (ax > 0) round_digits(ax, static_cast<int>(nd), digs, ex);
    else digs.assign(static_cast<std::size_t>(nd), '0');
    shown = ax > 0 ? ex - static_cast<int>(k) : 0;
    if (k <= 0) {
      mant = "." + std::string(static_cast<std::size_t>(-k), '0') + digs;
      optional_zero = true;
    } else {
      mant = digs.substr(0, static_cast<std::size_t>(k)) + "." + digs.substr(static_cast<std::size_t>(k));
    }
  }
  std::string ef;
  if (!exponent_field(ef, shown, e, letter)) { stars(out, w); return; }
  std::string s = sg + mant + ef;
  if (optional_zero && (w <= 0 || static_cast<i64>(s.size()) < w)) s = sg + "0" + mant + ef;
  right(out, s, w);
}

}  // namespace

void round_digits(double ax, int nd, std::string& digits, int& exp10) {
  std::string all;
  int prec = std::max(40, nd + 25);
  if (prec > 800) prec = 800;
  raw_digits(ax, prec, all, exp10);
  if (static_cast<int>(all.size()) <= nd) {
    all.append(static_cast<std::size_t>(nd) - all.size(), '0');
    digits = all;
    return;
  }
  bool up = all[static_cast<std::size_t>(nd)] >= '5';
  digits = all.substr(0, static_cast<std::size_t>(nd));
  if (!up) return;
  int j = nd - 1;
  while (j >= 0 && digits[static_cast<std::size_t>(j)] == '9') digits[static_cast<std::size_t>(j--)] = '0';
  if (j >= 0) {
    ++digits[static_cast<std::size_t>(j)];
  } else {
    digits = "1" + std::string(static_cast<std::size_t>(nd - 1), '0');
    ++exp10;
  }
}

void edit_real(std::string& out, double x, const Node& n, i64 k, bool plus) {
  i64 w = n.w, d = n.d < 0 ? 0 : n.d;
  if (special(out, x, w, plus)) return;
  switch (n.op) {
    case Op::F:
      edit_fixed(out, x, w, d, k, plus);
      return;
    case Op::E: case Op::D: case Op::ES: case Op::EN:
      edit_exp(out, x, n.op, w, d, n.e, k, plus);
      return;
    case Op::G: {
      i64 blanks = n.e > 0 ? n.e + 2 : 4;
      double ax = std::fabs(x);
      if (ax == 0) {
        edit_fixed(out, x, w - blanks, std::max<i64>(d - 1, 0), 0, plus);
        out.append(static_cast<std::size_t>(blanks), ' ');
        return;
      }
      std::string digs;
      int ex;
      round_digits(ax, static_cast<int>(std::max<i64>(d, 1)), digs, ex);
      if (ex >= 0 && ex <= d) {
        edit_fixed(out, x, w - blanks, d - ex, 0, plus);
        out.append(static_cast<std::size_t>(blanks), ' ');
      } else {
        edit_exp(out, x, Op::E, w, d, n.e, k, plus);
      }
      return;
    }
    default:
      stars(out, w);
  }
}

void edit_int(std::string& out, i64 v, const Node& n, bool plus) {
  i64 w = n.w, m = n.d;
  std::string digs;
  if (!(v == 0 && m == 0)) {
    unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    digs = std::to_string(a);
    if (m > 0 && static_cast<i64>(digs.size()) < m) digs.insert(0, static_cast<std::size_t>(m) - digs.size(), '0');
    if (v < 0) digs.insert(0, 1, '-');
    else if (plus) digs.insert(0, 1, '+');
  }
  if (w <= 0 && digs.empty()) digs = "0";
  right(out, digs, w);
}

void edit_text(std::string& out, const char* t, i64 len, i64 w) {
  auto ch = [&](i64 j) { char c = t ? t[j] : ' '; return c ? c : ' '; };
  if (w < 0) w = len;
  if (w >= len) {
    out.append(static_cast<std::size_t>(w - len), ' ');
    for (i64 j = 0; j < len; ++j) out += ch(j);
  } else {
    for (i64 j = 0; j < w; ++j) out += ch(j);
  }
}

namespace {

std::string squeeze(std::string_view f, bool blank_zero) {
  // Blanks are ignored, or with blank_zero read as zeros once the number has begun;
  // NUL marks padding past the end of the record, which is always ignored.
  std::string s;
  for (char c : f) {
    if (c == '\0') continue;
    if (c == ' ' || c == '\t') {
      if (blank_zero && !s.empty()) s += '0';
      continue;
    }
    s += c;
  }
  return s;
}

}  // namespace

bool parse_int_field(std::string_view f, bool blank_zero, i64& v) {
  std::string s = squeeze(f, blank_zero);
  if (s.empty()) { v = 0; return true; }
  std::size_t j = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') { neg = s[0] == '-'; j = 1; }
  if (j >= s.size()) return false;
  unsigned long long a = 0;
  for (; j < s.size(); ++j) {
    if (s[j] < '0' || s[j] > '9') return false;
    unsigned long long nx = a * 10 + static_cast<unsigned>(s[j] - '0');
    if (nx / 10 != a || nx > 9223372036854775808ULL) return false;
    a = nx;
  }
  if (!neg && a > 9223372036854775807ULL) return false;
  v = neg ? static_cast<i64>(0ULL - a) : static_cast<i64>(a);
  return true;
}

bool parse_real_field(std::string_view f, i64 d, i64 k, bool blank_zero, double& v) {
  std::string s = squeeze(f, blank_zero);
  if (s.empty()) { v = 0; return true; }
  std::size_t j = 0;
  std::string sg;
  if (s[0] == '+' || s[0] == '-') { if (s[0] == '-') sg = "-"; j = 1; }
  {
    std::string rest;
    for (std::size_t q = j; q < s.size(); ++q) rest += static_cast<char>(std::tolower(static_cast<unsigned char>(s[q])));
    if (rest == "inf" || rest == "infinity") { v = sg.empty() ? HUGE_VAL : -HUGE_VAL; return true; }
    if (rest == "nan" || rest.rfind("nan(", 0) == 0) { v = std::nan(""); return true; }
  }
  std::string digs;
  long long frac = 0;
  bool point = false, any = false;
  for (; j < s.size(); ++j) {
    char c = s[j];
    if (c >= '0' && c <= '9') { digs += c; any = true; if (point) ++frac; }
    else if (c == '.' && !point) point = true;
    else break;
  }
  if (!any && !point) return false;
  if (!any) digs = "0";
  bool has_exp = false;
  long long ex = 0;
  if (j < s.size()) {
    char c = s[j];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') ++j;
    else if (c != '+' && c != '-') return false;
    bool eneg = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) { eneg = s[j] == '-'; ++j; }
    if (j >= s.size()) return false;
    for (; j < s.size(); ++j) {
      if (s[j] < '0' || s[j] > '9') return false;
      if (ex < 100000) ex = ex * 10 + (s[j] - '0');
    }
    if (eneg) ex = -ex;
    has_exp = true;
  }
  long long e10 = ex - frac;
  if (!point) e10 -= d;
  if (!has_exp) e10 -= k;
  std::string canon = sg + digs + "e" + std::to_string(e10);
  v = std::strtod(canon.c_str(), nullptr);
  return true;
}

}  // namespace fio
