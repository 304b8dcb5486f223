#include "PageBuffer.h"

#include <sys/mman.h>

#include <new>

namespace tabulex::engine {

namespace {
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
}

PageBuffer::PageBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Only a hint: without transparent huge pages the buffer works the same.
  if (size >= kHugePage) madvise(p, size, MADV_HUGEPAGE);
  data_ = static_cast<std::uint8_t*>(p);
}

PageBuffer::~PageBuffer() {
  if (data_) munmap(data_, size_);
}

}  // namespace tabulex::engine
