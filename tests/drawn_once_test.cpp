// The menu and the message line are not drawn again while the screen still
// shows them. Whatever else draws in between, the screen must be what it
// would be had they been drawn again: two workbenches take the same steps,
// and the second forgets before each step what the first remembers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "hooked_platform.h"
#include "shell/cp866.h"
#include "shell/menus.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using Side = testing::BasicWorkbenchFixture<testing::HookedPlatform>;

constexpr int MENU_WINDOW = 0;
constexpr int MESSAGE_WINDOW = 1;
constexpr int FORMULA_WINDOW = 2;

constexpr auto SCREEN = describe_screen(
    1, {filled_frame(3, 0, 0, 639, 349)},
    {text_window(2, 16, 10, 30, 0x1E), text_window(23, 23, 1, 42, 0x1E), grid_window(36, 48, 50, 70, 0x1F)},
    {RowText(0, 2, "title"_cp866)}, {});
// The same window numbers in other places and colours.
constexpr auto OTHER_SCREEN = describe_screen(
    1, {}, {text_window(4, 18, 12, 32, 0x4F), text_window(22, 22, 1, 42, 0x2E), grid_window(36, 48, 50, 70, 0x1F)},
    {}, {});

constexpr std::string_view HINT = "Напишите формулу и нажмите Enter"_cp866;

using Step = std::function<void(Workbench&)>;

class DrawnOnceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 20; ++i) names.push_back("entry " + std::to_string(i));
        for (const std::string& n : names) items.emplace_back(n);
        both([](Workbench& bench) { load_screen(bench.screen, SCREEN); });
    }

    static void forget(Workbench& bench) {
        bench.menus.drawn = {};
        bench.text_output.message_line = {};
    }
    // The step on both sides; the forgetful side forgets first.
    void both(const Step& step) {
        step(remembering.bench);
        forget(forgetful.bench);
        step(forgetful.bench);
    }
    // A menu over `count` items answering `keys`. While it waits for the
    // key byte numbered `at` (from 1) `during` runs, and on the forgetful
    // side `forgetful_during` after it; the page is kept as it is while
    // the menu waits for the byte after.
    void menu(std::initializer_list<int> keys, MenuRedraw redraw = MenuRedraw::Redraw, int count = 20,
              const Step& during = {}, int at = 0, const Step& forgetful_during = {}) {
        for (Side* side : {&remembering, &forgetful}) {
            side->platform.type(keys);
            Workbench& bench = side->bench;
            const bool forgets = side == &forgetful;
            std::vector<std::uint8_t>& kept = forgets ? forgetful_page : remembering_page;
            side->platform.on_read = [&during, &forgetful_during, &bench, &kept, at, forgets, bytes = 0]() mutable {
                ++bytes;
                if (bytes == at && during) during(bench);
                if (bytes == at && forgets && forgetful_during) forgetful_during(bench);
                if (bytes == at + 1)
                    kept.assign(bench.display.data(), bench.display.data() + SCREEN_WIDTH * SCREEN_HEIGHT);
            };
        }
        both([&](Workbench& bench) { menu_select(bench, MENU_WINDOW, items, count, 0, redraw); });
        for (Side* side : {&remembering, &forgetful}) side->platform.on_read = nullptr;
    }
    void message(std::string_view text, Bell bell = Bell::Silent) {
        both([&](Workbench& bench) { print_message_line(bench, MESSAGE_WINDOW, text, bell); });
    }

    void expect_same_screens() const {
        const Workbench& a = remembering.bench;
        const Workbench& b = forgetful.bench;
        EXPECT_TRUE(std::equal(a.display.data(), a.display.data() + SCREEN_WIDTH * SCREEN_HEIGHT,
                               b.display.data()))
            << "pixels differ";
        EXPECT_EQ(a.screen.grid(), b.screen.grid());
        for (int row = 0; row < TEXT_ROWS; ++row)
            EXPECT_EQ(a.screen.text_row(row), b.screen.text_row(row)) << "text row " << row;
        EXPECT_EQ(a.screen.colour_word, b.screen.colour_word);
        EXPECT_EQ(a.text_output.text_cursor.row, b.text_output.text_cursor.row);
        EXPECT_EQ(a.text_output.text_cursor.col, b.text_output.text_cursor.col);
        EXPECT_EQ(a.display.colour(), b.display.colour());
    }

    Side remembering;
    Side forgetful;
    std::vector<std::uint8_t> remembering_page, forgetful_page;
    std::vector<std::string> names;
    std::vector<std::string_view> items;
};

// Whatever may draw over a menu or a message line between two showings.
struct Interloper {
    const char* name;
    Step step;
};
void PrintTo(const Interloper& c, std::ostream* out) { *out << c.name; }

