# Cross build for 64-bit Windows (PE32+) with g++-mingw-w64-x86-64-posix;
# the programs run under wine64.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TRAVEX_MINGW_TRIPLET x86_64-w64-mingw32)
set(TRAVEX_WINE_LOADER /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
