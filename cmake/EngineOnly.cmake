# TABULEX_ENGINE_ONLY: the engine library alone, as scripts/windows-engine.sh builds it with
# MinGW to keep the reader and the SQL portable. A static library links nothing, so pxlib (the
# block decipher, not yet built for Windows: docs/windows.md) is only named here, not needed.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PXLIB IMPORTED_TARGET pxlib)
if(NOT TARGET PkgConfig::PXLIB)
  add_library(PkgConfig::PXLIB INTERFACE IMPORTED)
endif()
find_package(Threads REQUIRED)
add_compile_options(-Wall -Wextra)
set(CMAKE_AUTOMOC OFF)  # no Qt here
add_subdirectory(src/platform/engine)
