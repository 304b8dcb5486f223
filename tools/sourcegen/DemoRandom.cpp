/*
 * Maps raw 32-bit outputs of the engine onto ranges, probabilities and weighted indexes using
 * integer arithmetic only, so a given semilla gives the same choices on every platform.
 */
#include "DemoRandom.h"

namespace tabulex::sourcegen {

int DemoRandom::below(int n) {
  if (n <= 1) return 0;
  // Multiply-shift: uniform enough for demo data and the same everywhere.
  return static_cast<int>((static_cast<std::uint64_t>(engine_()) * static_cast<std::uint64_t>(n)) >> 32);
}

bool DemoRandom::chance(double probability) {
  return static_cast<double>(engine_()) < probability * 4294967296.0;
}

// With weights {3, 1}, r is drawn from [0, 4): r = 2 returns index 0, and r = 3 returns index 1.
int DemoRandom::weighted(std::initializer_list<int> weights) {
  int total = 0;
  for (int w : weights) total += w;
  int r = below(total);
  int index = 0;
  for (int w : weights) {
    if (r < w) return index;
    r -= w;
    ++index;
  }
  return 0;
}

}  // namespace tabulex::sourcegen
