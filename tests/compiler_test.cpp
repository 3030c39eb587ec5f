#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../fuzz/compiler_fuzz_input.h"
#include "formula/compiler.h"
#include "formula/disassembler.h"
#include "formula/formula_engine.h"
#include "shell/cp866.h"

namespace workbench {
namespace {

// The compiler needs nothing but the engine's state.
class CompilerTest : public ::testing::Test {
protected:
    EngineStatus compile(std::string_view text, int slot = 0) {
        return compile_linear_text(*engine_, text, slot);
    }
    FormulaEngineState& engine() { return *engine_; }
    const FormulaRecord& record(int slot) { return engine_->slot(slot); }
    std::string_view message() const { return engine_status_message(engine_->engine_status); }

    std::unique_ptr<FormulaEngineState> engine_ = std::make_unique<FormulaEngineState>();

    std::vector<std::string> variable_names(int slot) {
        std::vector<std::string> names;
        for (int k = 0; k < record(slot).variable_count; ++k)
            names.push_back(cell_text(engine(), variable_cell(record(slot).variables[k])));
        return names;
    }
    std::string result_text(int slot) { return cell_text(engine(), record(slot).result); }
    // A sum of the numbers first, first + 1, ... (count terms).
    static std::string sum_of_numbers(int first, int count) {
        std::string text;
        for (int k = 0; k < count; ++k) text += (k ? "+" : "") + std::to_string(first + k);
        return text;
    }
};

// --- The table of linear texts -------------------------------------------

struct Case {
    std::string_view text;
    EngineStatus status;
    std::vector<std::string> variables = {};  // in the order of first occurrence
    std::vector<std::string> code = {};       // the disassembled entries
    std::string result = "T0";
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // Formulas without code: the result is the operand's own cell.
        {"5", EngineStatus::Ok, {}, {}, "K0(5)"},
        {"X", EngineStatus::Ok, {"X"}, {}, "X"},
        {"+X", EngineStatus::Ok, {"X"}, {}, "X"},
        {"(+X)", EngineStatus::Ok, {"X"}, {}, "X"},
        {"P", EngineStatus::Ok, {}, {}, "P"},
        // "P" and "E" are constants, not variables of the formula.
        {"P*E", EngineStatus::Ok, {}, {"T0 := mul P E"}},
        {"X1*Y*Z*T", EngineStatus::Ok, {"X1", "Y", "Z", "T"},
         {"T0 := mul X1 Y", "T0 := mul T0 Z", "T0 := mul T0 T"}},
        {"B*A+B*C", EngineStatus::Ok, {"B", "A", "C"},
         {"T0 := mul B A", "T1 := mul B C", "T0 := add T0 T1"}},
        {"X*X", EngineStatus::Ok, {"X"}, {"T0 := mul X X"}},
        {"XY", EngineStatus::Ok, {"XY"}, {}, "XY"},
        {"\x83*\xD2" "1+\xD4", EngineStatus::Ok, {"Γ", "λ1", "σ"}, {"T0 := mul Γ λ1", "T0 := add T0 σ"}},
        // Precedence and association: "^" to the left as well, the unary
        // minus like "*", "&" and "$" above "^".
        {"2^3^2", EngineStatus::Ok, {}, {"T0 := pow K0(2) K1(3)", "T0 := pow T0 K0(2)"}},
        {"-2^2", EngineStatus::Ok, {}, {"T0 := pow K0(2) K0(2)", "T0 := negate T0"}},
        {"(-2)^2", EngineStatus::Ok, {}, {"T0 := negate K0(2)", "T0 := pow T0 K0(2)"}},
        {"-X*2", EngineStatus::Ok, {"X"}, {"T0 := negate X", "T0 := mul T0 K0(2)"}},
        {"-(-X)", EngineStatus::Ok, {"X"}, {"T0 := negate X", "T0 := negate T0"}},
        {"1+2*3", EngineStatus::Ok, {}, {"T0 := mul K1(2) K2(3)", "T0 := add K0(1) T0"}},
        {"A-(B-C)", EngineStatus::Ok, {"A", "B", "C"}, {"T0 := sub B C", "T0 := sub A T0"}},
        {"A/(B)*C", EngineStatus::Ok, {"A", "B", "C"}, {"T0 := div A B", "T0 := mul T0 C"}},
        {"X^2&8", EngineStatus::Ok, {"X"}, {"T0 := log_base K0(2) K1(8)", "T0 := pow X T0"}},
        {"2&X^2", EngineStatus::Ok, {"X"}, {"T0 := log_base K0(2) X", "T0 := pow T0 K0(2)"}},
        // Intermediate results: the left one is reused, the right one given back.
        {"2*X+3*Y+4*X", EngineStatus::Ok, {"X", "Y"},
         {"T0 := mul K0(2) X", "T1 := mul K1(3) Y", "T0 := add T0 T1", "T1 := mul K2(4) X",
          "T0 := add T0 T1"}},
        // Readings the translator writes.
        {"X^(2)+1", EngineStatus::Ok, {"X"}, {"T0 := pow X K0(2)", "T0 := add T0 K1(1)"}},
        {"(A)/(B)", EngineStatus::Ok, {"A", "B"}, {"T0 := div A B"}},
        {"(3)$(X)", EngineStatus::Ok, {"X"}, {"T0 := odd_root K0(3) X"}},
        {"(10)&(X)", EngineStatus::Ok, {"X"}, {"T0 := log_base K0(10) X"}},
        {"(X)^(1/4)", EngineStatus::Ok, {"X"}, {"T0 := div K0(1) K1(4)", "T0 := pow X T0"}},
        {"SIN(X)^2", EngineStatus::Ok, {"X"}, {"T0 := sin X", "T0 := pow T0 K0(2)"}},
        {"SIN((X)^(2))", EngineStatus::Ok, {"X"}, {"T0 := pow X K0(2)", "T0 := sin T0"}},
        {"ABS(SIN(X))", EngineStatus::Ok, {"X"}, {"T0 := sin X", "T0 := abs T0"}},
        {"-SIN(X)", EngineStatus::Ok, {"X"}, {"T0 := sin X", "T0 := negate T0"}},
        {"2*EXP(X)", EngineStatus::Ok, {"X"}, {"T0 := exp X", "T0 := mul K0(2) T0"}},
        // Every function name.
        {"SIN(X)", EngineStatus::Ok, {"X"}, {"T0 := sin X"}},
        {"COS(X)", EngineStatus::Ok, {"X"}, {"T0 := cos X"}},
        {"TAN(X)", EngineStatus::Ok, {"X"}, {"T0 := tan X"}},
        {"CTG(X)", EngineStatus::Ok, {"X"}, {"T0 := ctg X"}},
        {"EXP(X)", EngineStatus::Ok, {"X"}, {"T0 := exp X"}},
        {"LOG(X)", EngineStatus::Ok, {"X"}, {"T0 := ln X"}},
        {"SQR(X)", EngineStatus::Ok, {"X"}, {"T0 := sqrt X"}},
        {"ABS(X)", EngineStatus::Ok, {"X"}, {"T0 := abs X"}},
        {"ATN(X)", EngineStatus::Ok, {"X"}, {"T0 := atan X"}},
        {"ACS(X)", EngineStatus::Ok, {"X"}, {"T0 := acos X"}},
        {"ASN(X)", EngineStatus::Ok, {"X"}, {"T0 := asin X"}},
        {"ACT(X)", EngineStatus::Ok, {"X"}, {"T0 := arcctg X"}},
        {"GAM(X)", EngineStatus::Ok, {"X"}, {"T0 := gamma X"}},
        // Numbers: blanks skipped, an exponent of up to two digits, equal values shared.
        {"1.5E+3", EngineStatus::Ok, {}, {}, "K0(1500)"},
        {"25E-2", EngineStatus::Ok, {}, {}, "K0(0.25)"},
        {"1E99", EngineStatus::Ok, {}, {}, "K0(1e+99)"},
        {".5", EngineStatus::Ok, {}, {}, "K0(0.5)"},
        {" 1 2 ", EngineStatus::Ok, {}, {}, "K0(12)"},
        {"1234567890123456", EngineStatus::Ok, {}, {}, "K0(1234567890123456)"},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6", EngineStatus::Ok, {}, {}, "K0(1234567890123456)"},
        {"2.0+2", EngineStatus::Ok, {}, {"T0 := add K0(2) K0(2)"}},
        // Failures.
        {"X1*Y*Z*T*U", EngineStatus::TooManyVariables},
        {"X12", EngineStatus::LongName},
        {"ABC", EngineStatus::LongName},
        {"SIN", EngineStatus::LongName},   // a function name needs its "("
        {"SINX", EngineStatus::LongName},
        {"12345678901234567", EngineStatus::LongNumber},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7", EngineStatus::LongNumber},
        {"1E123", EngineStatus::LongNumber},
        {"(2+3", EngineStatus::Parentheses},
        {"2+3)", EngineStatus::Parentheses},
        {"((X)", EngineStatus::Parentheses},
        {"(X))", EngineStatus::Parentheses},
        {"", EngineStatus::SyntaxError},
        {"+", EngineStatus::SyntaxError},
        {"(", EngineStatus::SyntaxError},
        {"()", EngineStatus::SyntaxError},
        {"X+", EngineStatus::SyntaxError},
        {"*X", EngineStatus::SyntaxError},
        {"(/X)", EngineStatus::SyntaxError},
        {"X*/Y", EngineStatus::SyntaxError},
        {"2*-3", EngineStatus::SyntaxError},   // a sign only after "(" or at the start
        {"X(Y)", EngineStatus::SyntaxError},
        {"2X", EngineStatus::SyntaxError},     // two operands in a row
        {"X Y", EngineStatus::SyntaxError},
        {"2E", EngineStatus::SyntaxError},     // a last "E" is the constant, not an exponent
        {".", EngineStatus::SyntaxError},
        {"x", EngineStatus::SyntaxError},
        {"#", EngineStatus::SyntaxError},
        {"~", EngineStatus::Infinity},
        {"X+~", EngineStatus::Infinity},
    };
    return table;
}

TEST_F(CompilerTest, LinearTexts) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.text));
        const auto fresh = std::make_unique<FormulaEngineState>();
        const EngineStatus status = compile_linear_text(*fresh, c.text, 0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(fresh->engine_status, c.status);
        const FormulaRecord& slot = fresh->slot(0);
        EXPECT_EQ(slot.compiled, c.status == EngineStatus::Ok);
        if (c.status != EngineStatus::Ok) continue;
        std::vector<std::string> names;
        for (int k = 0; k < slot.variable_count; ++k)
            names.push_back(cell_text(*fresh, variable_cell(slot.variables[k])));
        EXPECT_EQ(names, c.variables);
        EXPECT_EQ(slot.code_count, c.code.size());
        EXPECT_EQ(disassemble_code(*fresh, 0), c.code);
        EXPECT_EQ(cell_text(*fresh, slot.result), c.result);
    }
}

