#pragma once

// Gives the heap's free pages back to the system. The clock window lives all
// day; each minute's pass reads the whole reminder file and frees it again.
void ReturnFreeMemory();
