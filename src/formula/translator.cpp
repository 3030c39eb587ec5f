#include "formula/translator.h"

#include <algorithm>
#include <array>

#include "formula/formula_editor_state.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "formula/engine_context.h"

namespace workbench {

namespace {

constexpr std::string_view TOO_LONG = "Формула слишком длинна"_cp866;
constexpr std::string_view WRITTEN_WRONG = "Формула записана неверно"_cp866;
constexpr std::string_view TOO_MANY_IN_COLUMN = "Много символов в столбце"_cp866;
constexpr std::string_view BAD_ROOT = "Неверно изображен корень"_cp866;
constexpr std::string_view PARENTHESES_MISMATCH = "Несоответствие скобок"_cp866;

// Function names, tried in this order from the cell being read rightwards;
// the first that fits wins, so "sinh" reads as sin of h.
struct FunctionName {
    std::string_view in_grid;
    std::string_view written;
};
constexpr std::array<FunctionName, 13> NAME_TABLE = {{
    {"sin", "SIN("},
    {"cos", "COS("},
    {"tg", "TAN("},
    {"ctg", "CTG("},
    {"arctg", "ATN("},     // arctangent
    {"arcctg", "ACT("},    // arccotangent
    {"arccos", "ACS("},
    {"arcsin", "ASN("},
    {"ln", "LOG("},        // natural logarithm
    {"lg", "(10)&("},      // a & b: logarithm of b to the base a
    {"log", "("},          // the base follows as an index: "(2)&("
    {"/", "/("},           // the divisor runs on like a function's argument
    {std::string_view(&LINEAR_GAMMA, 1), "GAM("},  // capital gamma: the gamma function
}};
constexpr int LOG_ENTRY = 10;
constexpr int SLASH_ENTRY = 11;
constexpr int NO_NAME = static_cast<int>(NAME_TABLE.size());  // the empty end entry

enum class BoxKind : std::uint8_t {
    Plain,     // the whole formula, an exponent
    Fraction,  // numerator, then denominator
    Root,      // a radicand under the vinculum
    Argument,  // of a function name or of "/"
};

// What a box writes when it ends.
enum class Closer : std::uint8_t {
    None,
    Unbracketed,  // ")" after an argument without its own parentheses
    Exponent,     // ")" after "^(" or "EXP("
    Bracketed,    // ")" after an argument that starts with "("
};

enum class Stage : std::uint8_t {
    None,
    Numerator,
    Denominator,
    ArgumentClosed,  // the bracketed argument's ")" has just been read
};

struct ReadingBox {
    int open_parentheses = 0;
    int top_row = 0;
    int bottom_row = 0;
    int left_column = 0;
    int right_column = 0;
    BoxKind kind = BoxKind::Plain;
    Stage stage = Stage::None;
    Closer closer = Closer::None;
    int column = 0;      // the next column to read
    int base_row = 0;    // 0 until the box's first character sets it
    int bar_row = 0;     // fraction: the bar's row
    bool awaiting_log_base = false;  // "log" read, its base not yet
};

// A suffix of a level: a power written after a function's argument, or a
// root's "(1/n)".
struct SuffixText {
    std::array<char, SUFFIX_LIMIT + 1> bytes{};
    std::size_t size = 0;
    bool empty() const { return size == 0; }
    std::string_view view() const { return {bytes.data(), size}; }
    void clear() { size = 0; }
    void assign(std::string_view text) {
        size = std::min(text.size(), bytes.size());
        std::copy_n(text.begin(), size, bytes.begin());
    }
};

enum class ColumnKind { Empty, Plain, Bar, Root };

struct ColumnClass {
    ColumnKind kind = ColumnKind::Empty;
    int row = 0;
    int bar_width = 0;
};

struct ReadingError {
    std::string_view message;
};

constexpr bool is_small_digit(std::uint8_t code) {
    return code >= SMALL_DIGIT_0 && code <= SMALL_DIGIT_0 + 9;
}
constexpr bool is_digit(std::uint8_t code) {
    return (code >= '0' && code <= '9') || is_small_digit(code);
}
constexpr char digit_character(std::uint8_t code) {
    return is_small_digit(code) ? static_cast<char>('0' + code - SMALL_DIGIT_0)
                                : static_cast<char>(code);
}
constexpr bool is_letter(std::uint8_t code) {
    return (code >= 'a' && code <= 'z') || is_greek_letter(code);
}
// Latin letters are written in upper case, the Greek ones as they are.
constexpr char letter_character(std::uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : static_cast<char>(code);
}
constexpr bool is_tall_sign(std::uint8_t code) {
    return code == LPAREN_BOTTOM || code == LPAREN_MIDDLE || code == LPAREN_TOP ||
           code == RPAREN_BOTTOM || code == RPAREN_MIDDLE || code == RPAREN_TOP ||
           code == MODULUS_BAR;
}
constexpr bool is_operator(char ch) { return ch == '/' || ch == '+' || ch == '-' || ch == '*'; }
// After these no multiplication sign is inserted.
constexpr bool opens_operand(char ch) { return ch == '(' || ch == '+' || ch == '-' || ch == '*'; }

class FormulaReader {
public:
    FormulaReader(GridCells grid, const WindowRecord& window, int first_row)
        : grid_(grid), window_(window), first_row_(first_row) {}