TEST_F(CompilerTest, EachStatusHasItsMessage) {
    const struct {
        std::string_view text;
        std::string_view message;
    } messages[] = {
        {"X+1", ""},
        {"X+", "Формула записана неверно"_cp866},
        {"((((((((((((((((((((((((((((((X", "Формула слишком сложна"_cp866},
        {"A*B*C*D*F", "Много переменных"_cp866},
        {"(X", "Несоответствие скобок"_cp866},
        {"AB1", "Длинное имя"_cp866},
        {"1E100", "Слишком длинное число"_cp866},
    };
    for (const auto& m : messages) {
        EXPECT_EQ(engine_status_message(compile(m.text)), m.message) << m.text;
    }
    EXPECT_EQ(engine_status_message(EngineStatus::OutOfMemory), "Не хватает памяти"_cp866);
    EXPECT_EQ(engine_status_message(EngineStatus::EvaluationFailed), "Вычисление невозможно"_cp866);
}

TEST_F(CompilerTest, DumpOfASlot) {
    ASSERT_EQ(compile("2*X+SIN(Y)", 3), EngineStatus::Ok);
    EXPECT_EQ(disassemble_slot(engine(), 3),
              "slot 3: compiled, 3 code entries, result T0\n"
              "variables: X Y\n"
              "constants: K0(2)\n"
              " 0  T0 := mul K0(2) X\n"
              " 1  T1 := sin Y\n"
              " 2  T0 := add T0 T1\n");
    EXPECT_EQ(disassemble_slot(engine(), 4),
              "slot 4: not compiled, 0 code entries, result P\nvariables:\nconstants:\n");
}

