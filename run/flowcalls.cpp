/// The routines the time loop calls, as the program has them.
#include "run/flowcalls.hpp"

#include "chemin/chemincalls.hpp"
#include "chemout/chdump.hpp"
#include "flow/multi.hpp"
#include "flow/qloss.hpp"
#include "flow/solvers/lineq.hpp"
#include "props/eos.hpp"
#include "run/cycit.hpp"
#include "run/out.hpp"
#include "run/pending.hpp"

FlowCalls FLOWCALLS = {EOS, EOS_ELEMENT, MULTI, LINEQ, QLOSS, OUT, BALLA, COUPLE, read_chemistry_input};

void connect_calls() { CHEMINCALLS.CHDUMP = CHDUMP; }
