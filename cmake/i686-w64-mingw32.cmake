# Cross build for 32-bit Windows (PE32) with g++-mingw-w64-i686-posix; the
# programs run under Wine's 32-bit loader (Debian's wine32:i386).
set(CMAKE_SYSTEM_PROCESSOR X86)
set(TRAVEX_MINGW_TRIPLET i686-w64-mingw32)
set(TRAVEX_WINE_LOADER /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
