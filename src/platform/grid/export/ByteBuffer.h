#pragma once
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tabulex {

// A growing byte buffer for writers that append millions of small pieces:
// its room is made once and reused, so an append is a copy and no fill.
class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t capacity) { data_.resize(capacity); }

  // Where `n` more bytes may be written; advance() then says how many were.
  char* room(std::size_t n) {
    if (size_ + n > data_.size()) data_.resize(std::max(size_ + n, 2 * data_.size()));
    return data_.data() + size_;
  }
  void advance(const char* end) { size_ = static_cast<std::size_t>(end - data_.data()); }

  ByteBuffer& operator+=(std::string_view bytes) {
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    size_ += bytes.size();
    return *this;
  }
  ByteBuffer& operator+=(char c) {
    *room(1) = c;
    ++size_;
    return *this;
  }

  std::string_view view() const { return {data_.data(), size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }

 private:
  std::string data_;
  std::size_t size_ = 0;
};

}  // namespace tabulex
