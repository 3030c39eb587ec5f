#include "formula/drawing_keys.h"

#include <cstdint>

#include "shell/glyph_codes.h"

namespace workbench {

namespace {

// A tall sign grows from the cell it is typed in; the editor offers the
// enlargement only below the window's third row.
constexpr int LOWEST_PROMPT_FREE_ROW = 2;

// One thing the editor draws by one key and its Tabs: a sign with `tabs`
// enlargements, or a plain glyph (tabs 0).
struct Stroke {
    KeyCode key = 0;
    int tabs = 0;
    bool root = false;        // Alt+K: tick, stroke and corner
    bool enlargeable = false; // typing it may open the enlargement prompt
};

class KeyWriter {
public:
    KeyWriter(const std::vector<std::string>& cells, const DrawingWindow& window, CellPosition from)
        : cells_(cells), window_(window), row_(from.row), col_(from.col) {
        last_column_ = window.columns - 1;
        drawn_.assign(cells.size(), std::string(static_cast<std::size_t>(window.columns), '\0'));
    }

    bool write(CellPosition to) {
        if (static_cast<int>(cells_.size()) != window_.rows) return false;
        keys_.push_back(KEY_F5);
        for (int r = 0; r < window_.rows; ++r) {
            if (static_cast<int>(cells_[r].size()) != window_.columns) return false;
            for (int c = 0; c < window_.columns; ++c)
                if (!done(r, c) && code(r, c) != ' ' && !part_of_a_sign(code(r, c)) && !draw_at(r, c))
                    return false;
        }
        // The parts of tall signs come with their signs, typed lower down.
        for (int r = 0; r < window_.rows; ++r)
            for (int c = 0; c < window_.columns; ++c)
                if (code(r, c) != ' ' && !done(r, c)) return false;
        if (!inside(to.row, to.col)) return false;
        move_to(to.row, to.col);
        return true;
    }

    std::vector<KeyCode> keys() && { return std::move(keys_); }

private:
    std::uint8_t code(int r, int c) const {
        if (!inside(r, c)) return ' ';
        return static_cast<std::uint8_t>(cells_[r][c]);
    }
    bool inside(int r, int c) const {
        return r >= 0 && r < window_.rows && c >= 0 && c < window_.columns;
    }
    static bool part_of_a_sign(std::uint8_t glyph) {
        return glyph == LPAREN_MIDDLE || glyph == LPAREN_TOP || glyph == RPAREN_MIDDLE ||
               glyph == RPAREN_TOP || glyph == ROOT_STROKE_BOTTOM || glyph == ROOT_STROKE_MIDDLE ||
               glyph == ROOT_CORNER;
    }
    bool done(int r, int c) const { return drawn_[r][c] != '\0'; }
    void mark(int r, int c) { drawn_[r][c] = 1; }

    // The cell at (r, c) and the cells its key draws with it.
    bool draw_at(int r, int c) {
        const std::uint8_t glyph = code(r, c);
        switch (glyph) {
        case LPAREN_BOTTOM: return tall_parenthesis(r, c, '(', LPAREN_MIDDLE, LPAREN_TOP);
        case RPAREN_BOTTOM: return tall_parenthesis(r, c, ')', RPAREN_MIDDLE, RPAREN_TOP);
        case MODULUS_BAR: return modulus_bar(r, c);
        case ROOT_TICK: return root_sign(r, c);
        default: break;
        }
        const std::optional<KeyCode> key = plain_key(glyph);
        if (!key) return false;  // a part of a tall sign away from its sign, or no key types it
        mark(r, c);
        return type_at(r, c, {*key, 0, false, glyph == '(' || glyph == ')'});
    }

    std::optional<KeyCode> plain_key(std::uint8_t glyph) const {
        if (glyph >= SMALL_DIGIT_0 && glyph <= SMALL_DIGIT_0 + 9) {
            const int digit = glyph - SMALL_DIGIT_0;
            return digit == 0 ? KEY_ALT_0 : static_cast<KeyCode>(KEY_ALT_1 + 0x100 * (digit - 1));
        }
        if (glyph == INFINITY_SIGN) {
            if (!window_.infinity_allowed) return std::nullopt;
            return KeyCode{INFINITY_SIGN};
        }
        if (glyph < ' ' || glyph >= 0x7F) return std::nullopt;
        return KeyCode{glyph};
    }

