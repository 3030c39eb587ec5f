#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "e2e_support.h"
#include "screen_fixture.h"
#include "shell/cp866.h"
#include "shell/screen_description.h"
#include "shell/window_dump.h"
#include "shell/window_labels.h"
#include "shell/window_names.h"

namespace workbench {
namespace {

using testing::ScreenFixture;

constexpr auto SCREEN = describe_screen(
    1, {},
    {
        text_window(2, 3, 10, 19, 0x1E),   // a caption of two rows
        grid_window(10, 12, 5, 14, 0x1F),  // a formula
        grid_window(20, 20, 5, 9, 0x0F),   // unnamed
        text_window(5, 5, 30, 39, 0x4F),
        text_window(6, 6, 30, 39, 0x4F),
    },
    {RowText(2, 11, "Ответ:"_cp866), RowText(5, 30, "a\"b\\c"), RowText(6, 31, "x")},
    {RowText(10, 5, "x+1"), RowText(12, 7, "2")});

// The two windows of rows 5 and 6 share a name given in two entries, the
// second numbered on from the first.
constexpr WindowName NAMES[] = {
    {0, 1, "caption"}, {1, 1, "formula"}, {3, 1, "cell", 0}, {4, 1, "cell", 1}};

// Two windows and four frames: a filled plot area, an axis across it, and
// two unnamed ones.
constexpr auto SCREEN_WITH_FRAMES = describe_screen(
    1,
    {
        outline_frame(7, 0, 0, 639, 349),
        filled_frame(3, 20, 30, 200, 150),
        outline_frame(14, 19, 29, 201, 151),
        outline_frame(15, 20, 90, 200, 90),
    },
    {text_window(2, 2, 10, 19, 0x1E), grid_window(10, 12, 5, 14, 0x1F)}, {}, {});
constexpr auto FRAMES_ONLY = describe_screen(1, {outline_frame(7, 0, 0, 639, 349), filled_frame(3, 20, 30, 200, 150)},
                                             {}, {}, {});
constexpr WindowName FRAME_NAMES[] = {{1, 1, "plot area"}, {3, 1, "axis"}};

struct WindowDumpTest : ScreenFixture, ::testing::Test {};

TEST_F(WindowDumpTest, EveryWindowWithItsNameRectangleColoursAndText) {
    load_screen(screen, SCREEN);
    screen.window_names = NAMES;
    const nlohmann::json dump = nlohmann::json::parse(window_dump(screen));
    ASSERT_EQ(dump.size(), 5u);

    EXPECT_EQ(dump[0], nlohmann::json::parse(R"({"number": 0, "name": "caption", "kind": "text",
        "top": 2, "left": 10, "bottom": 3, "right": 19, "background": 1, "foreground": 14,
        "text": " Ответ:"})"));
    // Grid rows read as the grid dump reads them; blank rows inside stay,
    // blank rows after the last written one go.
    EXPECT_EQ(dump[1]["kind"], "grid");
    EXPECT_EQ(dump[1]["text"], "x+1\n\n  2");
    EXPECT_FALSE(dump[1].contains("index"));
    EXPECT_TRUE(dump[2]["name"].is_null());
    EXPECT_EQ(dump[2]["text"], "");
    // Quotes and backslashes on the screen are escaped in the JSON.
    EXPECT_EQ(dump[3]["name"], "cell");
    EXPECT_EQ(dump[3]["index"], 0);
    EXPECT_EQ(dump[3]["text"], "a\"b\\c");
    EXPECT_EQ(dump[4]["index"], 1);
    EXPECT_EQ(dump[4]["background"], 4);
    EXPECT_EQ(dump[4]["foreground"], 15);
}

TEST_F(WindowDumpTest, ALoadedScreenForgetsTheLastScreensNames) {
    load_screen(screen, SCREEN);
    screen.window_names = NAMES;
    screen.frame_names = FRAME_NAMES;
    load_screen(screen, SCREEN_WITH_FRAMES);
    for (const nlohmann::json& entry : nlohmann::json::parse(window_dump(screen))) {
        EXPECT_FALSE(entry.contains("frame")) << entry;
        EXPECT_TRUE(entry["name"].is_null()) << entry;
    }
}

// The frames a drawing goes into follow the windows, named ones only, in
// pixels; a screen without named frames dumps as it always has.
TEST_F(WindowDumpTest, NamedFramesFollowTheWindowsInPixels) {
    load_screen(screen, SCREEN_WITH_FRAMES);
    const std::string unnamed = window_dump(screen);
    EXPECT_EQ(unnamed.find("frame"), std::string::npos);
    EXPECT_EQ(unnamed.substr(unnamed.size() - 4), "}\n]\n");
    screen.frame_names = FRAME_NAMES;
    const nlohmann::json dump = nlohmann::json::parse(window_dump(screen));
    ASSERT_EQ(dump.size(), 4u);
    EXPECT_EQ(dump[0]["number"], 0);
    EXPECT_EQ(dump[1]["number"], 1);
    EXPECT_EQ(dump[2], nlohmann::json::parse(R"({"frame": 1, "name": "plot area", "fill": "filled",
        "colour": 3, "x1": 20, "y1": 30, "x2": 200, "y2": 150})"));
    EXPECT_EQ(dump[3], nlohmann::json::parse(R"({"frame": 3, "name": "axis", "fill": "outline",
        "colour": 15, "x1": 20, "y1": 90, "x2": 200, "y2": 90})"));
    EXPECT_EQ(window_dump(screen).rfind("[\n{\"number\": 0", 0), 0u);

    // Frames alone, with no window at all, are still a list.
    load_screen(screen, FRAMES_ONLY);
    screen.frame_names = FRAME_NAMES;
    const nlohmann::json frames = nlohmann::json::parse(window_dump(screen));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]["name"], "plot area");
    load_screen(screen, describe_screen(1, {}, {}, {}, {}));
    EXPECT_EQ(window_dump(screen), "[\n]\n");
}

