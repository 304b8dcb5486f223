# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers. The -posix variants are the
# ones whose libstdc++ has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TABULEX_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TABULEX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TABULEX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TABULEX_MINGW_TRIPLE}-windres)

# Libraries cross-built by scripts/windows.sh (Qt, zlib, minizip, pxlib, googletest) live under
# prefixes passed in CMAKE_PREFIX_PATH; they and the MinGW sysroot are the only places searched.
set(CMAKE_FIND_ROOT_PATH /usr/${TABULEX_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the MinGW sysroot's .pc files, never the build host's; CMake adds those of
# CMAKE_PREFIX_PATH itself.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${TABULEX_MINGW_TRIPLE}/lib/pkgconfig)
