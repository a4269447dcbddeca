#pragma once
/// Lookup of five-character names (elements) by a hash index, first occurrence wins.
#include <cstdint>
#include <unordered_map>

#include "common/fstr.hpp"
#include "common/types.hpp"

class NameIndex {
 public:
  void clear() { map_.clear(); }
  /// Record index i for name unless the name is already there; returns the index kept.
  i64 add(const FStr<5>& name, i64 i) { return map_.emplace(key(name), i).first->second; }
  /// Index of the first item of that name, 0 when none.
  i64 find(const FStr<5>& name) const {
    auto it = map_.find(key(name));
    return it == map_.end() ? 0 : it->second;
  }
  static std::uint64_t key(const FStr<5>& n) {
    std::uint64_t k = 0;
    for (std::size_t j = 0; j < 5; ++j) k = (k << 8) | static_cast<unsigned char>(n.at(j));
    return k;
  }

 private:
  std::unordered_map<std::uint64_t, i64> map_;
};

/// The element names of ELEMTAB(1..NEL), built by the grid set-up.
extern NameIndex ELEMINDEX;
