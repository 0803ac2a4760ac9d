# The processor family whose vector rows the library is built with, in
# TRAVEX_VECTOR_FAMILY: x86 (SSE2 and AVX2, src/*/x86/) or arm (NEON on
# 64-bit ARM, src/*/arm/), asked of the compiler's own macros as
# src/cpu/cpu.h asks them, so the two always agree; none with TRAVEX_SIMD
# off or for any other processor, where only the plain rows are built.
include(CheckCXXSourceCompiles)

function(travex_compiler_defines condition result)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("#if !(${condition})\n#error\n#endif\nint travex_probe;" ${result})
endfunction()

set(TRAVEX_VECTOR_FAMILY none)
if(TRAVEX_SIMD)
  travex_compiler_defines("defined(__x86_64__) || defined(__i386__)" TRAVEX_TARGETS_X86)
  travex_compiler_defines("defined(__aarch64__)" TRAVEX_TARGETS_AARCH64)
  if(TRAVEX_TARGETS_X86)
    set(TRAVEX_VECTOR_FAMILY x86)
  elseif(TRAVEX_TARGETS_AARCH64)
    set(TRAVEX_VECTOR_FAMILY arm)
  endif()
endif()
message(STATUS "travex vector rows: ${TRAVEX_VECTOR_FAMILY}")
