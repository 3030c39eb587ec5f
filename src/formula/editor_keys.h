// The editor's key help, printed by the tools beside their formula window.
#pragma once

#include <array>
#include <string_view>

#include "shell/cp866.h"

namespace workbench {

class EngineContext;

struct EditorKeyHelp {
    std::string_view key_name;
    std::string_view description;
};

// One row each; rows 3 and 4 bracket the ten small-digit keys Alt 0 .. Alt 9.
inline constexpr std::array<EditorKeyHelp, 20> EDITOR_KEY_HELP = {{
    {"Backspc"_cp866, "удалить предыд. символ"_cp866},
    {"Delete"_cp866, "удалить столбец"_cp866},
    {"Insert"_cp866, "вставить столбец"_cp866},
    {"Alt 0 ┐"_cp866, ""_cp866},
    {"Alt 9 ┘"_cp866, "маленькие цифры"_cp866},
    {"Shift ^"_cp866, "перейти к показателю"_cp866},
    {"Alt k"_cp866, "символ корня"_cp866},
    {"Shift _"_cp866, "рисование дроби и корня"_cp866},
    {"e,p"_cp866, "константы \"е\" и \"пи\""_cp866},
    {"Shift |"_cp866, "знак модуля"_cp866},
    {"Shift ~"_cp866, "символ бесконечности"_cp866},
    {","_cp866, "десятичная запятая"_cp866},
    {"F1"_cp866, "прочитать формулу"_cp866},
    {"F2"_cp866, "записать формулу"_cp866},
    {"F3"_cp866, "вставить строку"_cp866},
    {"F4"_cp866, "удалить строку"_cp866},
    {"F5"_cp866, "очистить окно"_cp866},
    {"F6"_cp866, "удалить остаток формулы"_cp866},
    {"Enter"_cp866, "ввод формулы"_cp866},
    {"Esc"_cp866, "выход в меню"_cp866},
}};

// Key names into window `window`, descriptions into window `window` + 1,
// one table row per window row.
void show_editor_keys(EngineContext& workbench, int window);

}  // namespace workbench
