#pragma once
// Integer division in 128 bits for the mapping arithmetic of the drawing
// layer: products of 32-bit coordinates and extents, doubled for centres,
// need more than 64 bits.
namespace platform {

using Int128 = __int128;

// Floor of a / b for b > 0.
inline Int128 FloorDiv(Int128 a, Int128 b) {
    Int128 q = a / b;
    if ((a % b) != 0 && a < 0) --q;
    return q;
}

}  // namespace platform
