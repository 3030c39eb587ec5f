// A folder of its own for the files one test writes, in the tests' output
// directory: never where the test binary happens to be run from, and left
// behind after a run for a look at what a failing test wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace workbench::testing {

// TEST_OUTPUT_DIR/<suite>/<test>, emptied for this run of the test.
inline std::filesystem::path fresh_test_folder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::path(TEST_OUTPUT_DIR) / test->test_suite_name() / test->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace workbench::testing
