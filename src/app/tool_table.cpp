// The main menu's entries: the tools' titles in the shell's words, each
// tool's handler bound to the tools' context, and its window-clear list.
#include <array>

#include "app/workbench.h"
#include "shell/cp866.h"
#include "shell/main_menu.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"

namespace workbench {

namespace {

// The reference is kept and later captured by the menu handlers, so each definition must outlive
// them.
struct ToolTitle {
    const ToolDefinition& tool;
    std::string_view title;
};

// Row order is menu order: row i becomes entry i in both functions below. The last place is left
// for quitting, so a TOOL_COUNT of 15 needs 14 rows here; a missing row does not compile, because
// its reference would be unbound.
const std::array<ToolTitle, TOOL_COUNT - 1> TOOL_TITLES{{
    {EXPRESSION_VALUE_TOOL, "Вычисление значения выражения"_cp866},
    {QUADRATIC_TRINOMIAL_TOOL, "Квадратный трехчлен"_cp866},
    {IDENTITY_CHECK_TOOL, "Проверка тождественности выражений"_cp866},
    {LINEAR_SYSTEM_TOOL, "Решение системы лин. уравнений"_cp866},
    {FUNCTION_GRAPHS_TOOL, "Построение графиков функций"_cp866},
    {LIMIT_TOOL, "Нахождение предела"_cp866},
    {DERIVATIVE_CHECK_TOOL, "Проверка нахождения производной"_cp866},
    {ZEROS_AND_DISCONTINUITIES_TOOL, "Нули и разрывы функции"_cp866},
    {INTERPOLATION_TOOL, "Интерполяция"_cp866},
    {LEAST_SQUARES_TOOL, "Метод наименьших квадратов"_cp866},
    {DEFINITE_INTEGRAL_TOOL, "Нахождение определенного интеграла"_cp866},
    {DIFFERENTIAL_EQUATIONS_TOOL, "Решение системы диф. уравнений"_cp866},
    {HARMONIC_ANALYSIS_TOOL, "Гармонический анализ"_cp866},
    {STATISTICS_TOOL, "Статистика"_cp866},
}};

constexpr std::string_view QUIT_TITLE = "Конец работы"_cp866;

}  // namespace

// The handlers hold `tools` by reference, so the context must outlive the returned table.
std::array<ToolEntry, TOOL_COUNT> tool_table(ToolContext& tools) {
    std::array<ToolEntry, TOOL_COUNT> table;
    for (std::size_t i = 0; i < TOOL_TITLES.size(); ++i) {
        const ToolDefinition& tool = TOOL_TITLES[i].tool;
        // Capturing `tool` by reference binds the definition itself, not the loop's local name, so
        // the handler stays valid after the iteration ends.
        table[i] = {TOOL_TITLES[i].title, [&tools, &tool] {
            tools.reset_for_tool();
            tool.handler(tools);
            // Runs only once the handler has returned; an exception from it would skip this step.
            clear_parameter_signs(tools, tool.clear_list);
        }, tool.clear_list};
    }
    // Quitting takes the last index, 14 of 15, with no reset beforehand and an empty clear list.
    table[TOOL_COUNT - 1] = {QUIT_TITLE, [&tools] { quit_program(tools); }, {}};
    return table;
}

std::array<std::string_view, TOOL_COUNT> tool_titles() {
    std::array<std::string_view, TOOL_COUNT> titles;
    for (std::size_t i = 0; i < TOOL_TITLES.size(); ++i) titles[i] = TOOL_TITLES[i].title;
    titles[TOOL_COUNT - 1] = QUIT_TITLE;
    return titles;
}

}  // namespace workbench
