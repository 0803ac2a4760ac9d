# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; the
# programs it builds (tests, tools) run under qemu-aarch64 with the target's
# C and C++ libraries from /usr/aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TRAVEX_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
