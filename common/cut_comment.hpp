#pragma once
/// In-line "!" comments of the records of the chemistry input and of the databases.
#include <cstddef>

#include "common/fstr.hpp"

/// Blank text from its first "!" to its end ("!" included); text without "!" is unchanged.
void cut_comment(char* text, std::size_t len);
template <std::size_t N>
void cut_comment(FStr<N>& text) {
  cut_comment(text.c, N);
}
