#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/formula_editor.h"
#include "platform/key_bar_keys.h"
#include "platform/key_queue.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/keystroke_file.h"
#include "shell/menus.h"
#include "shell/pointing.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes key_bytes(std::initializer_list<int> keys) {
    Bytes bytes;
    for (int key : keys) {
        if (key > 255) {
            bytes.push_back(0);
            bytes.push_back(static_cast<std::uint8_t>(key >> 8));
        } else {
            bytes.push_back(static_cast<std::uint8_t>(key));
        }
    }
    return bytes;
}

// The centre of a text cell and of a grid cell, in pixels.
PointerPress text_cell(int row, int col) { return {8 * col + 4, 14 * row + 7}; }
PointerPress grid_cell(int row, int col) { return {8 * col + 4, 7 * row + 7}; }

// ---- Pointer presses as keys, for each kind of target ----

const std::string_view ITEMS[] = {"один"_cp866, "два"_cp866, "три"_cp866, "четыре"_cp866, "пять"_cp866};

// A five-item menu in text rows 2..6, columns 10..30, the highlight on its third item.
const MenuPointing MENU{{TEXT_WINDOW, 2, 10, 6, 30, 0x1E}, ITEMS, 5, 0, 2};
// Four items of a page starting at item 16, in a 16-row window.
const MenuPointing LAST_PAGE{{TEXT_WINDOW, 3, 40, 18, 60, 0x1E}, ITEMS, 20, 16, 1};
// "? Да Нет" on window row 0 of the message line, Да at column 30.
const YesNoPointing QUESTION_ON_YES{{TEXT_WINDOW, 24, 0, 24, 79, 0x07}, 0, 30, 1};
const YesNoPointing QUESTION_ON_NO{{TEXT_WINDOW, 24, 0, 24, 79, 0x07}, 0, 30, 0};
// A formula window of grid rows 10..16, columns 40..51, the cursor at row 13, column 42.
const EditorPointing EDITOR{{GRID_WINDOW, 10, 40, 16, 51, 0x1F}, 13, 42};

struct PointerCase {
    const char* name;
    PointingTarget target;
    PointerPress press;
    Bytes keys;
};

const PointerCase POINTER_CASES[] = {
    {"MenuItemBelowMovesDown", MENU, text_cell(6, 12), key_bytes({KEY_DOWN, KEY_DOWN})},
    {"MenuItemAboveMovesUp", MENU, text_cell(2, 29), key_bytes({KEY_UP, KEY_UP})},
    {"HighlightedItemIsChosen", MENU, text_cell(4, 10), key_bytes({KEY_ENTER})},
    {"MenuOutsideTheWindow", MENU, text_cell(4, 31), {}},
    {"MenuBelowTheWindow", MENU, text_cell(7, 12), {}},
    {"MenuRowPastTheLastItem", LAST_PAGE, text_cell(7, 41), {}},
    {"MenuLastItemOfAScrolledPage", LAST_PAGE, text_cell(6, 41), key_bytes({KEY_DOWN, KEY_DOWN})},
    {"YesWhileNoIsHighlighted", QUESTION_ON_NO, text_cell(24, 31), key_bytes({KEY_LEFT})},
    {"NoWhileYesIsHighlighted", QUESTION_ON_YES, text_cell(24, 35), key_bytes({KEY_RIGHT})},
    {"HighlightedAnswerIsChosen", QUESTION_ON_NO, text_cell(24, 33), key_bytes({KEY_ENTER})},
    {"BlankBetweenTheAnswers", QUESTION_ON_YES, text_cell(24, 32), {}},
    {"QuestionTextIsNoAnswer", QUESTION_ON_YES, text_cell(24, 20), {}},
    {"EditorCellBelowRight", EDITOR, grid_cell(15, 45), key_bytes({KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT})},
    {"EditorCellAboveLeft", EDITOR, grid_cell(10, 40), key_bytes({KEY_UP, KEY_UP, KEY_UP, KEY_LEFT, KEY_LEFT})},
    {"EditorTheCursorCell", EDITOR, grid_cell(13, 42), {}},
    // A grid row is centred on line 7r + 7: line 87 is the first of row 12's
    // share, line 86 still row 11's.
    {"EditorRowByTheNearestCentre", EDITOR, {8 * 42, 87}, key_bytes({KEY_UP})},
    {"EditorRowJustAbove", EDITOR, {8 * 42, 86}, key_bytes({KEY_UP, KEY_UP})},
    {"EditorOutsideTheWindow", EDITOR, grid_cell(17, 42), {}},
    {"NothingWaiting", PointingTarget{}, text_cell(4, 12), {}},
    {"OffThePage", MENU, {-1, 40}, {}},
};

class PointerKeysTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerKeysTest, GivesTheKeysThatDoTheSame) {
    EXPECT_EQ(pointer_keys(GetParam().target, GetParam().press), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Presses, PointerKeysTest, ::testing::ValuesIn(POINTER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HighlightedTextTest, NamesTheHighlightedItemOrAnswer) {
    EXPECT_EQ(highlighted_text(MENU), "три"_cp866);
    EXPECT_EQ(highlighted_text(QUESTION_ON_NO), "Нет"_cp866);
    EXPECT_EQ(highlighted_text(EDITOR), "");
    // An item past the list the menu was given names nothing.
    EXPECT_EQ(highlighted_text(LAST_PAGE), "");
}

// ---- Presses queued among keys, read by the real menus and editor ----

// Keys and presses in the order they came, as a front end queues them;
// running out ends the run.
class PointingPlatform : public Platform {
public:
    void type(std::initializer_list<int> keys) { queue.push_key(key_bytes(keys)); }
    void point(const PointerPress& press) { queue.push_pointer(press); }
    int read_key_byte() override {
        if (!queue.has_key([this](const PointerPress& press) { return keys_for(press); })) throw ProgramEnd{};
        const int byte = queue.take();
        bytes_read.push_back(static_cast<std::uint8_t>(byte));
        return byte;
    }
    bool key_available() override { return false; }
    std::uint32_t time_of_day_ms() override { return clock_ms; }
    void idle() override { ++clock_ms; }

    KeyQueue queue;
    Bytes bytes_read;
    std::uint32_t clock_ms = 0;
};

class PointingTest : public ::testing::Test, protected testing::BasicWorkbenchFixture<PointingPlatform> {
protected:
    // Window 0: a 5-row list; window 1: a message line; window 2: a formula window.
    void SetUp() override {
        constexpr auto description = describe_screen(
            1, {},
            {text_window(2, 6, 10, 30, 0x1E), text_window(24, 24, 0, 79, 0x07),
             grid_window(20, 26, 40, 51, 0x1F)},
            {}, {});
        load_screen(bench.screen, description);
        bench.shared.message_window = 1;
    }
};

TEST_F(PointingTest, TwoPressesOnAMenuItemChooseIt) {
    platform.point(text_cell(5, 12));
    platform.point(text_cell(5, 20));
    EXPECT_EQ(menu_select(bench, 0, ITEMS, 5, 0, MenuRedraw::Redraw), 3);
    EXPECT_EQ(platform.bytes_read, key_bytes({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER}));
}

TEST_F(PointingTest, APressActsWhereTheKeysBeforeItLeftTheHighlight) {
    // The press behind the Downs is turned into keys only when the menu
    // reads it, with the highlight already on the third item.
    platform.type({KEY_DOWN, KEY_DOWN});
    platform.point(text_cell(4, 12));
    EXPECT_EQ(menu_select(bench, 0, ITEMS, 5, 0, MenuRedraw::Redraw), 2);
    EXPECT_EQ(platform.bytes_read, key_bytes({KEY_DOWN, KEY_DOWN, KEY_ENTER}));
}

TEST_F(PointingTest, APressOutsideTheMenuIsIgnored) {
    platform.point(text_cell(10, 12));
    platform.type({KEY_ENTER});
    EXPECT_EQ(menu_select(bench, 0, ITEMS, 5, 1, MenuRedraw::Redraw), 1);
    EXPECT_EQ(platform.bytes_read, key_bytes({KEY_ENTER}));
}

TEST_F(PointingTest, YesNoAnsweredByPresses) {
    // "Продолжить? Да Нет" centred: Да starts 6 columns before the prompt's end.
    const std::string_view question = "Продолжить"_cp866;
    const int length = static_cast<int>(question.size()) + 8;
    const int yes = (80 - length) / 2 + length - 6;
    platform.point(text_cell(24, yes + 4));  // Нет: highlighted
    platform.point(text_cell(24, yes + 3));  // Нет again: chosen
    EXPECT_EQ(ask_yes_no_at(bench, 1, question, 0, CENTRE, Answer::Yes), Answer::No);
    EXPECT_EQ(platform.bytes_read, key_bytes({KEY_RIGHT, KEY_ENTER}));
}

TEST_F(PointingTest, ATapInTheEditorMovesTheCursorThere) {
    platform.point(grid_cell(21, 45));
    platform.type({'x', KEY_ENTER});
    bench.editor.editor_cursor_row = 199;  // starts on row 23, column 40
    EXPECT_EQ(edit_formula(bench, bench.screen.window_table[2], InputMode::Formula, FieldExit::BorderStops,
                           MenuWindow::None),
              KEY_ENTER);
    EXPECT_EQ(bench.screen.grid_cell(21, 45), 'x');
    EXPECT_EQ(platform.bytes_read,
              key_bytes({KEY_UP, KEY_UP, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, 'x', KEY_ENTER}));
}

TEST_F(PointingTest, NoPressActsOnceTheMenuHasReturned) {
    platform.type({KEY_ENTER});
    EXPECT_EQ(menu_select(bench, 0, ITEMS, 5, 0, MenuRedraw::Redraw), 0);
    EXPECT_EQ(pointer_keys(bench.pointing.target, text_cell(4, 12)), Bytes{});
}

// ---- The key bar's buttons give the bytes of the physical keys ----

struct KeyBarCase {
    const char* name;
    Bytes bytes;
};

const KeyBarCase KEY_BAR_CASES[] = {
    {"Esc", {27}},           {"Enter", {13}},          {"Tab", {9}},
    {"ShiftTab", {0, 0x0F}}, {"Up", {0, 0x48}},        {"Down", {0, 0x50}},
    {"Left", {0, 0x4B}},     {"Right", {0, 0x4D}},     {"BkSp", {8}},
    {"Ins", {0, 0x52}},      {"Del", {0, 0x53}},       {"F1", {0, 0x3B}},
    {"F2", {0, 0x3C}},       {"F3", {0, 0x3D}},        {"F4", {0, 0x3E}},
    {"F5", {0, 0x3F}},       {"F6", {0, 0x40}},        {"F10", {0, 0x44}},
    {"Alt1", {0, 0x78}},     {"Alt2", {0, 0x79}},      {"Alt9", {0, 0x80}},
    {"Alt0", {0, 0x81}},     {"AltK", {0, 0x25}},      {"Caption", {KEY_PHRASE}},
    {"_", {'_'}},            {"|", {'|'}},             {"~", {'~'}},
    {"p", {'p'}},            {"e", {'e'}},
    // Names the bar does not have.
    {"F7", {}},              {"x", {}},                {"", {}},
    {"esc", {}},             {"Alt10", {}},
};

TEST(KeyBarKeysTest, EachButtonGivesItsKeysBytes) {
    for (const KeyBarCase& c : KEY_BAR_CASES) EXPECT_EQ(key_bar_key_bytes(c.name), c.bytes) << c.name;
}

// ---- The queue: keys whole, presses dropped when they mean nothing ----

TEST(KeyQueueTest, PressesBecomeKeysInOrderAndEmptyOnesAreDropped) {
    KeyQueue queue;
    queue.push_pointer({1, 1});
    queue.push_key({0, 0x48});
    queue.push_pointer({2, 2});
    Bytes taken;
    const auto keys_for = [](const PointerPress& press) { return press.x == 2 ? Bytes{13} : Bytes{}; };
    while (queue.has_key(keys_for)) taken.push_back(queue.take());
    EXPECT_EQ(taken, (Bytes{0, 0x48, 13}));
    EXPECT_TRUE(queue.empty());
}

TEST(KeyQueueTest, AKeyThatDoesNotFitIsDroppedWhole) {
    KeyQueue queue;
    for (std::size_t i = 0; i + 1 < KeyQueue::LIMIT; ++i) queue.push_key({'a'});
    EXPECT_TRUE(queue.push_key({0, 0x48}));  // taken, but there is room for one byte only
    int count = 0;
    const auto none = [](const PointerPress&) { return Bytes{}; };
    while (queue.has_key(none)) {
        EXPECT_EQ(queue.take(), 'a');
        ++count;
    }
    EXPECT_EQ(count, static_cast<int>(KeyQueue::LIMIT) - 1);
}

}  // namespace
}  // namespace workbench
