# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread variant,
# which std::thread and std::mutex need). Programs built here run under wine.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

# Everything is linked statically, and the linker keeps one copy of each inline
# function (a libstdc++ template, say) from whichever library or object it meets
# first. GCC's interprocedural register allocation lets a caller rely on the
# registers its own copy leaves alone; another copy, built with other options,
# may not (std::mt19937 in a test broke QTemporaryDir that way). Each caller
# assumes only what the calling convention promises.
set(CMAKE_C_FLAGS_INIT -fno-ipa-ra)
set(CMAKE_CXX_FLAGS_INIT -fno-ipa-ra)

# Libraries and headers come from the cross prefix (plus any prefix given in
# CMAKE_PREFIX_PATH, such as a Qt built for Windows); programs from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs (and gtest_discover_tests) run through wine.
find_program(PQV120_WINE NAMES wine wine64)
if(PQV120_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PQV120_WINE})
endif()
