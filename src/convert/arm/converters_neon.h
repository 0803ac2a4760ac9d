// The NEON converter and compositing rows, every row the install function
// of init.cpp puts in place, named as the plain rows of their slots.
#ifndef TRAVEX_CONVERT_ARM_CONVERTERS_NEON_H
#define TRAVEX_CONVERT_ARM_CONVERTERS_NEON_H

#include "convert/converter_decls.h"

// The rows of the NEON level, one list, from which they are declared here
// and which the level tests walk.
#define TRAVEX_NEON_CONVERTER_ROWS(X) \
  X(Convert_BGRA_VUYA)                \
  X(Convert_VUYA_BGRA)                \
  X(Convert_VUYA_BGR3)                \
  X(Convert_BGRA_G565)                \
  X(Convert_BGRA_G555)                \
  X(Convert_VUYA_G565)                \
  X(Convert_VUYA_G555)                \
  X(Convert_YUYV_VUYA)                \
  X(Convert_UYVY_VUYA)                \
  X(Convert_VUYA_YUYV)                \
  X(Convert_VUYA_UYVY)                \
  X(Convert_YUYV_BGRA)                \
  X(Convert_UYVY_BGRA)                \
  X(Convert_BGRA_YUYV)                \
  X(Convert_BGRA_UYVY)                \
  X(Blend_Over)                       \
  X(Blend_Under)

#define TRAVEX_DECL_NEON_CONVERTER(name) TRAVEX_DECL_CONVERTER_FN(name);

namespace travex {
namespace neon {
TRAVEX_NEON_CONVERTER_ROWS(TRAVEX_DECL_NEON_CONVERTER)
}  // namespace neon
}  // namespace travex

#undef TRAVEX_DECL_NEON_CONVERTER

#endif
