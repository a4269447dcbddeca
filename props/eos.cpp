/// The fluid-property module driver (being built).
#include "props/eos.hpp"

void EOS() {}
