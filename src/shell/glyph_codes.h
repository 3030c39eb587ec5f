// Formula-font codes with a meaning of their own in the character grid.
#pragma once

#include <cstdint>

namespace workbench {

inline constexpr std::uint8_t SMALL_DIGIT_0 = 1;  // .. 10: small digit d is SMALL_DIGIT_0 + d
inline constexpr std::uint8_t ROOT_TICK = 11;
inline constexpr std::uint8_t ROOT_STROKE_BOTTOM = 12;
inline constexpr std::uint8_t ROOT_CORNER = 13;
inline constexpr std::uint8_t LPAREN_BOTTOM = 14;
inline constexpr std::uint8_t LPAREN_MIDDLE = 15;
inline constexpr std::uint8_t LPAREN_TOP = 18;
inline constexpr std::uint8_t RPAREN_BOTTOM = 19;
inline constexpr std::uint8_t RPAREN_MIDDLE = 20;
inline constexpr std::uint8_t RPAREN_TOP = 21;
inline constexpr std::uint8_t ROOT_STROKE_MIDDLE = 22;
inline constexpr std::uint8_t ELEMENT_OF = 23;
inline constexpr std::uint8_t VERTICAL_RULE = 29;
inline constexpr std::uint8_t PRODUCT_SIGN = 35;
inline constexpr std::uint8_t SUMMATION_SIGN = 36;
inline constexpr std::uint8_t NUMBER_SIGN_O = 37;
inline constexpr std::uint8_t TIMES_CROSS = 42;
inline constexpr std::uint8_t BAR = '_';
inline constexpr std::uint8_t PI = 'p';
inline constexpr std::uint8_t MODULUS_BAR = '|';
inline constexpr std::uint8_t INFINITY_SIGN = '~';
// The Greek letters of the formula font; names of variables may be made of
// them, and the linear text passes them through with the same codes.
inline constexpr std::uint8_t GREEK_GAMMA = 0x83;  // the gamma function when written alone
inline constexpr std::uint8_t GREEK_LAMBDA = 0xD2;
inline constexpr std::uint8_t GREEK_SIGMA = 0xD4;
constexpr bool is_greek_letter(std::uint8_t code) {
    return code == GREEK_GAMMA || code == GREEK_LAMBDA || code == GREEK_SIGMA;
}
inline constexpr std::uint8_t BRACE_TOP = 213;
inline constexpr std::uint8_t BRACE_MIDDLE = 214;
inline constexpr std::uint8_t BRACE_BOTTOM = 215;

}  // namespace workbench
