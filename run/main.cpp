#include "run/main.hpp"

int MAIN() { return 0; }
