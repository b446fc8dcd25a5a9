# Language level, warnings and sanitizers for every target of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_compile_options(-Wall -Wextra)

# Line tables are all that the backtraces of failing tests, sanitizers and crash reports
# need, and full debug information doubles what the test programs cost to build; a Debug
# build keeps it all.
add_compile_options(
  $<$<CONFIG:RelWithDebInfo>:$<IF:$<CXX_COMPILER_ID:Clang>,-gline-tables-only,-g1>>)

# lld links the many test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld MIVO_HAVE_LLD)
if(MIVO_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(MIVO_SANITIZE OR MIVO_BUILD_FUZZ)
  set(MIVO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${MIVO_SANITIZER_FLAGS})
  add_link_options(${MIVO_SANITIZER_FLAGS})
endif()

if(MIVO_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with CXX=clang++ CC=clang")
  endif()
  # The libraries and the fuzz targets are instrumented for coverage (cmake/Targets.cmake);
  # only the fuzz executables link libFuzzer's main.
endif()
