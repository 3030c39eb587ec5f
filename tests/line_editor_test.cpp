/*
 * Drives edit_line with prepared keys and checks the text it leaves, what the screen shows and
 * where the cursor stands. The keys are queued before the call, and the editor then takes them
 * until Enter or Esc ends it. What is visible only during editing is looked at from the platform's
 * on_read hook, which runs as a key is read. The last tests draw the text and grid cursors
 * directly and compare pixels, to show that the picture underneath comes back.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/grid_cursor.h"
#include "hooked_platform.h"
#include "shell/line_editor.h"
#include "app/workbench.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::BasicWorkbenchFixture;
using testing::HookedPlatform;

constexpr int WIDE = 1;    // text window: row 5, columns 0..79, white on blue
constexpr int NARROW = 2;  // text window: row 8, columns 20..29
constexpr int GRID = 3;    // grid window: row 20, columns 10..39

class LineEditorTest : public ::testing::Test, protected BasicWorkbenchFixture<HookedPlatform> {
protected:
    void SetUp() override {
        // The numbers are the top row, left column, bottom row and right column, both ends
        // included, followed by the colour attribute.
        bench.screen.window_table[WIDE] = {TEXT_WINDOW, 5, 0, 5, 79, 0x1F};
        bench.screen.window_table[NARROW] = {TEXT_WINDOW, 8, 20, 8, 29, 0x1F};
        bench.screen.window_table[GRID] = {GRID_WINDOW, 20, 10, 20, 39, 0x1F};
    }

    struct Outcome {
        EntryResult result;
        std::string text;
    };
    // Runs one whole edit and returns how it ended and what is in the buffer. The keys must
    // include the Enter or Esc that ends the edit.
    Outcome edit(const std::string& initial, const std::vector<int>& keys, int win = WIDE,
                 int max_length = 74, int col_offset = 6) {
        // The text is held with its length in byte 0 and its characters from byte 1 on; "abc" is
        // 3, 'a', 'b', 'c'. An initial text can therefore have 255 characters at most.
        std::array<std::uint8_t, 256> text{};
        text[0] = static_cast<std::uint8_t>(initial.size());
        std::copy(initial.begin(), initial.end(), text.begin() + 1);
        for (int key : keys) platform.type_key(key);
        const EntryResult result = edit_line(bench, win, text.data(), max_length, 0, col_offset);
        // A key still waiting means that the edit ended sooner than the test intended, even if the
        // text happens to be right.
        EXPECT_TRUE(platform.bytes.empty()) << "keys left over";
        return {result, std::string(text.begin() + 1, text.begin() + 1 + text[0])};
    }
    static std::vector<int> chars(const std::string& text) { return {text.begin(), text.end()}; }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Both pixel lines y1 and y2 are included, over the full width of the screen.
    int pixels_in_colour(int y1, int y2, std::uint8_t colour) const {
        int count = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) count += bench.display.pixel(x, y) == colour;
        return count;
    }
};

TEST_F(LineEditorTest, EditingKeys) {
    struct Case {
        const char* name;
        std::string initial;
        std::vector<int> keys;
        std::string result;
    };
    const Case cases[] = {
        {"two letters and Enter", "", {'a', 'b', KEY_ENTER}, "ab"},
        {"typing inserts", "abc", {'X', KEY_ENTER}, "Xabc"},
        {"Ins switches to overwrite", "abc", {KEY_INS, 'X', KEY_ENTER}, "Xbc"},
        {"Ins twice inserts again", "abc", {KEY_INS, KEY_INS, 'X', KEY_ENTER}, "Xabc"},
        {"Del at the cursor", "abc", {KEY_RIGHT, KEY_DEL, KEY_ENTER}, "ac"},
        {"Backspace deletes before the cursor", "abc", {KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE, KEY_ENTER}, "ac"},
        {"Backspace at the first character", "abc", {KEY_BACKSPACE, KEY_ENTER}, "abc"},
        {"Left stops at the first character", "abc", {KEY_LEFT, 'X', KEY_ENTER}, "Xabc"},
        {"Up, Down and other keys do nothing", "ab", {KEY_UP, KEY_DOWN, KEY_F1, KEY_TAB, 1, KEY_ENTER}, "ab"},
        {"blanks inside are kept, trailing dropped", "", {'a', ' ', 'b', ' ', ' ', KEY_ENTER}, "a b"},
        {"all blank gives the empty text", "x", {KEY_DEL, ' ', ' ', KEY_ENTER}, ""},
        {"CP866 letters", "", {0x8F, 0xE0, 0xFF, KEY_ENTER}, "\x8F\xE0\xFF"},
    };
    // Each edit starts on the first character in insert mode. The mode is not carried over: after
    // the case with a single Ins, two more would otherwise end in overwrite and give "Xbc" instead
    // of "Xabc".
    for (const Case& c : cases) {
        const Outcome outcome = edit(c.initial, c.keys);
        EXPECT_EQ(outcome.result, EntryResult::Confirmed) << c.name;
        EXPECT_EQ(outcome.text, c.result) << c.name;
    }
}

TEST_F(LineEditorTest, TheLastPositionOfA74CharacterFieldIsReplaced) {
    const std::vector<int> fill(74, 'a');
    // The 74 letters fill the field and the cursor stays on its last position, so b replaces the
    // last a and c replaces b. Both typing modes must end the same way, with 73 letters a and one
    // c.
    for (const bool overwrite : {false, true}) {
        std::vector<int> keys = overwrite ? std::vector<int>{KEY_INS} : std::vector<int>{};
        keys = join(keys, fill);
        keys = join(keys, {'b', 'c', KEY_ENTER});
        const Outcome outcome = edit("", keys);
        EXPECT_EQ(outcome.text, std::string(73, 'a') + "c") << "overwrite " << overwrite;
    }
    // Right stops on the last character too.
    std::vector<int> keys(80, KEY_RIGHT);
    // Overwrite makes the stopping place visible: z takes the place of the last q, although Right
    // was pressed 80 times.
    keys = join(keys, {KEY_INS, 'z', KEY_ENTER});
    EXPECT_EQ(edit(std::string(74, 'q'), keys).text, std::string(73, 'q') + "z");
}

TEST_F(LineEditorTest, TheFieldIsNoWiderThanItsWindow) {
    // Columns 20 to 29 leave room for ten characters, which counts before the limit of 74. After
    // nine letters, j, k and l all land on the tenth position and l remains.
    const Outcome outcome = edit("", join(chars("abcdefghijkl"), {KEY_ENTER}), NARROW, 74, 0);
    EXPECT_EQ(outcome.text, "abcdefghil");  // the last position took the rest
    EXPECT_EQ(text_row(8, 20, 10), "abcdefghil");
    // Here the given limit of 4 is smaller than the window and decides: d, e and f share the
    // fourth position.
    EXPECT_EQ(edit("", join(chars("abcdef"), {KEY_ENTER}), NARROW, 4, 0).text, "abcf");
}

TEST_F(LineEditorTest, EscLeavesTheTextAndShowsItAgain) {
    // The keys change the text before Esc, so getting "hello" back shows that the caller's buffer
    // did not keep the edits.
    const Outcome outcome = edit("hello", {'X', 'Y', KEY_DEL, KEY_ESC});
    EXPECT_EQ(outcome.result, EntryResult::Cancelled);
    EXPECT_EQ(outcome.text, "hello");
    // Written again from the window's first column, on a blanked row.
    EXPECT_EQ(text_row(5, 0, 12), "hello       ");
}

TEST_F(LineEditorTest, TheFieldIsShownFromTheColumnOffset) {
    // The check has to run while Enter is being read, when the field is on the screen with its
    // offset of 6 and blanks after the text.
    platform.on_read = [&] { EXPECT_EQ(text_row(5, 6, 4), "hi  "); };
    edit("hi", {KEY_ENTER});
}

TEST_F(LineEditorTest, CtrlCEndsAtOnceWithoutRestoringTheScreen) {
    // The keys are queued directly because edit() expects a normal return and an empty queue, and
    // this call gives neither.
    platform.type({'a', KEY_CTRL_C, 'b'});
    std::array<std::uint8_t, 80> text{};
    try {
        // A buffer of zeros is an empty text, since its length byte is 0.
        edit_line(bench, WIDE, text.data(), 74, 0, 6);
        FAIL() << "edit_line returned";
    } catch (const ProgramEnd& end) {
        EXPECT_FALSE(end.restore_video_mode);
        EXPECT_EQ(end.exit_status, 0);
    }
    // The b was never read, so nothing is taken from the queue after Ctrl C.
    EXPECT_EQ(platform.bytes.size(), 1u);
}

// The cursor stands on the cell being edited while the key is read, in the
// form of the typing mode, and is gone afterwards.
TEST_F(LineEditorTest, CursorFollowsTheFieldAndIsRemoved) {
    std::vector<std::pair<int, int>> cursors;  // (first yellow line, column) at each key
    bool scan_code_next = false;
    platform.on_read = [&] {
        // An extended key is two bytes; look once, before its first.
        const bool second_byte = scan_code_next;
        // The hook runs before the byte is taken, so the front of the queue is the byte about to
        // be read. A 0 there announces a scan code, and the next call is skipped to count the key
        // once.
        scan_code_next = platform.bytes.front() == 0;
        if (second_byte) return;
        for (int y = 14 * 5; y < 14 * 6; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (bench.display.pixel(x, y) == 14) {
                    cursors.push_back({y - 14 * 5, x / 8});
                    return;
                }
        cursors.push_back({-1, -1});
    };
    edit("ab", {KEY_RIGHT, KEY_INS, KEY_RIGHT, KEY_ENTER});
    // The field begins at column 6. Right moves the cursor to 7, Ins changes its form on the spot,
    // and the second Right takes it to 8, the blank just after "ab".
    const std::vector<std::pair<int, int>> expected = {{11, 6}, {11, 7}, {0, 7}, {0, 8}};
    EXPECT_EQ(cursors, expected);
    EXPECT_EQ(pixels_in_colour(14 * 5, 14 * 6 - 1, 14), 0);
}

TEST_F(LineEditorTest, AGridWindowUsesTheGridCursor) {
    int red_at_key = 0;
    // Each read overwrites the count, so the value left is the one seen at Enter, after the letter
    // was typed.
    platform.on_read = [&] { red_at_key = pixels_in_colour(7 * 20, 7 * 20 + 13, 12); };
    EXPECT_EQ(edit("", {'a', KEY_ENTER}, GRID, 74, 2).text, "a");
    // A cell is 8 pixels wide and 14 high: two edges of 8 and two sides of 12 without the corners
    // make 40. A second outline left on the first cell would raise the count.
    EXPECT_EQ(red_at_key, 2 * 8 + 2 * 12);  // one outlined cell
    EXPECT_EQ(pixels_in_colour(7 * 20, 7 * 20 + 13, 12), 0);
}

class CursorTest : public LineEditorTest {
protected:
    // This replaces the base class's SetUp, so the three windows are not set here; the cursor
    // functions take cell positions directly. The pattern uses colours 0 to 10 only, so a pixel of
    // 14 or 12 can come from nothing but a cursor.
    void SetUp() override {
        // A pattern under the cells, so that putting it back shows.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) bench.display.set_pixel(x, y, static_cast<std::uint8_t>((x + y) % 11));
        before = bench.display.save_image(0, 0, 79, 59);
        // A colour that neither cursor uses, so that the tests notice if drawing one leaves its
        // own colour set.
        bench.display.set_colour(3);
    }
    bool unchanged() const {
        const SavedImage now = bench.display.save_image(0, 0, 79, 59);
        return now.pixels == before.pixels;
    }
    // The patterned corner as it was before any cursor was drawn, for unchanged() to compare with.
    SavedImage before;
};

TEST_F(CursorTest, TextCursorOutlinesTheCellOrItsLowLines) {
    show_text_cursor(bench, 2, 3, TextCursorShape::Overwrite);  // overwrite: the whole cell at x 24..31, y 28..41
    EXPECT_EQ(bench.display.pixel(24, 28), 14);
    EXPECT_EQ(bench.display.pixel(31, 41), 14);
    EXPECT_EQ(bench.display.pixel(27, 28), 14);
    EXPECT_NE(bench.display.pixel(27, 35), 14);  // inside stays
    EXPECT_EQ(bench.display.colour(), 3);

    // The old cursor is not erased by hand: showing it at a new place first puts back the cell it
    // covered.
    show_text_cursor(bench, 1, 5, TextCursorShape::Insert);  // insert: lines 11..13 of the cell only; the old one goes
    EXPECT_NE(bench.display.pixel(24, 28), 14);
    EXPECT_EQ(bench.display.pixel(40, 14 + 11), 14);
    EXPECT_EQ(bench.display.pixel(47, 14 + 13), 14);
    EXPECT_NE(bench.display.pixel(40, 14 + 10), 14);
    EXPECT_EQ(bench.display.colour(), 3);

    // The cursor is at row 1, column 5, yet 0, 0 is passed: hiding restores the cell that was
    // saved, not the one named in the call.
    show_text_cursor(bench, 0, 0, TextCursorShape::Hidden);
    EXPECT_TRUE(unchanged());
    EXPECT_FALSE(bench.text_cursor_image.shown);
    show_text_cursor(bench, 0, 0, TextCursorShape::Hidden);  // nothing shown: nothing to do
    EXPECT_TRUE(unchanged());
}

TEST_F(CursorTest, GridCursorOutlinesTheOverlappingCell) {
    bench.display.set_origin(100, 100);  // cells are screen positions regardless
    draw_grid_cursor(bench, 3, 2);  // x 16..23, y 21..34
    // Grid rows are 7 pixels apart but a cell is 14 high, so row 3 starts at 21 and reaches 34,
    // over the upper half of the next cell down.
    EXPECT_EQ(bench.display.pixel(16, 21), 12);
    EXPECT_EQ(bench.display.pixel(23, 34), 12);
    EXPECT_NE(bench.display.pixel(16, 20), 12);
    EXPECT_NE(bench.display.pixel(20, 28), 12);
    EXPECT_EQ(bench.display.colour(), 3);
    // Unlike hiding the text cursor, erasing needs the same cell that was drawn. The shifted
    // origin must still be in place afterwards.
    erase_grid_cursor(bench, 3, 2);
    EXPECT_EQ(bench.display.origin_x(), 100);
    EXPECT_EQ(bench.display.origin_y(), 100);
    bench.display.set_origin(0, 0);
    EXPECT_TRUE(unchanged());
}

}  // namespace
}  // namespace workbench