    FormulaReading read() {
        FormulaReading reading;
        try {
            if (set_up())
                while (level_ > 0) read_step();
            reading.status = TRANSLATED;
        } catch (const ReadingError& error) {
            reading.status = TRANSLATION_FAILED;
            reading.message = error.message;
            const ReadingBox& whole = boxes_[1];
            reading.cursor_row = row_ >= whole.top_row && row_ <= whole.bottom_row
                                     ? static_cast<std::uint8_t>(row_)
                                     : CURSOR_NOT_PLACED;
            reading.cursor_col =
                static_cast<std::uint8_t>(std::clamp(column_, whole.left_column, whole.right_column));
        }
        reading.linear_text.assign(text_.data(), length_);
        return reading;
    }

private:
    // ---- The grid, seen through the formula's rectangle ----

    std::uint8_t cell(int row, int col) const {
        if (row < area_top_ || row > area_bottom_ || col < area_left_ || col > area_right_) return BLANK;
        return grid_[static_cast<std::size_t>(row * GRID_COLUMNS + col)];
    }
    bool blank(int row, int col) const { return cell(row, col) == BLANK; }

    // ---- Output ----

    [[noreturn]] void fail(std::string_view message) { throw ReadingError{message}; }

    void emit(char ch) {
        if (length_ == LINEAR_TEXT_LIMIT) fail(TOO_LONG);
        text_[length_++] = ch;
        number_written_ = false;
    }
    void emit(std::string_view text) {
        for (char ch : text) emit(ch);
    }
    char last_written() const { return length_ == 0 ? '\0' : text_[length_ - 1]; }
    void unwrite_last() {
        if (length_ > 0) --length_;
    }
    // The multiplication sign school notation leaves out.
    void emit_implicit_times() {
        emit('*');
        implicit_times_ = true;
    }

    // ---- Boxes ----

    ReadingBox& box() { return boxes_[static_cast<std::size_t>(level_)]; }
    ReadingBox& enclosing() { return boxes_[static_cast<std::size_t>(level_ - 1)]; }
    SuffixText& suffix() { return suffixes_[static_cast<std::size_t>(level_)]; }

    void open_box(const ReadingBox& record) {
        if (level_ + 1 > READING_LEVELS) fail(WRITTEN_WRONG);
        ++level_;
        box() = record;
        suffix().clear();
    }
    void close_level() {
        box() = ReadingBox{};
        suffix().clear();
        --level_;
    }
    int first_nonempty_column(const ReadingBox& b) const { return b.left_column + skip_count_; }

    // ---- Set-up ----

