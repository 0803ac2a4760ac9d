// The x86 converter and compositing rows, every row the install functions
// of init.cpp put in place: each level's in a namespace of its own, named as
// the plain rows of their slots (Stream_ for the streamed twins of the
// Convert_ rows), and the fence that ends a call's streamed stores.
#ifndef TRAVEX_CONVERT_X86_CONVERTERS_X86_H
#define TRAVEX_CONVERT_X86_CONVERTERS_X86_H

#include "convert/converter_decls.h"

// The rows each x86 level defines, the same for both, in one list, from
// which they are declared here and which the level tests walk.
#define TRAVEX_X86_CONVERTER_ROWS(X) \
  X(Convert_BGRA_VUYA)               \
  X(Stream_BGRA_VUYA)                \
  X(Convert_VUYA_BGRA)               \
  X(Stream_VUYA_BGRA)                \
  X(Convert_VUYA_BGR3)               \
  X(Convert_BGRA_G565)               \
  X(Stream_BGRA_G565)                \
  X(Convert_BGRA_G555)               \
  X(Stream_BGRA_G555)                \
  X(Convert_VUYA_G565)               \
  X(Stream_VUYA_G565)                \
  X(Convert_VUYA_G555)               \
  X(Stream_VUYA_G555)                \
  X(Convert_YUYV_VUYA)               \
  X(Stream_YUYV_VUYA)                \
  X(Convert_UYVY_VUYA)               \
  X(Stream_UYVY_VUYA)                \
  X(Convert_VUYA_YUYV)               \
  X(Stream_VUYA_YUYV)                \
  X(Convert_VUYA_UYVY)               \
  X(Stream_VUYA_UYVY)                \
  X(Convert_YUYV_BGRA)               \
  X(Stream_YUYV_BGRA)                \
  X(Convert_UYVY_BGRA)               \
  X(Stream_UYVY_BGRA)                \
  X(Convert_BGRA_YUYV)               \
  X(Stream_BGRA_YUYV)                \
  X(Convert_BGRA_UYVY)               \
  X(Stream_BGRA_UYVY)                \
  X(Blend_Over)                      \
  X(Blend_Under)

#define TRAVEX_DECL_X86_CONVERTER(name) TRAVEX_DECL_CONVERTER_FN(name);

namespace travex {
namespace sse2 {
TRAVEX_X86_CONVERTER_ROWS(TRAVEX_DECL_X86_CONVERTER)
void FenceStreamedStores();
}  // namespace sse2

namespace avx2 {
TRAVEX_X86_CONVERTER_ROWS(TRAVEX_DECL_X86_CONVERTER)
}  // namespace avx2
}  // namespace travex

#undef TRAVEX_DECL_X86_CONVERTER

#endif
