#include "PageBuffer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <new>

namespace tabulex::engine {

namespace {
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
}

// Both systems hand out pages that are zero until written: Linux through an
// anonymous mapping, Windows through VirtualAlloc.
PageBuffer::PageBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
#ifdef _WIN32
  void* p = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!p) throw std::bad_alloc();
  (void)kHugePage;
#else
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Only a hint: without transparent huge pages the buffer works the same.
  if (size >= kHugePage) madvise(p, size, MADV_HUGEPAGE);
#endif
  data_ = static_cast<std::uint8_t*>(p);
}

PageBuffer::~PageBuffer() {
#ifdef _WIN32
  if (data_) VirtualFree(data_, 0, MEM_RELEASE);
#else
  if (data_) munmap(data_, size_);
#endif
}

}  // namespace tabulex::engine