    // False when the window is empty: the formula is then the number 0.
    bool set_up() {
        const int top = std::max<int>(window_.top, first_row_);
        const int bottom = std::min<int>(window_.bottom, GRID_ROWS - 1);
        const int left = window_.left;
        const int right = std::min<int>(window_.right, GRID_COLUMNS - 1);
        area_top_ = top, area_bottom_ = bottom, area_left_ = left, area_right_ = right;
        row_ = top;
        column_ = left;

        int last_row = -1;
        for (int row = bottom; row >= top && last_row < 0; --row)
            for (int col = left; col <= right; ++col)
                if (!blank(row, col)) {
                    last_row = row;
                    break;
                }
        if (last_row < 0) {
            emit('0');
            return false;
        }
        int right_end = left;
        for (int row = top; row <= last_row; ++row)
            for (int col = right; col > right_end; --col)
                if (!blank(row, col)) {
                    right_end = col;
                    break;
                }
        area_bottom_ = last_row;
        area_right_ = right_end;
        formula_right_ = right_end;

        level_ = 1;
        ReadingBox& whole = box();
        whole.top_row = top;
        whole.bottom_row = last_row;
        whole.left_column = left;
        whole.right_column = right_end;
        whole.column = left;
        return true;
    }

    // ---- The column loop ----

    void read_step() {
        ReadingBox& b = box();
        if (b.column > b.right_column) {
            end_box();
            return;
        }
        const int c = b.column;
        column_ = c;
        const ColumnClass column = classify(b, c);
        if (column.kind == ColumnKind::Empty) {
            if (argument_ends_at(c, BLANK)) {
                end_box();
                return;
            }
            b.column = c + 1;
            ++skip_count_;
            return;
        }
        const int r = column.row;
        row_ = r;
        implicit_times_ = false;

        if (closed_argument_) {
            closed_argument_ = false;
            if (r >= b.base_row) {
                b.right_column = c - 1;
                end_box();
                return;
            }
        }

        const std::uint8_t code = cell(r, c);
        toggle_before_ = modulus_opens_;
        const char ch = mapped_character(code);

        // "log" must be followed by its base, written as an index.
        if (b.awaiting_log_base &&
            (c != first_nonempty_column(b) || ch == '(' || ch == ')' || r == b.base_row))
            fail(WRITTEN_WRONG);

        if (ch == ')') {
            closing_parenthesis(c, code);
            return;
        }
        position_rules(column, r, c, ch, code);
    }

    // A column's kind and the row it is read at.
    ColumnClass classify(const ReadingBox& b, int c) {
        ColumnClass result;
        int bar_row = -1, bar_width = 0, count = 0, lowest = -1, tick = -1;
        for (int row = b.top_row; row <= b.bottom_row; ++row) {
            const std::uint8_t code = cell(row, c);
            if (code == BLANK) continue;
            if (code == BAR) {
                int width = 0;
                while (c + width <= b.right_column && cell(row, c + width) == BAR) ++width;
                if (width > bar_width) bar_width = width, bar_row = row;
                continue;
            }
            ++count;
            lowest = row;
            if (code == ROOT_TICK) tick = row;
        }
        if (bar_width > 0) return {ColumnKind::Bar, bar_row, bar_width};
        if (tick >= 0) return {ColumnKind::Root, tick, 0};
        if (count >= 2) {
            // A tall parenthesis or enlarged bar is read at its lowest cell.
            if (!is_tall_sign(cell(lowest, c))) {
                row_ = -1;  // the message names the column only
                fail(TOO_MANY_IN_COLUMN);
            }
            return {ColumnKind::Plain, lowest, 0};
        }
        if (count == 1) return {ColumnKind::Plain, lowest, 0};
        return result;
    }

    // "|" opens and closes a modulus in turn; tall signs read as parentheses.
    char mapped_character(std::uint8_t code) {
        if (code == MODULUS_BAR) {
            const bool opens = modulus_opens_;
            modulus_opens_ = !modulus_opens_;
            return opens ? '(' : ')';
        }
        if (code == LPAREN_BOTTOM || code == LPAREN_MIDDLE || code == LPAREN_TOP) return '(';
        if (code == RPAREN_BOTTOM || code == RPAREN_MIDDLE || code == RPAREN_TOP) return ')';
        return static_cast<char>(code);
    }

