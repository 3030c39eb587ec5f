/*
 * Checks how the program's arguments are divided between the front end and the workbench.
 * parse_front_end_options takes the leading options and passes on the rest as workbench_arguments;
 * scan_command_line reads arguments of that second kind into tool flags and an optional keystroke
 * file name. The scan is driven by a table of ScanCase records, while the options have tests of
 * their own.
 */
#include <gtest/gtest.h>

#include "platform/front_end_options.h"
#include "shell/command_line.h"

namespace workbench {
namespace {

struct ScanCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<int> enabled;  // entries with a non-zero flag
    std::optional<std::string> file;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ScanCase's namespace;
// failures then show the case's name.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class CommandLineScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CommandLineScan, SetsFlagsAndFile) {
    const ScanCase& c = GetParam();
    const CommandLine line = scan_command_line(c.arguments);
    std::vector<int> enabled;
    // Turns the flags into a list of indices, so a failure names the tools that differ.
    for (int i = 0; i < TOOL_COUNT; ++i)
        if (line.tool_permitted[i]) enabled.push_back(i);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(line.keystroke_file_name, c.file);
}

// An argument starting with 0 or 1 is a flag, on when its whole value is not zero: "01" and "1000"
// switch a tool on, while "256" is a file name. A file name or a plus ends the scan. Sixteen flags
// are read before "f" is taken as the file, though only 0 to 14 are listed. Case names become test
// names, so they must be unique and use only letters, digits and underscores.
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
        ScanCase{"sixteen_flags_then_file",
                 {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "f"},
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, std::string("f")}),
    [](const auto& info) { return std::string(info.param.name); });

// The first argument that is no option ends the front end's part: "--dump-text=t" after "1" is
// passed on untouched and leaves dump_text unset.
TEST(FrontEndOptions, ComeFirstAndLeaveTheRestToTheWorkbench) {
    std::string error;
    const std::vector<std::string> arguments = {"--headless", "--scale=3", "--dump-grid=g.txt",
                                                "1", "--dump-text=t"};
    const auto options = parse_front_end_options(arguments, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->scale, 3);
    EXPECT_EQ(options->dump_grid, "g.txt");
    EXPECT_FALSE(options->dump_text);
    EXPECT_EQ(options->workbench_arguments, (std::vector<std::string>{"1", "--dump-text=t"}));
}

TEST(FrontEndOptions, UnknownOptionsAndBadScalesAreRefused) {
    for (const char* bad : {"--frobnicate", "--scale=0", "--scale=x", "--scale=2x", "--scale=99"}) {
        std::string error;
        EXPECT_FALSE(parse_front_end_options(std::vector<std::string>{bad}, error)) << bad;
        // Only the presence of a message is checked, so its wording may change.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace workbench
