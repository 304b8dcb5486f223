#include "TableOpener.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace tabulex::engine::sql {

std::vector<TableOpener::Outcome> TableOpener::openAll(Catalog& catalog, const std::string& folder,
                                                       const std::vector<std::string>& relativePaths,
                                                       const std::vector<std::string>& passwords) {
  std::vector<Outcome> outcomes(relativePaths.size());
  std::atomic<std::size_t> next{0};
  // Each worker takes the next table not yet taken; the statement's first
  // table (the driving one, usually the largest) starts first.
  const auto work = [&] {
    for (std::size_t i = next++; i < relativePaths.size(); i = next++) {
      if (relativePaths[i].empty()) continue;
      try {
        outcomes[i].table = catalog.open(folder, relativePaths[i], passwords);
      } catch (...) {
        outcomes[i].error = std::current_exception();
      }
    }
  };
  const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(processors, relativePaths.size()) - (relativePaths.empty() ? 0 : 1);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  try {
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: the calling thread opens the rest alone.
  }
  work();
  for (auto& t : threads) t.join();
  return outcomes;
}

}  // namespace tabulex::engine::sql
