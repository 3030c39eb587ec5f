// The sine and the cosine written out as WebAssembly, for a made run to
// work out in place of a call into the program: the same operations in the
// same order as the program's own functions (src/maths/elementary.h, musl's
// sin and cos with their kernels and the argument reduction of
// __rem_pio2), so that they give the same bits. IEEE arithmetic is exact in
// WebAssembly and the program is compiled without contraction, so the same
// sequence is the same value.
//
// Written out is what nearly every argument takes: |x| < 2^20 pi/2, by the
// kernels alone below pi/4 and otherwise after the reduction by multiples
// of pi/2 in its short and medium forms. The rest (the long reduction of
// huge arguments, infinities and NaN) is left to code the caller gives.
#pragma once

#include <cstdint>

#include "formula/wasm_code.h"

namespace workbench::wasm {

enum class Circular : std::uint8_t { Sine, Cosine };

// The function's locals the written-out code uses as it likes: two of
// type i32, the others f64.
struct CircularLocals {
    std::uint32_t high;      // i32: |x|'s high word
    std::uint32_t quadrant;  // i32: the reduction's n
    std::uint32_t x, z, w, r, v, fn, t, y0, y1;
};

// Code that takes x from the stack and leaves sin x or cos x there. For an
// argument it does not cover it runs `otherwise`, which must leave the
// function (a return).
void write_circular(Code& code, Circular function, const CircularLocals& locals, const Code& otherwise);

}  // namespace workbench::wasm
