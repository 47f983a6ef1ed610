# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, for both the static Qt that
# tools/windows-qt.sh builds and Tinctor itself. The -posix compilers are named outright: they are
# the ones with std::thread and std::mutex, whichever flavour the system's alternatives point to.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TINCTOR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TINCTOR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TINCTOR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TINCTOR_MINGW_PREFIX}-windres)
set(CMAKE_AR ${TINCTOR_MINGW_PREFIX}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TINCTOR_MINGW_PREFIX}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TINCTOR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
