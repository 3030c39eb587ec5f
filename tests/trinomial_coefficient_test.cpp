// A coefficient of the trinomial that reads and compiles but cannot be
// evaluated. The coefficient windows take only digits, blanks and the
// decimal comma, so no typed number fails; the formula is drawn straight
// into a's window while the tool waits for its first key.
#include <gtest/gtest.h>

#include <string>

#include "hooked_platform.h"
#include "shell/cp866.h"
#include "shell/key_codes.h"
#include "tools/tool_handlers.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using Fixture = testing::BasicWorkbenchFixture<testing::HookedPlatform>;

constexpr int MESSAGE_ROW = 23;
constexpr int A_WINDOW = 2;  // in the template: a's sign is 1, a itself 2
constexpr int FIRST_ROOT_WINDOW = 7;

class TrinomialCoefficientTest : public ::testing::Test, protected Fixture {
protected:
    // Draws `formula` into a's cells when the tool reads its first key, then
    // types `keys`; the run ends when they are used up.
    void run(const std::string& formula, std::initializer_list<int> keys) {
        platform.type(keys);
        platform.on_read = [this, formula, drawn = false]() mutable {
            if (drawn) return;
            drawn = true;
            const WindowRecord a = bench.screen.window(bench.screen.window_count + A_WINDOW);
            for (int col = a.left; col <= a.right; ++col) {
                const std::size_t i = static_cast<std::size_t>(col - a.left);
                bench.screen.put_glyph(i < formula.size() ? static_cast<std::uint8_t>(formula[i]) : ' ', a.top, col);
            }
        };
        EXPECT_THROW(QUADRATIC_TRINOMIAL_TOOL.handler(bench), ProgramEnd);
    }
    bool first_root_shown() const {
        const WindowRecord root = bench.screen.window(FIRST_ROOT_WINDOW);
        for (int row = root.top; row <= root.bottom; ++row)
            for (int col = root.left; col <= root.right; ++col)
                if (bench.screen.grid_cell(row, col) != ' ') return true;
        return false;
    }
};

TEST_F(TrinomialCoefficientTest, OneThatCannotBeEvaluatedIsRefusedWithTheReason) {
    // 1/0: nothing is computed, and the user is told why and stays in a's window.
    run("1/0", {KEY_ENTER});
    EXPECT_EQ(message_line(MESSAGE_ROW), "Вычисление невозможно"_cp866);
    EXPECT_FALSE(first_root_shown());
    EXPECT_EQ(platform.bells, 1);
}

TEST_F(TrinomialCoefficientTest, TheSameWindowReadsAgainOnceTheFormulaIsGood) {
    // 1/2 reads: x²/2 = 0 has the double root 0.
    run("1/2", {KEY_ENTER});
    EXPECT_EQ(message_line(MESSAGE_ROW), "Напишите формулу и нажмите Enter"_cp866);
    EXPECT_TRUE(first_root_shown());

    // Refused first, then written again in the same window: the roots are shown.
    run("1/0", {KEY_ENTER, KEY_F5, '2', KEY_ENTER});
    EXPECT_TRUE(first_root_shown());
}

}  // namespace
}  // namespace workbench
