/// Editing of single values under the Fortran data edit descriptors.
///
/// Reals are rounded from their exact binary value with ties away from zero (the rounding
/// a value such as 12345.0 in E11.4, " 0.1235E+05", shows). The correctly rounded digits
/// come from std::to_chars (exact, ties to even); a tie is recognised from the bits of the
/// value and then rounded away from zero. Everything is edited in buffers on the stack.
#include "common/fmtedit.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace fio {

namespace {

/// Beyond this many digits the expansion of any double is exact (it has at most 767
/// significant digits and 1074 decimals).
constexpr int MAXPREC = 1080;
constexpr int BUFCAP = 1500;

/// Decimal digits of a value: 0.d[0] d[1] ... d[n-1] * 10^e; n = 0 for zero.
struct Digits {
  char d[BUFCAP];
  int n = 0;
  int e = 0;
};

std::uint64_t bits_of(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

/// std::to_chars of ax >= 0 with a precision. The C++ library takes a subnormal value for
/// zero while subnormal operands read as zero (the mode of the run), so for those the
/// mode is lifted around the conversion.
std::to_chars_result digits_of(char* first, char* last, double ax, std::chars_format fmt, int prec) {
#if defined(__x86_64__) || defined(__i386__)
  if ((bits_of(ax) >> 52) == 0 && !is_zero(ax)) {
    unsigned int csr = _mm_getcsr();
    _mm_setcsr(csr & ~0x8040u);
    auto r = std::to_chars(first, last, ax, fmt, prec);
    _mm_setcsr(csr);
    return r;
  }
#endif
  return std::to_chars(first, last, ax, fmt, prec);
}

/// ax = m * 2^q with m odd, for finite ax > 0.
void odd_parts(double ax, std::uint64_t& m, int& q) {
  std::uint64_t b = bits_of(ax);
  int be = static_cast<int>((b >> 52) & 0x7ff);
  m = b & ((std::uint64_t{1} << 52) - 1);
  if (be == 0) {
    q = -1074;
  } else {
    m |= std::uint64_t{1} << 52;
    q = be - 1075;
  }
  int tz = __builtin_ctzll(m);
  m >>= tz;
  q += tz;
}

/// True when ax > 0 lies exactly halfway between two multiples of 10^p: 2 ax / 10^p is
/// then an odd integer.
bool is_tie(double ax, int p) {
  static constexpr std::uint64_t POW5[23] = {
      1ULL, 5ULL, 25ULL, 125ULL, 625ULL, 3125ULL, 15625ULL, 78125ULL, 390625ULL, 1953125ULL,
      9765625ULL, 48828125ULL, 244140625ULL, 1220703125ULL, 6103515625ULL, 30517578125ULL,
      152587890625ULL, 762939453125ULL, 3814697265625ULL, 19073486328125ULL, 95367431640625ULL,
      476837158203125ULL, 2384185791015625ULL};
  std::uint64_t m;
  int q;
  odd_parts(ax, m, q);
  if (q != p - 1) return false;
  if (p <= 0) return true;
  return p <= 22 && m % POW5[p] == 0;
}

/// Add one unit in the last digit of the digit characters s[0..len) (a '.' is skipped);
/// returns true when the carry runs out of the first digit.
bool increment(char* s, int len) {
  for (int j = len - 1; j >= 0; --j) {
    if (s[j] == '.') continue;
    if (s[j] != '9') { ++s[j]; return false; }
    s[j] = '0';
  }
  return true;
}

/// Collect the digits of a fixed-form text "III.FFF" (no sign) into g.
void collect_fixed(const char* s, int len, Digits& g) {
  const char* dot = static_cast<const char*>(std::memchr(s, '.', static_cast<std::size_t>(len)));
  int ip = dot ? static_cast<int>(dot - s) : len;
  g.n = 0;
  g.e = ip;
  bool lead = true;
  for (int j = 0; j < len; ++j) {
    char c = s[j];
    if (c == '.') continue;
    if (lead && c == '0') { --g.e; continue; }
    lead = false;
    g.d[g.n++] = c;
  }
  if (g.n == 0) g.e = 0;
}

/// ax > 0 rounded to a multiple of 10^-dec (dec >= 0), ties away from zero.
void fixed_digits(double ax, int dec, Digits& g) {
  char buf[BUFCAP];
  char* s = buf + 1;  // room for a carry out of the first digit
  int prec = std::min(dec, MAXPREC);
  bool tie = dec <= MAXPREC && is_tie(ax, -dec);
  auto r = digits_of(s, buf + BUFCAP, ax, std::chars_format::fixed, tie ? prec + 1 : prec);
  int len = static_cast<int>(r.ptr - s);
  if (tie) {
    --len;  // the exact last digit, a 5
    if (increment(s, len)) { *--s = '1'; ++len; }
  }
  collect_fixed(s, len, g);
}

/// Parse a scientific text "d.ddde+XX" into digits s (returned count) and exponent E.
int split_sci(char* s, int len, int& E) {
  int n = 0;
  int j = 0;
  for (; j < len && s[j] != 'e'; ++j)
    if (s[j] != '.') s[n++] = s[j];
  const char* x = s + j + 1;  // the exponent text follows the digits, untouched
  if (x < s + len && *x == '+') ++x;
  std::from_chars(x, s + len, E);
  return n;
}

/// nd >= 1 significant digits of ax > 0, ties away from zero.
void sig_digits(double ax, int nd, Digits& g) {
  int prec = std::min(nd, MAXPREC) - 1;
  char buf[BUFCAP];
  auto r = digits_of(buf, buf + BUFCAP, ax, std::chars_format::scientific, prec);
  int E;
  int n = split_sci(buf, static_cast<int>(r.ptr - buf), E);
  if (nd <= MAXPREC && is_tie(ax, E - prec)) {
    r = digits_of(buf, buf + BUFCAP, ax, std::chars_format::scientific, prec + 1);
    n = split_sci(buf, static_cast<int>(r.ptr - buf), E) - 1;  // drop the exact last 5
    if (increment(buf, n)) {
      buf[0] = '1';
      std::fill(buf + 1, buf + n, '0');
      ++E;
    }
  }
  std::memcpy(g.d, buf, static_cast<std::size_t>(n));
  if (nd > n) std::fill(g.d + n, g.d + nd, '0');
  g.n = std::max(nd, n);
  g.e = E + 1;
}

/// Exponent e of ax > 0 in the form 0.D * 10^e, from the exact value (not rounded).
int exponent_of(double ax) {
  char buf[BUFCAP];
  auto r = digits_of(buf, buf + BUFCAP, ax, std::chars_format::scientific, 16);
  int E;
  int n = split_sci(buf, static_cast<int>(r.ptr - buf), E);
  bool power = buf[0] == '1';
  for (int j = 1; j < n && power; ++j) power = buf[j] == '0';
  if (power) {  // may have been rounded up to a power of ten: the exact digits decide
    r = digits_of(buf, buf + BUFCAP, ax, std::chars_format::scientific, 780);
    split_sci(buf, static_cast<int>(r.ptr - buf), E);
  }
  return E + 1;
}

/// A field of w asterisks: the value does not fit.
void stars(std::string& out, i64 w) { out.append(static_cast<std::size_t>(std::max<i64>(w, 0)), '*'); }

/// s right-justified in w columns (w <= 0: as it is; too long: asterisks).
void right(std::string& out, const char* s, i64 len, i64 w) {
  if (w <= 0) { out.append(s, static_cast<std::size_t>(len)); return; }
  if (len > w) { stars(out, w); return; }
  out.append(static_cast<std::size_t>(w - len), ' ');
  out.append(s, static_cast<std::size_t>(len));
}

/// The exponent part of an E-type field into s; its length, or -1 when it does not fit.
int exponent_field(char* s, int ex, i64 edigits, char letter) {
  int a = ex < 0 ? -ex : ex;
  char sign = ex < 0 ? '-' : '+';
  int n = 0;
  char digs[16];
  int nd = 0;
  do { digs[nd++] = static_cast<char>('0' + a % 10); a /= 10; } while (a);
  if (edigits > 0) {
    if (nd > edigits) return -1;
    s[n++] = letter;
    s[n++] = sign;
    for (i64 j = nd; j < edigits; ++j) s[n++] = '0';
  } else if (nd <= 2) {
    s[n++] = letter;
    s[n++] = sign;
    if (nd < 2) s[n++] = '0';
  } else if (nd == 3) {
    s[n++] = sign;
  } else {
    return -1;
  }
  while (nd > 0) s[n++] = digs[--nd];
  return n;
}

/// NaN and infinities as the common Fortran run-time writes them; false for other values.
bool special(std::string& out, double x, i64 w, bool plus) {
  if (std::isnan(x)) {
    if (w > 0 && w < 3) stars(out, w); else right(out, "NaN", 3, w);
    return true;
  }
  if (std::isinf(x)) {
    char longf[10], shortf[5];
    int ln = 0, sn = 0;
    if (std::signbit(x)) { longf[ln++] = '-'; shortf[sn++] = '-'; }
    else if (plus) { longf[ln++] = '+'; shortf[sn++] = '+'; }
    std::memcpy(longf + ln, "Infinity", 8); ln += 8;
    std::memcpy(shortf + sn, "Inf", 3); sn += 3;
    if (w <= 0 || w >= ln) right(out, longf, ln, w);
    else if (w >= sn) right(out, shortf, sn, w);
    else stars(out, w);
    return true;
  }
  return false;
}

/// Fw.d with scale factor k (the value times 10^k).
void edit_fixed(std::string& out, double x, i64 w, i64 d, i64 k, bool plus) {
  double ax = std::fabs(x);
  Digits g;
  if (!is_zero(ax)) {
    i64 dec = d + k;
    if (dec >= 0) {
      fixed_digits(ax, static_cast<int>(std::min<i64>(dec, 100000)), g);
    } else {
      // Rounding to a multiple of 10^-dec > 1: from the significant digits.
      int p = static_cast<int>(std::min<i64>(-dec, 100000));
      int nd = exponent_of(ax) - p;
      if (nd >= 1) {
        sig_digits(ax, nd, g);
      } else if (nd == 0) {
        char buf[BUFCAP];
        digits_of(buf, buf + BUFCAP, ax, std::chars_format::scientific, 780);
        if (buf[0] >= '5') { g.d[0] = '1'; g.n = 1; g.e = p + 1; }
      }
    }
    if (g.n > 0) g.e += static_cast<int>(k);
  }
  i64 ex = g.n > 0 ? g.e : 0;
  i64 ipn = std::max<i64>(ex, 0);
  bool sg = std::signbit(x) || plus;
  i64 len = (sg ? 1 : 0) + ipn + 1 + d;
  bool zero_lead = ipn == 0 && (w <= 0 || len < w || d == 0);
  if (zero_lead) ++len;
  if (w > 0 && len > w) { stars(out, w); return; }
  if (w > 0) out.append(static_cast<std::size_t>(w - len), ' ');
  if (sg) out += std::signbit(x) ? '-' : '+';
  for (i64 j = 0; j < ipn; ++j) out += j < g.n ? g.d[j] : '0';
  if (zero_lead) out += '0';
  out += '.';
  for (i64 j = 0; j < d; ++j) {
    i64 pos = ex + j;
    out += (pos >= 0 && pos < g.n) ? g.d[pos] : '0';
  }
}

/// E, D, ES and EN editing.
void edit_exp(std::string& out, double x, Op op, i64 w, i64 d, i64 e, i64 k, bool plus) {
  if (d > MAXPREC - 3) { stars(out, w); return; }
  double ax = std::fabs(x);
  bool zero = is_zero(ax);
  char letter = op == Op::D ? 'D' : 'E';
  char s[BUFCAP + 32];
  int n = 0;
  if (std::signbit(x)) s[n++] = '-';
  else if (plus) s[n++] = '+';
  int sign_len = n;
  int shown = 0;  // printed exponent
  bool optional_zero = false;
  Digits g;
  if (op == Op::ES || op == Op::EN) {
    i64 nint = 1;
    if (!zero) {
      if (op == Op::ES) {
        sig_digits(ax, static_cast<int>(d + 1), g);
      } else {
        int e0 = exponent_of(ax);
        nint = (((e0 - 1) % 3) + 3) % 3 + 1;
        sig_digits(ax, static_cast<int>(d + nint), g);
        if (g.e != e0) {  // rounded up to a power of ten: regroup the digits
          nint = (((g.e - 1) % 3) + 3) % 3 + 1;
          g.n = static_cast<int>(d + nint);
          g.d[0] = '1';
          std::fill(g.d + 1, g.d + g.n, '0');
        }
      }
      shown = g.e - static_cast<int>(nint);
    } else {
      g.n = static_cast<int>(d + 1);
      std::fill(g.d, g.d + g.n, '0');
    }
    std::memcpy(s + n, g.d, static_cast<std::size_t>(nint));
    n += static_cast<int>(nint);
    s[n++] = '.';
    std::memcpy(s + n, g.d + nint, static_cast<std::size_t>(g.n - nint));
    n += g.n - static_cast<int>(nint);
  } else {
    if (k <= -d || k >= d + 2) { stars(out, w); return; }
    i64 nd = k <= 0 ? d + k : d + 1;
    if (!zero) {
      sig_digits(ax, static_cast<int>(nd), g);
      shown = g.e - static_cast<int>(k);
    } else {
      g.n = static_cast<int>(nd);
      std::fill(g.d, g.d + g.n, '0');
    }
    if (k <= 0) {
      s[n++] = '.';
      for (i64 j = 0; j < -k; ++j) s[n++] = '0';
      std::memcpy(s + n, g.d, static_cast<std::size_t>(g.n));
      n += g.n;
      optional_zero = true;
    } else {
      std::memcpy(s + n, g.d, static_cast<std::size_t>(k));
      n += static_cast<int>(k);
      s[n++] = '.';
      std::memcpy(s + n, g.d + k, static_cast<std::size_t>(g.n - k));
      n += g.n - static_cast<int>(k);
    }
  }
  int ne = exponent_field(s + n, shown, e, letter);
  if (ne < 0) { stars(out, w); return; }
  n += ne;
  if (optional_zero && (w <= 0 || n < w)) {
    std::memmove(s + sign_len + 1, s + sign_len, static_cast<std::size_t>(n - sign_len));
    s[sign_len] = '0';
    ++n;
  }
  right(out, s, n, w);
}

}  // namespace

bool is_zero(double x) { return (bits_of(x) << 1) == 0; }

void round_digits(double ax, int nd, std::string& digits, int& exp10) {
  Digits g;
  sig_digits(ax, nd, g);
  digits.assign(g.d, static_cast<std::size_t>(nd));
  exp10 = g.e;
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
      if (is_zero(ax)) {
        edit_fixed(out, x, w - blanks, std::max<i64>(d - 1, 0), 0, plus);
        out.append(static_cast<std::size_t>(blanks), ' ');
        return;
      }
      Digits g;
      sig_digits(ax, static_cast<int>(std::clamp<i64>(d, 1, MAXPREC)), g);
      if (g.e >= 0 && g.e <= d) {
        edit_fixed(out, x, w - blanks, d - g.e, 0, plus);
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
  char digs[24];
  i64 nd = 0;
  bool sg = false;
  if (!(v == 0 && m == 0)) {
    unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    nd = std::to_chars(digs, digs + sizeof digs, a).ptr - digs;
    sg = v < 0 || plus;
  } else if (w <= 0) {
    digs[0] = '0';
    nd = 1;
  }
  i64 zeros = m > nd ? m - nd : 0;
  i64 len = (sg ? 1 : 0) + zeros + nd;
  if (w > 0 && len > w) { stars(out, w); return; }
  if (w > 0) out.append(static_cast<std::size_t>(w - len), ' ');
  if (sg) out += v < 0 ? '-' : '+';
  out.append(static_cast<std::size_t>(zeros), '0');
  out.append(digs, static_cast<std::size_t>(nd));
}

void edit_based(std::string& out, i64 v, const Node& n) {
  unsigned long long a = static_cast<unsigned long long>(v);
  int base = n.op == Op::B ? 2 : n.op == Op::O ? 8 : 16;
  char digs[64];
  int nd = static_cast<int>(std::to_chars(digs, digs + sizeof digs, a, base).ptr - digs);
  for (int j = 0; j < nd; ++j)
    if (digs[j] >= 'a') digs[j] = static_cast<char>(digs[j] - 'a' + 'A');
  i64 zeros = n.d > nd ? n.d - nd : 0;
  i64 len = zeros + nd;
  i64 w = n.w <= 0 ? len : n.w;
  if (len > w) { stars(out, w); return; }
  out.append(static_cast<std::size_t>(w - len), ' ');
  out.append(static_cast<std::size_t>(zeros), '0');
  out.append(digs, static_cast<std::size_t>(nd));
}

void edit_text(std::string& out, const char* t, i64 len, i64 w) {
  if (w < 0) w = len;
  i64 shown = std::min(w, len);
  if (w > len) out.append(static_cast<std::size_t>(w - len), ' ');
  if (!t) { out.append(static_cast<std::size_t>(shown), ' '); return; }
  std::size_t at = out.size();
  out.append(t, static_cast<std::size_t>(shown));
  // A character never assigned (NUL) prints as a blank.
  for (std::size_t j = at; j < out.size(); ++j)
    if (out[j] == '\0') out[j] = ' ';
}

namespace {

/// The field without blanks into s (blank_zero: blanks after the first character read as
/// zeros); its length, or -1 when it does not fit into cap characters.
int squeeze(std::string_view f, bool blank_zero, char* s, int cap) {
  int n = 0;
  for (char c : f) {
    if (c == ' ' || c == '\t') {
      if (!(blank_zero && n > 0)) continue;
      c = '0';
    }
    if (n >= cap) return -1;
    s[n++] = c;
  }
  return n;
}

constexpr int FIELDCAP = 400;

}  // namespace

bool parse_int_field(std::string_view f, bool blank_zero, i64& v) {
  char s[FIELDCAP];
  int n = squeeze(f, blank_zero, s, FIELDCAP);
  if (n < 0) return false;
  if (n == 0) { v = 0; return true; }
  int j = 0;
  bool neg = false;
  if (s[0] == '+' || s[0] == '-') { neg = s[0] == '-'; j = 1; }
  if (j >= n) return false;
  unsigned long long a = 0;
  for (; j < n; ++j) {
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
  char s[FIELDCAP];
  int n = squeeze(f, blank_zero, s, FIELDCAP);
  if (n < 0) return false;
  if (n == 0) { v = 0; return true; }
  // The number as digits, an exponent and a sign, rebuilt for strtod: "-DDDDe-NN".
  char canon[FIELDCAP + 32];
  int c = 0;
  int j = 0;
  if (s[0] == '+' || s[0] == '-') { if (s[0] == '-') canon[c++] = '-'; j = 1; }
  long long frac = 0;
  bool point = false, any = false;
  for (; j < n; ++j) {
    char ch = s[j];
    if (ch >= '0' && ch <= '9') { canon[c++] = ch; any = true; if (point) ++frac; }
    else if (ch == '.' && !point) point = true;
    else break;
  }
  if (!any && !point) return false;  // also "NaN" and "Inf": no digits
  if (!any) canon[c++] = '0';
  bool has_exp = false;
  long long ex = 0;
  if (j < n) {
    char ch = s[j];
    if (ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D' || ch == 'q' || ch == 'Q') ++j;
    else if (ch != '+' && ch != '-') return false;
    bool eneg = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) { eneg = s[j] == '-'; ++j; }
    if (j >= n) return false;
    for (; j < n; ++j) {
      if (s[j] < '0' || s[j] > '9') return false;
      if (ex < 100000) ex = ex * 10 + (s[j] - '0');
    }
    if (eneg) ex = -ex;
    has_exp = true;
  }
  long long e10 = ex - frac;
  if (!point) e10 -= d;
  if (!has_exp) e10 -= k;
  canon[c++] = 'e';
  c = static_cast<int>(std::to_chars(canon + c, canon + sizeof canon - 1, e10).ptr - canon);
  canon[c] = '\0';
  errno = 0;
  double r = std::strtod(canon, nullptr);
  if (std::isinf(r)) return false;  // beyond the range of a double
  v = r;                            // a value below the range reads as 0 (or subnormal)
  return true;
}

}  // namespace fio
