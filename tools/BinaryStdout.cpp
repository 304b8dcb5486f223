// Windows only (added to the command-line programs by cmake/Windows.cmake):
// standard output in binary mode from the start, before main, so that a
// program writes "\n" as the Linux build does, not "\r\n", and the two
// systems give byte-identical output and files written through a pipe.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace {
const int binaryStdout = _setmode(_fileno(stdout), _O_BINARY);
}  // namespace
