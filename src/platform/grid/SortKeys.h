#pragma once
#include <QString>
#include <vector>

namespace tabulex {

class Dataset;

// Typed sort keys of one field for a set of rows, taken once so that a sort
// compares plain numbers or texts: numbers, dates and times by value, text
// without regard to case; null before everything.
class SortKeys {
 public:
  SortKeys(const Dataset& dataset, int field, const std::vector<int>& rows);
  // Compares the keys of rows at positions a and b of the row list given.
  int compare(int a, int b) const;

 private:
  bool text_ = false;
  std::vector<char> null_;
  std::vector<double> numbers_;
  std::vector<QString> texts_;
};

}  // namespace tabulex
