#pragma once
/// Routines of the run that later work fills in: the time loop, the input echo and the
/// linear-solver set-up are called here by the main program.
void CYCIT();
void INDATA();
void SIN();
void RFILE();
