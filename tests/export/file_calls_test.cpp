// The file calls under the writers keep their promises on both systems (this
// file needs no Qt, so that it also runs alone as a Windows program): a
// replace is one step and a failed one leaves the old file, a new file never
// takes over an existing one, an unnamed file leaves nothing behind, and an
// interruption's cleanup removes a file still open. The folder's name has an
// accent, as the campus folders do.
#include "FileCalls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "storage/Utf8Path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tabulex {
namespace {

namespace fs = std::filesystem;
using engine::utf8Path;
using engine::utf8String;

// Each test gets its own folder under a randomly named root in the system's temporary folder, and
// TearDown removes the whole root.
class FileCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tabulex-filecalls-" + std::to_string(std::random_device()()));
    // The accented folder name goes through utf8Path, so it reaches the file system intact on both
    // systems. folder_ stays a UTF-8 string because the filecalls functions take plain char paths.
    folder_ = utf8String(root_ / utf8Path("Tecámac"));
    fs::create_directories(utf8Path(folder_));
  }
  // Removing root_ also removes the accented folder and whatever a test left inside it.
  void TearDown() override { fs::remove_all(root_); }

  // Joins with '/', which both systems accept as a separator.
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  static void put(const std::string& p, const std::string& contents) {
    std::ofstream(utf8Path(p), std::ios::binary) << contents;
  }
  static std::string read(const std::string& p) {
    std::ifstream in(utf8Path(p), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Loops because writeSome may write fewer bytes than asked. A result of zero or less fails the
  // test and prints errno.
  static void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::ptrdiff_t n = filecalls::writeSome(fd, bytes.data() + done, bytes.size() - done);
      ASSERT_GT(n, 0) << errno;
      done += static_cast<std::size_t>(n);
    }
  }
  // Counts the folder's entries. Tests expect 0 to show that nothing was left behind.
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(utf8Path(folder_)), fs::directory_iterator()));
  }

  fs::path root_;
  std::string folder_;
};

