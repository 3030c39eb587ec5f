#include "tools/plot_table.h"

#include "tools/tool_context.h"

namespace workbench {

void draw_segment(ToolContext& workbench, int x1, int y1, int x2, int y2) {
    workbench.display.move_to(x1, y1);
    workbench.display.line_to(x2, y2);
}

}  // namespace workbench
