#pragma once
/// WRIFI: writes the restart file SAVE (unit 7) from the element table, the primary
/// variables and the step state, in the layout of INCON.
void WRIFI();
