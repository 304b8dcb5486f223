#include "KeyMapBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "TextIndex.h"

namespace tabulex::engine::sql {

namespace {
// A key map's numbers are the indexed side's first codes (TextIndex): equal
// texts share one, and a text only the other side holds gets none.
std::shared_ptr<KeyMap> mapOnLeft(const TextIndex& leftIndex, const Column& left, const Column& right) {
  auto map = std::make_shared<KeyMap>();
  map->leftIds = leftIndex.firsts();
  map->rightIds = leftIndex.findAll(right.dictionary());
  map->distinct = left.dictionary().size();
  return map;
}
}  // namespace

std::shared_ptr<const KeyMap> buildKeyMap(const Column& left, const Column& right) {
  const auto& leftDict = left.dictionary();
  const auto& rightDict = right.dictionary();
  if (leftDict.size() < rightDict.size()) return mapOnLeft(TextIndex(leftDict), left, right);
  auto map = std::make_shared<KeyMap>();
  TextIndex rightIndex(rightDict);
  map->leftIds = rightIndex.findAll(leftDict);
  map->rightIds = rightIndex.takeFirsts();
  map->distinct = rightDict.size();
  return map;
}

void prepareKeyMaps(const BoundSelect& select, KeyMapCache& cache) {
  struct Pending {
    const JoinKey* key;
    std::shared_ptr<const KeyMap> map;
  };
  std::vector<Pending> pending;
  // Below this many dictionary entries a join builds its own map as fast.
  constexpr std::size_t kLarge = 20000;
  for (const BoundJoin& join : select.joins) {
    for (const JoinKey& key : join.keys) {
      if (key.right->type != DataType::Text || key.left->type != DataType::Text) continue;
      const bool seen = std::any_of(pending.begin(), pending.end(), [&](const Pending& p) {
        return p.key->left->column == key.left->column && p.key->right->column == key.right->column;
      });
      if (seen || cache.find(key.left->column, key.right->column)) continue;
      const std::size_t entries = key.left->column->dictionary().size() + key.right->column->dictionary().size();
      if (entries < kLarge) continue;
      pending.push_back({&key, nullptr});
    }
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].map) continue;
    const Column& left = *pending[i].key->left->column;
    std::vector<std::size_t> sharing{i};
    for (std::size_t j = i + 1; j < pending.size(); ++j)
      if (pending[j].key->left->column == &left) sharing.push_back(j);
    if (sharing.size() == 1) {
      pending[i].map = buildKeyMap(left, *pending[i].key->right->column);
      continue;
    }
    // One index of the shared column's texts serves every join on it.
    const TextIndex leftIndex(left.dictionary());
    for (const std::size_t j : sharing) pending[j].map = mapOnLeft(leftIndex, left, *pending[j].key->right->column);
  }
  for (const Pending& p : pending) {
    cache.store(p.key->left->column, select.tables[static_cast<std::size_t>(p.key->left->table)].table,
                p.key->right->column, select.tables[static_cast<std::size_t>(p.key->right->table)].table, p.map);
  }
}

}  // namespace tabulex::engine::sql
