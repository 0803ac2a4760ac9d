// Placeholder until the compositing rows land.
#include "convert/converters.h"
namespace travex {
void Blend_Over(uintptr_t, void*, const void*, int32_t) {}
void Blend_Under(uintptr_t, void*, const void*, int32_t) {}
}  // namespace travex