    // A character left for the enclosing box is read again there, so a bar
    // it was read from must open or close the same way again.
    void leave_column_to_enclosing() { modulus_opens_ = toggle_before_; }

    // An argument without its own parentheses ends at an empty column, an
    // operator or a closing sign that belongs outside it: it has content
    // and no parenthesis of its own is open.
    bool argument_ends_at(int c, std::uint8_t code) {
        ReadingBox& b = box();
        if (b.kind != BoxKind::Argument || b.open_parentheses != 0 || c <= first_nonempty_column(b))
            return false;
        b.right_column = c - 1;
        if (code == MODULUS_BAR) leave_column_to_enclosing();
        return true;
    }

    void closing_parenthesis(int c, std::uint8_t code) {
        if (argument_ends_at(c, code)) {
            end_box();
            return;
        }
        ReadingBox& b = box();
        --b.open_parentheses;
        if (b.kind == BoxKind::Argument && b.open_parentheses == 0 && c != first_nonempty_column(b)) {
            b.stage = Stage::ArgumentClosed;
            closed_argument_ = true;
        }
        emit(')');
        advance(c + 1);
    }

    void advance(int next_column) { box().column = next_column; }

    // Where the character stands against the box's base line decides how it is read.
    void position_rules(const ColumnClass& column, int r, int c, char ch, std::uint8_t code) {
        ReadingBox& b = box();
        if (c == first_nonempty_column(b)) {
            skip_count_ = 0;
            if (b.kind != BoxKind::Argument) return open_or_read(column, r, c, ch, code);
            if (ch == '(') {
                b.closer = Closer::Bracketed;
                return open_or_read(column, r, c, ch, code);
            }
            if (r == b.base_row) return set_base_and_read(column, r, c, code);
            if (r < b.base_row) return read_suffix(r, c);
            if (last_name_ == LOG_ENTRY) return read_suffix(r, c);
            return set_base_and_read(column, r, c, code);
        }
        skip_count_ = 0;
        if (length_ == 0 || opens_operand(last_written())) return open_or_read(column, r, c, ch, code);
        if (r == b.base_row) {
            if (is_operator(ch)) return operator_sign(r, c, ch, code);
            emit_implicit_times();
            return open_or_read(column, r, c, ch, code);
        }
        if (r < b.base_row) return exponent(column, r, c, ch, code);
        index(column, r, c, ch, code);
    }

    // An opening parenthesis, or else the character sets the base line.
    void open_or_read(const ColumnClass& column, int r, int c, char ch, std::uint8_t code) {
        if (ch == '(') {
            ++box().open_parentheses;
            emit(code == MODULUS_BAR ? std::string_view("ABS(") : std::string_view("("));
            advance(c + 1);
            return;
        }
        set_base_and_read(column, r, c, code);
    }

    void set_base_and_read(const ColumnClass& column, int r, int c, std::uint8_t code) {
        box().base_row = r;
        switch (column.kind) {
        case ColumnKind::Bar: return fraction(r, c, column.bar_width);
        case ColumnKind::Root: return root(r, c);
        default: return plain_character(r, c, code);
        }
    }

    void plain_character(int r, int c, std::uint8_t code) {
        if (code == PI) {
            emit('P');
            return advance(c + 1);
        }
        if (code == 'e') {
            emit('E');
            return advance(c + 1);
        }
        if (is_digit(code)) return number(r, c);
        if (is_letter(code)) {
            const int entry = match_name(r, c);
            if (entry != NO_NAME) return function_name(entry, r, c);
            emit(letter_character(code));
            return advance(c + 1);
        }
        if (code == '+' || code == '-' || code == '*' || code == INFINITY_SIGN) {
            emit(static_cast<char>(code));
            return advance(c + 1);
        }
        fail(WRITTEN_WRONG);
    }