// --- Limits of the stack and the code -------------------------------------

TEST_F(CompilerTest, TwentyEightNestedParenthesesFitTheStack) {
    EXPECT_EQ(compile(std::string(28, '(') + "X" + std::string(28, ')')), EngineStatus::Ok);
    EXPECT_EQ(record(0).code_count, 0);
    EXPECT_EQ(result_text(0), "X");
    EXPECT_EQ(compile(std::string(29, '(') + "X" + std::string(29, ')')), EngineStatus::TooComplex);
    EXPECT_EQ(message(), "Формула слишком сложна"_cp866);
}

TEST_F(CompilerTest, NinetyNineCodeEntriesAtMost) {
    std::string hundred = "1";
    for (int k = 1; k < 100; ++k) hundred += "+1";
    ASSERT_EQ(compile(hundred), EngineStatus::Ok);
    EXPECT_EQ(record(0).code_count, 99);
    EXPECT_EQ(code_entry_text(engine(), record(0).code[98]), "T0 := add T0 K0(1)");
    EXPECT_EQ(compile(hundred + "+1", 1), EngineStatus::TooComplex);
    EXPECT_FALSE(record(1).compiled);
}

TEST_F(CompilerTest, FailedCompilationLeavesTheSlotNotCompiled) {
    ASSERT_EQ(compile("X+1"), EngineStatus::Ok);
    EXPECT_TRUE(record(0).compiled);
    EXPECT_EQ(compile("X+"), EngineStatus::SyntaxError);
    EXPECT_FALSE(record(0).compiled);
    ASSERT_EQ(compile("X+1"), EngineStatus::Ok);
    EXPECT_EQ(compile("X+~"), EngineStatus::Infinity);
    EXPECT_FALSE(record(0).compiled);
}

