#pragma once
/// Routines of the run called by the main program: the set-up, the input echo and the time
/// loop.
void CYCIT();
void RFILE();
void INDATA();
