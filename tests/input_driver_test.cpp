#include <gtest/gtest.h>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "grid_picture.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

// Window 0: the formula; windows 1..3: value fields, their labels at 4..6
// (label offset 3); window 7: a text message line (text row 24).
constexpr int FORMULA = 0;
constexpr int MESSAGES = 7;
// A window's number is its position in this list, so inserting an entry shifts the constants above
// and the parameter field list in SetUp. A value field is three grid rows high and its label two;
// column 8, between label and field, is left free for the equals sign.
constexpr auto TEST_SCREEN = describe_screen(
    0, {},
    {grid_window(2, 8, 10, 40, 0x1F),
     grid_window(12, 14, 10, 20, 0x1F), grid_window(18, 20, 10, 20, 0x1F),
     grid_window(24, 26, 10, 20, 0x1F),
     grid_window(12, 13, 6, 7, 0x0F), grid_window(18, 19, 6, 7, 0x0F),
     grid_window(24, 25, 6, 7, 0x0F),
     text_window(24, 24, 0, 79, 0x1D)},
    {}, {});

// GoogleTest builds a new fixture object for each TEST_F, so a test that needs an earlier formula
// or value has to enter it itself.
class InputDriverTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        load_screen(bench.screen, TEST_SCREEN);
        bench.shared.message_window = MESSAGES;
        // Three fields in windows 1, 2 and 3 with label offset 3: the field in window 1 has its
        // label in window 4, the one in window 3 in window 6.
        bench.input_driver.parameter_fields = {3, 3, {1, 2, 3}};
    }
    const WindowRecord& window(int win) const { return bench.screen.window_table[win]; }
    // Both overloads only queue keys, so they have to come before the call that reads them.
    void type(std::initializer_list<int> keys) { platform.type(keys); }
    void type(const std::string& text) { platform.type_text(text); }
};

TEST_F(InputDriverTest, NumberFieldIsEvaluatedIntoTheResult) {
    double result = 0;
    type("2*3+1");
    type({KEY_ENTER});
    EXPECT_EQ(input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops, MenuWindow::None,
                            SCRATCH_SLOT, {&result, nullptr}).key,
              KEY_ENTER);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(bench.editor.formula_changed, 0);
    // Unchanged, Enter still takes the number afresh: the scratch slot serves every field.
    result = 0;
    type({KEY_ENTER});
    input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops, MenuWindow::None, SCRATCH_SLOT,
                  {&result, nullptr});
    EXPECT_EQ(result, 7);
}

TEST_F(InputDriverTest, UneditedFormulaIsNotCompiledAgain) {
    type("x+1");
    type({KEY_ENTER});
    input_formula(bench, FORMULA, InputMode::Formula, FieldExit::BorderStops, MenuWindow::None, 0);
    ASSERT_EQ(bench.engine.slot(0).variable_count, 1);
    compiled(1, "Y*Z");  // another formula compiled in between
    type({KEY_ENTER});
    const FormulaInput again =
        input_formula(bench, FORMULA, InputMode::Formula, FieldExit::BorderStops, MenuWindow::None, 0);
    EXPECT_EQ(again.key, KEY_ENTER);
    EXPECT_EQ(again.linear_text, "");  // not translated again
    EXPECT_EQ(bench.engine.slot(0).variable_count, 1);
}

TEST_F(InputDriverTest, UneditedFormulaIsCompiledAgainWhenItsSlotWasTakenMeanwhile) {
    type("x+1");
    type({KEY_ENTER});
    input_formula(bench, FORMULA, InputMode::Formula, FieldExit::BorderStops, MenuWindow::None, 1);
    // Another tool compiles its own formula into the same slot; the shared
    // changed flag says nothing was edited.
    compiled(1, "Y*Z*T");
    bench.editor.formula_changed = 0;
    type({KEY_ENTER});
    const FormulaInput again =
        input_formula(bench, FORMULA, InputMode::Formula, FieldExit::BorderStops, MenuWindow::None, 1);
    EXPECT_EQ(again.key, KEY_ENTER);
    EXPECT_EQ(bench.engine.slot(1).variable_count, 1);
    EXPECT_EQ(again.linear_text, "X+1");
}

TEST_F(InputDriverTest, DivisionByZeroKeepsTheUserInTheField) {
    double result = 0;
    type("2/0");
    type({KEY_ENTER});  // "Вычисление невозможно": editing again from the left column
    type({KEY_RIGHT, KEY_RIGHT});
    type("4");
    type({KEY_ENTER});
    EXPECT_EQ(input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops, MenuWindow::None,
                            SCRATCH_SLOT, {&result, nullptr}).key,
              KEY_ENTER);
    EXPECT_EQ(result, 0.5);
    EXPECT_EQ(platform.bells, 1);  // the message greeted the user with the bell
}

