#include "AllocationPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc
#include <cstring>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace tabulex::engine {

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  // Blocks up to this size come from the heap, not from a mapping of their
  // own: the largest vector of a campus of several million rows stays below.
  // The same bound on the free top of the heap the allocator keeps.
  constexpr int kLargeBlock = 1 << 30;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

std::optional<std::string> hugePageTunables(const char* current, std::string_view hugePageMode) {
  constexpr std::string_view kSetting = "glibc.malloc.hugetlb";
  // "always": every heap gets huge pages anyway; "never": none can.
  if (hugePageMode.find("[madvise]") == std::string_view::npos) return std::nullopt;
  const std::string now = current ? current : "";
  if (now.find(kSetting) != std::string::npos) return std::nullopt;  // the user's choice, or restarted already
  return (now.empty() ? std::string() : now + ":") + std::string(kSetting) + "=1";
}

void restartWithHugePageHeap(char** argv) {
#if defined(__GLIBC__) && defined(__linux__)
  std::string mode;
  std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), mode);
  const char* current = std::getenv("GLIBC_TUNABLES");
  const std::optional<std::string> tunables = hugePageTunables(current, mode);
  if (!tunables) return;
  const std::optional<std::string> before = current ? std::optional<std::string>(current) : std::nullopt;
  // The program's own path, not /proc/self/exe, so that it keeps its name in
  // the list of processes.
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self - 1) return;
  self[length] = '\0';
  if (setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0) return;
  execv(self, argv);
  // Not restarted: go on as before, the environment as it was.
  if (before) setenv("GLIBC_TUNABLES", before->c_str(), 1);
  else unsetenv("GLIBC_TUNABLES");
#else
  (void)argv;
#endif
}

}  // namespace tabulex::engine
