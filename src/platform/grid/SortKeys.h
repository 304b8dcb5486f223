#pragma once
#include <vector>

namespace tabulex {

class Dataset;

// Typed sort keys of one field for a set of rows, taken once so that a sort
// compares plain numbers: numbers, dates and times by value; texts by their
// rank among the distinct texts, ordered without regard to case; null
// before everything.
class SortKeys {
 public:
  SortKeys(const Dataset& dataset, int field, const std::vector<int>& rows);
  // Compares the keys of rows at positions a and b of the row list given.
  int compare(int a, int b) const {
    if (null_[a] || null_[b]) return static_cast<int>(null_[b]) - static_cast<int>(null_[a]);
    return keys_[a] < keys_[b] ? -1 : (keys_[b] < keys_[a] ? 1 : 0);
  }

 private:
  void rankTexts(const Dataset& dataset, int field, const std::vector<int>& rows);

  std::vector<char> null_;
  std::vector<double> keys_;
};

}  // namespace tabulex
