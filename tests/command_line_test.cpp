/*
 * Checks how the workbench's arguments are read, in three stages that share no state. The scan
 * turns leading flags into tool permissions and takes at most one file name; a separate check
 * returns a refusal text for arguments the scan alone would accept, such as a lone "2"; the front
 * end's parser pulls out its own dash options and leaves the rest in order for the workbench. The
 * first two stages run from tables of cases, so a new rule is usually a new row.
 */
#include <gtest/gtest.h>

#include "platform/front_end_options.h"
#include "shell/command_line.h"

namespace workbench {
namespace {

struct ScanCase {
    const char* name;
    // Holds no program name: element 0 is already the flag of tool 0.
    std::vector<std::string> arguments;
    std::vector<int> enabled;  // entries with a non-zero flag
    std::optional<std::string> file;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScanCase; failures then print the case name.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class CommandLineScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CommandLineScan, SetsFlagsAndFile) {
    const ScanCase& c = GetParam();
    const CommandLine line = scan_command_line(c.arguments);
    std::vector<int> enabled;
    // Indices are gathered in ascending order, so the expected lists have to be ascending too.
    for (int i = 0; i < TOOL_COUNT; ++i)
        if (line.tool_permitted[i]) enabled.push_back(i);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(line.keystroke_file_name, c.file);
}

// An argument starting with 0 or 1 is one flag, on if any digit is non-zero: "0", "10" gives {1}.
// Exactly fifteen digits set one flag each, so 101000000000001 gives {0, 2, 14}, while fourteen
// ones give only {0}. A sixteenth flag is passed over without ending the scan, and "f" is still
// taken as the file. The names become test name suffixes, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineScan,
    ::testing::Values(
        ScanCase{"none", {}, {}, std::nullopt},
        ScanCase{"one_zero_one", {"1", "0", "1"}, {0, 2}, std::nullopt},
        ScanCase{"leading_zero_counts", {"01"}, {0}, std::nullopt},
        ScanCase{"digits_after_the_first", {"0", "10"}, {1}, std::nullopt},
        ScanCase{"other_digit_names_a_file", {"256"}, {}, std::string("256")},
        ScanCase{"large_flag", {"1000"}, {0}, std::nullopt},
        ScanCase{"plus_ends_without_a_file", {"1", "+", "demo.c"}, {0}, std::nullopt},
        ScanCase{"file_ends_the_scan", {"1", "demo.c", "1", "+x"}, {0}, std::string("demo.c")},
        ScanCase{"playback_name", {"*demo.c"}, {}, std::string("*demo.c")},
        ScanCase{"fifteen_digits_are_every_flag", {"101000000000001", "*demo.c"}, {0, 2, 14}, std::string("*demo.c")},
        ScanCase{"fourteen_digits_are_one_flag", {"11111111111111"}, {0}, std::nullopt},
        ScanCase{"sixteen_flags_then_file",
                 {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "f"},
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, std::string("f")}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    std::vector<std::string> arguments;
    std::optional<std::string> error;  // a part of the refusal, or nothing when accepted
};

TEST(CommandLineCheck, RefusesWhatWouldNotDoWhatWasMeant) {
    const std::string RECORDING_HINT = "a recording needs a name such as lesson.c, and tool flags are 0 or 1";
    // A dot counts only in the last path component and needs a name before it: "lessons.d/today"
    // and ".c" are both refused.
    const RefusalCase cases[] = {
        {{}, std::nullopt},
        {{"1", "1", "lesson.c"}, std::nullopt},
        {{"1", "lessons/week 1.c"}, std::nullopt},
        {{"1", "*lesson"}, std::nullopt},      // playback names stay as they are
        {{"1", "*2"}, std::nullopt},
        {{"1", "+", "2"}, std::nullopt},       // after "+" nothing is looked at
        {{"1", "demo.c", "2"}, std::nullopt},  // nor after the file
        {{"111111111111111", "lesson.c"}, std::nullopt},
        {{"2"}, "cannot record into 2: " + RECORDING_HINT},
        {{"1", "1", "3.5"}, "cannot record into 3.5: " + RECORDING_HINT},
        {{"1", "2,5"}, "cannot record into 2,5: " + RECORDING_HINT},
        {{"1", "lesson"}, "cannot record into lesson: " + RECORDING_HINT},
        {{"1", "lessons.d/today"}, "cannot record into lessons.d/today: " + RECORDING_HINT},
        {{"1", ".c"}, "cannot record into .c: " + RECORDING_HINT},
        {{"1", "-h"}, "unknown option -h"},
        {{"1", "--fast"}, "unknown option --fast"},
        {{"1", "111111111111111"}, "give them alone, or one flag per argument"},
        {{"111111111111111", "0"}, "give them alone, or one flag per argument"},
    };
    for (const RefusalCase& c : cases) {
        std::string shown;
        // Brackets keep argument boundaries visible in a failure, as in [1][2,5].
        for (const auto& a : c.arguments) shown += "[" + a + "]";
        const auto error = command_line_error(c.arguments);
        if (!c.error) {
            // The message is built only on failure, when error holds a value, so the dereference
            // is valid.
            EXPECT_FALSE(error) << shown << ": " << *error;
            continue;
        }
        // Has to be an ASSERT, since the next line dereferences error.
        ASSERT_TRUE(error) << shown;
        EXPECT_NE(error->find(*c.error), std::string::npos) << shown << ": " << *error;
    }
}

TEST(FrontEndOptions, AreTakenWhereverTheyStand) {
    std::string error;
    // Options stand before, between and after the plain arguments; "-h" counts even after the file
    // name.
    const std::vector<std::string> arguments = {"--headless", "--scale=3", "--dump-grid=g.txt",
                                                "1", "--dump-text=t", "lesson.c", "-h"};
    const auto options = parse_front_end_options(arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->help);
    EXPECT_EQ(options->scale, 3);
    EXPECT_EQ(options->dump_grid, "g.txt");
    EXPECT_EQ(options->dump_text, "t");
    EXPECT_EQ(options->workbench_arguments, (std::vector<std::string>{"1", "lesson.c"}));
}

TEST(FrontEndOptions, UnknownOptionsAndBadScalesAreRefused) {
    // Covers unknown names, missing or empty values, and scales that are out of range or not
    // wholly a number, as "2x".
    for (const char* bad : {"--frobnicate", "-x", "-", "--dump-text", "--dump-text=", "--printer=",
                            "--scale=0", "--scale=x", "--scale=2x", "--scale=99"}) {
        // Fresh for each input, so a non-empty text must come from this very call.
        std::string error;
        EXPECT_FALSE(parse_front_end_options(std::vector<std::string>{bad}, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace workbench
