/*
 * Sets up the workbench from a tool's constant layout, and blanks parameter signs when the tool is
 * left. The second step reads the parameter fields the first one stored, so it must run before
 * another layout replaces them.
 */
#include "tools/tool_layout.h"

#include <algorithm>

#include "formula/editor_keys.h"
#include "formula/input_driver.h"
#include "shell/main_menu.h"
#include "tools/tool_context.h"

namespace workbench {

void enter_tool(ToolContext& workbench, const ToolLayout& layout) {
    workbench.editor.editor_cursor_row = CURSOR_NOT_PLACED;
    if (layout.saved_grid == SavedGrid::Restore)
        enter_tool_screen(workbench, layout.screen);
    else
        load_screen(workbench.screen, layout.screen);
    workbench.screen.window_names = layout.window_names;
    workbench.screen.frame_names = layout.frame_names;
    if (layout.key_help_window != NO_KEY_HELP) show_editor_keys(workbench, layout.key_help_window);
    workbench.input_driver.parameter_fields = layout.parameter_fields;
    workbench.shared.message_window = layout.message_window;
}

void clear_parameter_signs(ToolContext& workbench, WindowClearList clear_list) {
    // Guards the unsigned size() - 2 below, which would wrap on a shorter list.
    if (clear_list.size() < 2) return;
    const std::size_t count = std::min<std::size_t>(clear_list[0], clear_list.size() - 2);
    const auto listed = clear_list.subspan(2, count);
    Screen& screen = workbench.screen;
    const auto blanked = [&](int win) {
        const bool is_listed = std::find(listed.begin(), listed.end(), win) != listed.end();
        // Mode 1 turns the list into exceptions: {2, 1, 7, 9} blanks the grid windows other than 7
        // and 9, while {2, 0, 7, 9} blanks just those two.
        if (clear_list[1] == 1)
            return win < screen.window_count && screen.window(win).kind == GRID_WINDOW && !is_listed;
        return is_listed;
    };
    const ParameterFields& fields = workbench.input_driver.parameter_fields;
    for (int field = 0; field < fields.count && field < static_cast<int>(fields.windows.size()); ++field) {
        // Window numbers wrap at 256, so an offset of 255 means the window before: field 10 has
        // its label in 9.
        const int label_win = (fields.windows[field] + fields.label_offset) & 0xFF;
        if (blanked(label_win)) clear_parameter_sign(workbench, label_win);
    }
}

}  // namespace workbench