// --- The constant pool -----------------------------------------------------

TEST_F(CompilerTest, ScratchSlotGivesItsConstantsBack) {
    ASSERT_EQ(compile("X+7", 0), EngineStatus::Ok);
    ASSERT_EQ(engine().constants.count, 1);
    ASSERT_EQ(compile("12", SCRATCH_SLOT), EngineStatus::Ok);
    EXPECT_EQ(engine().constants.count, 1);
    ASSERT_EQ(compile("13", SCRATCH_SLOT), EngineStatus::Ok);
    EXPECT_EQ(engine().constants.count, 1);
    // The number stays readable until the next compilation takes its cell.
    EXPECT_EQ(engine().value(record(SCRATCH_SLOT).result), 13.0);
    // A number already in the pool is found there, and stays.
    ASSERT_EQ(compile("7", SCRATCH_SLOT), EngineStatus::Ok);
    EXPECT_EQ(result_text(SCRATCH_SLOT), "K0(7)");
    EXPECT_EQ(engine().constants.count, 1);
    EXPECT_EQ(disassemble_code(engine(), 0), std::vector<std::string>{"T0 := add X K0(7)"});
}

TEST_F(CompilerTest, FailedCompilationGivesItsConstantsBack) {
    ASSERT_EQ(compile("5*X"), EngineStatus::Ok);
    EXPECT_EQ(compile("8+9+5+", 1), EngineStatus::SyntaxError);
    EXPECT_EQ(engine().constants.count, 1);
    // The infinity sign stops before that step: its constants stay.
    EXPECT_EQ(compile("3+~", 1), EngineStatus::Infinity);
    EXPECT_EQ(engine().constants.count, 2);
}