TEST_F(InputDriverTest, DivisionByZeroShowsItsMessageUntilEsc) {
    double result = 0;
    type("2/0");
    type({KEY_ENTER});
    EXPECT_THROW(input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops, MenuWindow::None,
                               SCRATCH_SLOT, {&result, nullptr}),
                 ProgramEnd);  // waiting in the field when the keys ran out
    EXPECT_EQ(message_line(), std::string("Вычисление невозможно"_cp866));
    EXPECT_EQ(result, NO_VALUE);
    type({KEY_ESC});
    EXPECT_EQ(input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops, MenuWindow::None,
                            SCRATCH_SLOT, {&result, nullptr}).key,
              KEY_ESC);
}

// Left with Esc, the input says at which failure, if any; the caller's own
// message is none.
TEST_F(InputDriverTest, EscAfterAFailureNamesIt) {
    double result = 0;
    type("2/0");
    type({KEY_ENTER, KEY_ESC});
    const FormulaInput left = input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops,
                                            MenuWindow::None, SCRATCH_SLOT, {&result, nullptr}, "greeting");
    EXPECT_EQ(left.key, KEY_ESC);
    EXPECT_EQ(left.status, EngineStatus::EvaluationFailed);
    EXPECT_EQ(left.message, "Вычисление невозможно"_cp866);
    type({KEY_ESC});
    const FormulaInput at_once = input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops,
                                               MenuWindow::None, SCRATCH_SLOT, {&result, nullptr}, "greeting");
    EXPECT_EQ(at_once.key, KEY_ESC);
    EXPECT_TRUE(at_once.message.empty());
}

TEST_F(InputDriverTest, CompilationErrorGoesBackToTheWindow) {
    type("(2+3");
    type({KEY_ENTER});
    EXPECT_THROW(input_formula(bench, FORMULA, InputMode::Formula, FieldExit::BorderStops, MenuWindow::None, 0),
                 ProgramEnd);
    // The exact wording is left open; it is enough that some message has replaced the editor's
    // usual hint.
    EXPECT_FALSE(message_line().empty());
    EXPECT_NE(message_line(), std::string(bench.shared.editor_hint));
}

TEST_F(InputDriverTest, VariableNameDeliversItsValueCell) {
    // Starts as a temporary cell, so a call that delivered nothing would fail the comparison with
    // T's cell. The name is typed in lower case and looked up in upper case.
    Cell cell = Cell::temporary(0);
    type("t");
    type({KEY_ENTER});
    input_formula(bench, 1, InputMode::Variable, FieldExit::BorderStops, MenuWindow::None, SCRATCH_SLOT,
                  {nullptr, &cell});
    EXPECT_EQ(cell, variable_cell(*find_variable(bench.engine.variables, "T")));
}

TEST_F(InputDriverTest, VariableFieldRefusesAnythingButOneName) {
    // Two letters compile to a product, "~" to the infinity sign: neither
    // is a cell the tool may write into. The user stays in the field.
    bench.editor.infinity_key_allowed = 1;
    for (const char* text : {"ab", "~"}) {
        Cell cell = Cell::temporary(0);
        load_screen(bench.screen, TEST_SCREEN);
        platform.bytes.clear();
        type(text);
        type({KEY_ENTER});
        EXPECT_THROW(input_formula(bench, 1, InputMode::Variable, FieldExit::BorderStops, MenuWindow::None,
                                   SCRATCH_SLOT, {nullptr, &cell}),
                     ProgramEnd)
            << text;
        EXPECT_EQ(cell, Cell::temporary(0)) << text;
        EXPECT_EQ(message_line(), std::string("Формула записана неверно"_cp866)) << text;
    }
}

TEST_F(InputDriverTest, DownOnTheBottomRowOfADialogFieldEvaluatesAndLeaves) {
    double result = 0;
    type("5");
    type({KEY_DOWN, KEY_DOWN});  // from the middle row: to the bottom row, then out
    EXPECT_EQ(input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::DialogField,
                            MenuWindow::None, SCRATCH_SLOT,
                            {&result, nullptr}).key,
              KEY_DOWN);
    EXPECT_EQ(result, 5);
}

