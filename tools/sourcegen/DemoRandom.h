#pragma once
#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>

namespace tabulex::sourcegen {

// Random choices that give the same sequence for the same semilla on every
// platform: std::mt19937's output is fixed by the standard, the standard
// distributions are not, so the ranges are mapped here.
class DemoRandom {
 public:
  explicit DemoRandom(std::uint32_t semilla) : engine_(semilla) {}

  // A whole number in [0, n); n > 0.
  int below(int n);
  // A whole number in [low, high].
  int between(int low, int high) { return low + below(high - low + 1); }
  // True with the given probability (0 to 1).
  bool chance(double probability);
  // An index chosen with the given relative weights.
  int weighted(std::initializer_list<int> weights);
  // A value chosen with the given relative weights.
  template <class T>
  T pick(std::initializer_list<std::pair<T, int>> choices) {
    int total = 0;
    for (const auto& c : choices) total += c.second;
    int r = below(total);
    for (const auto& c : choices) {
      if (r < c.second) return c.first;
      r -= c.second;
    }
    return choices.begin()->first;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace tabulex::sourcegen
