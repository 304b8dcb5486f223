#include "AllocationPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tabulex::engine {

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Blocks up to this size come from the heap, not from a mapping of their
  // own: the largest vector of a campus of several million rows stays below.
  // The same bound on the free top of the heap the allocator keeps; the
  // report program still returns it between campuses with malloc_trim.
  constexpr int kLargeBlock = 1 << 30;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace tabulex::engine
