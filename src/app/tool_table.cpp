// The main menu's entries: the tools' titles in the shell's words, each
// tool's handler bound to the whole context, and its window-clear list.
#include <array>

#include "app/workbench.h"
#include "shell/cp866.h"
#include "shell/main_menu.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"

namespace workbench {

namespace {

template <const ToolDefinition& Tool>
void run(ShellContext& shell) {
    Tool.handler(Workbench::of(shell));
    clear_parameter_signs(Workbench::of(shell), Tool.clear_list);
}

template <const ToolDefinition& Tool>
ToolEntry entry(std::string_view title) {
    return {title, run<Tool>, Tool.clear_list};
}

const std::array<ToolEntry, TOOL_COUNT> TOOL_TABLE{{
    entry<EXPRESSION_VALUE_TOOL>("Вычисление значения выражения"_cp866),
    entry<QUADRATIC_TRINOMIAL_TOOL>("Квадратный трехчлен"_cp866),
    entry<IDENTITY_CHECK_TOOL>("Проверка тождественности выражений"_cp866),
    entry<LINEAR_SYSTEM_TOOL>("Решение системы лин. уравнений"_cp866),
    entry<FUNCTION_GRAPHS_TOOL>("Построение графиков функций"_cp866),
    entry<LIMIT_TOOL>("Нахождение предела"_cp866),
    entry<DERIVATIVE_CHECK_TOOL>("Проверка нахождения производной"_cp866),
    entry<ZEROS_AND_DISCONTINUITIES_TOOL>("Нули и разрывы функции"_cp866),
    entry<INTERPOLATION_TOOL>("Интерполяция"_cp866),
    entry<LEAST_SQUARES_TOOL>("Метод наименьших квадратов"_cp866),
    entry<DEFINITE_INTEGRAL_TOOL>("Нахождение определенного интеграла"_cp866),
    entry<DIFFERENTIAL_EQUATIONS_TOOL>("Решение системы диф. уравнений"_cp866),
    entry<HARMONIC_ANALYSIS_TOOL>("Гармонический анализ"_cp866),
    entry<STATISTICS_TOOL>("Статистика"_cp866),
    {"Конец работы"_cp866, quit_program, {}},
}};

}  // namespace

std::span<const ToolEntry, TOOL_COUNT> tool_table() { return TOOL_TABLE; }

}  // namespace workbench
