#pragma once
#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace tabulex::engine::sql {

// Calls work(begin, end) over [0, n) split into one range per processor, the
// calling thread taking the first. Below `minimum` items per range, or when no
// thread can be started, the calling thread does it all. `work` must only
// write what belongs to its own range, and must not throw (an exception
// leaving a helper thread would end the program): no allocation in it.
template <typename Work>
void parallelRanges(std::size_t n, std::size_t minimum, const Work& work) {
  const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t parts = std::min(processors, n / std::max<std::size_t>(minimum, 1));
  if (parts <= 1) {
    work(std::size_t{0}, n);
    return;
  }
  const std::size_t step = (n + parts - 1) / parts;
  std::vector<std::thread> helpers;
  std::size_t from = step;
  try {
    for (; from < n; from += step) helpers.emplace_back([&work, from, n, step] { work(from, std::min(n, from + step)); });
  } catch (const std::system_error&) {
    work(from, n);  // no thread to be had: the rest here
  }
  work(std::size_t{0}, std::min(n, step));
  for (auto& h : helpers) h.join();
}

// Ranges this large pay for starting a thread many times over.
constexpr std::size_t kParallelMinimum = 65536;

}  // namespace tabulex::engine::sql
