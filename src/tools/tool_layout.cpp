#include "tools/tool_layout.h"

#include "formula/editor_keys.h"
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
    if (layout.key_help_window != NO_KEY_HELP) show_editor_keys(workbench, layout.key_help_window);
    workbench.input_driver.parameter_fields = layout.parameter_fields;
    workbench.shared.message_window = layout.message_window;
}

}  // namespace workbench
