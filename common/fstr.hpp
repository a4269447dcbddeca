#pragma once
/// Fixed-length text of N characters, blank-padded, as element, domain and species names
/// are held. The storage is a plain char array, so tables of names live in zero-initialised
/// storage; a character never assigned (NUL) reads as a blank everywhere. Local variables are
/// declared with {} (FStr<5> name{};) so that they start as blanks.
#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N>
struct FStr {
  char c[N];

  static constexpr std::size_t size() { return N; }
  /// Character k (0-based) with NUL read as blank.
  char at(std::size_t k) const { return c[k] ? c[k] : ' '; }
  /// Assign a text: the first N characters, blanks after a shorter one.
  void set(std::string_view s) {
    for (std::size_t k = 0; k < N; ++k) c[k] = k < s.size() ? s[k] : ' ';
  }
  FStr& operator=(std::string_view s) { set(s); return *this; }
  template <std::size_t M>
  FStr& operator=(const FStr<M>& o) { set(o.str()); return *this; }
  static FStr of(std::string_view s) { FStr f; f.set(s); return f; }
  /// The N characters (NUL as blank).
  std::string str() const {
    std::string s(N, ' ');
    for (std::size_t k = 0; k < N; ++k) s[k] = at(k);
    return s;
  }
  /// The text without its trailing blanks.
  std::string trimmed() const {
    std::size_t n = N;
    while (n > 0 && at(n - 1) == ' ') --n;
    std::string s(n, ' ');
    for (std::size_t k = 0; k < n; ++k) s[k] = at(k);
    return s;
  }
  bool blank() const {
    for (std::size_t k = 0; k < N; ++k) if (at(k) != ' ') return false;
    return true;
  }
  /// Fortran comparison: the shorter text is extended with blanks.
  bool operator==(std::string_view s) const {
    std::size_t n = N > s.size() ? N : s.size();
    for (std::size_t k = 0; k < n; ++k) {
      char a = k < N ? at(k) : ' ';
      char b = k < s.size() ? s[k] : ' ';
      if (a != b) return false;
    }
    return true;
  }
  template <std::size_t M>
  bool operator==(const FStr<M>& o) const {
    std::size_t n = N > M ? N : M;
    for (std::size_t k = 0; k < n; ++k) {
      char a = k < N ? at(k) : ' ';
      char b = k < M ? o.at(k) : ' ';
      if (a != b) return false;
    }
    return true;
  }
};
