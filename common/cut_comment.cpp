/// In-line "!" comments of the database records and of the aqueous-kinetics input.
#include "common/cut_comment.hpp"

void cut_comment(char* text, std::size_t len) {
  std::size_t k = 0;
  while (k < len && text[k] != '!') ++k;
  for (; k < len; ++k) text[k] = ' ';
}
