#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tabulex::filecalls {

// The file calls the writers need, the same on Linux and Windows. Paths are
// UTF-8 (wide Windows calls underneath); descriptors are the C library's, in
// binary mode and not inherited by child processes. Failures return -1 (or
// false) with the reason in errno, Windows' own codes turned into errno's.

// Creates `path`, which must not exist yet, for writing. On Windows the file
// can be removed while it is open (by an interruption's cleanup).
int createNew(const char* path);
// Opens a file for reading and writing, made or emptied, as a stdio stream
// (for libraries that take one).
std::FILE* openEmptied(const char* path);
// A temporary file in `folder` for writing and reading back that has no name
// left when the process ends, however it ends.
int createUnnamed(const char* folder);

// Writes at most `size` bytes; the count written or -1.
std::ptrdiff_t writeSome(int fd, const char* data, std::size_t size);
std::ptrdiff_t readSome(int fd, char* data, std::size_t size);
bool rewind(int fd);
int closeFile(int fd);

// Puts `from` in the place of `to`, replacing a file there in one step: a
// reader of `to` sees the old file or the new one, never part of either.
bool replace(const char* from, const char* to);
bool remove(const char* path);
// A second name `link` for the file `existing`.
bool hardLink(const char* existing, const char* link);
// Why the file at `path` could not be replaced: 0 when there is none or it
// can be, EISDIR for a folder, the reason the user may not write a file
// (EACCES, EROFS), ENAMETOOLONG for a name the system cannot take.
int replaceProblem(const char* path);
// Whether anything (a broken link too) has the name `path`.
bool exists(const char* path);

// Removes a file from an interruption's handler: on Linux an
// async-signal-safe call, on Windows from the console handler's thread.
void removeFromHandler(const char* path);
// Writes to standard error from an interruption's handler.
void writeErrorFromHandler(const char* data, std::size_t size);

}  // namespace tabulex::filecalls
