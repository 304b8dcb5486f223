#include "SystemFile.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#endif

namespace tabulex::engine::systemfile {

#ifdef _WIN32

namespace {

std::wstring wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EBUSY;
    case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
    default: return EIO;
  }
}

// FILETIME counts 100-nanosecond ticks since 1601.
long long unixNs(const FILETIME& t) {
  constexpr long long kTicksTo1970 = 116444736000000000LL;
  const long long ticks = static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  return (ticks - kTicksTo1970) * 100;
}

bool stampOfHandle(HANDLE h, Stamp& stamp) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) {
    errno = errnoOf(GetLastError());
    return false;
  }
  stamp.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  stamp.mtimeNs = unixNs(info.ftLastWriteTime);
  stamp.device = info.dwVolumeSerialNumber;
  stamp.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return true;
}

}  // namespace

int openReadOnly(const std::string& utf8Path) {
  // Others may go on writing and deleting the table while it is read, as on Linux.
  HANDLE h = CreateFileW(wide(utf8Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errnoOf(GetLastError());
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) CloseHandle(h);
  return fd;
}

void close(int fd) { _close(fd); }

long long readAt(int fd, void* into, std::size_t count, std::uint64_t offset) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD want = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
  if (!ReadFile(h, into, want, &got, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    errno = errnoOf(GetLastError());
    return -1;
  }
  return got;
}

bool stampOf(int fd, Stamp& stamp) { return stampOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), stamp); }

bool stampOf(const std::string& utf8Path, Stamp& stamp) {
  HANDLE h = CreateFileW(wide(utf8Path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errnoOf(GetLastError());
    return false;
  }
  const bool ok = stampOfHandle(h, stamp);
  CloseHandle(h);
  return ok;
}

long long nowNs() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return unixNs(now);
}

#else

namespace {

void fill(const struct stat& st, Stamp& stamp) {
  stamp.size = static_cast<long long>(st.st_size);
  stamp.mtimeNs = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  stamp.device = static_cast<unsigned long long>(st.st_dev);
  stamp.inode = static_cast<unsigned long long>(st.st_ino);
  stamp.regular = S_ISREG(st.st_mode);
}

}  // namespace

int openReadOnly(const std::string& utf8Path) { return ::open(utf8Path.c_str(), O_RDONLY | O_CLOEXEC); }

void close(int fd) { ::close(fd); }

long long readAt(int fd, void* into, std::size_t count, std::uint64_t offset) {
  return ::pread(fd, into, count, static_cast<off_t>(offset));
}

bool stampOf(int fd, Stamp& stamp) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  fill(st, stamp);
  return true;
}

bool stampOf(const std::string& utf8Path, Stamp& stamp) {
  struct stat st {};
  if (::stat(utf8Path.c_str(), &st) != 0) return false;
  fill(st, stamp);
  return true;
}

long long nowNs() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

#endif

}  // namespace tabulex::engine::systemfile
