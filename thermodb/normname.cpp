/// The one species-name normaliser of all chemistry readers.
#include <string_view>

#include "thermodb/thermodb.hpp"

namespace {

constexpr std::size_t LEN = 80;
constexpr std::size_t MAXRUN = 75;  // a six-character window never passes column 80

/// Rewrite a run of k equal signs at position i (0-based) as sign, digit, blanks.
bool rewrite_run(char* s, std::size_t i, std::size_t n, char sign, std::size_t k) {
  if (i + k > LEN) return false;
  for (std::size_t j = 0; j < k; ++j)
    if (s[i + j] != sign) return false;
  (void)n;
  s[i] = sign;
  s[i + 1] = static_cast<char>('0' + k);
  for (std::size_t j = 2; j < k; ++j) s[i + j] = ' ';
  return true;
}

}  // namespace

void normname(FStr<80>& name) {
  char* s = name.c;
  for (std::size_t k = 0; k < LEN; ++k)
    if (s[k] == '\0') s[k] = ' ';
  // 1. left-justify
  std::size_t lead = 0;
  while (lead < LEN && s[lead] == ' ') ++lead;
  if (lead == LEN) return;
  if (lead > 0) {
    for (std::size_t k = 0; k < LEN; ++k) s[k] = k + lead < LEN ? s[k + lead] : ' ';
  }
  // 2. lower-case A-Z in 1..n
  std::size_t n = LEN;
  while (n > 0 && s[n - 1] == ' ') --n;
  for (std::size_t k = 0; k < n; ++k)
    if (s[k] >= 'A' && s[k] <= 'Z') s[k] = static_cast<char>(s[k] - 'A' + 'a');
  // 3. charge runs, scanned from the second position on, longest run first
  if (n < 2 || n > MAXRUN) return;
  for (std::size_t i = 1; i < n; ++i) {
    for (char sign : {'+', '-'})
      for (std::size_t k = 6; k >= 2; --k) rewrite_run(s, i, n, sign, k);
  }
}

void normname20(Name20& name) {
  FStr<80> w;
  w.set(name.str());
  normname(w);
  name.set(std::string_view(w.c, 20));
}
