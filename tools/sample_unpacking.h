// The tool's own formats moved into and out of the library's: byte moves
// (interleave, split, reorder, an alpha byte filled), the unpacking of
// samples the library does not read (5-6-5 and 5-5-5 words, 16-bit grey),
// and the one table that takes the library's studio-range luma to the full
// range of a grey picture.
#ifndef TRAVEX_TOOLS_SAMPLE_UNPACKING_H
#define TRAVEX_TOOLS_SAMPLE_UNPACKING_H

#include "frame.h"

namespace travex_tool {

// The library format a source of this format is handed over as; `alpha`
// says whether the destination keeps alpha (a grey+alpha source is then
// read as "BGRA", else as "GRAY"). The code itself for the formats the
// library reads.
FourCC LibrarySource(FourCC code, bool alpha);

// The library format a destination of this format is made from, given the
// library format of the source (grey from a grey source, else from the luma
// of "VUYA"). The code itself for the formats the library makes.
FourCC LibraryDestination(FourCC code, FourCC librarySource);

// Moves the samples of in into *out as a frame of `to` (in's LibrarySource)
// of in's size. Bytes are reused when out already holds a frame that size.
void Unpack(const Frame& in, FourCC to, Frame* out);

// Moves the samples of in (a frame of LibraryDestination's format) into
// *out, whose format and size are set and whose bytes are allocated.
void Pack(const Frame& in, Frame* out);

// n "VUYA" pixels interleaved from planes of V, U, Y and alpha samples (a
// null `a`: alpha 255), and the planes split out of them (a null `a`: alpha
// dropped). Neither side overlaps the other.
void InterleaveVuya(const uint8_t* v, const uint8_t* u, const uint8_t* y, const uint8_t* a,
                    size_t n, uint8_t* vuya);
void SplitVuya(const uint8_t* vuya, size_t n, uint8_t* v, uint8_t* u, uint8_t* y, uint8_t* a);

// The full-range grey level of a studio-range luma sample: 16 is 0 and 235
// is 255, clamped outside.
const uint8_t* FullRangeGreyTable();

}  // namespace travex_tool

#endif
