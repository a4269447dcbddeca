/// SHA-1 (FIPS 180-4) of a git blob, to name the exact source file in the provenance header.
#include <cstdint>
#include <cstdio>

#include "tools/llnl2native/native.hpp"

namespace llnl {

namespace {

// Needs n from 1 to 31: a shift by 32 is undefined, so n = 0 must not be passed.
std::uint32_t rol(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

std::string sha1_hex(const std::string& msg) {
  std::uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  std::string m = msg;
  // The length is taken before padding, since the trailer records the bits of the message alone.
  std::uint64_t bits = static_cast<std::uint64_t>(msg.size()) * 8u;
  // One 0x80 byte, then zeros up to 56 mod 64, leave exactly 8 bytes for the length. A 56-byte
  // message no longer fits one block: 57 bytes are filled to 120, and the length makes 128.
  m += static_cast<char>(0x80);
  while (m.size() % 64 != 56) m += '\0';
  for (int k = 7; k >= 0; --k) m += static_cast<char>((bits >> (8 * k)) & 0xffu);
  for (std::size_t off = 0; off < m.size(); off += 64) {
    std::uint32_t w[80];
    for (int t = 0; t < 16; ++t)
      w[t] = (std::uint32_t(static_cast<unsigned char>(m[off + 4 * t])) << 24) |
             (std::uint32_t(static_cast<unsigned char>(m[off + 4 * t + 1])) << 16) |
             (std::uint32_t(static_cast<unsigned char>(m[off + 4 * t + 2])) << 8) |
             std::uint32_t(static_cast<unsigned char>(m[off + 4 * t + 3]));
    for (int t = 16; t < 80; ++t) w[t] = rol(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
      std::uint32_t f, k;
      if (t < 20) { f = (b & c) | (~b & d); k = 0x5A827999u; }
      else if (t < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1u; }
      else if (t < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDCu; }
      else { f = b ^ c ^ d; k = 0xCA62C1D6u; }
      std::uint32_t tmp = rol(a, 5) + f + e + k + w[t];
      // The order matters: each variable takes its neighbour's old value before that is
      // overwritten, and tmp was computed from all five.
      e = d; d = c; c = rol(b, 30); b = a; a = tmp;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e;
  }
  char out[41];
  // Each call writes 8 digits and a terminator that the next call overwrites; the last one fills
  // out[40].
  for (int i = 0; i < 5; ++i) std::snprintf(out + 8 * i, 9, "%08x", h[i]);
  return std::string(out, 40);
}

}  // namespace

std::string git_blob_hash(const std::string& content) {
  std::string head = "blob " + std::to_string(content.size());
  // Appended as a char, because a NUL inside a string literal would end the literal's conversion
  // to std::string.
  head += '\0';
  return sha1_hex(head + content);
}

}  // namespace llnl
