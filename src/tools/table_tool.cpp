/*
 * Drives a table tool's visit through the function pointers in its TableTool; shape and compute
 * must be set, the others are called only when present. The count links the steps: restoring
 * yields it, and each round hands it to ask_table_count, which may replace it.
 */
#include "tools/table_tool.h"

#include <optional>
#include <string_view>
#include <utility>

#include "tools/tool_context.h"

namespace workbench {

int restore_kept_table(ToolContext& workbench, const TableTool& tool) {
    // Only a count the tool takes is a kept table: the visited byte of a
    // first visit is 1, which the tools' counts refuse.
    const int count = kept_table_count(workbench, tool.count);
    if (count != 0) {
        if (tool.lay_out) tool.lay_out(workbench, count);
        enter_number_table(workbench, tool.shape(count), TableMode::Rebuild);
    }
    return count;
}

void table_tool_rounds(ToolContext& workbench, const TableTool& tool, int& count) {
    std::string_view message;
    for (;;) {
        if (tool.before_count) tool.before_count(workbench);
        // Saved because ask_table_count overwrites count: going from 5 to 3, forget needs the 5 to
        // blank the old cells before 3 is laid out.
        const int before = count;
        const std::optional<TableMode> mode = ask_table_count(workbench, tool.count, count, std::exchange(message, {}));
        if (!mode) return;
        if (tool.forget && *mode == TableMode::New && before != 0) tool.forget(workbench, before);
        if (tool.lay_out) tool.lay_out(workbench, count);
        if (enter_number_table(workbench, tool.shape(count), *mode) == EntryResult::Cancelled) {
            if (tool.table_esc == TableEsc::EndRounds) return;
            // The new count stays in force, so typing it again returns Edit.
            continue;
        }
        message = tool.compute(workbench, count);
    }
}

void run_table_tool(ToolContext& workbench, const TableTool& tool) {
    int count = restore_kept_table(workbench, tool);
    table_tool_rounds(workbench, tool, count);
}

}  // namespace workbench
