// What the page's screen reader calls each named window: the user's word
// (CP866) for the code's name, taken from the screen's own caption where it
// has one ("Ответ:", "Промежуток:", "Точность:" ...). A name without a
// label does not build: the tool layouts and the menus check their tables.
#pragma once

#include <optional>
#include <string_view>

#include "shell/cp866.h"
#include "shell/window_names.h"

namespace workbench {

struct WindowLabel {
    std::string_view name;
    std::string_view label;  // CP866
};

inline constexpr WindowLabel WINDOW_LABELS[] = {
    // Shared by the tools' screens.
    {"title", "Заголовок"_cp866},
    {"caption", "Заголовок"_cp866},
    {"upper caption", "Заголовок"_cp866},
    {"key help", "Назначение клавиш"_cp866},
    {"message", "Сообщение"_cp866},
    {"formula numbers", "Номера формул"_cp866},
    {"upper formula numbers", "Номера формул"_cp866},
    {"lower formula numbers", "Номера формул"_cp866},
    {"formula", "Формула"_cp866},
    {"upper formula", "Верхняя формула"_cp866},
    {"lower formula", "Нижняя формула"_cp866},
    {"function", "Функция"_cp866},
    {"integrand", "Подынтегральная функция"_cp866},
    {"equation", "Уравнение"_cp866},
    {"trinomial", "Трехчлен"_cp866},
    {"parameter", "Значение параметра"_cp866},
    {"parameter name", "Имя параметра"_cp866},
    {"variable", "Переменная"_cp866},
    {"answer", "Ответ"_cp866},
    {"verdict", "Ответ"_cp866},
    {"count", "Количество"_cp866},
    {"cell", "Ячейка"_cp866},
    {"head", "Заголовок столбца"_cp866},
    {"table", "Таблица"_cp866},
    {"accuracy", "Точность"_cp866},
    // The main menu and its setup screen.
    {"list", "Меню"_cp866},
    {"marks", "Отметки"_cp866},
    // Quadratic trinomial.
    {"root", "Корень"_cp866},
    {"completed square", "Полный квадрат"_cp866},
    // Limit.
    {"point", "Точка"_cp866},
    // Linear systems.
    {"determinant", "Определитель"_cp866},
    {"result", "Результат"_cp866},
    {"result label", "Обозначение результата"_cp866},
    // Function graphs.
    {"kind", "Способ задания функции"_cp866},
    {"label", "Обозначение функции"_cp866},
    {"argument", "Аргумент"_cp866},
    {"interval", "Промежуток"_cp866},
    {"unit mark", "Единичный отрезок"_cp866},
    {"top scale", "Шкала вверху"_cp866},
    {"bottom scale", "Шкала внизу"_cp866},
    {"left scale", "Шкала слева"_cp866},
    {"right scale", "Шкала справа"_cp866},
    // Zeros and discontinuities, harmonic analysis.
    {"lower end", "Начало отрезка"_cp866},
    {"upper end", "Конец отрезка"_cp866},
    // Interpolation.
    {"index", "Номер"_cp866},
    {"coefficient", "Коэффициент"_cp866},
    {"term", "Член"_cp866},
    {"term count", "Число членов"_cp866},
    {"value", "Приближенное значение"_cp866},
    // Least squares.
    {"line coefficient", "Коэффициент прямой"_cp866},
    {"parabola coefficient", "Коэффициент параболы"_cp866},
    // Definite integral.
    {"way", "Способ задания функции"_cp866},
    {"upper limit", "Верхний предел"_cp866},
    {"lower limit", "Нижний предел"_cp866},
    // Differential equations.
    {"initial value", "Начальное значение"_cp866},
    {"start", "Начало интервала"_cp866},
    {"end", "Конец интервала"_cp866},
    // Harmonic analysis.
    {"harmonic count", "Число гармоник"_cp866},
    {"constant term", "Свободный член"_cp866},
    {"omega", "Частота"_cp866},
    {"harmonic", "Номер гармоники"_cp866},
    {"amplitude", "Амплитуда"_cp866},
    {"phase", "Фаза"_cp866},
    {"summed harmonics", "Число гармоник в сумме"_cp866},
    // Statistics and the distribution laws.
    {"upper plot caption", "Подпись верхнего графика"_cp866},
    {"lower plot caption", "Подпись нижнего графика"_cp866},
    {"mean", "Среднее"_cp866},
    {"variance", "Дисперсия"_cp866},
    {"deviation", "Среднее квадратическое отклонение"_cp866},
    {"variation", "Коэффициент вариации"_cp866},
    {"skewness", "Асимметрия"_cp866},
    {"excess", "Эксцесс"_cp866},
    {"law", "Распределение"_cp866},
    {"chi-square", "Хи-квадрат"_cp866},
};

constexpr std::optional<std::string_view> window_label(std::string_view name) {
    for (const WindowLabel& entry : WINDOW_LABELS)
        if (entry.name == name) return entry.label;
    return std::nullopt;
}

// True when every name of the table has its label; the tables' owners
// check it at build time.
constexpr bool every_window_labelled(WindowNames names) {
    for (const WindowName& entry : names)
        if (!window_label(entry.name)) return false;
    return true;
}

}  // namespace workbench
