# Cross-builds the 32-bit Windows programs with MinGW-w64 on Debian.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The -posix compilers: the win32 thread model has no std::thread, and GoogleTest needs it.
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# SSE arithmetic instead of x87, so single-precision results match the native build bit for bit.
# Windows promises 32-bit callbacks only 4-byte stack alignment; realign for SSE spills.
# What ships names no build folder: __FILE__ and the debug info (which packaging strips) give
# paths from the source root, so two checkouts in different places build the same bytes.
set(ixz_prefix_maps "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign ${ixz_prefix_maps}")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign ${ixz_prefix_maps}")

# -static: otherwise the programs need libwinpthread-1.dll and MinGW's C++ runtime beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the Windows test programs through Wine (tools/wine-run sets up nothing itself:
# tools/with-wine.sh prepares the prefix and the display first).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run")