TEST_F(CompilerTest, EqualValuesShareOneCellAcrossSlots) {
    ASSERT_EQ(compile("X*2", 0), EngineStatus::Ok);
    ASSERT_EQ(compile("2.0+Y", 1), EngineStatus::Ok);
    EXPECT_EQ(record(0).code[0].operand2, record(1).code[0].operand1);
    EXPECT_EQ(engine().constants.count, 1);
}

// A long lesson: one slot compiled again and again with new numbers never
// runs out, and the slots that keep their code keep their constants.
TEST_F(CompilerTest, RecompilingReclaimsConstantsNoSlotUses) {
    ASSERT_EQ(compile("X+1.5", 1), EngineStatus::Ok);
    ASSERT_EQ(compile("2.5", 2), EngineStatus::Ok);
    const std::string slot1 = disassemble_slot(engine(), 1);
    for (int round = 0; round < 25; ++round) {
        ASSERT_EQ(compile(sum_of_numbers(1000 + 40 * round, 40), 0), EngineStatus::Ok) << round;
        ASSERT_EQ(compile(std::to_string(5000 + round), SCRATCH_SLOT), EngineStatus::Ok) << round;
    }
    EXPECT_EQ(disassemble_slot(engine(), 1), slot1);
    EXPECT_EQ(result_text(2), "K1(2.5)");
    EXPECT_TRUE(engine().constants.in_use[record(2).result.index()]);
    EXPECT_LE(engine().constants.count, CONSTANT_POOL_SIZE);
    EXPECT_NE(disassemble_slot(engine(), 0).find("(1999)\n"), std::string::npos);
}

TEST_F(CompilerTest, OutOfMemoryOnlyWhenEveryCellIsInUse) {
    // Slots 0..4 hold 99 different numbers between them.
    for (int slot = 0; slot < 5; ++slot)
        ASSERT_EQ(compile(sum_of_numbers(1000 + 20 * slot, slot < 4 ? 20 : 19), slot), EngineStatus::Ok);
    ASSERT_EQ(engine().constants.count, CONSTANT_POOL_SIZE);
    std::vector<std::string> kept;
    for (int slot = 0; slot < 4; ++slot) kept.push_back(disassemble_slot(engine(), slot));

    EXPECT_EQ(compile("77777", SCRATCH_SLOT), EngineStatus::OutOfMemory);
    EXPECT_EQ(message(), "Не хватает памяти"_cp866);
    // Numbers already in the pool still compile.
    EXPECT_EQ(compile("1001", SCRATCH_SLOT), EngineStatus::Ok);
    // A slot compiled again gives up its own old numbers.
    EXPECT_EQ(compile(sum_of_numbers(2000, 19), 4), EngineStatus::Ok);
    EXPECT_EQ(engine().constants.count, CONSTANT_POOL_SIZE);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(disassemble_slot(engine(), slot), kept[slot]);
    EXPECT_EQ(compile("77777", SCRATCH_SLOT), EngineStatus::OutOfMemory);
    // So does one whose compilation then fails: it is left without code.
    EXPECT_EQ(compile("X*77777+", 3), EngineStatus::SyntaxError);
    EXPECT_EQ(engine().constants.count, CONSTANT_POOL_SIZE - 20);
    EXPECT_EQ(compile("77777", SCRATCH_SLOT), EngineStatus::Ok);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(disassemble_slot(engine(), slot), kept[slot]);
}

TEST_F(CompilerTest, OneFormulaKeepsItsOwnConstants) {
    EXPECT_EQ(compile(sum_of_numbers(1, 99)), EngineStatus::Ok);
    EXPECT_EQ(compile(sum_of_numbers(1, 100), 1), EngineStatus::OutOfMemory);
    EXPECT_EQ(compile(sum_of_numbers(101, 100), 0), EngineStatus::OutOfMemory);
    EXPECT_EQ(engine().constants.count, 0);  // none of it is compiled any more
}

