// The allocation policy of the programs: a large block freed and allocated
// again is the same memory, not a new mapping faulted in page by page.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "AllocationPolicy.h"

namespace {

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Allocates `size` bytes, writes every page and frees them; returns the page
// faults the writing took. The volatile pointer keeps the compiler from
// leaving the allocation out.
long faultsToFill(std::size_t size) {
  char* volatile block = static_cast<char*>(std::malloc(size));
  if (!block) return -1;
  const long before = minorFaults();
  std::memset(block, 0x5A, size);
  const long faults = minorFaults() - before;
  EXPECT_EQ(block[size - 1], 0x5A);
  std::free(block);
  return faults;
}

}  // namespace

#if defined(__GLIBC__)
TEST(AllocationPolicy, LargeBlocksFreedAreReusedWithoutFaultingThemInAgain) {
  tabulex::engine::keepFreedMemoryForReuse();
  // Larger than any size the C library would keep on its own, as large as a
  // column of a campus of several million rows.
  for (const std::size_t size : {std::size_t{48} << 20, std::size_t{96} << 20}) {
    const long pages = static_cast<long>(size / 4096);
    const long first = faultsToFill(size);
    ASSERT_GE(first, 0) << size;
    const long again = faultsToFill(size);
    EXPECT_LT(again, pages / 100) << size << " bytes: faulted in again (first time " << first << " faults)";
  }
}
#endif
