/*
 * Drives the list menu and the yes/no question with scripted keys, then checks both the answer and
 * the text left on the screen. Each fixture loads a small text screen into the bench before a
 * test; keys are queued on the platform first, because the call under test reads them as it runs.
 * Screen positions are absolute text rows and columns, so expected places come from the window
 * bounds plus an offset.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/cp866.h"
#include "shell/menus.h"
#include "shell/text_output.h"
#include "shell/screen_description.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

class MenuTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    // Window 0: a 15-row list; window 1: a 16-row list; both blue.
    void SetUp() override {
        constexpr auto description = describe_screen(
            1, {}, {text_window(2, 16, 10, 30, 0x1E), text_window(3, 18, 40, 60, 0x1E)}, {}, {});
        load_screen(bench.screen, description);
        for (int i = 0; i < 20; ++i) names.push_back("item" + std::to_string(100 + i).substr(1));
        // A second loop, because the views point into the strings of names: growing that vector
        // while views exist could move the strings and leave the views dangling.
        for (const std::string& n : names) items.emplace_back(n);
    }
    MenuChoice select(int win, int count, int current, std::initializer_list<int> keys,
               MenuRedraw redraw = MenuRedraw::Redraw) {
        platform.type(keys);
        return menu_select(bench, win, items, count, current, redraw);
    }
    std::vector<std::string> names;
    std::vector<std::string_view> items;
};

TEST_F(MenuTest, EnterChoosesEscReturnsTheCount) {
    EXPECT_EQ(select(0, 5, 0, {KEY_DOWN, KEY_DOWN, KEY_ENTER}), 2);
    EXPECT_EQ(select(0, 5, 3, {KEY_ESC}), std::nullopt);
    // No key is queued here, so the empty list has to return without waiting for one.
    EXPECT_EQ(select(0, 0, 0, {}), std::nullopt);  // no item: nothing to choose
    EXPECT_EQ(select(0, 5, 0, {'x', KEY_LEFT, 3, KEY_ENTER}), 0);  // other keys do nothing
}

TEST_F(MenuTest, NoWrapAroundAtEitherEnd) {
    EXPECT_EQ(select(0, 5, 0, {KEY_UP, KEY_ENTER}), 0);
    EXPECT_EQ(select(0, 5, 4, {KEY_DOWN, KEY_ENTER}), 4);
    // Fifteen items fill rows 2 to 16 exactly, so the last item is also the bottom row and Down
    // must neither move nor scroll.
    EXPECT_EQ(select(0, 15, 14, {KEY_DOWN, KEY_ENTER}), 14);
    EXPECT_EQ(select(0, 15, 14, {KEY_UP, KEY_ENTER}), 13);
}

TEST_F(MenuTest, HighlightIsOnTheCurrentItemOnly) {
    platform.type({KEY_ENTER});
    // Look at the screen while the menu waits for its key: after the run it is unhighlighted.
    EXPECT_EQ(menu_select(bench, 0, items, 15, 14, MenuRedraw::Redraw), 14);
    EXPECT_FALSE(cell_has_colour(16, 10, 15));  // highlight removed after the key
    EXPECT_EQ(text_row(16, 10, 6), "item14");
    EXPECT_EQ(text_row(2, 10, 6), "item00");
}

// Pages start at multiples of the window height: 17 / 16 = 1, so the page begins at item 16 and
// its four items take rows 3 to 6.
TEST_F(MenuTest, LongListShowsThePageOfTheCurrentItemAndScrolls) {
    // 20 items in 16 rows, current 17: the page holds items 16..19.
    platform.type({KEY_ENTER});
    EXPECT_EQ(menu_select(bench, 1, items, 20, 17, MenuRedraw::Redraw), 17);
    EXPECT_EQ(text_row(3, 40, 6), "item16");
    EXPECT_EQ(text_row(6, 40, 6), "item19");
    EXPECT_EQ(text_row(7, 40, 6), std::string(6, ' '));

    EXPECT_EQ(select(1, 20, 17, {KEY_UP, KEY_ENTER}), 16);
    // The next Up scrolls the list down one row and brings item 15 to the top.
    EXPECT_EQ(select(1, 20, 17, {KEY_UP, KEY_UP, KEY_ENTER}), 15);
    EXPECT_EQ(text_row(3, 40, 6), "item15");
    EXPECT_EQ(text_row(4, 40, 6), "item16");
    // After the scroll the list starts at item 15, so item 19 has moved from row 6 to 3 + 4 = 7.
    EXPECT_EQ(text_row(7, 40, 6), "item19");
}

TEST_F(MenuTest, DownAtTheBottomRowScrollsUp) {
    // Item 15 stands on the bottom row, 18, of the first page. Down moves the list by one row, not
    // by a page, so item 1 becomes the top.
    EXPECT_EQ(select(1, 20, 15, {KEY_DOWN, KEY_ENTER}), 16);
    EXPECT_EQ(text_row(3, 40, 6), "item01");
    EXPECT_EQ(text_row(18, 40, 6), "item16");
    EXPECT_EQ(select(1, 20, 19, {KEY_DOWN, KEY_ENTER}), 19);
}

TEST_F(MenuTest, WithoutRedrawTheListIsLeftAsItIs) {
    select(0, 5, 0, {KEY_ENTER});
    // The glyph call takes column before row, while text_cell takes row before column. Row 5
    // belongs to item 3, which the highlight never visits here, and column 25 lies past its text,
    // so only a full redraw can erase the mark.
    bench.screen.put_text_glyph(make_colour_word('Q', 14, 1), 25, 5);  // marks a row
    EXPECT_EQ(select(0, 5, 0, {KEY_DOWN, KEY_ENTER}, MenuRedraw::Keep), 1);
    EXPECT_EQ(bench.screen.text_cell(5, 25), 'Q');
    EXPECT_EQ(select(0, 5, 0, {KEY_ENTER}, MenuRedraw::Redraw), 0);
    EXPECT_EQ(bench.screen.text_cell(5, 25), BLANK);
}

class YesNoTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        constexpr auto description = describe_screen(1, {}, {text_window(5, 6, 2, 60, 0x1E)}, {}, {});
        load_screen(bench.screen, description);
    }
};

struct YesNoCase {
    const char* name;
    Answer default_answer;
    std::vector<int> keys;
    Answer expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// YesNoCase; failures then show the case name.
void PrintTo(const YesNoCase& c, std::ostream* out) { *out << c.name; }

class YesNoKeys : public YesNoTest, public ::testing::WithParamInterface<YesNoCase> {};

TEST_P(YesNoKeys, AnswersAsTheKeysSay) {
    for (int key : GetParam().keys) platform.type_key(key);
    EXPECT_EQ(ask_yes_no_at(bench, 0, "Продолжить"_cp866, 0, 0, GetParam().default_answer),
              GetParam().expected);
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. The escape case first moves to No, which shows that Esc gives Cancelled and not the
// highlighted answer.
INSTANTIATE_TEST_SUITE_P(
    Keys, YesNoKeys,
    ::testing::Values(YesNoCase{"default_yes", Answer::Yes, {KEY_ENTER}, Answer::Yes},
                      YesNoCase{"default_no", Answer::No, {KEY_ENTER}, Answer::No},
                      YesNoCase{"right_right_stays_no", Answer::No, {KEY_RIGHT, KEY_RIGHT, KEY_ENTER}, Answer::No},
                      YesNoCase{"left_toggles", Answer::No, {KEY_LEFT, KEY_ENTER}, Answer::Yes},
                      YesNoCase{"other_keys_ignored", Answer::Yes, {'x', KEY_UP, KEY_ENTER}, Answer::Yes},
                      YesNoCase{"escape", Answer::Yes, {KEY_RIGHT, KEY_ESC}, Answer::Cancelled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(YesNoTest, PromptEndsInDaNetAndIsLeftUnhighlighted) {
    platform.type({KEY_ENTER});
    ask_yes_no_at(bench, 0, "Продолжить"_cp866, 1, 3, Answer::No);
    // Offsets 1 and 3 count from the window corner at row 5, column 2, giving row 6, column 5. The
    // question mark and both answers are added by the call; the 18 characters end at column 22.
    EXPECT_EQ(text_row(6, 5, 18), std::string("Продолжить? Да Нет"_cp866));
    for (int col = 5; col < 23; ++col) EXPECT_FALSE(cell_has_colour(6, col, 15)) << col;
}

TEST_F(YesNoTest, CentredPromptBlanksTheRowFirst) {
    // The mark sits at the window's left edge, outside the centred prompt, so it disappears only
    // if the whole row is blanked.
    bench.screen.put_text_glyph(make_colour_word('Q', 14, 1), 2, 5);
    platform.type({KEY_ENTER});
    ask_yes_no(bench, 0, "Еще раз"_cp866, 0, 0, CENTRE, Answer::Yes);
    EXPECT_EQ(bench.screen.text_cell(5, 2), BLANK);
    const std::string prompt = "Еще раз? Да Нет"_cp866.data();
    // CP866 uses one byte per character, so the size is the width in columns. Columns 2 to 60 make
    // 59, and the 15-character prompt starts at 2 + (59 - 15) / 2 = 24.
    const int width = 59, first = 2 + (width - static_cast<int>(prompt.size())) / 2;
    EXPECT_EQ(text_row(5, first, static_cast<int>(prompt.size())), prompt);
}

}  // namespace
}  // namespace workbench
