#include "KeyMapBuilder.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <string>
#include <vector>

#include "TextIndex.h"

namespace tabulex::engine::sql {

namespace {
// How far ahead a dictionary walk asks for the slots it will probe: the
// slots of a few hundred thousand keys are far apart in memory, and waiting
// for each one in turn is most of the work.
constexpr std::size_t kAhead = 16;

// Calls visit(k, hash) for every entry k of `dictionary`, in order.
template <typename Visit>
void walk(const std::vector<std::string>& dictionary, const TextIndex& ids, Visit visit) {
  std::vector<std::uint64_t> hashes(dictionary.size());
  for (std::size_t k = 0; k < dictionary.size(); ++k) hashes[k] = TextIndex::hash(dictionary[k]);
  for (std::size_t k = 0; k < dictionary.size(); ++k) {
    if (k + kAhead < hashes.size()) ids.prefetch(hashes[k + kAhead]);
    visit(k, hashes[k]);
  }
}
}  // namespace

std::shared_ptr<const KeyMap> buildKeyMap(const Column& left, const Column& right) {
  // Number the joined table's distinct key texts once, then map each entry
  // of the other side's dictionary onto them: rows only look codes up.
  auto map = std::make_shared<KeyMap>();
  const auto& rightDict = right.dictionary();
  TextIndex ids(rightDict.size());
  map->rightIds.resize(rightDict.size());
  walk(rightDict, ids, [&](std::size_t k, std::uint64_t h) { map->rightIds[k] = ids.insert(rightDict[k], h); });
  map->distinct = ids.size();
  const auto& leftDict = left.dictionary();
  map->leftIds.resize(leftDict.size());
  walk(leftDict, ids, [&](std::size_t k, std::uint64_t h) { map->leftIds[k] = ids.find(leftDict[k], h); });
  return map;
}

void prepareKeyMaps(const BoundSelect& select, KeyMapCache& cache) {
  struct Pending {
    const JoinKey* key;
    std::shared_ptr<const KeyMap> map;
  };
  std::vector<Pending> pending;
  // Below this many dictionary entries a map takes less than starting a thread.
  constexpr std::size_t kLarge = 20000;
  std::size_t large = 0;
  for (const BoundJoin& join : select.joins) {
    for (const JoinKey& key : join.keys) {
      if (key.right->type != DataType::Text || key.left->type != DataType::Text) continue;
      const bool seen = std::any_of(pending.begin(), pending.end(), [&](const Pending& p) {
        return p.key->left->column == key.left->column && p.key->right->column == key.right->column;
      });
      if (seen || cache.find(key.left->column, key.right->column)) continue;
      const std::size_t entries = key.left->column->dictionary().size() + key.right->column->dictionary().size();
      if (entries < kLarge) continue;  // left to the join itself
      pending.push_back({&key, nullptr});
      ++large;
    }
  }
  if (large < 2) return;  // nothing to share out: the join builds its own
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < pending.size(); i = next++)
      pending[i].map = buildKeyMap(*pending[i].key->left->column, *pending[i].key->right->column);
  };
  const std::size_t threads = std::min<std::size_t>(pending.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> helpers;
  try {
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: this one does them all.
  }
  work();
  for (auto& h : helpers) h.join();
  for (const Pending& p : pending) {
    cache.store(p.key->left->column, select.tables[static_cast<std::size_t>(p.key->left->table)].table,
                p.key->right->column, select.tables[static_cast<std::size_t>(p.key->right->table)].table, p.map);
  }
}

}  // namespace tabulex::engine::sql
