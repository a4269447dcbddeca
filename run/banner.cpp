/// The printed panels of the start-up: references, product name, notice.
#include "run/banner.hpp"

#include "common/fortio.hpp"

// Walks one table in order, each entry giving one write: a heading or a reference. The order of
// the entries is therefore the printed order, and a reference belongs to the heading last printed
// above it.
void REFLIST(i64 unit) {
  static constexpr std::string_view FMT_RULE_D = "(1X,131('-'))";
  static constexpr std::string_view FMT_RULE_S = "(1X,131('*'))";
  static constexpr std::string_view FMT_HEAD = "(/,5X,A)";
  static constexpr std::string_view FMT_REF = "(8X,A)";
  // An entry fills one of the two fields and leaves the other empty. If both were filled, only
  // head would be printed, because the loop tests it first.
  struct Ref { std::string_view head, line; };
  static constexpr Ref refs[] = {
      {"PROPERTIES OF WATER AND STEAM", ""},
      {"", "International Formulation Committee, The 1967 IFC Formulation for Industrial Use, VDI, 1967."},
      {"", "IAPS, Release on Dynamic Viscosity of Water Substance, 1975, revised 1983."},
      {"PROPERTIES OF CARBON DIOXIDE", ""},
      {"", "R. Span, W. Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509-1596."},
      {"", "A. Fenghour, W. A. Wakeham, V. Vesovic, J. Phys. Chem. Ref. Data 27 (1998) 31-44."},
      {"MULTIPHASE FLOW IN FRACTURED AND POROUS MEDIA", ""},
      {"", "J. Bear, Dynamics of Fluids in Porous Media, Elsevier, 1972."},
      {"", "J. E. Warren, P. J. Root, Soc. Pet. Eng. J. 3 (1963) 245-255."},
      {"REACTIVE TRANSPORT AND GEOCHEMISTRY", ""},
      {"", "A. C. Lasaga, Kinetic Theory in the Earth Sciences, Princeton University Press, 1998."},
      {"", "C. I. Steefel, A. C. Lasaga, Am. J. Sci. 294 (1994) 529-592."},
  };
  fio::write(unit, FMT_RULE_D);
  fio::write(unit, "(/,5X,'RECOMMENDED LITERATURE')");
  for (const Ref& r : refs) {
    // The slash in FMT_HEAD sets an empty line before each heading; references follow one another
    // without a gap, indented three columns deeper (8X against 5X).
    if (!r.head.empty()) fio::write(unit, FMT_HEAD, {r.head});
    else fio::write(unit, FMT_REF, {r.line});
  }
  fio::write(unit, "(' ')");
  fio::write(unit, FMT_RULE_S);
}

void NOTICE(i64 unit) {
  // Each element becomes one printed record, so the text is wrapped by hand here. The commas
  // matter: without one, two neighbouring literals join into a single overlong line.
  static constexpr std::string_view lines[] = {
      "NOTICE: This software and its documentation are the property of their authors and of the",
      "institutions that funded their development. Parts of the work were supported by public",
      "research funding; the rights of the funding agencies to use, reproduce and distribute the",
      "software for public purposes are reserved. The software is provided as is, without warranty",
      "of any kind; the user is responsible for checking the results of every simulation.",
  };
  fio::write(unit, "(' ')");
  for (std::string_view l : lines) fio::write(unit, "(5X,A)", {l});
  fio::write(unit, "(' ')");
}

void NAMEPANEL(i64 unit) {
  // QUARVENTIS in letters five rows high, drawn with '@'.
  static constexpr std::string_view rows[] = {
      " @@@   @   @   @@@   @@@@   @   @  @@@@@  @   @  @@@@@  @@@@@   @@@@",
      "@   @  @   @  @   @  @   @  @   @  @      @@  @    @      @    @    ",
      "@   @  @   @  @@@@@  @@@@   @   @  @@@@   @ @ @    @      @     @@@ ",
      "@  @@  @   @  @   @  @  @    @ @   @      @  @@    @      @        @",
      " @@@@   @@@   @   @  @   @    @    @@@@@  @   @    @    @@@@@  @@@@ ",
  };
  // PAGE_EJECT is viewed as a single character with an explicit length of 1, so no terminating
  // null is needed.
  fio::write(unit, "(A1)", {std::string_view(&PAGE_EJECT, 1)});
  // Each letter takes five columns with two blanks between letters: 10 x 5 + 9 x 2 = 68
  // characters, ending at column 75 after the 7X. Blanks inside a row keep the letters aligned.
  for (std::string_view r : rows) fio::write(unit, "(7X,A)", {r});
  fio::write(unit, "(/)");
}
