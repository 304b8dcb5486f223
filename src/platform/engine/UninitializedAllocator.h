#pragma once
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace tabulex::engine {

// std::allocator, except that an element made without a value is left
// uninitialized (default-initialized): resize() on a vector of plain values
// then neither writes nor touches the new memory, for a writer that fills
// every element itself, on whichever thread is to fill it.
template <class T>
class UninitializedAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() noexcept = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace tabulex::engine
