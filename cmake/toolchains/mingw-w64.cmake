# Shared part of the Windows cross toolchains; the per-target files set
# QRN_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# Debian's posix-thread variants: std::thread and thread_local need them.
set(CMAKE_C_COMPILER ${QRN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QRN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QRN_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QRN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime (libgcc, libstdc++, winpthread) goes inside every DLL
# and program, so they need nothing beyond the Windows system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Programs built here run under Wine on the build machine.
find_program(QRN_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QRN_WINE})