// Cells given back leave the pool's lookup, and only they: the values still
// in use are found in their cells, and the first free cell is taken again.
TEST_F(CompilerTest, PoolFindsOnlyTheCellsInUseAfterCellsAreGivenBack) {
    ASSERT_EQ(compile(sum_of_numbers(1, 40), 0), EngineStatus::Ok);  // K0..K39
    ASSERT_EQ(compile(sum_of_numbers(41, 40), SCRATCH_SLOT), EngineStatus::Ok);
    ASSERT_EQ(engine().constants.count, 40);
    ASSERT_EQ(compile(sum_of_numbers(1, 40), 1), EngineStatus::Ok);
    EXPECT_EQ(engine().constants.count, 40);
    EXPECT_EQ(disassemble_code(engine(), 1), disassemble_code(engine(), 0));
    // 41 went back with the scratch slot: it is taken anew, in the first free cell.
    ASSERT_EQ(compile("41", 2), EngineStatus::Ok);
    EXPECT_EQ(result_text(2), "K40(41)");
    // A failed compilation's cells are free again for the next one.
    EXPECT_EQ(compile("X*50+", 3), EngineStatus::SyntaxError);
    ASSERT_EQ(compile("60", 3), EngineStatus::Ok);
    EXPECT_EQ(result_text(3), "K41(60)");
    EXPECT_EQ(engine().constants.count, 42);
}

// --- The variable table ----------------------------------------------------

TEST_F(CompilerTest, BuiltInConstantsAreStoredAsGiven) {
    EXPECT_EQ(engine().variables.count, BUILT_IN_VARIABLES);
    EXPECT_EQ(engine().value(variable_cell(VARIABLE_PI)), 3.1415926535898);
    EXPECT_EQ(engine().value(variable_cell(VARIABLE_E)), 2.7182818284588);
    EXPECT_NE(engine().value(variable_cell(VARIABLE_E)), 2.718281828459045);
}

TEST_F(CompilerTest, BareNameGivesTheVariablesValueCell) {
    ASSERT_EQ(compile("T", SCRATCH_SLOT), EngineStatus::Ok);
    const auto index = find_variable(engine().variables, "T");
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(record(SCRATCH_SLOT).result, variable_cell(*index));
    variable_value(engine(), *index) = 3.5;
    EXPECT_EQ(engine().value(record(SCRATCH_SLOT).result), 3.5);
    // Compiling it again keeps the entry and its value.
    ASSERT_EQ(compile("T", SCRATCH_SLOT), EngineStatus::Ok);
    EXPECT_EQ(engine().value(record(SCRATCH_SLOT).result), 3.5);
}

