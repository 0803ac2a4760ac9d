// The NEON converter and compositing rows, every row the install function
// of init.cpp puts in place, named as the plain rows of their slots.
#ifndef TRAVEX_CONVERT_ARM_CONVERTERS_NEON_H
#define TRAVEX_CONVERT_ARM_CONVERTERS_NEON_H

#include "convert/converter_decls.h"

namespace travex {
namespace neon {

TRAVEX_DECL_CONVERTER_FN(Convert_BGRA_VUYA);
TRAVEX_DECL_CONVERTER_FN(Convert_VUYA_BGRA);
TRAVEX_DECL_CONVERTER_FN(Convert_VUYA_BGR3);
TRAVEX_DECL_CONVERTER_FN(Convert_BGRA_G565);
TRAVEX_DECL_CONVERTER_FN(Convert_BGRA_G555);
TRAVEX_DECL_CONVERTER_FN(Convert_VUYA_G565);
TRAVEX_DECL_CONVERTER_FN(Convert_VUYA_G555);
TRAVEX_DECL_CONVERTER_FN(Convert_YUYV_VUYA);
TRAVEX_DECL_CONVERTER_FN(Convert_UYVY_VUYA);
TRAVEX_DECL_CONVERTER_FN(Convert_VUYA_YUYV);
TRAVEX_DECL_CONVERTER_FN(Convert_VUYA_UYVY);
TRAVEX_DECL_CONVERTER_FN(Convert_YUYV_BGRA);
TRAVEX_DECL_CONVERTER_FN(Convert_UYVY_BGRA);
TRAVEX_DECL_CONVERTER_FN(Blend_Over);
TRAVEX_DECL_CONVERTER_FN(Blend_Under);

}  // namespace neon
}  // namespace travex

#endif
