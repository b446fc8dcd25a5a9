# Libraries from Debian's packages (scripts/install-deps.sh installs them).

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# Only platform/ may link these three.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The X11 desktop's screen-saver timeout and idle time, asked beside SDL.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xscrnsaver)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(OPENJPEG REQUIRED IMPORTED_TARGET libopenjp2)

if(MIVO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
# The benchmarks are built with the tests as well (CTest runs them once).
if(MIVO_BUILD_BENCH OR MIVO_BUILD_TESTS)
  find_package(benchmark REQUIRED)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
endif()
