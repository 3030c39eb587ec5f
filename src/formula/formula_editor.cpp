#include "formula/formula_editor.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "formula/drawing_keys.h"
#include "formula/formula_line.h"
#include "formula/formula_store.h"
#include "shell/grid_cursor.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/keyboard.h"
#include "shell/keystroke_file.h"
#include "shell/menus.h"
#include "shell/pointing.h"
#include "shell/printer.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "formula/engine_context.h"

namespace workbench {

namespace {

constexpr std::string_view ENLARGE_PROMPT = "Увеличить символ - TAB"_cp866;
constexpr std::string_view CHOOSE_NUMBER_PROMPT = "Выберите номер формулы"_cp866;
constexpr std::string_view NO_FORMULA = "Нет формулы!"_cp866;
constexpr std::string_view NOT_AVAILABLE_HERE = "Операция в этом окне недоступна"_cp866;
constexpr std::string_view NO_MEMORY = "Не хватает памяти"_cp866;
constexpr std::string_view WINDOW_TOO_SMALL = "Окно слишком мало!"_cp866;
constexpr std::string_view LINE_DOES_NOT_FIT = "Формула не помещается в окне"_cp866;

constexpr std::array<std::string_view, FORMULA_STORE_ENTRIES> FORMULA_NUMBERS = {"1", "2", "3",
                                                                                 "4"};

// Keys that type a character other than their own code.
struct TypedKey {
    KeyCode key;
    std::uint8_t character;
};
// act() searches this table before it takes a key as its own character, so the point always
// becomes a comma. In a window for whole numbers the point therefore types nothing, because that
// set has no comma. Alt-2 to Alt-9 follow Alt-1 in steps of 0x100, as the small digits follow each
// other in steps of 1.
constexpr TypedKey TYPED_KEYS[] = {
    {'.', ','},                                // the decimal comma
    {':', '/'},                                // division
    {KEY_ALT_0, SMALL_DIGIT_0},                // small digits for exponents and indices
    {KEY_ALT_1 + 0x000, SMALL_DIGIT_0 + 1},
    {KEY_ALT_1 + 0x100, SMALL_DIGIT_0 + 2},
    {KEY_ALT_1 + 0x200, SMALL_DIGIT_0 + 3},
    {KEY_ALT_1 + 0x300, SMALL_DIGIT_0 + 4},
    {KEY_ALT_1 + 0x400, SMALL_DIGIT_0 + 5},
    {KEY_ALT_1 + 0x500, SMALL_DIGIT_0 + 6},
    {KEY_ALT_1 + 0x600, SMALL_DIGIT_0 + 7},
    {KEY_ALT_1 + 0x700, SMALL_DIGIT_0 + 8},
    {KEY_ALT_1 + 0x800, SMALL_DIGIT_0 + 9},
};

// How Tab makes a sign taller, upwards in its own column. The first Tab
// draws `first` from row R - first_rows_up upwards; Tab number n >= 2 draws
// `later` from row R - n upwards (R: the sign's row). Glyphs bottom first.
struct Enlargement {
    std::uint8_t sign;
    std::array<std::uint8_t, 3> first;
    int first_count;
    int first_rows_up;
    std::array<std::uint8_t, 2> later;
    int later_count;
};
// With '(' in row 10, the first Tab draws bottom, middle and top in rows 10, 9 and 8. The second
// draws the middle over the old top in row 8 and a new top in row 7. A modulus bar has one glyph
// for every height, so each Tab adds just one more, first in row 9, then in row 8. For the root,
// each Tab turns the old corner into a middle piece and sets the corner one row higher.
constexpr Enlargement ENLARGEMENTS[] = {
    {'(', {LPAREN_BOTTOM, LPAREN_MIDDLE, LPAREN_TOP}, 3, 0, {LPAREN_MIDDLE, LPAREN_TOP}, 2},
    {')', {RPAREN_BOTTOM, RPAREN_MIDDLE, RPAREN_TOP}, 3, 0, {RPAREN_MIDDLE, RPAREN_TOP}, 2},
    {MODULUS_BAR, {MODULUS_BAR}, 1, 1, {MODULUS_BAR}, 1},
    {ROOT_TICK, {ROOT_STROKE_MIDDLE, ROOT_CORNER}, 2, 1, {ROOT_STROKE_MIDDLE, ROOT_CORNER}, 2},
};

// Null means that the sign cannot grow; type() uses this as its test before it calls enlarge().
const Enlargement* find_enlargement(std::uint8_t sign) {
    for (const Enlargement& e : ENLARGEMENTS)
        if (e.sign == sign) return &e;
    return nullptr;
}

// F3 repeats the cursor row's tall-sign parts on the inserted line so that
// parentheses and root strokes stay whole; everything else there is blanked.
// A modulus bar stays only where the bar continues upwards.
struct LineFixUp {
    std::uint8_t old_code;
    std::uint8_t new_code;
};
// Tops of signs are not listed, so a line inserted at a sign's top row opens above the sign and
// leaves its height alone. At a bottom row the old bottom moves down one row, and a middle piece
// fills the gap it leaves.
constexpr LineFixUp INSERTED_LINE_FIX_UPS[] = {
    {LPAREN_MIDDLE, LPAREN_MIDDLE},
    {RPAREN_MIDDLE, RPAREN_MIDDLE},
    {ROOT_STROKE_MIDDLE, ROOT_STROKE_MIDDLE},
    {LPAREN_BOTTOM, LPAREN_MIDDLE},
    {RPAREN_BOTTOM, RPAREN_MIDDLE},
    {ROOT_STROKE_BOTTOM, ROOT_STROKE_MIDDLE},
};

class FormulaEditor {
public:
    FormulaEditor(EngineContext& workbench, const WindowRecord& window, InputMode input_mode,
                  FieldExit border_stop, MenuWindow menu_window, std::string_view message)
        : workbench_(workbench),
          screen_(workbench.screen),
          window_(window),
          input_mode_(input_mode),
          border_stop_(border_stop),
          menu_window_(menu_window),
          opening_message_(message) {
        // The cells the editor may touch: the window, cut to the grid.
        area_ = window;
        area_.bottom = static_cast<std::uint8_t>(std::min<int>(window.bottom, GRID_ROWS - 1));
        area_.right = static_cast<std::uint8_t>(std::min<int>(window.right, GRID_COLUMNS - 1));
        top_ = area_.top;
        left_ = area_.left;
        bottom_ = area_.bottom;
        right_ = area_.right;
    }

