// Block letters for the title screen: each letter is drawn on an 8-line
// pixel raster that becomes four text rows of the half-block characters.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "shell/screen_description.h"

namespace workbench {

struct BlockLetter {
    char32_t letter;
    std::array<std::string_view, 8> lines;  // '#' ink, '.' paper; all lines equally wide
};

inline constexpr BlockLetter BLOCK_LETTERS[] = {
    {U' ', {"..", "..", "..", "..", "..", "..", "..", ".."}},
    {U'А', {".##.", "#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    {U'Б', {"####", "#...", "#...", "###.", "#..#", "#..#", "#..#", "###."}},
    {U'Г', {"####", "#...", "#...", "#...", "#...", "#...", "#...", "#..."}},
    {U'Е', {"####", "#...", "#...", "###.", "#...", "#...", "#...", "####"}},
    {U'З', {".##.", "#..#", "...#", ".##.", "...#", "...#", "#..#", ".##."}},
    {U'И', {"#..#", "#..#", "#..#", "#.##", "##.#", "#..#", "#..#", "#..#"}},
    {U'Й', {".##.", "....", "#..#", "#..#", "#.##", "##.#", "#..#", "#..#"}},
    {U'К', {"#..#", "#..#", "#.#.", "##..", "##..", "#.#.", "#..#", "#..#"}},
    {U'Л', {".###", ".#.#", ".#.#", ".#.#", ".#.#", ".#.#", ".#.#", "##.#"}},
    {U'М', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", "#...#"}},
    {U'Н', {"#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#", "#..#"}},
    {U'Р', {"###.", "#..#", "#..#", "#..#", "###.", "#...", "#...", "#..."}},
    {U'С', {".###", "#...", "#...", "#...", "#...", "#...", "#...", ".###"}},
    {U'Т', {"####", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", ".##."}},
    {U'Ч', {"#..#", "#..#", "#..#", "#..#", ".###", "...#", "...#", "...#"}},
};

inline constexpr std::uint8_t BLOCK_BOTH = 0xB2;    // both halves inked
inline constexpr std::uint8_t BLOCK_UPPER = 0xDF;   // upper half block
inline constexpr std::uint8_t BLOCK_LOWER = 0xDC;   // lower half block
inline constexpr int BLOCK_LETTER_GAP = 1;

constexpr const BlockLetter& block_letter(char32_t letter) {
    for (const BlockLetter& b : BLOCK_LETTERS)
        if (b.letter == letter) return b;
    throw "no block letter for this character";
}

constexpr int block_word_width(std::u32string_view word) {
    int width = 0;
    for (char32_t c : word) width += static_cast<int>(block_letter(c).lines[0].size()) + BLOCK_LETTER_GAP;
    return word.empty() ? 0 : width - BLOCK_LETTER_GAP;
}

// A word centred between two columns of the text layer.
struct BlockWord {
    int left;
    int right;
    std::u32string_view word;
};

// Text row `line` (0..3) of the given words, as one row record from column
// `first` to `last`; the columns between words stay blank.
constexpr RowText block_letter_row(int row, int first, int last,
                                   std::initializer_list<BlockWord> words, int line) {
    std::array<char, 256> codes{};
    const int width = last - first + 1;
    for (int i = 0; i < width; ++i) codes[i] = ' ';
    for (const BlockWord& w : words) {
        int column = w.left + (w.right - w.left + 1 - block_word_width(w.word)) / 2 - first;
        for (char32_t c : w.word) {
            const BlockLetter& b = block_letter(c);
            for (std::size_t x = 0; x < b.lines[0].size(); ++x, ++column) {
                const bool upper = b.lines[2 * line][x] == '#';
                const bool lower = b.lines[2 * line + 1][x] == '#';
                if (column < 0 || column >= width) throw "block word outside its row";
                codes[column] = static_cast<char>(upper && lower ? BLOCK_BOTH
                                                  : upper        ? BLOCK_UPPER
                                                  : lower        ? BLOCK_LOWER
                                                                 : ' ');
            }
            column += BLOCK_LETTER_GAP;
        }
    }
    return RowText(row, first, std::string_view(codes.data(), static_cast<std::size_t>(width)));
}

}  // namespace workbench
