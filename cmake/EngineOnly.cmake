# TABULEX_ENGINE_ONLY: the parts that need no Qt — the engine library, tabulex-sql and, with
# TABULEX_WINDOWS_TESTS, the table writer, the engine and storage test programs — as
# scripts/windows-engine.sh builds them with MinGW and runs them under Wine, so that the reader
# and the SQL stay portable.
find_package(PkgConfig REQUIRED)
if(NOT WIN32)
  pkg_check_modules(PXLIB IMPORTED_TARGET pxlib)  # the storage tests' reference
endif()
find_package(Threads REQUIRED)
add_compile_options(-Wall -Wextra)
set(CMAKE_AUTOMOC OFF)  # no Qt here
add_subdirectory(src/platform/engine)
add_subdirectory(src/platform/settings)
add_subdirectory(tools/sql)

option(TABULEX_WINDOWS_TESTS "With TABULEX_ENGINE_ONLY: also the table writer and the engine and storage tests" OFF)
if(TABULEX_WINDOWS_TESTS)
  # googletest from the sources Debian ships, built with the same compiler as the tests.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  if(NOT TARGET GTest::gtest_main)  # googletest 1.12 names its targets so itself
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  add_subdirectory(src/platform/pxwrite)
  enable_testing()
  add_subdirectory(tests/engine)
  add_subdirectory(tests/storage)
endif()
if(WIN32)
  include(Windows)
endif()
