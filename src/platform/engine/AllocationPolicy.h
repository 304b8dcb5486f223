#pragma once
#include <optional>
#include <string>
#include <string_view>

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

// glibc takes huge pages for its heaps only when told so in the environment
// the program starts with (GLIBC_TUNABLES, glibc.malloc.hugetlb=1), and the
// kernel gives them only where asked ("madvise" in
// /sys/kernel/mm/transparent_hugepage/enabled, the usual setting). Then a
// table read faults its memory in 2 MB at a time instead of 4 KB.
//
// Starts the program again, the same process with the same arguments, with
// that setting added to the environment. Call it first thing in main, before
// anything is read or written. Returns, and the program goes on as it is,
// where the setting would change nothing, is there already (set by the user
// or by the restart) or the restart fails.
void restartWithHugePageHeap(char** argv);

// The value GLIBC_TUNABLES needs for the restart, given its value now (null:
// unset) and the kernel's huge-page mode line; nothing when no restart is due.
std::optional<std::string> hugePageTunables(const char* current, std::string_view hugePageMode);

}  // namespace tabulex::engine
