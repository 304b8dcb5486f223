#include "FileCalls.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <string_view>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tabulex::filecalls {

#ifdef _WIN32

namespace {

int errnoFrom(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;  // open in another program
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOSYS;
    default:
      return EIO;
  }
}

bool failed() {
  errno = errnoFrom(GetLastError());
  return false;
}

// The UTF-8 path as UTF-16, into `out` (no allocation: the handler uses it too).
bool widen(const char* path, wchar_t* out, int capacity) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, out, capacity);
  if (n == 0) {
    errno = GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ENAMETOOLONG : EINVAL;
    return false;
  }
  return true;
}

std::wstring wide(const char* path) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, out.data(), n);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

int descriptorFor(HANDLE handle, int flags) {
  if (handle == INVALID_HANDLE_VALUE) {
    failed();
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

// Everyone may read, write and remove the file while it is open: the
// interruption's cleanup removes it from another thread.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A piece of a read or write: the C library counts in unsigned int.
constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;

}  // namespace

int createNew(const char* path) {
  const std::wstring name = wide(path);
  if (name.empty()) {
    errno = EINVAL;
    return -1;
  }
  return descriptorFor(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr),
                       _O_RDWR);
}

std::FILE* openEmptied(const char* path) {
  const std::wstring name = wide(path);
  if (name.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = descriptorFor(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
                               _O_RDWR);
  if (fd < 0) return nullptr;
  std::FILE* stream = _fdopen(fd, "w+b");
  if (!stream) _close(fd);
  return stream;
}

int createUnnamed(const char* folder) {
  // A name nobody else uses, gone when the last handle closes: at the latest
  // when the process ends.
  static std::atomic<unsigned> counter{0};
  const std::wstring base = wide(folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t name[64];
    swprintf(name, 64, L"\\tabulex-%08lx-%08x.spool", static_cast<unsigned long>(GetCurrentProcessId()),
             counter.fetch_add(1) ^ static_cast<unsigned>(GetTickCount64()));
    const HANDLE handle = CreateFileW((base + name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    return descriptorFor(handle, _O_RDWR);
  }
  errno = EEXIST;
  return -1;
}

std::ptrdiff_t writeSome(int fd, const char* data, std::size_t size) {
  return _write(fd, data, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
}

std::ptrdiff_t readSome(int fd, char* data, std::size_t size) {
  return _read(fd, data, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
}

bool rewind(int fd) { return _lseeki64(fd, 0, SEEK_SET) == 0; }

int closeFile(int fd) { return _close(fd); }

bool replace(const char* from, const char* to) {
  const std::wstring source = wide(from), target = wide(to);
  if (source.empty() || target.empty()) {
    errno = EINVAL;
    return false;
  }
  if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ACCESS_DENIED) {
    // Windows says "access denied" too when another program (a spreadsheet)
    // has the target open: then the user is told it is in use.
    const HANDLE probe = CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
      errno = EBUSY;
      return false;
    }
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
  }
  errno = errnoFrom(error);
  return false;
}

bool remove(const char* path) {
  const std::wstring name = wide(path);
  return (!name.empty() && DeleteFileW(name.c_str())) || failed();
}

bool hardLink(const char* existing, const char* link) {
  const std::wstring from = wide(existing), name = wide(link);
  return (!from.empty() && !name.empty() && CreateHardLinkW(name.c_str(), from.c_str(), nullptr)) || failed();
}

int replaceProblem(const char* path) {
  const std::wstring name = wide(path);
  if (name.empty()) return EINVAL;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILENAME_EXCED_RANGE ? ENAMETOOLONG : 0;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
  if (attributes & FILE_ATTRIBUTE_READONLY) return EACCES;
  return 0;
}

bool exists(const char* path) {
  const std::wstring name = wide(path);
  return !name.empty() && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void removeFromHandler(const char* path) {
  static wchar_t name[32768];  // the handler runs once: one buffer will do
  if (widen(path, name, 32768)) DeleteFileW(name);
}

void writeErrorFromHandler(const char* data, std::size_t size) {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, data, static_cast<DWORD>(size < kMostAtOnce ? size : kMostAtOnce), &written, nullptr) ||
        written == 0)
      return;
    data += written;
    size -= written;
  }
}

#else

int createNew(const char* path) { return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); }

std::FILE* openEmptied(const char* path) {
  const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, "w+b");
  if (!stream) ::close(fd);
  return stream;
}

int createUnnamed(const char* folder) {
  const int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // A file system without unnamed files: a named one, removed at once.
  std::string name = std::string(folder) + "/tabulex-XXXXXX.spool";
  const int named = ::mkostemps(name.data(), 6, O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

std::ptrdiff_t writeSome(int fd, const char* data, std::size_t size) {
  ssize_t n;
  do n = ::write(fd, data, size);
  while (n < 0 && errno == EINTR);
  return n;
}

std::ptrdiff_t readSome(int fd, char* data, std::size_t size) {
  ssize_t n;
  do n = ::read(fd, data, size);
  while (n < 0 && errno == EINTR);
  return n;
}

bool rewind(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

int closeFile(int fd) { return ::close(fd); }

bool replace(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool remove(const char* path) { return ::unlink(path) == 0; }

bool hardLink(const char* existing, const char* link) { return ::link(existing, link) == 0; }

int replaceProblem(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0) return errno == ENAMETOOLONG ? ENAMETOOLONG : 0;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  return ::access(path, W_OK) == 0 ? 0 : errno;
}

bool exists(const char* path) {
  struct stat st {};
  return ::lstat(path, &st) == 0;
}

void removeFromHandler(const char* path) { ::unlink(path); }

void writeErrorFromHandler(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

#endif

}  // namespace tabulex::filecalls
