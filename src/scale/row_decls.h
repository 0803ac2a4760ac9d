// Declaration macros of the scaling row functions, one per family
// signature (the pointer types of kernel_ops.h), for the vector rows each
// processor family's folder declares, defines and installs:
//   TRAVEX_DECL_SMOOTH_FN(SmoothRow4Sse2);
// declares void SmoothRow4Sse2(uint8_t* out, const uint8_t* in, int32_t length).
// An install line that puts a row in the wrong family's slot does not
// compile.
#ifndef TRAVEX_SCALE_ROW_DECLS_H
#define TRAVEX_SCALE_ROW_DECLS_H

#include <cstddef>
#include <cstdint>

#include "scale/kernel_ops.h"

#define TRAVEX_DECL_RESAMPLE_FN(name)                                                \
  void name(const ::travex::SampleEntry* table, const ::travex::SampleEntry* chroma, \
            int32_t count, const uint8_t* src, uint8_t* out, const uint8_t* palette)
#define TRAVEX_DECL_PLANNED_FN(name) \
  void name(const ::travex::ResamplePlan& plan, const uint8_t* src, uint8_t* out)
#define TRAVEX_DECL_SHIFT_RUNS_FN(name)                                        \
  void name(const ::travex::ShiftRuns& runs, const uint8_t* src, uint8_t* out, \
            const uint8_t* src2, uint8_t* out2)
#define TRAVEX_DECL_SMOOTH_FN(name) void name(uint8_t* out, const uint8_t* in, int32_t length)
#define TRAVEX_DECL_HALVE_FN(name) void name(uint8_t* row, int32_t length)
#define TRAVEX_DECL_HALVE_FROM_FN(name) void name(uint8_t* out, const uint8_t* in, int32_t length)
#define TRAVEX_DECL_HALVE_PAIR_FN(name) \
  void name(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t length)
#define TRAVEX_DECL_PAIR_FRAME_FN(name)                                                            \
  void name(uint8_t* out, ptrdiff_t outPitch, const uint8_t* top, ptrdiff_t pitch, ptrdiff_t step, \
            int32_t length, int32_t rows)
#define TRAVEX_DECL_BLEND_FN(name) \
  void name(uint8_t* out, const uint8_t* top, const uint8_t* bottom, uint32_t weight, int32_t count)
#define TRAVEX_DECL_AVERAGE_FN(name) \
  void name(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int32_t count)
#define TRAVEX_DECL_WIDEN_FN(name) void name(uint8_t* out, const uint8_t* row, int32_t count)
#define TRAVEX_DECL_STREAM_FN(name) void name(uint8_t* dst, const uint8_t* src, int32_t bytes)
#define TRAVEX_DECL_STREAM_AVERAGE_FN(name) \
  void name(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, int32_t bytes)
#define TRAVEX_DECL_STREAM_BLEND_FN(name) \
  void name(uint8_t* dst, const uint8_t* top, const uint8_t* bottom, uint32_t weight, int32_t bytes)

// A level's list of rows (ROW(family, name) entries for functions,
// SIZED(family, name, k) for the k-byte instances of a template declared
// beside it) as declarations.
#define TRAVEX_DECLARE_ROW(family, name) TRAVEX_DECL_##family##_FN(name);
#define TRAVEX_DECLARE_SIZED_ROW(family, name, k) \
  extern template TRAVEX_DECL_##family##_FN(name<k>);

#endif