TEST_F(CompilerTest, VariableTableIsSharedAndNeverEmptied) {
    ASSERT_EQ(compile("X*Y", 0), EngineStatus::Ok);
    ASSERT_EQ(compile("Y+Z", 1), EngineStatus::Ok);
    EXPECT_EQ(record(0).code[0].operand2, record(1).code[0].operand1);  // one Y
    EXPECT_EQ(disassemble_code(engine(), 1), std::vector<std::string>{"T0 := add Y Z"});
    const std::string slot0 = disassemble_slot(engine(), 0);

    // Every name the translator can write fits.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x83\xD2\xD4";
    for (const char letter : letters) {
        for (const std::string index : {"", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
            const std::string name = letter + index;
            ASSERT_EQ(compile(name, SCRATCH_SLOT), EngineStatus::Ok) << name;
        }
    }
    EXPECT_EQ(engine().variables.count, VARIABLE_TABLE_SIZE);

    // A name of two letters has no room left; nothing is emptied.
    EXPECT_EQ(compile("AB", SCRATCH_SLOT), EngineStatus::OutOfMemory);
    EXPECT_EQ(message(), "Не хватает памяти"_cp866);
    EXPECT_EQ(engine().variables.count, VARIABLE_TABLE_SIZE);
    EXPECT_EQ(disassemble_slot(engine(), 0), slot0);
    EXPECT_EQ(compile("X*Y+Z", 2), EngineStatus::Ok);
    EXPECT_EQ(record(2).code[0].operand1, record(0).code[0].operand1);
}

// Every kind of name the compiler reads is found at its own entry, and a
// text that is no name at none.
TEST_F(CompilerTest, EveryNameIsFoundAtItsOwnEntry) {
    for (const std::string_view text : {"X", "X1", "\x83", "\xD2" "7", "AB", "BA", "Z\xD4", "XY+YX"})
        ASSERT_EQ(compile(text, SCRATCH_SLOT), EngineStatus::Ok) << text;
    const VariableTable& table = engine().variables;
    ASSERT_EQ(table.count, BUILT_IN_VARIABLES + 9);
    // Through the compiler's index and through the table itself.
    for (int i = 0; i < table.count; ++i) {
        EXPECT_EQ(find_variable(engine(), table.entries[i].name_text()), i) << i;
        EXPECT_EQ(find_variable(table, table.entries[i].name_text()), i) << i;
    }
    using namespace std::string_view_literals;
    for (const std::string_view text : {""sv, "x"sv, "ABC"sv, "1"sv, "X "sv, "A\0"sv, "Q"sv}) {
        EXPECT_FALSE(find_variable(engine(), text).has_value()) << text;
        EXPECT_FALSE(find_variable(table, text).has_value()) << text;
    }
}

// --- The fuzzer's seeds -------------------------------------------------------

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string two_letter_seed(int part) { return "two_letter_names_" + std::to_string(part) + ".txt"; }

const std::filesystem::path SEED_CORPUS =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/corpus/compiler";

// Each seed file goes through the fuzzer's own checks: every line into every
// slot of a fresh engine, twice, with the engine's tables and the slots
// compiled earlier checked after each compilation. A seed is a whole input:
// the fuzzer would cut a longer one at its length limit, and not read lines
// past its last.
TEST(CompilerCorpus, EverySeedCompilesAndKeepsTheEngineSound) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SEED_CORPUS)) {
        const std::string seed = file_bytes(entry.path());
        EXPECT_LE(seed.size(), fuzzing::MAX_INPUT_BYTES) << entry.path();
        EXPECT_LE(static_cast<std::size_t>(std::count(seed.begin(), seed.end(), '\n')) + 1,
                  fuzzing::MAX_LINES)
            << entry.path();
        auto checker = std::make_unique<fuzzing::CompilerChecker>();
        EXPECT_EQ(checker->run(seed), "") << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0) << "no seed files in " << SEED_CORPUS;
}

// One input of the fuzzer cannot fill the variable table: a line brings at
// most five new names. The seeds of two-letter names, one after another into
// one engine, fill it; the checks hold all the way, and the names past the
// last entry find no room.
TEST(CompilerCorpus, TwoLetterNamesFillTheVariableTableUnderTheChecks) {
    std::string names;
    for (int part = 1; std::filesystem::exists(SEED_CORPUS / two_letter_seed(part)); ++part)
        names += (part > 1 ? "\n" : "") + file_bytes(SEED_CORPUS / two_letter_seed(part));
    ASSERT_FALSE(names.empty());
    auto checker = std::make_unique<fuzzing::CompilerChecker>();
    EXPECT_EQ(checker->run(names, std::numeric_limits<std::size_t>::max()), "");
    EXPECT_EQ(checker->engine().variables.count, VARIABLE_TABLE_SIZE);
    EXPECT_EQ(checker->engine().engine_status, EngineStatus::OutOfMemory);
}

// Each checker starts from a fresh engine, whatever the ones before it compiled.
TEST(CompilerCorpus, EachCheckerStartsFromAFreshEngine) {
    auto first = std::make_unique<fuzzing::CompilerChecker>();
    ASSERT_EQ(first->run("X+1\nY*2"), "");
    ASSERT_GT(first->engine().constants.count, 0);
    auto second = std::make_unique<fuzzing::CompilerChecker>();
    EXPECT_EQ(second->engine().variables.count, BUILT_IN_VARIABLES);
    EXPECT_EQ(second->engine().constants.count, 0);
    EXPECT_EQ(second->run("X+1"), "");
}

}  // namespace
}  // namespace workbench