    // Digits and decimal commas on one row; the comma becomes a point.
    void number(int r, int c) {
        const ReadingBox& b = box();
        const int limit = b.right_column < b.left_column ? formula_right_ : b.right_column;
        while (c <= limit) {
            const std::uint8_t code = cell(r, c);
            if (!is_digit(code) && code != ',') break;
            column_ = c;
            emit(code == ',' ? '.' : digit_character(code));
            ++c;
        }
        number_written_ = true;
        advance(c);
    }

    int match_name(int r, int c) {
        const int limit = box().right_column;
        last_name_ = NO_NAME;
        for (int entry = 0; entry < NO_NAME; ++entry) {
            const std::string_view name = NAME_TABLE[static_cast<std::size_t>(entry)].in_grid;
            if (c + static_cast<int>(name.size()) - 1 > limit) continue;
            bool fits = true;
            for (std::size_t k = 0; k < name.size() && fits; ++k)
                fits = cell(r, c + static_cast<int>(k)) == static_cast<std::uint8_t>(name[k]);
            if (fits) {
                last_name_ = entry;
                return entry;
            }
        }
        return NO_NAME;
    }

    void function_name(int entry, int r, int c) {
        const FunctionName& name = NAME_TABLE[static_cast<std::size_t>(entry)];
        ReadingBox& b = box();
        // A name right after an unbracketed argument (the sign just inserted
        // before it) ends that argument: s i n x c o s x is SIN(X)*COS(X).
        if (b.closer == Closer::Unbracketed && c > first_nonempty_column(b) && implicit_times_ &&
            last_written() == '*') {
            unwrite_last();
            emit(')');
            if (!suffix().empty()) {
                emit('^');
                emit(suffix().view());
            }
            emit('*');
            if (b.open_parentheses != 0) fail(PARENTHESES_MISMATCH);
            close_level();
        }
        emit(name.written);
        const ReadingBox& outer = box();
        ReadingBox argument;
        argument.kind = BoxKind::Argument;
        argument.closer = Closer::Unbracketed;
        argument.top_row = outer.top_row;
        argument.bottom_row = outer.bottom_row;
        argument.right_column = outer.right_column;
        argument.base_row = r;
        argument.left_column = c + static_cast<int>(name.in_grid.size());
        argument.column = argument.left_column;
        argument.awaiting_log_base = entry == LOG_ENTRY;
        open_box(argument);
    }

    // A power after a function name, or the base after "log": one letter or
    // a run of digits, from the cell rightwards on its row.
    void read_suffix(int r, int c) {
        ReadingBox& b = box();
        std::array<char, SUFFIX_LIMIT> text{};
        std::size_t size = 0;
        const std::uint8_t first = cell(r, c);
        if (is_letter(first) && first != GREEK_GAMMA) {
            text[size++] = letter_character(first);
            ++c;
        } else if (is_digit(first)) {
            while (c <= b.right_column && is_digit(cell(r, c))) {
                column_ = c;
                if (size == SUFFIX_LIMIT) fail(WRITTEN_WRONG);
                text[size++] = digit_character(cell(r, c));
                ++c;
            }
        } else {
            fail(WRITTEN_WRONG);
        }
        const std::string_view written(text.data(), size);
        if (last_name_ == LOG_ENTRY) {
            emit(written);
            emit(")&(");
            b.awaiting_log_base = false;
        } else {
            suffix().assign(written);
        }
        // The argument starts afresh after the suffix.
        b.left_column = c;
        b.column = c;
    }

    void operator_sign(int r, int c, char ch, std::uint8_t code) {
        box().base_row = r;
        if (argument_ends_at(c, code)) {
            end_box();
            return;
        }
        if (ch != '/') {
            emit(ch);
            return advance(c + 1);
        }
        last_name_ = SLASH_ENTRY;
        function_name(SLASH_ENTRY, r, c);
    }

