# Shared settings for every target of the project.

function(mirvane_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
  if(MIRVANE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(MIRVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# mirvane_library(name SOURCES ... DEPENDS ...): the library of one folder, linked as mirvane::name.
function(mirvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(mirvane_${name} STATIC ${ARG_SOURCES})
  add_library(mirvane::${name} ALIAS mirvane_${name})
  target_include_directories(mirvane_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(mirvane_${name} PUBLIC ${ARG_DEPENDS})
  mirvane_compile_options(mirvane_${name})
endfunction()

# GTest::gtest, GTest::gtest_main and GTest::gmock: the installed GoogleTest where there is one
# for the target, else Debian's libgtest-dev sources built with the project's compiler (a cross
# build has no GoogleTest installed for its target). Its own sources are built without warnings:
# they are not ours to fix, and its -Wall flags them under newer compilers.
function(mirvane_use_googletest)
  if(TARGET GTest::gtest)
    return()
  endif()
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest QUIET)
    if(TARGET GTest::gtest)
      return()
    endif()
  endif()
  set(googletest_sources /usr/src/googletest)
  if(NOT EXISTS ${googletest_sources}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest: neither installed for this target nor its sources in "
                        "${googletest_sources} (Debian: apt-get install libgtest-dev libgmock-dev)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${googletest_sources} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(target gtest gtest_main gmock gmock_main)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -w)
    endif()
  endforeach()
endfunction()

# mirvane_without_false_restrict(source ...): GCC 12 at -O3 inlines std::string's operator+ and
# insert into these sources' messages and then reports a memcpy of 2^63 bytes that may overlap
# (-Wrestrict): a false positive of the compiler (GCC bug 105651), not a fault of the code.
function(mirvane_without_false_restrict)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                                PROPERTIES COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()

# mirvane_test(name SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
function(mirvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  mirvane_compile_options(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
