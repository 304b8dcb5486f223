#pragma once

namespace tabulex::report {

// Gives the memory a campus freed back to the system. The C library keeps
// freed blocks for reuse in the arena of the thread that allocated them, and
// a campus allocates on several threads (its own, the readers', the
// compressors'): without this, each campus run beside another leaves its
// arenas' free space resident, and the process grows past two campuses' worth.
void returnFreeMemory();

}  // namespace tabulex::report