// For the page's screen reader: each named window with the user's word
// for it, in UTF-8; unnamed windows and the plain dump have none.
TEST_F(WindowDumpTest, SpokenLabelsAreTheUsersWordsForTheNames) {
    load_screen(screen, SCREEN);
    constexpr WindowName spoken[] = {{0, 1, "answer"}, {1, 1, "formula"}, {3, 2, "root"}};
    screen.window_names = spoken;
    const nlohmann::json dump = nlohmann::json::parse(window_dump(screen, SpokenLabels::Included));
    EXPECT_EQ(dump[0]["label"], "Ответ");
    EXPECT_EQ(dump[1]["label"], "Формула");
    EXPECT_FALSE(dump[2].contains("label"));
    EXPECT_EQ(dump[3]["label"], "Корень");
    EXPECT_EQ(dump[4]["index"], 1);
    EXPECT_EQ(dump[4]["label"], "Корень");
    for (const nlohmann::json& window : nlohmann::json::parse(window_dump(screen)))
        EXPECT_FALSE(window.contains("label")) << window;
}

TEST(WindowLabels, EveryNameHasOneLabel) {
    for (std::size_t i = 0; i < std::size(WINDOW_LABELS); ++i) {
        EXPECT_FALSE(WINDOW_LABELS[i].label.empty()) << WINDOW_LABELS[i].name;
        for (std::size_t j = i + 1; j < std::size(WINDOW_LABELS); ++j)
            EXPECT_NE(WINDOW_LABELS[i].name, WINDOW_LABELS[j].name);
    }
    EXPECT_EQ(window_label("message"), "Сообщение"_cp866);
    EXPECT_FALSE(window_label("no such window").has_value());
    constexpr WindowName unlabelled[] = {{0, 1, "answer"}, {1, 1, "no such window"}};
    EXPECT_FALSE(every_window_labelled(unlabelled));
}

TEST(WindowNames, RunsAndTheirIndexes) {
    constexpr WindowName names[] = {{3, 4, "result"}, {9, 1, "answer"}, {12, 2, "value", 2}};
    const struct {
        int number;
        const char* name;  // nullptr: unnamed
        int index;
        bool in_run;
    } cases[] = {
        {2, nullptr, 0, false}, {3, "result", 0, true},  {6, "result", 3, true},
        {7, nullptr, 0, false}, {9, "answer", 0, false}, {13, "value", 3, true},
    };
    for (const auto& c : cases) {
        const std::optional<NamedWindow> named = name_of_window(names, c.number);
        ASSERT_EQ(named.has_value(), c.name != nullptr) << c.number;
        if (!named) continue;
        EXPECT_EQ(named->name, c.name);
        EXPECT_EQ(named->index, c.index) << c.number;
        EXPECT_EQ(named->in_run, c.in_run) << c.number;
    }
}

// Every tool's named message window is the one its messages go to: the
// first screen a tool shows says what to do there.
TEST(WindowDump, ToolScreensNameTheirWindows) {
    using namespace testing;
    const WorkbenchRun run = run_keys("windows-expression-value", {"1"}, OPEN_TOOL);
    EXPECT_EQ(window_text(run, "message"), "Напишите формулу и нажмите Enter");
    EXPECT_EQ(window(run, "formula").kind, "grid");
    EXPECT_EQ(window(run, "parameter", 3).top, 34);
    EXPECT_EQ(window_text(run, "key help", 0).substr(0, 7), "Backspc");
    // The main menu after Esc names its list.
    const WorkbenchRun menu = run_keys("windows-main-menu", {"1", "1"}, {OPEN_TOOL, KEY_ESC});
    const std::string list = window_text(menu, "list");
    EXPECT_EQ(list.rfind("Вычисление значения выражения|Квадратный трехчлен|", 0), 0u) << list;
}

