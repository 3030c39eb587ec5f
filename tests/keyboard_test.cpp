#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_platform.h"
#include "shell/keyboard.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

class KeyboardTest : public ::testing::Test, protected WorkbenchFixture {};

struct KeyCase {
    std::vector<int> bytes;  // as the keyboard delivers them
    KeyCode code;
};

TEST_F(KeyboardTest, ReadKeyJoinsExtendedKeys) {
    const KeyCase cases[] = {
        {{0, 0x3B}, 0x3B00},  // F1
        {{0, 0x78}, 0x7800},  // Alt+1
        {{0, 0x81}, 0x8100},  // Alt+0
        {{0, 0x48}, 0x4800},  // Up
        {{13}, 13},           // Enter
        {{27}, 27},           // Esc
        {{3}, 3},             // Ctrl-C is an ordinary key here
        {{0xEF}, 0xEF},       // a CP866 letter
    };
    for (const KeyCase& c : cases) {
        for (int b : c.bytes) platform.bytes.push_back(b);
        EXPECT_EQ(read_key(bench), c.code) << "first byte " << c.bytes.front();
        EXPECT_TRUE(platform.bytes.empty());
    }
}

TEST_F(KeyboardTest, TheCaptionKeyNeverReachesTheProgram) {
    platform.bytes = {251, 'a', 251, 251, 0, 0x50};
    EXPECT_EQ(read_key(bench), 'a');
    EXPECT_EQ(read_key(bench), KEY_DOWN);
    EXPECT_EQ(bench.keyboard.from_playback, 0);
}

TEST_F(KeyboardTest, AnEnterThatOnlyConfirmsIsPassedOver) {
    // Only the very next key, and only an Enter.
    platform.bytes = {13, 'a', 13};
    bench.keyboard.enter_only_confirms = 1;
    EXPECT_EQ(read_key(bench), 'a');
    EXPECT_EQ(read_key(bench), KEY_ENTER);
    platform.bytes = {0, 0x4D, 13};
    bench.keyboard.enter_only_confirms = 1;
    EXPECT_EQ(read_key(bench), KEY_RIGHT);
    EXPECT_EQ(read_key(bench), KEY_ENTER);
    EXPECT_EQ(bench.keyboard.enter_only_confirms, 0);
}

TEST_F(KeyboardTest, KeyWaitingAsksTheKeyboard) {
    EXPECT_EQ(key_waiting(bench), 0);
    platform.type({'x'});
    EXPECT_EQ(key_waiting(bench), 1);
    EXPECT_EQ(key_waiting(bench), 1);  // asking takes nothing away
    EXPECT_EQ(read_key(bench), 'x');
}

TEST_F(KeyboardTest, WaitsPassOnTheClock) {
    platform.clock_ms = 1'999;  // the wait crosses a second
    wait_ms(bench, 0);
    EXPECT_EQ(platform.clock_ms, 1'999u);
    wait_ms(bench, 2);
    EXPECT_EQ(platform.clock_ms, 2'001u);
    wait_ms(bench, 1000);
    EXPECT_EQ(platform.clock_ms, 3'001u);
    wait_ms(bench, 65'535);
    EXPECT_EQ(platform.clock_ms, 68'536u);
}

// The headless clock goes straight to the end of a wait, and ends exactly
// where one millisecond after another would have taken it.
struct CountingHeadlessPlatform : HeadlessPlatform {
    int idles = 0;
    void idle() override {
        ++idles;
        HeadlessPlatform::idle();
    }
    void idle_for(std::uint32_t ms) override {
        ++idles;
        HeadlessPlatform::idle_for(ms);
    }
};

TEST(HeadlessClock, AWaitJumpsToItsEnd) {
    testing::BasicWorkbenchFixture<CountingHeadlessPlatform> fixture;
    for (const std::uint16_t n : {std::uint16_t{1}, std::uint16_t{999}, std::uint16_t{65'535}}) {
        const std::uint32_t start = fixture.platform.time_of_day_ms();
        fixture.platform.idles = 0;
        wait_ms(fixture.bench, n);
        EXPECT_EQ(fixture.platform.time_of_day_ms(), start + n);
        EXPECT_EQ(fixture.platform.idles, 1) << n;
    }
    fixture.platform.idles = 0;
    wait_ms(fixture.bench, 0);
    EXPECT_EQ(fixture.platform.idles, 0);
}

TEST_F(KeyboardTest, ElapsedTimeCountsFromTheMarkIn16Bits) {
    platform.clock_ms = 12'345'678;
    mark_clock(bench);
    EXPECT_EQ(elapsed_ms(bench), 0);
    platform.clock_ms += 250;
    EXPECT_EQ(elapsed_ms(bench), 250);
    platform.clock_ms += 700;  // past a whole second of the time of day
    EXPECT_EQ(elapsed_ms(bench), 950);
    platform.clock_ms = 12'345'678 + 70'000;
    EXPECT_EQ(elapsed_ms(bench), 70'000 - 65'536);
    // A wait does not move the mark.
    wait_ms(bench, 10);
    EXPECT_EQ(elapsed_ms(bench), 70'010 - 65'536);
}

}  // namespace
}  // namespace workbench