    // A character above the base line after an operand opens an exponent
    // that runs to the last raised column before the base line goes on.
    void exponent(const ColumnClass& column, int r, int c, char ch, std::uint8_t code) {
        if (ch == '+' || ch == '*' || ch == '/') {
            emit(ch);
            return advance(c + 1);
        }
        const ReadingBox& b = box();
        const int base = b.base_row;
        bool base_blank = true;
        for (int col = c; col <= b.right_column && base_blank; ++col) base_blank = blank(base, col);
        int end = c;
        if (base_blank) {
            end = b.right_column;
        } else {
            int run_end = c;
            while (run_end + 1 <= b.right_column && blank(base, run_end + 1)) ++run_end;
            int limit = run_end;
            for (int row = b.top_row; row < base; ++row) {
                if (cell(row, run_end + 1) != BAR) continue;
                for (int col = c; col <= formula_right_; ++col)
                    if (cell(row, col) == BAR) {
                        limit = std::min(limit, col);
                        break;
                    }
            }
            bool found = false;
            for (int col = limit; col >= c && !found; --col)
                for (int row = b.top_row; row < base && !found; ++row) {
                    const std::uint8_t above = cell(row, col);
                    if (above == BLANK) continue;
                    found = true;
                    if (above == '(' || above == '+' || above == '-' || above == '*') {
                        if (col == c) {
                            // Stands for a sign on the base line.
                            if (is_operator(ch)) return operator_sign(base, c, ch, code);
                            emit_implicit_times();
                            return open_or_read(column, r, c, ch, code);
                        }
                        end = col - 1;
                    } else {
                        end = col;
                    }
                }
        }
        ReadingBox power;
        power.closer = Closer::Exponent;
        power.top_row = b.top_row;
        power.bottom_row = b.bottom_row;
        power.left_column = c;
        power.right_column = end;
        power.column = c;
        open_box(power);
        if (last_written() == 'E') {
            unwrite_last();
            emit("EXP(");
        } else {
            emit("^(");
        }
        open_or_read(column, r, c, ch, code);
    }

    // A character below the base line: an index digit continuing a name,
    // or the start of something that belongs lower down.
    void index(const ColumnClass& column, int r, int c, char ch, std::uint8_t code) {
        ReadingBox& b = box();
        if (r > b.base_row + 1 && b.closer != Closer::None) {
            leave_column_to_enclosing();
            b.right_column = c - 1;
            end_box();
            return;
        }
        if (is_operator(ch)) return operator_sign(r, c, ch, code);
        if (ch == '(' || column.kind == ColumnKind::Bar || column.kind == ColumnKind::Root ||
            number_written_ || last_written() == ')') {
            emit_implicit_times();
            return open_or_read(column, r, c, ch, code);
        }
        if (!is_digit(code)) fail(WRITTEN_WRONG);
        emit(digit_character(code));
        advance(c + 1);
    }

    void fraction(int r, int c, int width) {
        const ReadingBox& b = box();
        ReadingBox numerator;
        numerator.kind = BoxKind::Fraction;
        numerator.stage = Stage::Numerator;
        numerator.top_row = b.top_row;
        numerator.bottom_row = r - 1;
        numerator.left_column = c;
        numerator.right_column = c + width - 1;
        numerator.column = c;
        numerator.bar_row = r;
        open_box(numerator);
        emit('(');
    }

    void root(int tick_row, int c) {
        const ReadingBox& b = box();
        // The index stands in the tick's column above the tick.
        int index_row = -1;
        for (int row = tick_row - 1; row >= b.top_row; --row)
            if (!blank(row, c)) {
                index_row = row;
                break;
            }
        SuffixText index_suffix;
        if (index_row < 0) {
            emit("SQR(");
        } else {
            const std::uint8_t index = cell(index_row, c);
            if (is_digit(index) && (digit_character(index) - '0') % 2 == 1) {
                const char odd[] = {'(', digit_character(index), ')', '$', '('};
                emit(std::string_view(odd, sizeof odd));  // odd root, keeping the sign
            } else if (is_digit(index) || (is_letter(index) && index != GREEK_GAMMA)) {
                const char name = is_digit(index) ? digit_character(index) : letter_character(index);
                const char power[] = {'(', '1', '/', name, ')'};
                index_suffix.assign(std::string_view(power, sizeof power));
                emit('(');
            } else {
                row_ = index_row;
                fail(WRITTEN_WRONG);
            }
        }
        // The rising stroke right of the tick ends in a corner, and the
        // vinculum runs right from the corner's row.
        int corner_row = -1;
        for (int row = tick_row; row >= b.top_row; --row)
            if (cell(row, c + 1) == ROOT_CORNER) {
                corner_row = row;
                break;
            }
        if (corner_row < 0) fail(BAD_ROOT);
        int vinculum_end = c + 1;
        while (vinculum_end + 1 <= formula_right_ && cell(corner_row, vinculum_end + 1) == BAR)
            ++vinculum_end;
        if (vinculum_end == c + 1) fail(BAD_ROOT);

        ReadingBox radicand;
        radicand.kind = BoxKind::Root;
        radicand.top_row = corner_row + 1;
        radicand.bottom_row = b.bottom_row;
        radicand.left_column = c + 2;
        radicand.right_column = vinculum_end;
        radicand.column = c + 2;
        open_box(radicand);
        suffix() = index_suffix;
    }

