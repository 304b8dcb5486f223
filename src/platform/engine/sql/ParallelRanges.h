#pragma once
#include <algorithm>
#include <cstddef>

#include "WorkerPool.h"

namespace tabulex::engine::sql {

// Calls work(begin, end) over [0, n) split into one range per thread of the
// engine's pool, the calling thread working too. Below `minimum` items per
// range the calling thread does it all. `work` must only write what belongs
// to its own range; the pool's threads are started once per process, so a
// join or a filter that runs this a dozen times pays no thread start.
template <typename Work>
void parallelRanges(std::size_t n, std::size_t minimum, const Work& work) {
  WorkerPool& pool = WorkerPool::shared();
  const std::size_t parts = std::min<std::size_t>(pool.width(), n / std::max<std::size_t>(minimum, 1));
  if (parts <= 1) {
    work(std::size_t{0}, n);
    return;
  }
  const std::size_t step = (n + parts - 1) / parts;
  pool.run(parts, [&](std::size_t part) {
    const std::size_t begin = part * step;
    if (begin < n) work(begin, std::min(n, begin + step));
  });
}

// Ranges this large pay for handing work to another thread many times over.
constexpr std::size_t kParallelMinimum = 65536;

}  // namespace tabulex::engine::sql
