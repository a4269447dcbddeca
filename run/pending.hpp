#pragma once
/// Routines of the run called by the main program: the set-up and the input echo, and the
/// time loop, which later work fills in.
void CYCIT();
void RFILE();
void INDATA();
