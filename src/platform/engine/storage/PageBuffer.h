#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tabulex::engine {

// A zero-filled byte buffer taken straight from the system: pages are zeroed
// by the kernel when first touched (no pass to clear them) and, when large,
// asked for as huge pages, so that filling it with a big file costs few
// faults and random lookups in it few address-translation misses.
class PageBuffer {
 public:
  explicit PageBuffer(std::size_t size);  // throws std::bad_alloc
  ~PageBuffer();
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  PageBuffer() = default;
  PageBuffer(PageBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  PageBuffer& operator=(PageBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tabulex::engine
