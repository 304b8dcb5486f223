// The allocation policy of tabulex-sql: a large block freed and allocated
// again is the same memory, not a new mapping faulted in page by page; the
// program restarts itself once with huge pages for its heaps, keeping the
// user's own allocator settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AllocationPolicy.h"

extern char** environ;

using tabulex::engine::hugePageTunables;

namespace {

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Allocates `size` bytes, writes every page and frees them; returns the page
// faults the writing took. The volatile pointer keeps the compiler from
// leaving the allocation out.
long faultsToFill(std::size_t size) {
  char* volatile block = static_cast<char*>(std::malloc(size));
  if (!block) return -1;
  const long before = minorFaults();
  std::memset(block, 0x5A, size);
  const long faults = minorFaults() - before;
  EXPECT_EQ(block[size - 1], 0x5A);
  std::free(block);
  return faults;
}

std::string hugePageMode() {
  std::string mode;
  std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), mode);
  return mode;
}

struct Started {
  bool hugePageHeap = false;  // the heap is marked for huge pages ("hg")
  std::string name;           // as the list of processes shows it
  std::string environment;    // as it started, NUL-separated
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool heapMarkedHuge(pid_t pid) {
  const std::string maps = fileText("/proc/" + std::to_string(pid) + "/smaps");
  const std::size_t heap = maps.find("[heap]");
  if (heap == std::string::npos) return false;
  const std::size_t flags = maps.find("VmFlags:", heap);
  if (flags == std::string::npos) return false;
  const std::string line = maps.substr(flags, maps.find('\n', flags) - flags);
  return line.find(" hg") != std::string::npos;
}

// Starts tabulex-sql waiting for its statement on standard input, with
// GLIBC_TUNABLES as `tunables` (null: unset), and looks at it once its heap is
// marked for huge pages (at most two seconds), or after half a second when
// `expectHuge` is false; then ends it by closing its input.
Started startTabulexSql(const char* tunables, bool expectHuge) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "GLIBC_TUNABLES=", 15) != 0) env.emplace_back(*e);
  if (tunables) env.push_back(std::string("GLIBC_TUNABLES=") + tunables);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  Started started;
  int input[2];
  if (pipe(input) != 0) return started;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = std::string(TABULEX_BINARY_DIR) + "/tools/sql/tabulex-sql";
  std::string folder = "/nonexistent-folder";
  char* argv[] = {program.data(), folder.data(), nullptr};
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  if (failed == 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(expectHuge ? 2000 : 500);
    while (!(expectHuge && heapMarkedHuge(pid)) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string proc = "/proc/" + std::to_string(pid);
    started.hugePageHeap = heapMarkedHuge(pid);
    started.name = fileText(proc + "/comm");
    started.environment = fileText(proc + "/environ");
  }
  close(input[1]);
  if (failed == 0) waitpid(pid, nullptr, 0);
  return started;
}

}  // namespace

#if defined(__GLIBC__)
TEST(AllocationPolicy, LargeBlocksFreedAreReusedWithoutFaultingThemInAgain) {
  tabulex::engine::keepFreedMemoryForReuse();
  // Larger than any size the C library would keep on its own, as large as a
  // column of a campus of several million rows.
  for (const std::size_t size : {std::size_t{48} << 20, std::size_t{96} << 20}) {
    const long pages = static_cast<long>(size / 4096);
    const long first = faultsToFill(size);
    ASSERT_GE(first, 0) << size;
    const long again = faultsToFill(size);
    EXPECT_LT(again, pages / 100) << size << " bytes: faulted in again (first time " << first << " faults)";
  }
}

TEST(AllocationPolicy, HugePageSettingAddedOnlyWhereItChangesSomething) {
  const char* kMadvise = "always [madvise] never";
  struct Case {
    const char* current;
    const char* mode;
    const char* expected;  // null: no restart
  } cases[] = {
      {nullptr, kMadvise, "glibc.malloc.hugetlb=1"},
      {"", kMadvise, "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.arena_max=2", kMadvise, "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.hugetlb=0", kMadvise, nullptr},  // the user's choice
      {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1", kMadvise, nullptr},  // restarted already
      {nullptr, "[always] madvise never", nullptr},
      {nullptr, "always madvise [never]", nullptr},
      {nullptr, "", nullptr},  // no huge pages in this kernel
  };
  for (const Case& c : cases) {
    const auto value = hugePageTunables(c.current, c.mode);
    SCOPED_TRACE(std::string(c.current ? c.current : "(unset)") + " / " + c.mode);
    if (c.expected) {
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(*value, c.expected);
    } else {
      EXPECT_FALSE(value.has_value()) << *value;
    }
  }
}

TEST(AllocationPolicy, TabulexSqlRunsWithHugePageHeapsAndTheUsersOwnSettings) {
  if (hugePageMode().find("[madvise]") == std::string::npos)
    GTEST_SKIP() << "huge pages here are not given on request: no restart";
  const Started plain = startTabulexSql(nullptr, true);
  EXPECT_TRUE(plain.hugePageHeap);
  EXPECT_EQ(plain.name, "tabulex-sql\n");
  // The user's settings stay, first (glibc cuts the variable at the first
  // setting it reads, in the copy the process started with).
  const Started own = startTabulexSql("glibc.malloc.arena_max=2", true);
  EXPECT_TRUE(own.hugePageHeap);
  EXPECT_NE(own.environment.find(std::string("\0GLIBC_TUNABLES=glibc.malloc.arena_max=2\0", 41)), std::string::npos);
  // The user's own choice about huge pages stands.
  const Started refused = startTabulexSql("glibc.malloc.hugetlb=0", false);
  EXPECT_FALSE(refused.hugePageHeap);
  EXPECT_EQ(refused.name, "tabulex-sql\n");
}
#endif