TEST_F(InputDriverTest, AnEmptyFieldIsTheNumberZeroWhileEmptyFormulasAreAllowed) {
    // As in a number table: each way out of an empty cell evaluates it as 0.
    bench.editor.empty_formula_allowed = 1;
    for (const KeyCode leave : {KEY_DOWN, KEY_UP, KEY_TAB, KEY_ENTER}) {
        double result = 5;
        type({KEY_F5});  // the window as the previous pass left it, cleared
        if (leave == KEY_DOWN || leave == KEY_UP) type({leave});  // the middle row first
        type({leave});
        const KeyCode key = input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::DialogField,
                                          MenuWindow::None, SCRATCH_SLOT, {&result, nullptr}).key;
        EXPECT_EQ(key, leave == KEY_TAB ? KEY_RIGHT : leave);
        EXPECT_EQ(result, 0) << leave;
        EXPECT_EQ(platform.bells, 0) << leave;
        type("7");  // a number before the next pass, which must not stay in the slot
        type({KEY_ENTER});
        input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::DialogField, MenuWindow::None,
                      SCRATCH_SLOT, {&result, nullptr});
        EXPECT_EQ(result, 7);
    }
}

TEST_F(InputDriverTest, InfinitySignReturnsWithItsStatus) {
    bench.editor.infinity_key_allowed = 1;
    double result = 42;
    type("~");
    type({KEY_ENTER});
    EXPECT_EQ(input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops, MenuWindow::None,
                            SCRATCH_SLOT, {&result, nullptr}).key,
              KEY_ENTER);
    EXPECT_EQ(bench.engine.engine_status, EngineStatus::Infinity);
    EXPECT_EQ(result, 42);  // nothing evaluated
    EXPECT_EQ(bench.editor.formula_changed, 1);
}

TEST_F(InputDriverTest, ParametersSkipTheToolsOwnVariableAndClearUnusedFields) {
    compiled(0, "X*A");
    testing::draw_picture(bench.screen, window(3), "junk\n");
    type("3");
    type({KEY_ENTER});
    const Cell x = variable_cell(*find_variable(bench.engine.variables, "X"));
    EXPECT_EQ(enter_parameters(bench, 0, x).entered, ParametersEntered::Done);
    EXPECT_EQ(value_of("A"), 3);
    EXPECT_EQ(testing::window_picture(bench.screen, window(4)), testing::picture({"a", ""}));
    EXPECT_EQ(bench.screen.grid_cell(12, 8), '=');
    EXPECT_EQ(testing::window_picture(bench.screen, window(3)), testing::picture({"", "", ""}));
    EXPECT_EQ(testing::window_picture(bench.screen, window(5)), testing::picture({"", ""}));
}

TEST_F(InputDriverTest, TooManyParametersTouchesNoField) {
    bench.input_driver.parameter_fields.count = 2;
    compiled(0, "X+Y+Z");
    const ParametersInput parameters = enter_parameters(bench, 0, std::nullopt, "unshown");
    EXPECT_EQ(parameters.entered, ParametersEntered::Cancelled);
    EXPECT_EQ(parameters.message, "Слишком много параметров!"_cp866);
    EXPECT_EQ(platform.bytes_read, 0);
}

// Esc in a later field ends the asking; what the earlier fields took stays.
TEST_F(InputDriverTest, EscInALaterFieldCancelsTheParameters) {
    compiled(0, "X+Y");
    type("5");
    type({KEY_ENTER, KEY_ESC});
    value_of("Y") = 7;
    EXPECT_EQ(enter_parameters(bench, 0).entered, ParametersEntered::Cancelled);
    EXPECT_EQ(value_of("X"), 5);
    EXPECT_EQ(value_of("Y"), 7);
}

TEST_F(InputDriverTest, IndexedNameIsLabelledWithASmallDigit) {
    compiled(0, "X1+1");
    type("2");
    type({KEY_ENTER});
    EXPECT_EQ(enter_parameters(bench, 0).entered, ParametersEntered::Done);
    EXPECT_EQ(testing::window_picture(bench.screen, window(4)), testing::picture({"x", " ¹"}));
    EXPECT_EQ(value_of("X1"), 2);
}

TEST_F(InputDriverTest, SameVariablesKeepTheirValuesOnTheNextRun) {
    compiled(0, "X+Y");
    type("1");
    type({KEY_ENTER});
    type("2");
    type({KEY_ENTER});
    ASSERT_EQ(enter_parameters(bench, 0).entered, ParametersEntered::Done);
    // Enter accepts the values that stand in the fields.
    type({KEY_ENTER, KEY_ENTER});
    value_of("X") = 0;
    ASSERT_EQ(enter_parameters(bench, 0).entered, ParametersEntered::Done);
    EXPECT_EQ(value_of("X"), 1);
    EXPECT_EQ(value_of("Y"), 2);
}

