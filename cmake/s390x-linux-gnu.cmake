# Cross build for IBM Z (s390x, big-endian) Linux with Debian's
# g++-s390x-linux-gnu; the programs run under qemu-s390x with the target's
# C and C++ libraries from /usr/s390x-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TRAVEX_CROSS_TRIPLET s390x-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