    KeyCode run();

private:
    // What acting on one key leads to.
    enum class Next { Edit, Leave, ActOnKey };
    // key counts only with Leave, where run() returns it, and with ActOnKey, where run() passes it
    // to act() instead of reading a new one.
    struct Step {
        Next next = Next::Edit;
        KeyCode key = 0;
    };
    static constexpr Step keep_editing() { return {}; }

    KeyCode next_key();
    Step act(KeyCode key);
    Step type(std::uint8_t character);
    Step advance();
    Step border_rule(KeyCode key);
    Step leave(KeyCode key);
    Step enlarge(std::uint8_t sign);
    Step root_sign();
    Step draw_pasted_line();
    Step formula_store(KeyCode key);
    Step read_stored_formula(int number);

    void insert_column();
    void delete_column();
    void insert_line();
    void delete_line();
    void clear_columns(int first_col);
    void cells_changed();

    bool accepts(std::uint8_t character) const;
    bool row_is_empty(int row) const;
    bool inside(int row, int col) const {
        return row >= top_ && row <= bottom_ && col >= left_ && col <= right_;
    }
    void put(std::uint8_t code, int row, int col) {
        if (inside(row, col)) screen_.put_glyph(code, row, col);
    }
    std::uint8_t cell(int row, int col) const { return screen_.grid_cell(row, col); }
    void set_cell(int row, int col, std::uint8_t code) {
        if (inside(row, col)) screen_.set_grid_cell(row, col, code);
    }
    void load_window_colours() {
        screen_.colour_word =
            make_colour_word(colour_word_character(screen_.colour_word),
                             window_foreground(window_), window_background(window_));
    }
    void redraw();
    void show_message(std::string_view text);
    void show_prompt(std::string_view text);

