/*
 * Drives the formula editor and the formula store with scripted key presses, then compares the
 * window, the message line, the bell count and the editor's state with expected values. The base
 * fixture loads a fixed screen of eight windows, queues the keys, runs the editor until it returns
 * or the keys run out, and reads the window back as text. Two tables feed parameterised tests
 * along that same path, while the single tests often call the editor several times in a row to
 * check what survives between calls. The working cursor is kept in the shared editor state after a
 * call returns, so a test that edits again may first have to mark it unplaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formula/editor_keys.h"
#include "formula/formula_editor.h"
#include "formula/formula_store.h"
#include "grid_picture.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/screen_description.h"
#include "shell/screen_dump.h"
#include "test_folder.h"
#include "typed_keys.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::picture;
using testing::repeated;
using testing::small_digit;
using testing::TypedKeys;
using testing::window_picture;
using testing::WorkbenchFixture;

// The windows of the test screen, by number.
constexpr int FORMULA = 0;   // 7 rows x 12 columns: the cursor starts on row top + 3
// One row of 11 columns. Tests rely on both: signs that need rows above have no room here, and the
// eleventh character typed fills the field.
constexpr int ONE_ROW = 1;
constexpr int WIDE = 2;      // three full-width rows, for the store's limit
constexpr int LARGE = 3;     // 9 rows x 21 columns
constexpr int MESSAGES = 4;  // text row 24
// The window has four text rows, one for each store entry, 0 to 3.
constexpr MenuWindow MENU = menu_in_window(5);  // the formula numbers of F1 and F2
constexpr int KEY_NAMES = 6;
constexpr int KEY_TEXTS = 7;

// The position in the window list is the window's number, so the order must match the constants
// above. The arguments run first row, last row, first column, last column, colours: 10, 16, 40, 51
// gives 7 rows of 12 columns, and the middle row is 13. Many expected pictures and absolute cursor
// values below depend on these numbers.
constexpr auto TEST_SCREEN = describe_screen(
    0, {},
    {grid_window(10, 16, 40, 51, 0x1F), grid_window(30, 30, 40, 50, 0x1F),
     grid_window(40, 42, 0, 79, 0x1F), grid_window(20, 28, 40, 60, 0x2F),
     text_window(24, 24, 0, 79, 0x07), text_window(1, 4, 70, 72, 0x1E),
     text_window(0, 19, 0, 8, 0x07), text_window(0, 19, 9, 35, 0x07)},
    {}, {});

// Message texts are compared as CP866, one byte per character cell, which is how the message line
// is read back. The window pictures in the tables are plain literals without the suffix, so the
// two kinds of expected text must not be mixed.
constexpr std::string_view HINT = "Напишите формулу и нажмите Enter"_cp866;

// Common ground for the tests: the workbench fixture supplies the bench, the scripted platform and
// the readers of the screen, and this class adds short ways to draw a window, run the editor on it
// and read it back. gtest builds a new object for each test, so state carries over only between
// calls made inside one test.
class FormulaEditorTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        load_screen(bench.screen, TEST_SCREEN);
        // The editor writes its hint and its messages to the window with this number. The checks
        // of the message line need it to be the one on text row 24.
        bench.shared.message_window = MESSAGES;
    }
    const WindowRecord& window(int win) const { return bench.screen.window_table[win]; }

    // The editor's answer, or nothing when it was still editing as the keys ran out.
    std::optional<KeyCode> edit(int win, InputMode mode, const TypedKeys& keys,
                                FieldExit border_stop = FieldExit::BorderStops,
                                MenuWindow menu_window = MENU, std::string_view message = {}) {
        // The keys are queued before the editor starts, because the call does not come back until
        // a key leaves the editor or none is left.
        for (int key : keys.codes) platform.type_key(key);
        try {
            return edit_formula(bench, window(win), mode, border_stop, menu_window, message);
        } catch (const ProgramEnd&) {
            // The scripted platform ends the program once its keys are used up. Turning that into
            // an empty result lets a test check the screen in mid-edit, for instance while a
            // message or the number menu is still up, which a normal return could not show.
            return std::nullopt;
        }
    }
    // Puts text straight into the window without going through the editor. Only the screen and the
    // window are passed on, so the cursor has to be set separately where its place matters.
    void draw(int win, std::initializer_list<std::string_view> lines) {
        std::string text;
        for (std::string_view line : lines) (text += line) += '\n';
        testing::draw_picture(bench.screen, window(win), text);
    }
    std::string shows(int win) const { return window_picture(bench.screen, window(win)); }
    // Puts the working cursor at a cell relative to the window.
    void place_cursor(int win, int row, int col) {
        // The editor keeps its cursor in screen coordinates, not relative to the window. Row 3,
        // column 2 of FORMULA becomes 13 and 42.
        bench.editor.editor_cursor_row = static_cast<std::uint8_t>(window(win).top + row);
        bench.editor.editor_cursor_col = static_cast<std::uint8_t>(window(win).left + col);
    }
};

// ---- Scripted cases: keys into one window, the window's picture afterwards ----

struct KeyCase {
    // Becomes part of the gtest test name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Decides which characters are taken. A refused key types nothing and leaves the cursor where
    // it is: "a1+*-" in Sign mode leaves "+-" in adjoining cells.
    InputMode mode = InputMode::Formula;
    TypedKeys keys;
    std::optional<KeyCode> result;  // nothing: still editing when the keys ran out
    // Needs a string for each row of the window, empty ones included, since the comparison covers
    // the whole window. Trailing blanks may be left out.
    std::vector<std::string_view> expected;  // the window's rows, top first
    int win = FORMULA;
    // With BorderStops an arrow at the edge does nothing. With DialogField it ends the editing and
    // is returned as the result, Tab being reported as Right and Shift+Tab as Left, unless the
    // window is empty: then the editor complains and goes on.
    FieldExit border_stop = FieldExit::BorderStops;
    // An empty list means that nothing is drawn. The list may be shorter than the window, as the
    // rows not given are blank already.
    std::vector<std::string_view> before{};  // drawn before editing
    // Left at -1, the case checks the editor's own starting place, the middle row and the left
    // column. Cases that draw a formula first set both values, because the column and line
    // operations depend on the exact cell.
    int cursor_row = -1, cursor_col = 0;     // relative; -1 leaves it unplaced
    std::string_view message = HINT;         // the message line at the end
    // The total over the whole case, counted from a fresh fixture. Refusals ring once, while the
    // enlargement prompt, the number prompt and the hint are silent.
    int bells = 0;
    // When set, "~" types the infinity sign whatever the mode, even in Integer and Sign. When zero
    // the key is ignored.
    std::uint8_t infinity_key_allowed = 0;
    // When set, Enter leaves an empty window instead of ringing the bell and going on with the
    // editing.
    std::uint8_t empty_formula_allowed = 0;
    // With None there is nowhere to show the formula numbers, so F2 is refused with a message and
    // the bell.
    MenuWindow menu_window = MENU;
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// KeyCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Builds the text form that the window reader returns: each row without its trailing blanks and
// closed by a newline, so that short rows in a table compare equal.
std::string joined(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::string_view line : lines) {
        std::string text(line);
        // For a row that is empty or all blanks the search returns npos, and npos + 1 wraps to 0,
        // so the whole row is erased and only its newline is left.
        text.erase(text.find_last_not_of(' ') + 1);
        out += text + '\n';
    }
    return out;
}

constexpr std::string_view ENLARGE = "Увеличить символ - TAB"_cp866;
constexpr std::string_view NO_FORMULA = "Нет формулы!"_cp866;

// Rows written without field names depend on the order of the fields in KeyCase, and the named
// ones must follow that order too, so a new field belongs at the end with a default. To read a
// row, follow the cursor from row 3, column 0. In "x^2", Down, "+1" the x moves it to column 1,
// "^" lifts it to row 2, the 2 moves it to column 2, and Down brings it back to row 3, where "+1"
// starts: hence "x +1" with the 2 above the gap.
const KeyCase KEY_CASES[] = {
    // Typing and the input modes.
    {"TypingMovesRight", InputMode::Formula, {"x+1", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "x+1", "", "", ""}},
    {"ColonTypesSlash", InputMode::Formula, {"a:b", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "a/b", "", "", ""}},
    // Control bytes that are no editor key type their character where the
    // mode takes it (1 and 10 are the small 0 and 9, 11 the root tick), and
    // nothing where it does not (31); Ctrl-C never. Alt + 2 is the small 2.
    {"ControlBytesTypeWhereTheModeTakesThem", InputMode::Formula,
     {"x", KEY_CTRL_C, 1, 10, 11, 31, "y", KEY_ALT_1 + 0x100, KEY_ENTER}, KEY_ENTER,
     {"", "", "", "x⁰⁹√y²", "", "", ""}},
    {"SignModeTakesOnlySigns", InputMode::Sign, {"a1+*-", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "+-", "", "", ""}},
    {"VariableModeRefusesTheConstants", InputMode::Variable, {"epz1", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "z", "", "", ""}},
    {"IntegerModeIgnoresCommaAndPoint", InputMode::Integer, {"1,2.3 4", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "123 4", "", "", ""}},
    {"DecimalModePointTypesComma", InputMode::Decimal, {"1.5,2", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "1,5,2", "", "", ""}},
    {"CapsLockLettersAreLowerCase", InputMode::Formula, {"XyZ", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "xyz", "", "", ""}},
    {"CapsLockConstants", InputMode::ConstantExpression, {"PEX", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "πe", "", "", ""}},
    {"CapsLockInVariableMode", InputMode::Variable, {"EPQ", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "q", "", "", ""}},
    {"AltDigitsTypeSmallDigits", InputMode::Formula, {"x", small_digit(2), small_digit(0), KEY_ENTER},
     KEY_ENTER, {"", "", "", "x²⁰", "", "", ""}},
    {"SmallDigitsOnlyInExpressionModes", InputMode::Decimal, {small_digit(2), "2", KEY_ENTER},
     KEY_ENTER, {"", "", "", "2", "", "", ""}},
    {"InfinityIgnoredWithoutTheLimitTool", InputMode::Formula, {"~1", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "1", "", "", ""}},
    {.name = "InfinityInEveryModeInTheLimitTool", .mode = InputMode::Integer, .keys = {"~1", KEY_ENTER},
     .result = KEY_ENTER, .expected = {"", "", "", "∞1", "", "", ""}, .infinity_key_allowed = 1},
    {.name = "InfinityInSignMode", .mode = InputMode::Sign, .keys = {"~", KEY_ENTER},
     .result = KEY_ENTER, .expected = {"", "", "", "∞", "", "", ""}, .infinity_key_allowed = 1},
    {"BackspaceStopsAtTheLeftColumn", InputMode::Formula,
     {"xy", KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, "z", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "z", "", "", ""}},
    // "^" goes up half a line, where an exponent stands; it types nothing.
    {"CaretRisesToTheExponentRow", InputMode::Formula, {"x^2", KEY_DOWN, "+1", KEY_ENTER}, KEY_ENTER,
     {"", "", " 2", "x +1", "", "", ""}},
    {"CaretStopsAtTheTopRow", InputMode::ConstantExpression, {"2^^^^3", KEY_ENTER}, KEY_ENTER,
     {" 3", "", "", "2", "", "", ""}},
    {.name = "CaretNeverLeavesADialogField", .keys = {"2^^^^3"}, .result = std::nullopt,
     .expected = {" 3", "", "", "2", "", "", ""}, .border_stop = FieldExit::DialogField},
    {"CaretOnlyInExpressionModes", InputMode::Decimal, {"2^3", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "23", "", "", ""}},
    {"ExtendedKeysAreIgnored", InputMode::Formula, {"x", 0x3B00 + 0x0A00, 0x4700, "y", KEY_ENTER},
     KEY_ENTER, {"", "", "", "xy", "", "", ""}},

    // The window's border.
    {.name = "OneRowWindowNeverEnlargesNorTakesRoots", .keys = {"(|", KEY_ALT_K, "x", KEY_TAB, KEY_ENTER},
     .result = KEY_ENTER, .expected = {"(|x"}, .win = ONE_ROW},
    {"RightmostColumnOfASingleWindowIsOverwritten", InputMode::Formula,
     {repeated(KEY_RIGHT, 11), "ab", KEY_RIGHT, KEY_ENTER}, KEY_ENTER,
     {"", "", "", "           b", "", "", ""}},
    {.name = "RightmostColumnOfADialogFieldLeaves", .keys = {repeated(KEY_RIGHT, 11), "a", "b"},
     .result = KEY_RIGHT, .expected = {"", "", "", "           a", "", "", ""}, .border_stop = FieldExit::DialogField},
    {"ArrowsTabAndShiftTabStopAtTheBorder", InputMode::Formula,
     {"x", KEY_TAB, KEY_SHIFT_TAB, KEY_LEFT, KEY_LEFT, repeated(KEY_UP, 4), "y",
      repeated(KEY_DOWN, 7), repeated(KEY_RIGHT, 12), "z", KEY_ENTER},
     KEY_ENTER, {"y", "", "", "x", "", "", "           z"}},
    {.name = "LeftLeavesADialogField", .keys = {"x", KEY_LEFT, KEY_LEFT}, .result = KEY_LEFT,
     .expected = {"", "", "", "x", "", "", ""}, .border_stop = FieldExit::DialogField},
    {.name = "UpLeavesADialogField", .keys = {"x", repeated(KEY_UP, 4)}, .result = KEY_UP,
     .expected = {"", "", "", "x", "", "", ""}, .border_stop = FieldExit::DialogField},
    {.name = "DownLeavesADialogField", .keys = {"x", repeated(KEY_DOWN, 4)}, .result = KEY_DOWN,
     .expected = {"", "", "", "x", "", "", ""}, .border_stop = FieldExit::DialogField},
    {.name = "TabLeavesADialogFieldAsRight", .keys = {"x", KEY_TAB}, .result = KEY_RIGHT,
     .expected = {"", "", "", "x", "", "", ""}, .border_stop = FieldExit::DialogField},
    {.name = "ShiftTabLeavesADialogFieldAsLeft", .keys = {"x", KEY_RIGHT, KEY_SHIFT_TAB},
     .result = KEY_LEFT, .expected = {"", "", "", "x", "", "", ""}, .border_stop = FieldExit::DialogField},
    {.name = "AnEmptyDialogFieldIsNotLeftByAnArrow", .keys = {KEY_LEFT}, .result = std::nullopt,
     .expected = {"", "", "", "", "", "", ""}, .border_stop = FieldExit::DialogField, .message = NO_FORMULA, .bells = 1},

    // Leaving.
    {.name = "EnterOnAnEmptyWindowKeepsEditing", .keys = {KEY_ENTER}, .result = std::nullopt,
     .expected = {"", "", "", "", "", "", ""}, .message = NO_FORMULA, .bells = 1},
    {.name = "TheMessageGoesAtTheNextKey", .keys = {KEY_ENTER, "x"}, .result = std::nullopt,
     .expected = {"", "", "", "x", "", "", ""}, .bells = 1},
    {.name = "EnterOnAnEmptyNumberTableCell", .keys = {KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "", "", "", "", "", ""}, .empty_formula_allowed = 1},
    {"EscOnAnEmptyWindowReturns", InputMode::Formula, {KEY_ESC}, KEY_ESC, {"", "", "", "", "", "", ""}},

    // The enlargement prompt: the cursor starts on row top + 3.
    {.name = "ParenthesisOffersTheEnlargement", .keys = {"(", KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "", "", "(", "", "", ""}, .message = ENLARGE},
    {"FirstTabDrawsThreeGlyphs", InputMode::Formula, {"(", KEY_TAB, "x", KEY_ENTER}, KEY_ENTER,
     {"", "⎛", "⎜", "⎝x", "", "", ""}},
    {"SecondTabReachesTheTopRow", InputMode::Formula, {"(", KEY_TAB, KEY_TAB, "x", KEY_ENTER}, KEY_ENTER,
     {"⎛", "⎜", "⎜", "⎝x", "", "", ""}},
    // The third Tab finds no room: the cursor stays on the parenthesis.
    {"ThirdTabLeavesTheCursorOnTheSign", InputMode::Formula,
     {"(", KEY_TAB, KEY_TAB, KEY_TAB, "x", KEY_ENTER}, KEY_ENTER,
     {"⎛", "⎜", "⎜", "x", "", "", ""}},
    {"RightEndsThePromptByMovingRight", InputMode::Formula, {")", KEY_TAB, KEY_RIGHT, "x", KEY_ENTER},
     KEY_ENTER, {"", "⎞", "⎟", "⎠x", "", "", ""}},
    {.name = "ModulusBarGrowsOneRowPerTab",
     .keys = {"|", KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_RIGHT, "x|", KEY_ENTER},
     .result = KEY_ENTER, .expected = {"|", "|", "|", "|x|", "", "", ""}, .message = ENLARGE},
    // Alt+K draws the whole root sign; Tab makes its stroke one row taller.
    {"RootSignFromAltKGrowsWithTab", InputMode::Formula, {KEY_ALT_K, KEY_TAB, "x", KEY_ENTER},
     KEY_ENTER, {"", " ┌", " ╎", "√╵x", "", "", ""}},
    // The root tick's own byte (Ctrl+K, or a recorded 11) is the bare tick,
    // and Tab stacks the stroke above it in its column.
    {"TheRootTicksByteTypesTheBareTick", InputMode::Formula, {ROOT_TICK, "x", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "√x", "", "", ""}},
    {"TabStacksTheStrokeAboveATypedTick", InputMode::ConstantExpression, {ROOT_TICK, KEY_TAB, "2", KEY_ENTER},
     KEY_ENTER, {"", "┌", "╎", "√2", "", "", ""}},
    {"TheRootTicksByteOnlyInExpressionModes", InputMode::Decimal, {ROOT_TICK, "1", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "1", "", "", ""}},
    // A small digit's byte types it, as Alt with the digit does; Ctrl-C,
    // the small 2's byte, alone types nothing.
    {"ASmallDigitsByteTypesIt", InputMode::Formula, {"x", SMALL_DIGIT_0 + 4, KEY_ENTER}, KEY_ENTER,
     {"", "", "", "x⁴", "", "", ""}},
    {"CtrlCTypesNothing", InputMode::Formula, {"x", KEY_CTRL_C, "y", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "xy", "", "", ""}},
    {"NoPromptOnRowTopPlusTwo", InputMode::Formula, {KEY_UP, "(", KEY_TAB, KEY_ENTER}, KEY_ENTER,
     {"", "", "(", "", "", "", ""}},
    {.name = "PromptEndedByRightAtADialogFieldsEnd",
     .keys = {repeated(KEY_RIGHT, 11), "(", KEY_RIGHT},
     .result = KEY_RIGHT, .expected = {"", "", "", "           (", "", "", ""}, .border_stop = FieldExit::DialogField,
     .message = ENLARGE},

    // Alt-K: the root sign, in modes 4 and 5.
    {"RootSignStartsTheRadicandTwoColumnsRight", InputMode::Formula, {KEY_ALT_K, "x", KEY_ENTER}, KEY_ENTER,
     {"", "", " ┌", "√╵x", "", "", ""}},
    {"RootStrokeGrowsWithTab", InputMode::ConstantExpression,
     {KEY_ALT_K, KEY_TAB, KEY_RIGHT, "2", KEY_ENTER}, KEY_ENTER,
     {"", " ┌", " ╎", "√╵2", "", "", ""}},
    {"RootSignOnlyInExpressionModes", InputMode::Decimal, {KEY_ALT_K, "1", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "1", "", "", ""}},
    {"RootSignIgnoredOnTheTopRow", InputMode::Formula,
     {repeated(KEY_UP, 3), KEY_ALT_K, "x", KEY_ENTER}, KEY_ENTER, {"x", "", "", "", "", "", ""}},
    {"RootSignOnRowTopPlusOneHasNoRoomToGrow", InputMode::Formula,
     {repeated(KEY_UP, 2), KEY_ALT_K, KEY_TAB, "x", KEY_ENTER}, KEY_ENTER,
     {" ┌", "√x", "", "", "", "", ""}},
    {"RootSignIgnoredInTheRightmostColumn", InputMode::Formula,
     {repeated(KEY_RIGHT, 11), KEY_ALT_K, "x", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "           x", "", "", ""}},

    // Column and line operations.
    {.name = "InsertInsideAFractionBarKeepsItJoined", .keys = {KEY_INS, KEY_ENTER},
     .result = KEY_ENTER, .expected = {"", "", " a b", "______", " c", "", ""},
     .before = {"", "", " ab", "_____", " c"}, .cursor_row = 3, .cursor_col = 2},
    {.name = "InsertAtABarsFirstCellMovesIt", .keys = {KEY_INS, KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "", "  ab", " _____", "  c", "", ""},
     .before = {"", "", " ab", "_____", " c"}, .cursor_row = 3, .cursor_col = 0},
    {.name = "InsertAfterARootCornerKeepsTheVinculum", .keys = {KEY_INS, KEY_ENTER},
     .result = KEY_ENTER, .expected = {"", "", " ┌____", "√╵ x+1", "", "", ""},
     .before = {"", "", " ┌___", "√╵x+1"}, .cursor_row = 2, .cursor_col = 2},
    {.name = "InsertLosesTheRightmostColumn", .keys = {KEY_INS, KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "", "", " abcdefghijk", "", "", ""},
     .before = {"", "", "", "abcdefghijkl"}, .cursor_row = 3, .cursor_col = 0},
    {.name = "DeleteShortensAFractionBar", .keys = {KEY_DEL, KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "", " a", "____", " c", "", ""},
     .before = {"", "", " ab", "_____", " c"}, .cursor_row = 3, .cursor_col = 2},
    {.name = "F3OnTheBottomOfATallParenthesisLengthensIt", .keys = {KEY_F3, KEY_ENTER},
     .result = KEY_ENTER, .expected = {"", "⎛", "⎜", "⎜", "⎝x", "", ""},
     .before = {"", "⎛", "⎜", "⎝x"}, .cursor_row = 3, .cursor_col = 1},
    {.name = "F3OnTheTopOfATallParenthesisMovesItDown", .keys = {KEY_F3, KEY_ENTER},
     .result = KEY_ENTER, .expected = {"", "", "⎛", "⎜", "⎝x", "", ""},
     .before = {"", "⎛", "⎜", "⎝x"}, .cursor_row = 1, .cursor_col = 0},
    {.name = "F3KeepsARootStrokeWhole", .keys = {KEY_F3, KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", " ┌__", " ╎", " ╎", "√╵x", "", ""},
     .before = {"", " ┌__", " ╎", "√╵x"}, .cursor_row = 3, .cursor_col = 0},
    {.name = "F3InsideAModulusBarLengthensIt", .keys = {KEY_F3, KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "|", "|", "|", "|x", "", ""},
     .before = {"", "|", "|", "|x"}, .cursor_row = 2, .cursor_col = 0},
    {.name = "F3OnAModulusBarsTopCellMovesItDown", .keys = {KEY_F3, KEY_ENTER},
     .result = KEY_ENTER, .expected = {"", "", "|", "|", "|x", "", ""},
     .before = {"", "|", "|", "|x"}, .cursor_row = 1, .cursor_col = 0},
    {.name = "F3LosesTheBottomRow", .keys = {KEY_F3, KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"a", "", "b", "", "", "", "f"},
     .before = {"a", "b", "", "", "", "f", "g"}, .cursor_row = 1, .cursor_col = 0},
    {.name = "F4DeletesTheCursorRow", .keys = {KEY_F4, KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "", "a", "c", "", "z", ""},
     .before = {"", "", "a", "b", "c", "", "z"}, .cursor_row = 3, .cursor_col = 5},
    {.name = "F5ClearsTheWindow", .keys = {KEY_F5, "x", KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "", "x", "", "", "", ""},
     .before = {"abc", "", "def", "", "", "", "ghijklmnoqrs"}, .cursor_row = 2, .cursor_col = 0},
    {.name = "F6DeletesTheRestOfTheFormula", .keys = {KEY_F6, KEY_ENTER}, .result = KEY_ENTER,
     .expected = {"", "", "ab", "ef", "", "", "g"},
     .before = {"", "", "abcd", "efgh", "", "", "g"}, .cursor_row = 3, .cursor_col = 2},

    // F1 and F2.
    {.name = "StoreNeedsAMenuWindow", .keys = {"x", KEY_F2}, .result = std::nullopt,
     .expected = {"", "", "", "x", "", "", ""},
     .message = "Операция в этом окне недоступна"_cp866, .bells = 1, .menu_window = MenuWindow::None},
    {.name = "StoreAsksForTheNumber", .keys = {"x", KEY_F2}, .result = std::nullopt,
     .expected = {"", "", "", "x", "", "", ""}, .message = "Выберите номер формулы"_cp866},
    {.name = "ReadingAnEntryNeverWritten", .keys = {KEY_F1, KEY_ENTER}, .result = std::nullopt,
     .expected = {"", "", "", "", "", "", ""}, .message = NO_FORMULA, .bells = 1},
    {"EscInTheNumberMenuGoesOnEditing", InputMode::Formula, {KEY_F2, KEY_ESC, "x", KEY_ENTER}, KEY_ENTER,
     {"", "", "", "x", "", "", ""}},
};

// Joins the shared fixture to gtest's parameter interface. Each table row runs in a new fixture,
// so the flags, the cursor and the store entries that one row changes cannot reach the next.
class EditorKeyCaseTest : public FormulaEditorTest,
                          public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeyCaseTest, DrawsTheWindow) {
    const KeyCase& c = GetParam();
    // Both flags are set even when zero, so that the row alone decides them.
    bench.editor.infinity_key_allowed = c.infinity_key_allowed;
    bench.editor.empty_formula_allowed = c.empty_formula_allowed;
    // The formula is drawn and the cursor placed before the editor starts, since the editor reads
    // both on entry.
    if (!c.before.empty()) {
        std::string text;
        for (std::string_view line : c.before) (text += line) += '\n';
        testing::draw_picture(bench.screen, window(c.win), text);
    }
    if (c.cursor_row >= 0) place_cursor(c.win, c.cursor_row, c.cursor_col);

    // No message is passed in here. The row's message field is what the line must show at the end,
    // not something given to the editor, so it is left for the check below.
    EXPECT_EQ(edit(c.win, c.mode, c.keys, c.border_stop, c.menu_window), c.result);
    EXPECT_EQ(shows(c.win), joined(c.expected));
    EXPECT_EQ(message_line(), std::string(c.message));
    // Catches a refusal that leaves no trace on the screen: in TheMessageGoesAtTheNextKey the text
    // has already given way to the hint, and the bell is the only sign of it.
    EXPECT_EQ(platform.bells, c.bells);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorKeyCaseTest, ::testing::ValuesIn(KEY_CASES),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // Names each test after its row, as in
                             // Keys/EditorKeyCaseTest.DrawsTheWindow/TypingMovesRight, so that a
                             // single row can be picked with a test filter instead of by its
                             // index.
                             return std::string(info.param.name);
                         });

// ---- How a dialog field was left ----

TEST_F(FormulaEditorTest, SaysWhetherTheFieldWasLeftBecauseItFilledUp) {
    // ONE_ROW has 11 columns.
    struct Case {
        const char* name;
        TypedKeys keys;
        KeyCode result;
        // 1 only when typing a character into the last column ended the field. Leaving with a key
        // gives 0, even from the last column.
        std::uint8_t filled;
    };
    // The first two rows return the same key and differ only in the flag. Eleven digits fill the
    // field, while ten digits put the cursor on the eleventh column, from where Right leaves it
    // with that cell still blank.
    const Case cases[] = {
        {"typed into the last column", {"12345678901"}, KEY_RIGHT, 1},
        {"Right at the last column", {"1234567890", KEY_RIGHT}, KEY_RIGHT, 0},
        {"Tab", {"1", KEY_TAB}, KEY_RIGHT, 0},
        {"Enter", {"1", KEY_ENTER}, KEY_ENTER, 0},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the digits of the last case and the cursor it left
        // behind have to be cleared by hand.
        bench.screen.clear_grid();
        bench.editor.editor_cursor_row = CURSOR_NOT_PLACED;
        // Neither of the two valid answers, so the check fails if the editor returns without
        // writing the flag.
        bench.editor.left_when_filled = 7;
        EXPECT_EQ(edit(ONE_ROW, InputMode::Integer, c.keys, FieldExit::DialogField), c.result) << c.name;
        EXPECT_EQ(bench.editor.left_when_filled, c.filled) << c.name;
    }
}

// ---- The cursor kept between calls ----

TEST_F(FormulaEditorTest, CursorStartsInTheMiddleRowAndLeavesOnTheFirstNonEmptyRow) {
    // The x goes to row 3, column 0, and the cursor moves to column 1. Two Ups take it to row 1,
    // so the a lands at row 1, column 1.
    EXPECT_EQ(edit(FORMULA, InputMode::Formula, {"x", KEY_UP, KEY_UP, "a", KEY_ESC}), KEY_ESC);
    EXPECT_EQ(shows(FORMULA), picture({"", " a", "", "x", "", "", ""}));
    // Window top 10 plus row 1. The cursor is left on the first row that holds anything, not on
    // the row where the editing stopped or began.
    EXPECT_EQ(bench.editor.editor_cursor_row, 11);  // the row of "a"
    EXPECT_EQ(bench.editor.editor_cursor_col, 40);

    // The next call starts there, on the window's left column.
    EXPECT_EQ(edit(FORMULA, InputMode::Formula, {"b", KEY_ENTER}), KEY_ENTER);
    // The b fills the blank cell to the left of the a, which shows that the kept row and the left
    // column were both used.
    EXPECT_EQ(shows(FORMULA), picture({"", "ba", "", "x", "", "", ""}));
}

TEST_F(FormulaEditorTest, AnEmptyWindowLeavesTheCursorRowPastItsBottom) {
    EXPECT_EQ(edit(FORMULA, InputMode::Formula, {KEY_ESC}), KEY_ESC);
    // The bottom row is 16. With no row filled the cursor ends one past it, which is why tests
    // that edit again after leaving an empty window must first mark the cursor unplaced.
    EXPECT_EQ(bench.editor.editor_cursor_row, 17);
}

TEST_F(FormulaEditorTest, OnlyChangesSetTheChangedFlag) {
    bench.editor.formula_changed = 0;
    // None of these keys alters a cell: Integer mode refuses the letter, Left and Backspace are
    // already at the left column, and Enter is refused because the window is empty. Esc then ends
    // the call.
    edit(FORMULA, InputMode::Integer, {"x", KEY_LEFT, KEY_ENTER, KEY_BACKSPACE, KEY_ESC});
    EXPECT_EQ(bench.editor.formula_changed, 0);
    bench.editor.editor_cursor_row = CURSOR_NOT_PLACED;  // Esc left it below the window
    edit(FORMULA, InputMode::Integer, {"1", KEY_ENTER});
    EXPECT_EQ(bench.editor.formula_changed, 1);
    bench.editor.formula_changed = 0;
    // F2 opens the number menu, the first Enter stores under the number offered, and the second
    // one leaves the editor.
    edit(FORMULA, InputMode::Integer, {KEY_F2, KEY_ENTER, KEY_ENTER});  // a store is no change
    EXPECT_EQ(bench.editor.formula_changed, 0);
    // The last call left the cursor on the row of the 1, in the left column, so Del removes that
    // digit and the flag has to rise.
    edit(FORMULA, InputMode::Integer, {KEY_DEL, KEY_ESC});
    EXPECT_EQ(bench.editor.formula_changed, 1);
}

// ---- The message line ----

TEST_F(FormulaEditorTest, ACallersMessageRingsAndGivesWayToTheHint) {
    const std::string_view message = "Вычисление невозможно"_cp866;
    // With no keys at all the editor stops at its first wait for one, so the line still shows what
    // was put there on entry.
    edit(FORMULA, InputMode::Formula, {}, FieldExit::BorderStops, MENU, message);
    EXPECT_EQ(message_line(), std::string(message));
    EXPECT_EQ(platform.bells, 1);

    edit(FORMULA, InputMode::Formula, {"x"}, FieldExit::BorderStops, MENU, message);
    EXPECT_EQ(platform.bells, 2);  // each start that is given it shows it, with the bell
    EXPECT_EQ(message_line(), std::string(HINT));  // until the next key

    // No message is given this time, so the count must stay at 2 although the editor starts once
    // more.
    edit(FORMULA, InputMode::Formula, {"y", KEY_ENTER});
    EXPECT_EQ(platform.bells, 2);  // the hint never rings
    EXPECT_EQ(message_line(), std::string(HINT));
}

// A message that is empty or has the same text as the current hint counts as no message: the hint
// appears and the bell stays silent. The hint is changed first, so the test also shows that the
// editor takes it from the shared state and not from a fixed text.
TEST_F(FormulaEditorTest, NoMessageOrOneThatReadsAsTheHintShowsTheToolsHint) {
    const std::string table_hint{"Заполните таблицу"_cp866};
    bench.shared.editor_hint = table_hint;
    for (const std::string_view message : {std::string_view{}, std::string_view{table_hint}}) {
        edit(FORMULA, InputMode::Formula, {}, FieldExit::BorderStops, MENU, message);
        EXPECT_EQ(message_line(), table_hint);
        EXPECT_EQ(platform.bells, 0);
    }
}

TEST_F(FormulaEditorTest, TheEditorsOwnMessagesStayUntilTheNextKey) {
    // Enter in an empty window: "Нет формулы!" with the bell; the next key
    // brings the hint back, and the editor's result carries nothing of it.
    ASSERT_EQ(edit(FORMULA, InputMode::Formula, {KEY_ENTER}), std::nullopt);
    EXPECT_EQ(message_line(), "Нет формулы!"_cp866);
    EXPECT_EQ(platform.bells, 1);
    bench.editor.editor_cursor_row = CURSOR_NOT_PLACED;  // the empty window left it below the window
    EXPECT_EQ(edit(FORMULA, InputMode::Formula, {"1", KEY_ENTER}), KEY_ENTER);
    EXPECT_EQ(message_line(), std::string(HINT));
    EXPECT_EQ(platform.bells, 1);
}

// ---- The formula store ----

class FormulaStoreTest : public FormulaEditorTest {
protected:
    // Returns a reference to the live entry, so a test that wants to compare before and after has
    // to take a copy first.
    const StoredFormula& entry(int n) const { return bench.editor.formula_store[n]; }
    // The WIDE window with full rows and one row of `last_cells` cells.
    void fill_wide(int full_rows, int last_cells) {
        const std::string full(80, 'a');
        std::vector<std::string_view> lines(static_cast<std::size_t>(full_rows), full);
        const std::string last(static_cast<std::size_t>(last_cells), 'b');
        std::string text;
        for (std::string_view line : lines) (text += line) += '\n';
        // No newline follows the last row. With three full rows and no last cells, the three rows
        // of the window are exactly filled.
        text += last;
        testing::draw_picture(bench.screen, window(WIDE), text);
    }
};

// The stored box covers only the occupied cells, in screen coordinates: the small 2 at window row
// 2, column 2 is cell 12, 42, and the x at row 3, column 1 is cell 13, 41. Each row that follows
// lists its row, first column, last column and then the characters.
TEST_F(FormulaStoreTest, EntryIsAWindowBlockTrimmedToTheFormula) {
    draw(FORMULA, {"", "", "  ²", " x", "", "", ""});
    ASSERT_TRUE(store_formula(bench, window(FORMULA), 1));
    const std::vector<std::uint8_t> expected = {
        1,                              // one window record
        1, 12, 41, 13, 42, 0x1F,        // rows 12..13, columns 41..42, the window's colours
        12, 42, 42, SMALL_DIGIT_0 + 2,  // row 12: column 42
        13, 41, 41, 'x',                // row 13: column 41
        0xFF};
    // Only the bytes up to the end mark are compared, so the test says nothing about what follows
    // it in the entry.
    EXPECT_EQ(std::vector<std::uint8_t>(entry(1).bytes.begin(),
                                        entry(1).bytes.begin() + static_cast<long>(expected.size())),
              expected);
    // Storing under number 1 must not touch its neighbour. A first byte of 0 marks an entry never
    // written.
    EXPECT_EQ(entry(0).bytes[0], 0);
}

TEST_F(FormulaStoreTest, TheEndMarkMustFitInTheEntry) {
    struct Case {
        int full_rows, last_cells;
        bool stored;
    };
    // Header 7, full rows 3 + 80 each, the last row 3 + its cells.
    for (const Case c : {Case{2, 73, true}, Case{2, 74, false}, Case{2, 75, false}, Case{3, 0, false}}) {
        SCOPED_TRACE(c.last_cells);
        // The screen is loaded again for each case, because otherwise cells left over from a
        // longer last row would be counted with the new ones.
        load_screen(bench.screen, TEST_SCREEN);
        bench.editor.formula_store[2] = {};
        fill_wide(c.full_rows, c.last_cells);
        EXPECT_EQ(store_formula(bench, window(WIDE), 2), c.stored);
        if (c.stored) {
            // Puts the mark in the very last byte, so the largest formula accepted is checked to
            // the byte.
            EXPECT_EQ(entry(2).bytes[STORED_FORMULA_SIZE - 1], 0xFF);
        }
    }
}

TEST_F(FormulaStoreTest, AFailedStoreLeavesTheEntryAsItWas) {
    draw(FORMULA, {"", "", "", "x"});
    ASSERT_TRUE(store_formula(bench, window(FORMULA), 3));
    const StoredFormula before = entry(3);
    // One cell over the limit, so the store fails by the smallest margin and any bytes written
    // before the refusal would show in the entry.
    fill_wide(2, 74);
    EXPECT_FALSE(store_formula(bench, window(WIDE), 3));
    EXPECT_EQ(entry(3).bytes, before.bytes);
}

// A blank window counts as success, not as failure, and the formula stored earlier under that
// number survives.
TEST_F(FormulaStoreTest, NothingToStoreSucceedsAndKeepsTheEntry) {
    draw(FORMULA, {"", "", "", "x"});
    ASSERT_TRUE(store_formula(bench, window(FORMULA), 0));
    const StoredFormula before = entry(0);
    EXPECT_TRUE(store_formula(bench, window(LARGE), 0));
    EXPECT_EQ(entry(0).bytes, before.bytes);
}

TEST_F(FormulaStoreTest, F2OnAnEmptyWindowStoresNothingAndMovesOn) {
    // The first Enter picks the number in the menu, and Esc then leaves the editor.
    EXPECT_EQ(edit(FORMULA, InputMode::Formula, {KEY_F2, KEY_ENTER, KEY_ESC}), KEY_ESC);
    // The number offered next moves from 0 to 1 even though entry 0 stays empty, as the check
    // below confirms.
    EXPECT_EQ(bench.editor.last_stored_number, 1);
    EXPECT_EQ(entry(0).bytes, StoredFormula{}.bytes);
    EXPECT_EQ(text_row(1, 70, 3), "   ");  // the menu is taken away
}

// last_stored_number holds the number that F2 will offer next, and F1 offers the one before it.
// Both wrap around among the numbers 0 to 3, so after a store under 3 the next is 0, and F1 goes
// from 0 back to 3.
TEST_F(FormulaStoreTest, F2OffersTheNextNumberAndF1TheOneBefore) {
    bench.editor.last_stored_number = 3;
    EXPECT_EQ(edit(FORMULA, InputMode::Formula, {"x", KEY_F2, KEY_ENTER, KEY_ENTER}), KEY_ENTER);
    EXPECT_EQ(entry(3).bytes[0], 1);
    EXPECT_EQ(bench.editor.last_stored_number, 0);  // counts round

    // F1 offers entry 3 again (the one before 0) and pastes it.
    bench.editor.editor_cursor_row = CURSOR_NOT_PLACED;
    // F1 opens the menu, the first Enter takes the number offered, and the second leaves the
    // editor. One stored row in a window of nine goes (8 - 0) div 2 = 4 rows down, where the
    // picture has the x.
    EXPECT_EQ(edit(LARGE, InputMode::Formula, {KEY_F1, KEY_ENTER, KEY_ENTER}), KEY_ENTER);
    EXPECT_EQ(shows(LARGE), picture({"", "", "", "", "x", "", "", "", ""}));
    // Reading an entry does not move the number on; only F2 does that.
    EXPECT_EQ(bench.editor.last_stored_number, 0);
}

TEST_F(FormulaStoreTest, F1CentresTheFormulaAtTheWindowsLeftColumn) {
    draw(FORMULA, {"", "  ²", " x", "", "", "", "   +1"});
    ASSERT_TRUE(store_formula(bench, window(FORMULA), 1));
    // Makes F1 offer entry 1, since storing directly, without F2, leaves the choice of number to
    // the test.
    bench.editor.last_stored_number = 2;
    bench.editor.editor_cursor_row = CURSOR_NOT_PLACED;
    // Text on the first and last rows shows that the paste clears the whole window, not just the
    // cells it covers.
    draw(LARGE, {"old", "", "", "", "", "", "", "", "junk"});
    bench.editor.formula_changed = 0;

    EXPECT_EQ(edit(LARGE, InputMode::Formula, {KEY_F1, KEY_ENTER, KEY_ENTER}), KEY_ENTER);
    // Rows 1..6 of the stored box into 9 rows: (8 - 5) div 2 = 1 row down.
    EXPECT_EQ(shows(LARGE), picture({"", " ²", "x", "", "", "", "  +1", "", ""}));
    EXPECT_EQ(bench.editor.formula_changed, 1);
    // Drawn in the colours it was stored with: blue behind the x, in a green window.
    int blue = 0;
    // Grid row 22 is the window's top 20 plus picture row 2, and column 40 is its left edge: the
    // cell of the x. Its stored colours 0x1F have background 1, while the window itself has 0x2F.
    // The strokes of the letter cover part of the cell, so some pixels of colour 1 are enough.
    for (int y = 7 * 22; y < 7 * 22 + GLYPH_LINES; ++y)
        for (int x = 8 * 40; x < 8 * 40 + 8; ++x) blue += bench.display.pixel(x, y) == 1;
    EXPECT_GT(blue, 0);
}

// The stored box is two rows high and the window has one, so the paste is refused, the y stays as
// typed, and the editor goes on until the keys run out.
TEST_F(FormulaStoreTest, F1IntoASmallerWindow) {
    draw(FORMULA, {"", "", " ²", "x"});
    ASSERT_TRUE(store_formula(bench, window(FORMULA), 0));
    bench.editor.last_stored_number = 1;
    EXPECT_EQ(edit(ONE_ROW, InputMode::Formula, {"y", KEY_F1, KEY_ENTER}), std::nullopt);
    EXPECT_EQ(message_line(), std::string("Окно слишком мало!"_cp866));
    EXPECT_EQ(shows(ONE_ROW), picture({"y"}));

    // A formula exactly as wide as the window fits.
    load_screen(bench.screen, TEST_SCREEN);
    // Eleven letters for eleven columns, the largest width that may be accepted here.
    draw(FORMULA, {"", "", "", "abcdefghijk"});
    ASSERT_TRUE(store_formula(bench, window(FORMULA), 0));
    EXPECT_EQ(edit(ONE_ROW, InputMode::Formula, {KEY_F1, KEY_ENTER, KEY_ENTER}), KEY_ENTER);
    EXPECT_EQ(shows(ONE_ROW), picture({"abcdefghijk"}));
}

TEST_F(FormulaStoreTest, F2OfAFormulaTooLargeSaysSo) {
    fill_wide(2, 74);
    EXPECT_EQ(edit(WIDE, InputMode::Formula, {KEY_F2, KEY_ENTER}, FieldExit::BorderStops, MENU), std::nullopt);
    EXPECT_EQ(message_line(), std::string("Не хватает памяти"_cp866));
    EXPECT_EQ(platform.bells, 1);
    // A refused store must not use up the number: F2 would offer 0 again, and entry 0 still counts
    // as never written.
    EXPECT_EQ(bench.editor.last_stored_number, 0);
    EXPECT_EQ(entry(0).bytes[0], 0);
}

// ---- Drawing the school notation by keys ----

struct ShapeCase {
    const char* name;
    TypedKeys keys;
    std::vector<std::string_view> expected;  // the 9 rows of the large window
};

// In Fraction, Up goes to row 3 and "a+1" leaves the cursor in column 3. Down and three Lefts
// start the bar at row 4, column 0, which again ends in column 3. Down and two Lefts put the b at
// row 5, column 1, under the middle of the bar.
const ShapeCase SHAPES[] = {
    // The cursor starts on row 4, column 0.
    {"Fraction", {KEY_UP, "a+1", KEY_DOWN, repeated(KEY_LEFT, 3), "___", KEY_DOWN,
                  repeated(KEY_LEFT, 2), "b", KEY_ENTER},
     {"", "", "", "a+1", "___", " b", "", "", ""}},
    {"NestedFraction", {repeated(KEY_UP, 2), " 1", KEY_DOWN, repeated(KEY_LEFT, 2), "_____",
                        KEY_DOWN, repeated(KEY_LEFT, 2), "1", KEY_DOWN, repeated(KEY_LEFT, 4),
                        "1+___", KEY_DOWN, repeated(KEY_LEFT, 2), "x", KEY_ENTER},
     {"", "", " 1", "_____", "   1", "1+___", "   x", "", ""}},
    {"RootWithIndex", {KEY_ALT_K, "x+1", KEY_UP, repeated(KEY_LEFT, 3), "___",
                       repeated(KEY_LEFT, 5), small_digit(3), KEY_ENTER},
     {"", "", "", "³┌___", "√╵x+1", "", "", "", ""}},
    {"TallRootOverAFraction", {KEY_DOWN, KEY_ALT_K, KEY_TAB, KEY_TAB, KEY_UP, KEY_UP, KEY_UP,
                               "____", KEY_DOWN, repeated(KEY_LEFT, 3), "1", KEY_DOWN,
                               repeated(KEY_LEFT, 2), "__", KEY_DOWN, repeated(KEY_LEFT, 2), "x",
                               KEY_ENTER},
     {"", "", " ┌____", " ╎ 1", " ╎__", "√╵x", "", "", ""}},
    {"TallParenthesesAroundAFraction",
     {KEY_DOWN, "(", KEY_TAB, KEY_UP, KEY_UP, "a", KEY_DOWN, KEY_LEFT, "_", KEY_DOWN, KEY_LEFT,
      "b", ")", KEY_TAB, KEY_RIGHT, repeated(KEY_UP, 3), small_digit(2), KEY_ENTER},
     {"", "", "   ²", "⎛a⎞", "⎜_⎟", "⎝b⎠", "", "", ""}},
    {"ModulusBars", {"|x-1|+", "|", KEY_TAB, KEY_RIGHT, KEY_UP, "y", KEY_DOWN, KEY_LEFT, "_",
                     KEY_DOWN, KEY_LEFT, "2", KEY_UP, "|", KEY_TAB, KEY_ENTER},
     {"", "", "", "      |y|", "|x-1|+|_|", "       2", "", "", ""}},
    {"ExponentAndIndex", {"x", KEY_UP, small_digit(2), KEY_DOWN, "+a", KEY_DOWN, small_digit(1),
                          KEY_UP, "-p", KEY_ENTER},
     {"", "", "", " ²", "x +a -π", "    ¹", "", "", ""}},
};

// As for KeyCase, shows the row's name in a failure instead of its raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class ShapeTest : public FormulaEditorTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, DrawnByKeys) {
    const ShapeCase& c = GetParam();
    // The result is checked before the picture, as a script that does not end by Enter would make
    // the picture a matter of where it stopped.
    EXPECT_EQ(edit(LARGE, InputMode::Formula, c.keys), KEY_ENTER);
    EXPECT_EQ(shows(LARGE), joined(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

// The drawing joins across rows: the bar of a fraction lies between the
// numerator's and the denominator's ink, on the line the glyphs share.
TEST_F(FormulaEditorTest, AFractionBarIsDrawnBetweenItsRows) {
    edit(LARGE, InputMode::Formula, {KEY_UP, "a", KEY_DOWN, KEY_LEFT, "_", KEY_DOWN, KEY_LEFT, "b", KEY_ENTER});
    const WindowRecord& w = window(LARGE);
    // The bar is typed on window row 4. Adding 7 to that row's first pixel line gives the eighth
    // line of its glyph, where the bar is drawn.
    const int bar_line = GRID_ROW_PIXELS * (w.top + 4) + 7;
    int ink = 0;
    for (int x = 8 * w.left; x < 8 * w.left + 8; ++x)
        ink += bench.display.pixel(x, bar_line) == window_foreground(w);
    // A cell is 8 pixels wide, so the whole width must be in the foreground colour. A narrower bar
    // would leave gaps between neighbouring cells.
    EXPECT_EQ(ink, 8);
}

// ---- Windows anywhere ----

// Only the cells of the window that lie in the grid are ever written.
TEST_F(FormulaEditorTest, AWindowPastTheGridsEdgeIsCutToTheGrid) {
    // The window claims rows 45 to 60 and columns 75 to 90, but the grid ends at row 48 and column
    // 79, as the dump below shows.
    const WindowRecord beyond = grid_window(45, 60, 75, 90, 0x1F);
    // The cursor starts on row 53, below the grid: "a" goes nowhere.
    platform.type_text("a");
    // Five Ups go from row 53 to 48, the grid's last row. The a drew nothing but still moved the
    // cursor to column 76.
    platform.type({KEY_UP, KEY_UP, KEY_UP, KEY_UP, KEY_UP});
    platform.type_text("bcdefghijk");
    platform.type({KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(edit_formula(bench, beyond, InputMode::Formula, FieldExit::BorderStops, MENU), KEY_ENTER);
    // The letters b, c and d take columns 76 to 78. From e on each lands in column 79, where the
    // cursor stops, and overwrites the one before, so k remains. The 48 newlines are the blank
    // rows 0 to 47.
    EXPECT_EQ(grid_dump(bench.screen), std::string(48, '\n') + std::string(76, ' ') + "bcdk\n");

    // These are screen coordinates close to the corner of the grid, so the insert, delete and root
    // keys that follow all work against its edges.
    bench.editor.editor_cursor_row = 47;
    bench.editor.editor_cursor_col = 77;
    platform.type_text("xyz");
    platform.type({KEY_INS, KEY_F3, KEY_DOWN, KEY_INS, KEY_DEL, KEY_F4, KEY_UP, KEY_F3, KEY_ALT_K,
                   KEY_TAB, KEY_TAB, KEY_ESC});
    EXPECT_EQ(edit_formula(bench, beyond, InputMode::Formula, FieldExit::BorderStops, MENU), KEY_ESC);
    for (int row = 0; row < GRID_ROWS; ++row)
        for (int col = 0; col < GRID_COLUMNS; ++col)
            if (row < 45 || col < 75) {
                EXPECT_EQ(bench.screen.grid_cell(row, col), BLANK) << row << ", " << col;
            }
}

TEST_F(FormulaEditorTest, AWindowWithoutCellsTouchesNothing) {
    // The three kinds of window without a usable cell: last column before the first, last row
    // before the first, and rows that lie wholly below the grid.
    for (const WindowRecord& w : {grid_window(5, 6, 30, 20, 0x1F), grid_window(8, 4, 30, 40, 0x1F),
                                  grid_window(60, 70, 10, 20, 0x1F)}) {
        bench.editor.editor_cursor_row = CURSOR_NOT_PLACED;
        platform.type_text("abc");
        // Goes through the editing keys in turn. Enter must be refused because such a window
        // counts as empty, so Esc is what ends the call.
        platform.type({KEY_ALT_K, KEY_INS, KEY_DEL, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_UP, KEY_DOWN,
                       KEY_LEFT, KEY_RIGHT, KEY_ENTER, KEY_ESC});
        EXPECT_EQ(edit_formula(bench, w, InputMode::Formula, FieldExit::BorderStops, MENU), KEY_ESC);
        // A blank grid dumps as one newline per row, so a single stray character would show.
        EXPECT_EQ(grid_dump(bench.screen), std::string(GRID_ROWS, '\n'));
    }
}

// ---- F10 and the key help ----

TEST_F(FormulaEditorTest, F10PrintsTheScreenAndGoesOnEditing) {
    // The folder starts out empty, so anything found in it afterwards was written by F10.
    const std::filesystem::path folder = testing::fresh_test_folder();
    bench.printer.output_folder = folder.string();
    EXPECT_EQ(edit(FORMULA, InputMode::Formula, {"x", KEY_F10, "y", KEY_ENTER}), KEY_ENTER);
    EXPECT_EQ(shows(FORMULA), picture({"", "", "", "xy", "", "", ""}));
    EXPECT_FALSE(std::filesystem::is_empty(folder));
}

TEST_F(FormulaEditorTest, F10CopyThatCannotBeWrittenIsReportedAndEditingGoesOn) {
    // The folder in this path does not exist, so opening the output fails each time.
    bench.printer.device_path = std::string(TEST_OUTPUT_DIR) + "/no-such-folder/printer";
    EXPECT_EQ(edit(FORMULA, InputMode::Formula, {"x", KEY_F10, KEY_ENTER}), KEY_ENTER);
    EXPECT_EQ(platform.bells, 1);
    EXPECT_EQ(message_line(), HINT);  // the hint is back after the next key
    // F10 is now the last key, so nothing comes after it to replace the message and the failure
    // text can still be read. The editor is called directly because the helper would swallow the
    // exception expected here.
    platform.type({KEY_F10});
    EXPECT_THROW(edit_formula(bench, window(FORMULA), InputMode::Formula, FieldExit::BorderStops, MENU), ProgramEnd);
    EXPECT_EQ(message_line(), std::string("Печать невозможна"_cp866));
}

TEST_F(FormulaEditorTest, KeyHelpFillsTwoWindows) {
    // Only the window of the key names is passed. The descriptions are expected from column 9 on,
    // which is where the window with the next number lies.
    show_editor_keys(bench, KEY_NAMES);
    // The names are read over the full 9 columns of their window, so the padding is checked as
    // well.
    EXPECT_EQ(text_row(0, 0, 9), std::string("Backspc  "));
    EXPECT_EQ(text_row(0, 9, 22), std::string("удалить предыд. символ"_cp866));
    EXPECT_EQ(text_row(3, 0, 9), std::string("Alt 0 ┐  "_cp866));
    EXPECT_EQ(text_row(4, 0, 9), std::string("Alt 9 ┘  "_cp866));
    // Alt 0 and Alt 9 are the two ends of a bracket with one description between them. It stands
    // on the second of the two rows, so the first must be blank.
    EXPECT_EQ(text_row(3, 9, 4), std::string("    "));
    EXPECT_EQ(text_row(4, 9, 15), std::string("маленькие цифры"_cp866));
    EXPECT_EQ(text_row(5, 0, 9), std::string("Shift ^  "));
    EXPECT_EQ(text_row(5, 9, 20), std::string("перейти к показателю"_cp866));
    EXPECT_EQ(text_row(8, 9, 20), std::string("константы \"е\" и \"пи\""_cp866));
    // Row 19 is the last row of both windows, so the list exactly fills them. A longer list would
    // need taller windows.
    EXPECT_EQ(text_row(19, 0, 9), std::string("Esc      "));
    EXPECT_EQ(text_row(19, 9, 12), std::string("выход в меню"_cp866));
}

}  // namespace
}  // namespace workbench
