#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "Column.h"
#include "Table.h"

namespace tabulex::engine::sql {

// How the dictionary entries of two text key columns meet: each entry's
// number among the joined column's distinct texts (UINT32_MAX: no such text).
struct KeyMap {
  std::vector<std::uint32_t> leftIds;
  std::vector<std::uint32_t> rightIds;
  std::size_t distinct = 0;
};

// Keeps the last few key maps, so that running a statement again over cached
// tables does not map a few hundred thousand keys again. An entry holds both
// tables, so the columns it is found by stay alive and cannot be mistaken for
// other ones.
class KeyMapCache {
 public:
  std::shared_ptr<const KeyMap> find(const Column* left, const Column* right) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->left == left && it->right == right) {
        entries_.splice(entries_.begin(), entries_, it);  // most recent first
        return entries_.front().map;
      }
    }
    return nullptr;
  }

  void store(const Column* left, std::shared_ptr<const Table> leftTable, const Column* right,
             std::shared_ptr<const Table> rightTable, std::shared_ptr<const KeyMap> map) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_front(Entry{left, right, std::move(leftTable), std::move(rightTable), std::move(map)});
    while (entries_.size() > kCapacity) entries_.pop_back();
  }

  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }

 private:
  static constexpr std::size_t kCapacity = 16;
  struct Entry {
    const Column* left;
    const Column* right;
    std::shared_ptr<const Table> leftTable;
    std::shared_ptr<const Table> rightTable;
    std::shared_ptr<const KeyMap> map;
  };
  std::mutex mutex_;
  std::list<Entry> entries_;
};

}  // namespace tabulex::engine::sql
