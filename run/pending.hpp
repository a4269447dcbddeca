#pragma once
/// Routines of the run called by the main program: the set-up, the input echo and the time
/// loop; and the placeholder of a routine of the flow equations that is not part of the
/// program yet.
void CYCIT();
void RFILE();
void INDATA();
/// Heat exchange with the confining beds (flow equations; placeholder in run/pending.cpp).
void QLOSS();
