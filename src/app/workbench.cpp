/*
 * Builds a run's context and gives its menu the tools.
 */
#include "app/workbench.h"

namespace workbench {

Workbench::Workbench(Platform& platform_) : ToolContext(platform_) {
    main_menu.tool_table = tool_table();
}

}  // namespace workbench
