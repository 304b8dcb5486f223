# What the Windows build adds to the programs (included when cross-compiling with MinGW):
# the program file Tabulex.exe, so the title rule gives "Tabulex"; no console window for it;
# the icon, the UTF-8 code-page manifest and version information; binary standard output for
# the command-line programs.
set(TABULEX_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)
configure_file(${TABULEX_WINDOWS_DIR}/tabulex.rc.in ${PROJECT_BINARY_DIR}/tabulex.rc @ONLY)

if(TARGET tabulex)
  set_target_properties(tabulex PROPERTIES OUTPUT_NAME Tabulex WIN32_EXECUTABLE ON)
endif()
foreach(program tabulex tabulex-report tabulex-sql tabulex-demo)
  if(TARGET ${program})
    target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/tabulex.rc)
  endif()
endforeach()
foreach(program tabulex-report tabulex-sql)
  if(TARGET ${program})
    target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tools/BinaryStdout.cpp)
  endif()
endforeach()