TEST_F(FileCallsTest, ANewFileIsWrittenInBinaryAndNeverTakesAnExistingName) {
  const std::string p = path("nuevo.tmp");
  // The length 8 is given so that the NUL and the 'z' after it are kept. The line breaks and the
  // 0x1A byte are the bytes a text-mode file would change.
  const std::string bytes("a\nb\r\n\x1a\0z", 8);  // no text mode may change these
  const int fd = filecalls::createNew(p.c_str());
  ASSERT_GE(fd, 0) << errno;
  writeAll(fd, bytes);
  EXPECT_EQ(filecalls::closeFile(fd), 0);
  EXPECT_EQ(read(p), bytes);

  // errno is cleared so that EEXIST can only come from the second createNew.
  errno = 0;
  EXPECT_EQ(filecalls::createNew(p.c_str()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(read(p), bytes);
}

TEST_F(FileCallsTest, ReplaceSwapsInTheNewFileOrLeavesTheOldOne) {
  struct Case {
    const char* what;
    bool targetExists;
    bool targetIsFolder;
    bool ok;
  };
  // Only a folder at the target name is expected to make the replace fail.
  const Case cases[] = {
      {"no file there yet", false, false, true},
      {"an older file", true, false, true},
      {"a folder of that name", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string from = path("nuevo.tmp"), to = path("informe.xls");
    // Clears what an earlier case left at the target, such as the file case two replaced, before
    // case three makes a folder there.
    fs::remove_all(utf8Path(to));
    put(from, "nuevo");
    if (c.targetExists) put(to, "viejo y más largo");
    if (c.targetIsFolder) fs::create_directory(utf8Path(to));
    errno = 0;
    EXPECT_EQ(filecalls::replace(from.c_str(), to.c_str()), c.ok);
    if (c.ok) {
      EXPECT_EQ(read(to), "nuevo");
      EXPECT_FALSE(filecalls::exists(from.c_str()));
    } else {
      EXPECT_NE(errno, 0);
      EXPECT_EQ(read(from), "nuevo");
      EXPECT_TRUE(fs::is_directory(utf8Path(to)));
      // The failed replace leaves the source in place, so it is removed here.
      filecalls::remove(from.c_str());
    }
  }
}

#ifdef _WIN32
// A spreadsheet open in another program keeps its file from being replaced:
// the save fails saying the file is in use, and the file stays as it was.
TEST_F(FileCallsTest, AFileOpenInAnotherProgramIsInUseAndStays) {
  const std::string from = path("nuevo.tmp"), to = path("informe.xls");
  put(from, "nuevo");
  put(to, "abierto en otro programa");
  const std::wstring wide = utf8Path(to).wstring();
  // The handle shares read and write but not delete, which is what keeps Windows from renaming
  // another file over it.
  const HANDLE other = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  errno = 0;
  EXPECT_FALSE(filecalls::replace(from.c_str(), to.c_str()));
  // A sharing conflict is expected to come back as EBUSY.
  EXPECT_EQ(errno, EBUSY);
  CloseHandle(other);
  EXPECT_EQ(read(to), "abierto en otro programa");
  EXPECT_EQ(read(from), "nuevo");
}
#endif

// A missing target and a plain file both give 0. Only a folder at the name gives EISDIR.
TEST_F(FileCallsTest, WhatStopsAReplaceIsKnownBeforehand) {
  EXPECT_EQ(filecalls::replaceProblem(path("nada.xls").c_str()), 0);
  put(path("hoja.xls"), "x");
  EXPECT_EQ(filecalls::replaceProblem(path("hoja.xls").c_str()), 0);
  fs::create_directory(utf8Path(path("carpeta.xls")));
  EXPECT_EQ(filecalls::replaceProblem(path("carpeta.xls").c_str()), EISDIR);
}

// The hard link keeps the old contents under a second name while the replace puts new contents at
// the target. Replacing back from that name restores the old file and leaves no backup name.
TEST_F(FileCallsTest, ASecondNameKeepsTheOldFileThroughAReplace) {
  const std::string target = path("campus.html"), backup = path("respaldo"), fresh = path("nuevo.tmp");
  put(target, "viejo");
  put(fresh, "nuevo");
  ASSERT_TRUE(filecalls::hardLink(target.c_str(), backup.c_str())) << errno;
  ASSERT_TRUE(filecalls::replace(fresh.c_str(), target.c_str())) << errno;
  EXPECT_EQ(read(target), "nuevo");
  EXPECT_EQ(read(backup), "viejo");
  ASSERT_TRUE(filecalls::replace(backup.c_str(), target.c_str())) << errno;  // given back
  EXPECT_EQ(read(target), "viejo");
  EXPECT_FALSE(filecalls::exists(backup.c_str()));
}

TEST_F(FileCallsTest, AnUnnamedFileReadsBackAndLeavesNothing) {
  const int fd = filecalls::createUnnamed(folder_.c_str());
  ASSERT_GE(fd, 0) << errno;
  std::string bytes;
  // The bytes repeat the pattern i*7 mod 256 over 300000 bytes, so a misplaced block would not
  // match.
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7);
  writeAll(fd, bytes);
  ASSERT_TRUE(filecalls::rewind(fd));
  // The buffer is 10 bytes larger than what was written, so any extra bytes read back would show
  // up in the comparison.
  std::string back(bytes.size() + 10, '\0');
  std::size_t got = 0;
  for (std::ptrdiff_t n; (n = filecalls::readSome(fd, back.data() + got, back.size() - got)) > 0;) got += static_cast<std::size_t>(n);
  back.resize(got);
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(filecalls::closeFile(fd), 0);
  // An empty folder after closing shows the unnamed file never left a name behind.
  EXPECT_EQ(entries(), 0u);
}

TEST_F(FileCallsTest, TheInterruptionsCleanupRemovesAFileStillBeingWritten) {
  // The name has the shape of a writer's temporary file.
  const std::string p = path(".tabulex-0000abcd.informe.xls.tmp");
  const int fd = filecalls::createNew(p.c_str());
  ASSERT_GE(fd, 0) << errno;
  writeAll(fd, "a medias");
  // The cleanup runs while the descriptor is still open. The file must still be gone once it is
  // closed.
  filecalls::removeFromHandler(p.c_str());
  filecalls::closeFile(fd);
  EXPECT_FALSE(filecalls::exists(p.c_str()));
  EXPECT_EQ(entries(), 0u);
}

TEST_F(FileCallsTest, AStreamFileIsMadeOrEmptied) {
  const std::string p = path("paquete.zip");
  // The second, shorter text proves the file is emptied. Without that, "dos" over "primero y
  // largo" would read back as "dosmero y largo".
  for (const char* contents : {"primero y largo", "dos"}) {
    std::FILE* stream = filecalls::openEmptied(p.c_str());
    ASSERT_NE(stream, nullptr) << errno;
    std::fputs(contents, stream);
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(read(p), contents);
  }
}

}  // namespace
}  // namespace tabulex
