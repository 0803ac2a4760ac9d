# Cross build for 32-bit x86 Linux with Debian's g++-i686-linux-gnu, at the
# compiler's default flags (no SSE2 assumed). This x86-64 kernel runs the
# programs natively: the target's own loader starts them with the target's
# C and C++ libraries from /usr/i686-linux-gnu/lib. (qemu-i386 is not used:
# Debian's hangs on the first call of a test program.)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TRAVEX_CROSS_TRIPLET i686-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/i686-linux-gnu/lib/ld-linux.so.2
    --library-path /usr/i686-linux-gnu/lib)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
