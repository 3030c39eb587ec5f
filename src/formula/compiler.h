// The expression compiler: the linear text that the translator writes
// becomes three-address code in a formula slot, parsed by operator
// precedence on a small explicit stack.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "formula/formula_engine.h"

namespace workbench {

class EngineContext;

// The operators of the linear text; a higher priority binds tighter, and
// operators of equal priority associate to the left ("^" too).
struct OperatorEntry {
    char text;  // 0: never read from the text
    std::uint8_t priority;
    Primitive primitive;
};

inline constexpr int UNARY_MINUS = 0;

inline constexpr std::array<OperatorEntry, 8> OPERATORS = {{
    {'\0', 1, prim_negate},   // the unary minus: binds like "*"
    {'-', 0, prim_sub},
    {'+', 0, prim_add},
    {'*', 1, prim_mul},
    {'/', 1, prim_div},
    {'^', 2, prim_pow},
    {'&', 3, prim_log_base},  // a & b: the logarithm of b to the base a
    {'$', 3, prim_odd_root},  // a $ b: the root of index a of b, keeping its sign
}};

// The function names; each is followed by "(" in the text. Entry 0 is
// not a name: it carries the unary minus's primitive.
struct FunctionEntry {
    std::string_view name;
    Primitive primitive;
};

inline constexpr std::array<FunctionEntry, 14> FUNCTIONS = {{
    {"~", prim_negate},
    {"SIN", prim_sin},
    {"COS", prim_cos},
    {"TAN", prim_tan},
    {"CTG", prim_ctg},
    {"EXP", prim_exp},
    {"LOG", prim_ln},
    {"SQR", prim_sqrt},
    {"ABS", prim_abs},
    {"ATN", prim_atan},
    {"ACS", prim_acos},
    {"ASN", prim_asin},
    {"ACT", prim_arcctg},
    {"GAM", prim_gamma},
}};

inline constexpr int PARSE_STACK_SIZE = 30;  // with its bottom mark
inline constexpr int MAX_NUMBER_LENGTH = 16;
inline constexpr int MAX_EXPONENT_DIGITS = 2;

// Compiles `linear_text` into `slot` (0..5) and returns the status, which is
// also left in engine_status. The slot's record is replaced only on
// success; any other status leaves it not compiled.
EngineStatus compile_linear_text(FormulaEngineState& engine, std::string_view linear_text, int slot);

// The same on the workbench's engine. The status's message
// (engine_status_message) is for the caller to show.
EngineStatus compile_formula(EngineContext& workbench, std::string_view linear_text, int slot);

// The message of an engine status ("" for 0 and for unknown statuses).
std::string_view engine_status_message(EngineStatus status);

}  // namespace workbench
