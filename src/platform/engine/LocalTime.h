#pragma once
#include <ctime>

namespace tabulex {

// The local calendar time of `t`, thread-safe on both systems (Windows'
// localtime_s takes its arguments the other way round from localtime_r).
inline std::tm localTime(std::time_t t) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  return local;
}

}  // namespace tabulex
