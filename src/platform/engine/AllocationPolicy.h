#pragma once

namespace tabulex::engine {

// Sets, once at program start and before any thread is started, how the C
// library keeps the memory of large blocks. A table read allocates and frees
// many large vectors (columns, dictionaries, row lists) as they grow; by
// default each is a mapping of its own, handed back to the system when freed
// and faulted in again, page by page and zeroed, by the next one. With this
// policy freed blocks stay with the process for the next allocation, whatever
// their size, and the heap's free top is kept. Where the C library is not
// glibc, nothing changes.
//
// For a process that runs one statement and ends (tabulex-sql): fewer faults
// for a few percent more peak memory. Not for the window program, whose
// allocator adapts after its first query while the memory kept would stay,
// nor for tabulex-report, whose campuses at once (threads of their own)
// would each keep what the other could have reused: its peak went from 73
// to 85 MB.
void keepFreedMemoryForReuse();

}  // namespace tabulex::engine
