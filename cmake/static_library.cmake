# The static library. Its internal functions have hidden visibility, which
# a static link ignores, so with a GNU-style toolchain the objects are
# first linked into one relocatable object, its COMDAT groups dissolved
# (their one copy is the library's own) and every hidden symbol made local:
# a program linking the archive sees the three entries and nothing of the
# library's own names, which can then clash with none of its.
if(CMAKE_OBJCOPY AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT APPLE)
  # Inline variables as weak symbols, which can be made local, rather than
  # GNU unique ones, which cannot.
  target_compile_options(travex_internal PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  set(travex_merged ${CMAKE_CURRENT_BINARY_DIR}/travex_merged.o)
  add_custom_command(
    OUTPUT ${travex_merged}
    COMMAND ${CMAKE_CXX_COMPILER} -r -nostdlib -o ${travex_merged}
            $<TARGET_OBJECTS:travex_internal>
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.group --localize-hidden ${travex_merged}
    DEPENDS travex_internal $<TARGET_OBJECTS:travex_internal>
    COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Merging the library's objects and hiding their internal symbols")
  # The merged object has no language of its own; the empty C++ source
  # makes users link the C++ runtime it needs.
  add_library(travex STATIC ${travex_merged} ${CMAKE_CURRENT_LIST_DIR}/cxx_runtime.cpp)
else()
  add_library(travex STATIC $<TARGET_OBJECTS:travex_internal>)
endif()

# A project that has not enabled C++ links with the C driver, which leaves
# the C++ runtime out.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(travex_cxx_runtime stdc++)
  if(APPLE OR CMAKE_CXX_FLAGS MATCHES "-stdlib=libc\\+\\+")
    set(travex_cxx_runtime c++)
  endif()
  target_link_libraries(travex INTERFACE $<$<LINK_LANGUAGE:C>:${travex_cxx_runtime}>)
endif()
