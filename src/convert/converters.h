// Row converters and compositing rows. Every function here has the RowSinkFn
// shape (context, dstRow, srcRow, pixelCount): it reads exactly pixelCount
// pixels of srcRow, writes exactly pixelCount pixels of dstRow, ignores the
// context word, and does nothing for a pixelCount of 0 or below.
#ifndef TRAVEX_CONVERT_CONVERTERS_H
#define TRAVEX_CONVERT_CONVERTERS_H

#include <cstdint>

#include "travex.h"

namespace travex {

// 32-bit RGB and 4:4:4 YUV.
void Convert_BGRA_VUYA(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_VUYA_BGRA(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_VUYA_BGR3(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);

// 16-bit RGB output.
void Convert_BGRA_G565(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_BGRA_G555(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_VUYA_G565(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_VUYA_G555(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);

// 4:2:2 unpack, pack and colour rows.
void Convert_YUYV_VUYA(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_UYVY_VUYA(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_VUYA_YUYV(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_VUYA_UYVY(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_YUYV_BGRA(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_UYVY_BGRA(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
// "BGRA" to 4:2:2 in one step, the bytes of Convert_BGRA_VUYA followed by
// Convert_VUYA_YUYV (or _UYVY).
void Convert_BGRA_YUYV(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Convert_BGRA_UYVY(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);

// Alpha compositing of 4-byte rows: the finished row (srcRow) over or under
// the destination row, the result stored in the destination row.
void Blend_Over(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);
void Blend_Under(uintptr_t context, void* dstRow, const void* srcRow, int32_t pixelCount);

}  // namespace travex

#endif
