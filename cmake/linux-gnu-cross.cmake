# Cross build for Linux with one of Debian's cross compilers, included by the
# toolchain file of each target with TRAVEX_CROSS_TRIPLET (the compilers'
# prefix, also the folder of the target's libraries under /usr) and
# CMAKE_CROSSCOMPILING_EMULATOR (how the target's programs run here) set.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TRAVEX_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TRAVEX_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TRAVEX_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
