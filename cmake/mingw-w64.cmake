# Cross build for Windows with Debian's MinGW-w64 compilers (the posix
# thread model), included by the toolchain file of each target with
# TRAVEX_MINGW_TRIPLET and TRAVEX_WINE_LOADER set. Everything is linked
# statically against the compiler's runtime (libgcc, libstdc++,
# winpthread), so travex.dll and the test programs need no MinGW DLL beside
# them. The programs run under Wine, in a prefix of the build's own.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TRAVEX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRAVEX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TRAVEX_MINGW_TRIPLET}-windres)

# The target's root, after any the caller names (-DCMAKE_FIND_ROOT_PATH=
# an install prefix of Windows packages).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TRAVEX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs and travex.dll go to one folder, where Windows' loader finds the
# DLL beside the programs that use it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
    ${CMAKE_BINARY_DIR}/wine-prefix ${TRAVEX_WINE_LOADER})
