// Vector loops of the SSE4.1 file that the AVX2 table shares. Each handles
// whole groups of 4 pixels and returns how many pixels it did; the caller
// finishes the rest.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vg::simd::vec {

// Straight line: lerp toward colour (alpha byte 255) by alpha.
std::size_t blendHlineRGBASSE41(uint8_t* dst, std::size_t n, uint32_t colour, uint8_t alpha);
// Straight colour span with covers: per pixel alpha = mult(sa, cover).
std::size_t blendColorHspanRGBASSE41(uint8_t* dst, const uint8_t* src, const uint8_t* covers,
                                     std::size_t n);

}  // namespace vg::simd::vec