    EngineContext& workbench_;
    Screen& screen_;
    // A copy: pasting a stored formula may overwrite a window-table entry.
    const WindowRecord window_;
    WindowRecord area_;
    int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
    const InputMode input_mode_;
    const FieldExit border_stop_;
    const MenuWindow menu_window_;
    // The caller's message, shown as editing starts.
    const std::string_view opening_message_;
    int row_ = 0, col_ = 0;
    // A message or a prompt is on the message line; the next key brings
    // the hint back.
    bool hint_covered_ = false;
    // The key being acted on typed into the last column.
    bool filled_ = false;
};

KeyCode FormulaEditor::run() {
    FormulaEditorState& editor = workbench_.editor;
    if (editor.editor_cursor_row == CURSOR_NOT_PLACED) {
        editor.editor_cursor_row = static_cast<std::uint8_t>((window_.top + window_.bottom + 1) / 2);
        editor.editor_cursor_col = window_.left;
    }
    row_ = editor.editor_cursor_row;
    col_ = editor.editor_cursor_col;
    // A recording failure announced while the tool read a key of its own
    // was taken back by that key; the line is this editor's now.
    take_failure_notice(workbench_);
    show_message(opening_message_);

    Step step;
    for (;;) {
        const KeyCode key = step.next == Next::ActOnKey ? step.key : next_key();
        filled_ = false;
        step = act(key);
        if (step.next == Next::Leave) {
            editor.left_when_filled = filled_ ? 1 : 0;
            return step.key;
        }
    }
}

KeyCode FormulaEditor::next_key() {
    draw_grid_cursor(workbench_, row_, col_);
    // The editor works in grid cells whatever the window's kind.
    WindowRecord cells = area_;
    cells.kind = GRID_WINDOW;
    const KeyCode key = read_key_pointed(workbench_, EditorPointing{cells, row_, col_});
    // A message, or the notice of a failed recording, stays until the next key.
    if (take_failure_notice(workbench_) || hint_covered_) {
        print_message_line(workbench_, workbench_.shared.message_window, workbench_.shared.editor_hint, Bell::Silent);
        hint_covered_ = false;
    }
    erase_grid_cursor(workbench_, row_, col_);
    load_window_colours();
    return key;
}

FormulaEditor::Step FormulaEditor::act(KeyCode key) {
    switch (key) {
    case KEY_UP:
        if (row_ > top_) { --row_; return keep_editing(); }
        return border_rule(key);
    case KEY_DOWN:
        if (row_ < bottom_) { ++row_; return keep_editing(); }
        return border_rule(key);
    case KEY_LEFT:
        if (col_ > left_) { --col_; return keep_editing(); }
        return border_rule(key);
    case KEY_RIGHT:
        if (col_ < right_) { ++col_; return keep_editing(); }
        return border_rule(key);
    case KEY_TAB:
        return border_rule(KEY_RIGHT);
    case KEY_SHIFT_TAB:
        return border_rule(KEY_LEFT);
    case KEY_ENTER:
    case KEY_ESC:
        return leave(key);
    case KEY_BACKSPACE:
        if (col_ > left_) {
            --col_;
            put(BLANK, row_, col_);
            workbench_.editor.formula_changed = 1;
        }
        return keep_editing();
    case INFINITY_SIGN:
        // Only the limit tool has a use for infinity; then every mode takes it.
        if (workbench_.editor.infinity_key_allowed != 1) return keep_editing();
        put(INFINITY_SIGN, row_, col_);
        workbench_.editor.formula_changed = 1;
        return advance();
    case KEY_ALT_K:
        return root_sign();
    case KEY_CTRL_V:
        return draw_pasted_line();
    case KEY_CARET:
        // "x^2" as a pupil types it on one line: up to the exponent's row.
        if ((input_mode_ == InputMode::ConstantExpression || input_mode_ == InputMode::Formula) &&
            row_ > top_)
            --row_;
        return keep_editing();
    case KEY_INS:
        insert_column();
        return keep_editing();
    case KEY_DEL:
        delete_column();
        return keep_editing();
    case KEY_F3:
        insert_line();
        return keep_editing();
    case KEY_F4:
        delete_line();
        return keep_editing();
    case KEY_F5:
        clear_columns(left_);
        return keep_editing();
    case KEY_F6:
        clear_columns(col_);
        return keep_editing();
    case KEY_F1:
    case KEY_F2:
        return formula_store(key);
    case KEY_F10:
        // A copy that could not be written is reported on the message line.
        if (const std::string_view failure = print_screen_region(workbench_, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
            !failure.empty())
            show_message(failure);
        return keep_editing();
    default:
        break;
    }
    for (const TypedKey& typed : TYPED_KEYS)
        if (typed.key == key) return type(typed.character);
    // Every other byte types its character where the input mode takes it:
    // a recorded byte 11 is the bare root tick, bytes 1 .. 10 the small
    // digits. Ctrl-C alone types nothing.
    if (key < 256 && key != KEY_CTRL_C) return type(static_cast<std::uint8_t>(key));
    return keep_editing();
}

// The sets stand one after another with no terminator between them, so the length comes from the
// start of the next set: mode 2 begins at offset 26 and mode 3 at 37, which gives 11 characters.
// The extra last entry of the table gives mode 5 its end.
bool FormulaEditor::accepts(std::uint8_t character) const {
    const auto mode = static_cast<std::size_t>(input_mode_);
    if (mode >= INPUT_MODES) return false;
    const auto& table = workbench_.editor.input_class_table;
    const std::string_view set(table[mode], static_cast<std::size_t>(table[mode + 1] - table[mode]));
    return set.find(static_cast<char>(character)) != std::string_view::npos;
}

FormulaEditor::Step FormulaEditor::type(std::uint8_t character) {
    // Caps Lock must not leave a pupil with a dead keyboard.
    if (character >= 'A' && character <= 'Z') character = static_cast<std::uint8_t>(character - 'A' + 'a');
    if (!accepts(character)) return keep_editing();
    put(character, row_, col_);
    workbench_.editor.formula_changed = 1;
    // Three rows above the sign leave room for at least one enlargement.
    if (find_enlargement(character) != nullptr && row_ > window_.top + 2)
        return enlarge(character);
    return advance();
}

FormulaEditor::Step FormulaEditor::advance() {
    if (col_ < right_) {
        ++col_;
        return keep_editing();
    }
    filled_ = true;
    return border_rule(KEY_RIGHT);
}

// Leaving is still subject to leave(), which can refuse when the window is empty.
FormulaEditor::Step FormulaEditor::border_rule(KeyCode key) {
    if (border_stop_ == FieldExit::BorderStops) return keep_editing();
    return leave(key);
}

bool FormulaEditor::row_is_empty(int row) const {
    const int width = right_ - left_ + 1;
    for (int i = 0; i < width; ++i)
        if (cell(row, left_ + i) != workbench_.editor.blank_row[static_cast<std::size_t>(i)])
            return false;
    return true;
}

// Looks for the first row in use from the top and leaves it in editor_cursor_row for the caller.
// In a window of rows 5 to 9 with its highest glyph in row 7 that is 7; with no glyph at all it is
// 10. An empty window can be left by Esc, or by any leaving key when empty_formula_allowed is 1;
// otherwise the message appears and editing goes on with row_ and col_ unchanged.
FormulaEditor::Step FormulaEditor::leave(KeyCode key) {
    FormulaEditorState& editor = workbench_.editor;
    for (int r = top_; r <= bottom_; ++r) {
        editor.editor_cursor_row = static_cast<std::uint8_t>(r);
        if (!row_is_empty(r)) return {Next::Leave, key};
    }
    editor.editor_cursor_row = static_cast<std::uint8_t>(window_.bottom + 1);
    if (key == KEY_ESC || editor.empty_formula_allowed == 1) return {Next::Leave, key};
    show_message(NO_FORMULA);
    return keep_editing();
}

FormulaEditor::Step FormulaEditor::enlarge(std::uint8_t sign) {
    const Enlargement& enlargement = *find_enlargement(sign);
    const int sign_row = row_;
    for (int n = 1;; ++n) {
        show_prompt(ENLARGE_PROMPT);
        draw_grid_cursor(workbench_, row_, col_);
        const KeyCode key = read_key(workbench_);
        erase_grid_cursor(workbench_, row_, col_);
        load_window_colours();

        if (key != KEY_TAB) {
            workbench_.editor.formula_changed = 1;
            // Right moves on by itself; any other key is taken after the sign.
            if (key != KEY_RIGHT && col_ < right_) ++col_;
            return {Next::ActOnKey, key};
        }
        const bool first = n == 1;
        const std::uint8_t* glyphs = first ? enlargement.first.data() : enlargement.later.data();
        const int count = first ? enlargement.first_count : enlargement.later_count;
        const int start_row = sign_row - (first ? enlargement.first_rows_up : n);
        if (start_row - (count - 1) < window_.top) {
            // No room above: the sign stays as it is, the cursor on it.
            workbench_.editor.formula_changed = 1;
            return keep_editing();
        }
        for (int i = 0; i < count; ++i) put(glyphs[i], start_row - i, col_);
    }
}

FormulaEditor::Step FormulaEditor::root_sign() {
    if (input_mode_ != InputMode::ConstantExpression && input_mode_ != InputMode::Formula)
        return keep_editing();
    // The stroke needs the row above and the column to the right.
    if (row_ <= window_.top || col_ >= right_) return keep_editing();
    put(ROOT_TICK, row_, col_);
    ++col_;
    put(ROOT_STROKE_BOTTOM, row_, col_);
    put(ROOT_CORNER, row_ - 1, col_);
    workbench_.editor.formula_changed = 1;
    return enlarge(ROOT_TICK);
}

// A formula pasted as one line replaces the window's contents: drawn by the
// keys that draw it, typed for the user, so that a recording keeps them.
FormulaEditor::Step FormulaEditor::draw_pasted_line() {
    const std::optional<std::string> text = take_pasted_text(workbench_);
    if (!text) return keep_editing();
    const DrawingWindow shape{bottom_ - top_ + 1, right_ - left_ + 1, input_mode_,
                              border_stop_ != FieldExit::BorderStops,
                              workbench_.editor.infinity_key_allowed == 1};
    const LineDrawing drawing = draw_formula_line(*text, shape);
    std::optional<std::vector<KeyCode>> keys;
    if (drawing.drawn())
        keys = keys_for_drawing(drawing.cells, shape, {row_ - top_, col_ - left_},
                                {drawing.cursor_row, drawing.cursor_col});
    if (!keys) {
        // The message names what and where; the window stays as it was.
        show_message(drawing.drawn() ? LINE_DOES_NOT_FIT : std::string_view(drawing.message));
        return keep_editing();
    }
    type_for_user(workbench_, *keys);
    return keep_editing();
}

void FormulaEditor::cells_changed() {
    redraw();
    workbench_.editor.formula_changed = 1;
}

// Clears the area first, so only cells that are not blank need drawing. The bounds can be crossed
// when the window begins beyond the grid; then there is nothing to draw.
void FormulaEditor::redraw() {
    if (top_ > bottom_ || left_ > right_) return;
    screen_.fill_window(area_);
    load_window_colours();
    for (int r = top_; r <= bottom_; ++r)
        for (int c = left_; c <= right_; ++c)
            if (cell(r, c) != BLANK) screen_.put_glyph(cell(r, c), r, c);
}

// Moves each row right from the cursor column on, and what stood in the last column is lost. With
// the cursor on the second cell of a three-cell bar the bar grows to four; on its first cell, with
// no bar or root corner to the left, it moves whole and a blank opens before it.
void FormulaEditor::insert_column() {
    if (!inside(row_, col_)) return;
    for (int r = top_; r <= bottom_; ++r) {
        // Runs from the right so that each cell is read before it is overwritten. Afterwards the
        // cursor column still holds its old code, which the test for a bar relies on.
        for (int c = right_; c > col_; --c) set_cell(r, c, cell(r, c - 1));
        // A bar that the cursor column cuts through stays joined.
        const bool bar_goes_on = cell(r, col_) == BAR && col_ > left_ &&
                                 (cell(r, col_ - 1) == BAR || cell(r, col_ - 1) == ROOT_CORNER);
        if (!bar_goes_on) set_cell(r, col_, BLANK);
    }
    cells_changed();
}

// Closes the gap from the right, copying from the cursor column onwards so that no cell is
// overwritten before it is read, and blanks the last column.
void FormulaEditor::delete_column() {
    if (!inside(row_, col_)) return;
    for (int r = top_; r <= bottom_; ++r) {
        for (int c = col_; c < right_; ++c) set_cell(r, c, cell(r, c + 1));
        set_cell(r, right_, BLANK);
    }
    cells_changed();
}

// Pushes the cursor row and those below it down by one, bottom row first, and loses the old bottom
// row. The cursor row keeps its old codes until the second loop, which chooses from them what the
// new line must hold.
void FormulaEditor::insert_line() {
    if (!inside(row_, col_)) return;
    for (int r = bottom_; r > row_; --r)
        for (int c = left_; c <= right_; ++c) set_cell(r, c, cell(r - 1, c));
    for (int c = left_; c <= right_; ++c) {
        const std::uint8_t old_code = cell(row_, c);
        std::uint8_t new_code = BLANK;
        for (const LineFixUp& fix_up : INSERTED_LINE_FIX_UPS)
            if (fix_up.old_code == old_code) new_code = fix_up.new_code;
        // A modulus bar looks the same at its top and in its middle, so only the row above tells
        // them apart. That row lies outside the moved part and still holds its old codes.
        if (old_code == MODULUS_BAR && row_ > top_ && cell(row_ - 1, c) == MODULUS_BAR)
            new_code = MODULUS_BAR;
        set_cell(row_, c, new_code);
    }
    cells_changed();
}

// Works from the cursor row down, so each row is copied before it is replaced; the bottom row
// becomes blank.
void FormulaEditor::delete_line() {
    if (!inside(row_, col_)) return;
    for (int r = row_; r < bottom_; ++r)
        for (int c = left_; c <= right_; ++c) set_cell(r, c, cell(r + 1, c));
    for (int c = left_; c <= right_; ++c) set_cell(bottom_, c, BLANK);
    cells_changed();
}

// F5 from the left column, F6 from the cursor's.
void FormulaEditor::clear_columns(int first_col) {
    for (int r = top_; r <= bottom_; ++r)
        for (int c = std::max(first_col, left_); c <= right_; ++c) set_cell(r, c, BLANK);
    cells_changed();
}

FormulaEditor::Step FormulaEditor::formula_store(KeyCode key) {
    if (menu_window_ == MenuWindow::None) {
        show_message(NOT_AVAILABLE_HERE);
        return keep_editing();
    }
    FormulaEditorState& editor = workbench_.editor;
    const bool reading = key == KEY_F1;
    show_prompt(CHOOSE_NUMBER_PROMPT);
    // F2 offers the next free-running number, F1 the one written last.
    const int last = editor.last_stored_number % FORMULA_STORE_ENTRIES;
    const int offered = reading ? (last == 0 ? FORMULA_STORE_ENTRIES - 1 : last - 1) : last;
    const int menu = static_cast<int>(menu_window_);
    const MenuChoice chosen =
        menu_select(workbench_, menu, FORMULA_NUMBERS, FORMULA_STORE_ENTRIES, offered, MenuRedraw::Redraw);
    clear_window_rows(workbench_, menu, ALL_ROWS);
    if (!chosen) return keep_editing();
    const int number = *chosen;

    if (reading) return read_stored_formula(number);
    if (store_formula(workbench_, window_, number))
        editor.last_stored_number = static_cast<std::uint8_t>((number + 1) % FORMULA_STORE_ENTRIES);
    else
        show_message(NO_MEMORY);
    return keep_editing();
}

FormulaEditor::Step FormulaEditor::read_stored_formula(int number) {
    const StoredFormula& entry = workbench_.editor.formula_store[static_cast<std::size_t>(number)];
    if (entry.bytes[0] == 0) {
        show_message(NO_FORMULA);
        return keep_editing();
    }
    const int stored_top = entry.bytes[2], stored_left = entry.bytes[3];
    const int stored_bottom = entry.bytes[4], stored_right = entry.bytes[5];
    if (stored_bottom - stored_top > bottom_ - top_ || stored_right - stored_left > right_ - left_) {
        show_message(WINDOW_TOO_SMALL);
        return keep_editing();
    }
    clear_columns(left_);
    // Centred vertically, from the window's left column, in its stored colours.
    const int first_row = top_ + ((bottom_ - top_) - (stored_bottom - stored_top)) / 2;
    paste_formula(screen_, std::span<const std::uint8_t>(entry.bytes), first_row, left_, PasteMode::WindowsAndGlyphs);
    workbench_.editor.formula_changed = 1;
    return keep_editing();
}

// No message (or one that reads as the hint) shows the hint; any other
// rings the bell, until the next key.
void FormulaEditor::show_message(std::string_view text) {
    const SharedValues& shared = workbench_.shared;
    if (text.empty() || text == shared.editor_hint) {
        print_message_line(workbench_, shared.message_window, shared.editor_hint, Bell::Silent);
    } else {
        print_message_line(workbench_, shared.message_window, text, Bell::Ring);
        hint_covered_ = true;
    }
}

void FormulaEditor::show_prompt(std::string_view text) {
    print_message_line(workbench_, workbench_.shared.message_window, text, Bell::Silent);
    hint_covered_ = true;
}

}  // namespace

KeyCode edit_formula(EngineContext& workbench, const WindowRecord& window, InputMode input_mode,
                     FieldExit border_stop, MenuWindow menu_window, std::string_view message) {
    return FormulaEditor(workbench, window, input_mode, border_stop, menu_window, message).run();
}

}  // namespace workbench
