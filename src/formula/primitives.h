// The primitives a code entry runs: destination := primitive(a[, b]), with
// a the real in operand 1 and b the real in operand 2. One list, in the
// order of the enumeration; "fails" is what the evaluator turns into a
// failed evaluation (besides overflow, which every primitive can give).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace workbench {

enum Primitive : std::uint16_t {
    prim_add,       // a + b
    prim_sub,       // a - b
    prim_mul,       // a * b
    prim_div,       // a / b; fails for b = 0
    prim_negate,    // -a
    prim_abs,       // |a|
    prim_pow,       // a raised to b; fails for a < 0 with b not integral, a = 0 with b < 0
    prim_sqrt,      // square root of a; fails for a < 0
    prim_exp,       // e raised to a
    prim_ln,        // natural logarithm of a; fails for a <= 0
    prim_log_base,  // ln b / ln a: the logarithm of b to the base a; fails for a <= 0, b <= 0, a = 1
    prim_odd_root,  // b raised to 1/a, keeping the sign of b; fails for a = 0
    prim_sin,       // sine of a (radians)
    prim_cos,       // cosine of a
    prim_tan,       // tangent of a
    prim_ctg,       // 1 / tan a; fails for tan a = 0
    prim_asin,      // arcsine of a; fails for |a| > 1
    prim_acos,      // arccosine of a; fails for |a| > 1
    prim_atan,      // arctangent of a
    prim_arcctg,    // pi/2 - atan a, with pi/2 = 1.5707963267949
    prim_gamma,     // the gamma function of a, through the one-entry cache; fails for 0,
                    // negative integers and a above about 171.6 (overflow)
};

inline constexpr int PRIMITIVE_COUNT = prim_gamma + 1;

struct PrimitiveInfo {
    Primitive primitive;
    std::string_view name;  // as the disassembler writes it
    int operands;           // 1: operand 2 is not read
};

inline constexpr std::array<PrimitiveInfo, PRIMITIVE_COUNT> PRIMITIVES = {{
    {prim_add, "add", 2},
    {prim_sub, "sub", 2},
    {prim_mul, "mul", 2},
    {prim_div, "div", 2},
    {prim_negate, "negate", 1},
    {prim_abs, "abs", 1},
    {prim_pow, "pow", 2},
    {prim_sqrt, "sqrt", 1},
    {prim_exp, "exp", 1},
    {prim_ln, "ln", 1},
    {prim_log_base, "log_base", 2},
    {prim_odd_root, "odd_root", 2},
    {prim_sin, "sin", 1},
    {prim_cos, "cos", 1},
    {prim_tan, "tan", 1},
    {prim_ctg, "ctg", 1},
    {prim_asin, "asin", 1},
    {prim_acos, "acos", 1},
    {prim_atan, "atan", 1},
    {prim_arcctg, "arcctg", 1},
    {prim_gamma, "gamma", 1},
}};

static_assert([] {
    for (int i = 0; i < PRIMITIVE_COUNT; ++i)
        if (PRIMITIVES[i].primitive != i) return false;
    return true;
}(), "the table lists the primitives in the order of the enumeration");

// A value outside the enumeration reads as an unknown one-operand primitive,
// so a damaged entry can still be shown.
constexpr PrimitiveInfo primitive_info(Primitive primitive) {
    if (primitive < PRIMITIVE_COUNT) return PRIMITIVES[primitive];
    return {primitive, "?", 1};
}

// The entries that make the limit and zeros tools treat a formula as periodic.
constexpr bool is_trigonometric(Primitive primitive) {
    return primitive == prim_sin || primitive == prim_cos || primitive == prim_tan ||
           primitive == prim_ctg;
}

}  // namespace workbench
