# Cross-building the Windows program on Linux with mingw-w64 (64-bit).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DESKDIG_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DESKDIG_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${DESKDIG_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${DESKDIG_MINGW_PREFIX}-windres)

# Libraries and headers from the mingw-w64 tree only; programs (python3 for the
# icon) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${DESKDIG_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
