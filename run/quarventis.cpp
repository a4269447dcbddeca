/// Entry point of the simulator: no command-line arguments, everything comes from the input files.
#include "run/main.hpp"

int main() { return MAIN(); }
