#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tabulex::engine {

// The few file calls the reader makes below the C++ library, the same on
// Linux and Windows: paths are UTF-8 (wide calls on Windows), files are
// opened read-only in binary mode, reads are positioned.
namespace systemfile {

// The file's identity and version: a rewrite changes size or time, a
// replacement the identity (device and inode on Linux, volume and file index
// on Windows).
struct Stamp {
  long long size = -1;
  long long mtimeNs = 0;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool regular = false;  // not compared
  bool operator==(const Stamp& o) const {
    return size == o.size && mtimeNs == o.mtimeNs && device == o.device && inode == o.inode;
  }
};

// A descriptor, or -1 with errno set.
int openReadOnly(const std::string& utf8Path);
void close(int fd);
// Bytes read at `offset` (fewer at the end of the file), or -1 with errno set.
long long readAt(int fd, void* into, std::size_t count, std::uint64_t offset);
// False with errno set when the call fails.
bool stampOf(int fd, Stamp& stamp);
bool stampOf(const std::string& utf8Path, Stamp& stamp);
// The wall clock in nanoseconds since 1970, as coarse as the system keeps
// file times, to compare with Stamp::mtimeNs.
long long nowNs();

}  // namespace systemfile
}  // namespace tabulex::engine