const Interloper INTERLOPERS[] = {
    {"nothing", [](Workbench&) {}},
    {"the same screen loaded again", [](Workbench& b) { load_screen(b.screen, SCREEN); }},
    {"another screen with the windows elsewhere", [](Workbench& b) { load_screen(b.screen, OTHER_SCREEN); }},
    {"the menu's rows blanked", [](Workbench& b) { clear_window_rows(b, MENU_WINDOW, ALL_ROWS); }},
    {"one menu row blanked", [](Workbench& b) { clear_window_rows(b, MENU_WINDOW, 3); }},
    {"the message line blanked", [](Workbench& b) { clear_window_rows(b, MESSAGE_WINDOW, 0); }},
    {"the message window cleared", [](Workbench& b) { clear_window(b, MESSAGE_WINDOW); }},
    {"a window filled across both",
     [](Workbench& b) { b.screen.fill_window(text_window(10, 23, 20, 25, 0x70)); }},
    {"another text in the message window",
     [](Workbench& b) { print_at(b, MESSAGE_WINDOW, "Вычисление невозможно"_cp866, 0, CENTRE, Bell::Silent); }},
    {"a character in an empty menu row", [](Workbench& b) { b.screen.put_text_glyph(make_colour_word('Q', 14, 1), 28, 9); }},
    {"a formula glyph over both rows' pixels",
     [](Workbench& b) {
         b.screen.put_glyph_coloured('W', 2 * 23, 5, GridRecord::Keep);
         b.screen.put_glyph_coloured('W', 2 * 9 + 1, 11, GridRecord::Forget);
     }},
    {"the menu scrolled", [](Workbench& b) { scroll_window_line(b, MENU_WINDOW, 1); }},
    {"lines drawn from a moved origin",
     [](Workbench& b) {
         b.display.set_origin(100, 100);
         b.display.set_colour(12);
         b.display.line(-10, 0, 200, 230);
         b.display.set_origin(0, 0);
     }},
    {"a saved image put back elsewhere",
     [](Workbench& b) { b.display.put_image(60, 300, b.display.save_image(0, 0, 300, 40)); }},
    {"the message bar opened and closed",
     [](Workbench& b) {
         const std::uint8_t colour = open_message_bar(b);
         print_at(b, 0, "caption", 0, CENTRE, Bell::Silent);
         close_message_bar(b, colour);
     }},
    {"the windows' colours changed",
     [](Workbench& b) {
         b.screen.window_table[MENU_WINDOW].colour = 0x5E;
         b.screen.window_table[MESSAGE_WINDOW].colour = 0x5E;
     }},
    {"the display cleared", [](Workbench& b) { b.screen.clear_display(0); }},
};

class DrawnOnceBetweenShowings : public DrawnOnceTest, public ::testing::WithParamInterface<Interloper> {};