    // ---- Box end ----

    void end_box() {
        skip_count_ = 0;
        ReadingBox& b = box();
        if (b.kind == BoxKind::Fraction && b.stage == Stage::Numerator) {
            emit(")/(");
            b.open_parentheses = 0;  // the compiler reports what the numerator left open
            b.stage = Stage::Denominator;
            b.top_row = b.bar_row + 1;
            b.bottom_row = enclosing().bottom_row;
            b.column = b.left_column;
            return;
        }
        if (b.awaiting_log_base) fail(WRITTEN_WRONG);
        if (b.closer != Closer::None) emit(')');
        int next_column = b.column;
        switch (b.kind) {
        case BoxKind::Argument:
            if (!suffix().empty()) {
                emit('^');
                emit(suffix().view());
            }
            closed_argument_ = false;
            next_column = b.right_column + 1;
            break;
        case BoxKind::Root:
            emit(')');
            if (!suffix().empty()) {
                emit('^');
                emit(suffix().view());
            }
            break;
        case BoxKind::Fraction:
            emit(')');
            next_column = b.right_column + 1;
            break;
        case BoxKind::Plain: break;
        }
        if (b.open_parentheses != 0) fail(PARENTHESES_MISMATCH);
        close_level();
        if (level_ == 0) return;
        ReadingBox& outer = box();
        outer.column = next_column;
        // An exponent right after a bracketed argument still belongs to it:
        // the argument ends with the exponent.
        if (outer.kind == BoxKind::Argument && outer.stage == Stage::ArgumentClosed)
            outer.right_column = next_column - 1;
    }

    GridCells grid_;
    WindowRecord window_;
    int first_row_;

    // The formula's rectangle: nothing outside it is read.
    int area_top_ = 0, area_bottom_ = -1, area_left_ = 0, area_right_ = -1;
    int formula_right_ = 0;

    std::array<ReadingBox, READING_LEVELS + 1> boxes_{};  // level 0 unused
    std::array<SuffixText, READING_LEVELS + 1> suffixes_{};
    int level_ = 0;

    std::array<char, LINEAR_TEXT_LIMIT> text_{};
    std::size_t length_ = 0;

    int row_ = 0;      // the cell being read, for the cursor after an error
    int column_ = 0;
    bool modulus_opens_ = true;
    bool toggle_before_ = true;
    int skip_count_ = 0;
    bool number_written_ = false;
    bool closed_argument_ = false;
    bool implicit_times_ = false;
    int last_name_ = NO_NAME;
};

}  // namespace

FormulaReading read_formula(GridCells grid, const WindowRecord& window, std::uint8_t first_row) {
    return FormulaReader(grid, window, first_row).read();
}

FormulaReading translate_formula(EngineContext& workbench, const WindowRecord& window) {
    FormulaReading reading =
        read_formula(workbench.screen.grid(), window, workbench.editor.editor_cursor_row);
    if (reading.status == TRANSLATION_FAILED) {
        workbench.editor.editor_cursor_row = reading.cursor_row;
        workbench.editor.editor_cursor_col = reading.cursor_col;
    }
    return reading;
}

}  // namespace workbench
