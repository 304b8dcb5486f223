# tabulex_library(NAME DIR ... LIBS ...): a static library from every .cpp under
# the calling folder (and the named sub-folders), exposing the folder as include dir.
function(tabulex_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d ${ARG_DIRS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(d ${ARG_DIRS})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${d})
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# tabulex_test(NAME LIBS ... [LINUX_ONLY file...]): one test program from every *_test.cpp in the
# folder; the LINUX_ONLY files (POSIX calls, or a Linux library as the reference) are left out of
# the Windows build.
function(tabulex_test name)
  cmake_parse_arguments(ARG "QT" "" "LIBS;LINUX_ONLY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(WIN32)
    foreach(f ${ARG_LINUX_ONLY})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tabulex_gtest_qt_main GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    TABULEX_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/../shared/fixtures"
    TABULEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TABULEX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()