// The caller's message greets the user as editing starts, with the bell;
// each failure's own message greets them as they edit again, and a usable
// input leaves no message behind.
TEST_F(InputDriverTest, MessagesGreetTheUserAsEditingStarts) {
    const std::string caller{"Укажите значения переменных из ООФ"_cp866};
    const struct {
        const char* typed;
        std::string_view shown;  // on the message line when the keys ran out
    } cases[] = {
        {"", caller},
        {"(2+3", engine_status_message(EngineStatus::Parentheses)},
        {"2/0", engine_status_message(EngineStatus::EvaluationFailed)},
    };
    for (const auto& c : cases) {
        load_screen(bench.screen, TEST_SCREEN);
        platform.bytes.clear();
        platform.bells = 0;
        double result = 0;
        if (*c.typed) {
            type(c.typed);
            type({KEY_ENTER});
        }
        EXPECT_THROW(input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops, MenuWindow::None,
                                   SCRATCH_SLOT, {&result, nullptr}, caller),
                     ProgramEnd)
            << c.typed;
        EXPECT_EQ(message_line(), std::string(c.shown)) << c.typed;
        EXPECT_EQ(platform.bells, *c.typed ? 2 : 1) << c.typed;
    }
    // Mended, the input ends with no message of its own.
    type({KEY_F5});
    type("3");
    type({KEY_ENTER});
    double result = 0;
    const FormulaInput input = input_formula(bench, 1, InputMode::ConstantExpression, FieldExit::BorderStops,
                                             MenuWindow::None, SCRATCH_SLOT, {&result, nullptr});
    EXPECT_EQ(input.key, KEY_ENTER);
    EXPECT_EQ(input.status, EngineStatus::Ok);
    EXPECT_TRUE(input.message.empty());
    EXPECT_EQ(result, 3);
}

// enter_parameters hands its greeting to the first field it asks, or back
// to the caller when it asks none.
TEST_F(InputDriverTest, ParametersGreetTheFirstFieldOrGiveTheMessageBack) {
    compiled(0, "X+1");
    EXPECT_THROW(enter_parameters(bench, 0, std::nullopt, "greeting"), ProgramEnd);
    EXPECT_EQ(message_line(), "greeting");
    EXPECT_EQ(platform.bells, 1);

    const Cell x = variable_cell(*find_variable(bench.engine.variables, "X"));
    const ParametersInput none_asked = enter_parameters(bench, 0, x, "greeting");
    EXPECT_EQ(none_asked.entered, ParametersEntered::Done);
    EXPECT_EQ(none_asked.message, "greeting");
    EXPECT_EQ(platform.bells, 1);
}

TEST_F(InputDriverTest, VariableValueAddressCreatesTheVariable) {
    double& q = variable_value_address(bench, 'q');
    q = 4.5;
    EXPECT_EQ(value_of("Q"), 4.5);
    // A second call must find the same variable, not create another: the addresses are compared,
    // not the values.
    EXPECT_EQ(&variable_value_address(bench, 'q'), &q);
}

// The variable is found through the engine's table: no slot is compiled
// for it, so what the scratch slot and the engine's status hold stays.
TEST_F(InputDriverTest, VariableValueAddressCompilesNothing) {
    compiled(SCRATCH_SLOT, "2*Y+1");
    const FormulaRecord scratch = bench.engine.slot(SCRATCH_SLOT);
    bench.engine.engine_status = EngineStatus::Parentheses;
    const std::uint16_t variables = bench.engine.variables.count;
    const struct {
        char letter;
        const char* name;
    } cases[] = {{'y', "Y"}, {'w', "W"}, {'p', "P"}};
    for (const auto& c : cases) {
        const double* address = &variable_value_address(bench, c.letter);
        EXPECT_EQ(address, &value_of(c.name)) << c.letter;
    }
    EXPECT_EQ(bench.engine.variables.count, variables + 1);  // W alone is new
    EXPECT_EQ(bench.engine.engine_status, EngineStatus::Parentheses);
    EXPECT_EQ(bench.engine.slot(SCRATCH_SLOT).code_count, scratch.code_count);
    EXPECT_EQ(bench.engine.slot(SCRATCH_SLOT).variables, scratch.variables);
    // A formula compiled afterwards reads the same cell.
    variable_value_address(bench, 'w') = 3;
    compiled(0, "W");
    EXPECT_EQ(evaluate_formula(bench, 0), std::optional<double>(3));
}

}  // namespace
}  // namespace workbench
