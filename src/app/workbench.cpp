/*
 * Builds the context base first, then menu entries bound to it.
 */
#include "app/workbench.h"

namespace workbench {

Workbench::Workbench(Platform& platform_) : ToolContext(platform_), tool_entries_(tool_table(*this)) {
    main_menu.tool_table = tool_entries_;
}

}  // namespace workbench
