#pragma once
/// Routines of the run called by the main program: the set-up, the input echo and the time
/// loop.
/// The time loop; false when the run ended before its end on a failure (exit status 1).
bool CYCIT();
void RFILE();
void INDATA();
