# TABULEX_ENGINE_ONLY: the engine library alone, as scripts/windows-engine.sh builds it with
# MinGW to keep the reader and the SQL portable. It needs nothing beyond the C++ library.
find_package(Threads REQUIRED)
add_compile_options(-Wall -Wextra)
set(CMAKE_AUTOMOC OFF)  # no Qt here
add_subdirectory(src/platform/engine)