// The tools' own screens: each name stands for as many windows as the
// screen has of it, numbered 0 .. n-1 without a gap or a repeat, and the
// window named "message" is the one the tool's first words went to.
TEST(WindowDump, EveryToolNamesItsOwnWindows) {
    using namespace testing;
    const char* const WRITE_FORMULA = "Напишите формулу и нажмите Enter";
    struct Names {
        const char* name;
        int count;
    };
    const struct {
        const char* tool;
        int menu_item;  // its place in the main menu
        std::vector<Names> names;
        const char* first_message;
    } tools[] = {
        {"quadratic-trinomial", 1,
         {{"title", 1}, {"key help", 2}, {"trinomial", 1}, {"root", 2}, {"message", 1},
          {"completed square", 1}},
         WRITE_FORMULA},
        {"function-graphs", 4,
         {{"caption", 2}, {"kind", 1}, {"formula numbers", 2}, {"formula", 2}, {"label", 2}, {"argument", 2},
          {"top scale", 1}, {"bottom scale", 1}, {"left scale", 1}, {"right scale", 1}, {"unit mark", 1},
          {"parameter", 2}, {"parameter name", 2}, {"interval", 1}, {"message", 1}},
         "Укажите способ задания функции"},
        {"zeros-and-discontinuities", 7,
         {{"caption", 1}, {"formula numbers", 1}, {"key help", 2}, {"function", 1}, {"variable", 1},
          {"lower end", 1}, {"upper end", 1}, {"message", 1}, {"result", 8}, {"result label", 8}},
         WRITE_FORMULA},
        {"interpolation", 8,
         {{"title", 1}, {"count", 1}, {"index", 1}, {"coefficient", 1}, {"term", 1}, {"cell", 42},
          {"argument", 1}, {"term count", 1}, {"value", 1}, {"message", 1}},
         WRITE_FORMULA},
        {"least-squares", 9,
         {{"title", 1}, {"count", 1}, {"line coefficient", 2}, {"parabola coefficient", 3}, {"cell", 40},
          {"message", 1}},
         WRITE_FORMULA},
        {"harmonic-analysis", 12,
         {{"title", 1}, {"count", 1}, {"formula numbers", 1}, {"head", 6}, {"cell", 84}, {"formula", 1},
          {"lower end", 1}, {"upper end", 1}, {"harmonic count", 1}, {"constant term", 1}, {"omega", 1},
          {"harmonic", 2}, {"amplitude", 2}, {"phase", 2}, {"summed harmonics", 1}, {"message", 1}},
         "Функция задана таблично? Да Нет"},
        {"statistics", 13,
         {{"title", 1}, {"count", 1}, {"head", 6}, {"cell", 30}, {"upper plot caption", 1},
          {"lower plot caption", 1}, {"mean", 1}, {"variance", 1}, {"deviation", 1}, {"variation", 1},
          {"skewness", 1}, {"excess", 1}, {"law", 1}, {"formula", 1}, {"chi-square", 1}, {"parameter", 2},
          {"parameter name", 2}, {"message", 1}},
         WRITE_FORMULA},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        std::vector<std::string> flags(t.menu_item, "0");
        flags.push_back("1");
        const WorkbenchRun run = run_keys(std::string("windows-") + t.tool, flags, OPEN_TOOL);
        int named = 0;
        for (const Names& expected : t.names) {
            std::vector<const DumpedWindow*> windows;
            for (const DumpedWindow& w : run.windows)
                if (w.name == expected.name) windows.push_back(&w);
            std::sort(windows.begin(), windows.end(),
                      [](const DumpedWindow* a, const DumpedWindow* b) { return a->index < b->index; });
            std::vector<int> indexes, wanted(expected.count);
            for (const DumpedWindow* w : windows) indexes.push_back(w->index);
            for (int i = 0; i < expected.count; ++i) wanted[i] = i;
            EXPECT_EQ(indexes, wanted) << expected.name;
            // Numbered as they are read: row by row, left to right.
            for (std::size_t i = 1; i < windows.size(); ++i)
                EXPECT_LT(std::pair(windows[i - 1]->top, windows[i - 1]->left),
                          std::pair(windows[i]->top, windows[i]->left))
                    << expected.name << " " << i;
            named += expected.count;
        }
        // No name beyond those listed.
        EXPECT_EQ(std::count_if(run.windows.begin(), run.windows.end(),
                                [](const DumpedWindow& w) { return !w.name.empty(); }),
                  named);
        EXPECT_EQ(window_text(run, "message"), t.first_message);
    }
}

}  // namespace
}  // namespace workbench