    // Bottom glyph at (r, c), middles above it, the top glyph last.
    bool tall_parenthesis(int r, int c, char sign, std::uint8_t middle, std::uint8_t top) {
        int top_row = r - 1;
        while (top_row >= 0 && code(top_row, c) == middle) --top_row;
        if (top_row < 0 || code(top_row, c) != top) return false;
        const int height = r - top_row + 1;  // n Tabs: n + 2 rows
        for (int row = top_row; row <= r; ++row) mark(row, c);
        return type_at(r, c, {static_cast<KeyCode>(sign), height - 2, false, true});
    }

    // A run of bars in one column is one bar typed at its bottom.
    bool modulus_bar(int r, int c) {
        int bottom = r;
        while (code(bottom + 1, c) == MODULUS_BAR) ++bottom;
        for (int row = r; row <= bottom; ++row) mark(row, c);
        return type_at(bottom, c, {MODULUS_BAR, bottom - r, false, true});
    }

    // Tick at (r, c); in the next column the stroke's bottom, its middles
    // and its corner.
    bool root_sign(int r, int c) {
        const int stroke = c + 1;
        if (code(r, stroke) != ROOT_STROKE_BOTTOM) return false;
        int corner = r - 1;
        while (corner >= 0 && code(corner, stroke) == ROOT_STROKE_MIDDLE) --corner;
        if (corner < 0 || code(corner, stroke) != ROOT_CORNER) return false;
        mark(r, c);
        for (int row = corner; row <= r; ++row) mark(row, stroke);
        return type_at(r, c, {KEY_ALT_K, r - corner - 1, true, true});
    }

    bool type_at(int r, int c, const Stroke& stroke) {
        // Typing into a dialog field's last column would leave the field.
        if (window_.dialog_field && c == last_column_) return false;
        move_to(r, c);
        if (stroke.root) {
            // Alt+K needs the row above and the column to the right,
            // and the radicand's first column after the stroke's.
            if (r == 0 || c + 2 > last_column_) return false;
            if (r - stroke.tabs - 1 < 0) return false;
            keys_.push_back(KEY_ALT_K);
            for (int i = 0; i < stroke.tabs; ++i) keys_.push_back(KEY_TAB);
            // Right ends the prompt one column on: the radicand's first.
            keys_.push_back(KEY_RIGHT);
            col_ = c + 2;
            return true;
        }
        const bool prompt = stroke.enlargeable && r > LOWEST_PROMPT_FREE_ROW;
        if (stroke.tabs > 0) {
            if (!prompt) return false;
            const int rows_up = stroke.key == MODULUS_BAR ? stroke.tabs : stroke.tabs + 1;
            if (r - rows_up < 0) return false;
        }
        keys_.push_back(stroke.key);
        for (int i = 0; i < stroke.tabs; ++i) keys_.push_back(KEY_TAB);
        // Right ends the prompt by moving on, as the typing would have.
        if (prompt) keys_.push_back(KEY_RIGHT);
        if (col_ < last_column_) ++col_;
        return true;
    }

    void move_to(int r, int c) {
        for (; row_ > r; --row_) keys_.push_back(KEY_UP);
        for (; row_ < r; ++row_) keys_.push_back(KEY_DOWN);
        for (; col_ > c; --col_) keys_.push_back(KEY_LEFT);
        for (; col_ < c; ++col_) keys_.push_back(KEY_RIGHT);
    }

    const std::vector<std::string>& cells_;
    const DrawingWindow& window_;
    std::vector<std::string> drawn_;
    std::vector<KeyCode> keys_;
    int row_ = 0, col_ = 0;
    int last_column_ = 0;
};

}  // namespace

std::optional<std::vector<KeyCode>> keys_for_drawing(const std::vector<std::string>& cells,
                                                     const DrawingWindow& window,
                                                     CellPosition from, CellPosition to) {
    if (window.rows < 1 || window.columns < 1) return std::nullopt;
    KeyWriter writer(cells, window, from);
    if (!writer.write(to)) return std::nullopt;
    return std::move(writer).keys();
}

}  // namespace workbench