TEST_P(DrawnOnceBetweenShowings, MenuShowsWhatAFreshDrawingWould) {
    menu({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    both(GetParam().step);
    menu({KEY_DOWN, 'x', KEY_UP, KEY_ESC});
    expect_same_screens();
    // A list left on the screen with Keep, then asked for again.
    both(GetParam().step);
    menu({'x', KEY_ENTER}, MenuRedraw::Keep);
    menu({KEY_DOWN, KEY_ENTER});
    expect_same_screens();
}

TEST_P(DrawnOnceBetweenShowings, MenuHighlightIsDrawnAgainWhenSomethingDrewOverIt) {
    menu({KEY_DOWN, KEY_ENTER});
    // What a menu that always draws does after a key that moves nothing:
    // the highlighted item (the second) unhighlighted and highlighted again.
    const Step highlight_again = [this](Workbench& bench) {
        print_text(bench, MENU_WINDOW, items[1], 0, 1, 0, Highlight::Off, 0);
        print_text(bench, MENU_WINDOW, items[1], 0, 1, 0, Highlight::On, 0);
    };
    // While the menu waits for 'x' (byte 3), a key that moves nothing.
    menu({KEY_DOWN, 'x', KEY_UP, KEY_ENTER}, MenuRedraw::Redraw, 20, GetParam().step, 3, highlight_again);
    expect_same_screens();
    // And while it waited for the key after 'x'.
    ASSERT_EQ(remembering_page.size(), std::size_t{SCREEN_WIDTH * SCREEN_HEIGHT});
    EXPECT_TRUE(remembering_page == forgetful_page);
}

TEST_P(DrawnOnceBetweenShowings, MessageLineShowsWhatAFreshDrawingWould) {
    message(HINT);
    both(GetParam().step);
    message(HINT);
    expect_same_screens();
    message("Ошибка"_cp866, Bell::Ring);
    both(GetParam().step);
    message(HINT);
    expect_same_screens();
}

INSTANTIATE_TEST_SUITE_P(Interlopers, DrawnOnceBetweenShowings, ::testing::ValuesIn(INTERLOPERS),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

TEST_F(DrawnOnceTest, MenuListsThatDifferAreDrawnAgain) {
    menu({KEY_ENTER});
    menu({KEY_ENTER}, MenuRedraw::Redraw, 5);  // fewer items: the rows below are blanked
    expect_same_screens();
    EXPECT_EQ(remembering.text_row(2 + 5, 10, 8), std::string(8, ' '));
    names[1] = "changed";
    items[1] = names[1];
    menu({KEY_ENTER}, MenuRedraw::Redraw, 5);
    expect_same_screens();
    EXPECT_EQ(remembering.text_row(3, 10, 7), "changed");
    // Down past the window's 15 rows: the next page's items scroll in.
    menu({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
          KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ESC});
    menu({KEY_UP, KEY_ENTER});
    expect_same_screens();
}

// What is left out is left out for good reason only: an unchanged list or
// line asked for again leaves the page untouched.
TEST_F(DrawnOnceTest, AnUnchangedMenuOrMessageLineIsNotDrawnAgain) {
    menu({KEY_DOWN, KEY_ENTER});
    message(HINT);
    const std::uint64_t before = remembering.bench.display.revision();
    remembering.platform.type({KEY_ENTER});
    menu_select(remembering.bench, MENU_WINDOW, items, 20, 0, MenuRedraw::Redraw);
    const std::uint64_t after_menu = remembering.bench.display.revision();
    print_message_line(remembering.bench, MESSAGE_WINDOW, HINT, Bell::Silent);
    EXPECT_EQ(remembering.bench.display.revision(), after_menu);
    // The menu drew only its highlight and took it away, fewer glyphs than
    // the page's fifteen items of seven characters.
    EXPECT_LT(after_menu - before, 15u * 7);
}

TEST_F(DrawnOnceTest, ASkippedMessageStillRingsTheBell) {
    message("Ошибка"_cp866, Bell::Ring);
    message("Ошибка"_cp866, Bell::Ring);
    EXPECT_EQ(remembering.platform.bells, 2);
    EXPECT_EQ(remembering.message_line(23), std::string("Ошибка"_cp866));
}

// Grid windows keep their cells in the grid: a menu or a line there is
// always drawn.
TEST_F(DrawnOnceTest, GridWindowsAreAlwaysDrawn) {
    both([](Workbench& bench) { print_message_line(bench, FORMULA_WINDOW, "abc", Bell::Silent); });
    both([](Workbench& bench) { bench.screen.set_grid_cell(36, 50, 'Z'); });
    both([](Workbench& bench) { print_message_line(bench, FORMULA_WINDOW, "abc", Bell::Silent); });
    expect_same_screens();
    EXPECT_FALSE(remembering.bench.text_output.message_line.shown);
}

// ---- As a user meets it: build/workbench headless ----

using testing::run_keys;
using testing::WorkbenchRun;

const std::vector<std::string> ALL_TOOLS(15, "1");

// The main menu as it first shows, and the same menu after a tool's screen
// was loaded over it, after Esc in the menu (which asks for the list
// again), and after the highlight went down and back: the same page.
TEST(DrawnOnceAsAUserMeetsIt, MainMenuAfterAToolAndEscIsTheFirstMenuAgain) {
    const WorkbenchRun first = run_keys("drawn-menu-first", ALL_TOOLS, {' '});
    const WorkbenchRun again = run_keys(
        "drawn-menu-again", ALL_TOOLS,
        {' ', KEY_DOWN, KEY_DOWN, KEY_ESC, KEY_ENTER, KEY_ESC, KEY_DOWN, KEY_ESC, KEY_ESC, KEY_UP});
    ASSERT_FALSE(first.pixels.empty());
    EXPECT_TRUE(first.pixels == again.pixels);
    EXPECT_EQ(first.text, again.text);
    EXPECT_EQ(first.grid, again.grid);
    EXPECT_EQ(testing::trimmed(again.text[6]), "Вычисление значения выражения");
}

// The hint, then the graphs tool's own prompts over it on the message line
// (the scale, then the kind of function), then the editor again: the hint
// is drawn again. So is it on a second visit, over the freshly loaded screen.
TEST(DrawnOnceAsAUserMeetsIt, EditorHintReturnsAfterPromptsAndScreenLoads) {
    const WorkbenchRun graphs = run_keys("drawn-hint-after-prompts", {"0", "0", "0", "0", "1"},
                                         {testing::OPEN_TOOL, KEY_ENTER, KEY_ENTER, "sinx", KEY_ENTER,
                                          KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(testing::message_line(graphs), "Напишите формулу и нажмите Enter");
    const WorkbenchRun revisit =
        run_keys("drawn-hint-on-revisit", {"1"}, {testing::OPEN_TOOL, KEY_F5, "x+", KEY_ENTER, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(testing::message_line(revisit), "Напишите формулу и нажмите Enter");
}

}  // namespace
}  // namespace workbench
