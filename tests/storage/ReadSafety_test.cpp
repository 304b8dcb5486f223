// Reading live, damaged-looking and unreadable files: the reader returns one
// whole version of a table or says why not, reads only what the header
// accounts for, and names a folder it may not read.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "Catalog.h"
#include "EngineError.h"
#include "ParadoxReader.h"
#include "ParadoxWriter.h"
#include "TempDir.h"

using namespace tabulex;
using engine::EngineError;
using engine::readParadoxTable;

namespace fs = std::filesystem;

namespace {

std::vector<char> tableBytes(const TempDir& dir, const std::string& name, int rows, int value) {
  const std::string path = dir.file(name);
  {
    pxwrite::ParadoxWriter w(path, {{"Id", 'I', 4}, {"Valor", 'I', 4}, {"Texto", 'A', 30}});
    for (int i = 0; i < rows; ++i)
      w.append({std::int64_t(i), std::int64_t(value), std::string("versión ") + std::to_string(value)});
  }
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rewrites `path` in place, as a program saving over it does: truncate, then
// the new bytes in pieces.
void rewrite(const std::string& path, const std::vector<char>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) return;
  for (std::size_t at = 0; at < bytes.size(); at += 4096) {
    const std::size_t n = std::min<std::size_t>(4096, bytes.size() - at);
    if (::write(fd, bytes.data() + at, n) < 0) break;
    std::this_thread::yield();
  }
  ::close(fd);
}

long peakKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

TEST(ReadSafety, ATableRewrittenWhileReadIsOneWholeVersionOrSaysItIsBeingWritten) {
  TempDir dir;
  const std::vector<char> a = tableBytes(dir, "a.DB", 700, 1);
  const std::vector<char> b = tableBytes(dir, "b.DB", 1500, 2);
  const std::string path = dir.file("Vivo.DB");
  std::ofstream(path, std::ios::binary).write(a.data(), static_cast<std::streamsize>(a.size()));

  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {
      rewrite(path, i % 2 ? b : a);
      std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 == 0 ? 1 : 12));
    }
  });
  // The writer stops however the loop below ends.
  struct Stop {
    std::atomic<bool>& stop;
    std::thread& writer;
    ~Stop() {
      stop = true;
      writer.join();
    }
  } stopAtEnd{stop, writer};
  int whole = 0, busy = 0;
  for (int i = 0; i < 150; ++i) {
    try {
      const auto t = readParadoxTable(path, {});
      const std::size_t rows = t->rowCount;
      ASSERT_TRUE(rows == 700 || rows == 1500) << rows;
      const std::int64_t value = rows == 700 ? 1 : 2;
      for (std::size_t r = 0; r < rows; ++r) {
        ASSERT_EQ(t->columns[1].intAt(r), value) << "row " << r << " of a " << rows << "-row version";
        ASSERT_EQ(t->columns[0].intAt(r), static_cast<std::int64_t>(r));
      }
      ++whole;
    } catch (const EngineError& e) {
      const std::string message = e.what();
      ASSERT_NE(message.find("se está escribiendo"), std::string::npos) << message;
      ++busy;
    }
  }
  stop = true;
  EXPECT_EQ(whole + busy, 150);
  EXPECT_GT(whole, 0);
  // Once the writer is done, the table reads.
  EXPECT_NO_THROW(readParadoxTable(path, {}));
  // The reader never leaves anything beside the table.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Vivo.DB", "a.DB", "b.DB"}));
}

TEST(ReadSafety, OnlyTheBytesTheHeaderAccountsForAreRead) {
  TempDir dir;
  tableBytes(dir, "Grande.DB", 10, 7);
  const std::string path = dir.file("Grande.DB");
  const auto size = fs::file_size(path);
  // Padded (sparse) to 2 GB: reading it whole would take 2 GB of memory.
  fs::resize_file(path, 2ull << 30);
  const long before = peakKb();
  const auto t = readParadoxTable(path, {});
  EXPECT_LT(peakKb() - before, 256 * 1024) << "KB more at peak";
  ASSERT_EQ(t->rowCount, 10u);
  EXPECT_EQ(t->columns[1].intAt(9), 7);
  ASSERT_EQ(t->notes.size(), 1u);
  EXPECT_NE(t->notes[0].find("mide 2147483648 bytes y su cabecera solo da cuenta de " + std::to_string(size)),
            std::string::npos)
      << t->notes[0];
}

TEST(ReadSafety, AFolderThatMayNotBeReadSaysSoNotThatTheTableIsMissing) {
  TempDir dir;
  fs::create_directories(dir.file("PL07"));
  tableBytes(dir, "PL07/Alumnos.DB", 1, 1);
  fs::permissions(dir.file("PL07"), fs::perms::owner_all);  // no one else may read it
  const auto attempt = [&]() -> std::string {
    try {
      engine::Catalog::resolve(dir.path(), "pl07\\ALUMNOS");
    } catch (const EngineError& e) {
      return e.what();
    }
    return "(no error)";
  };
  std::string message;
  if (::geteuid() != 0) {
    fs::permissions(dir.file("PL07"), fs::perms::none);
    message = attempt();
    fs::permissions(dir.file("PL07"), fs::perms::owner_all);
  } else {
    // The superuser reads everything: ask as nobody, in a child process.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      const std::string text = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? attempt() : "(setuid failed)";
      (void)!::write(pipeFds[1], text.data(), text.size());
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[1024];
    ssize_t n = 0;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
  }
  EXPECT_EQ(message, "No se puede leer la carpeta " + dir.file("PL07") + ": sin permiso de lectura");
}
