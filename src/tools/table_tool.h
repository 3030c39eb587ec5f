// The loop every table tool goes round: the table kept by the last visit is
// rebuilt, then the count is asked, the table is filled in and the tool's
// computation shows its result, until Esc at the count. A tool describes
// only what differs: its count, its table's shape for a count and its
// computation, and, where it needs them, what is done before each question
// and around a change of count.
#pragma once

#include <string_view>

#include "tools/number_table.h"
#include "tools/table_count.h"

namespace workbench {

class ToolContext;

// Esc in the table asks the count again, or ends the rounds (a tool that
// offers more than its table, such as the integral's choice of way).
enum class TableEsc : std::uint8_t { AskCountAgain, EndRounds };

struct TableTool {
    TableCount count;
    TableShape (*shape)(int count) = nullptr;
    // Shows the result; returns the message for the count's next question
    // (why there is none), empty when all went well.
    std::string_view (*compute)(ToolContext& workbench, int count) = nullptr;
    // Optional: lays out the cells of `count` before the table is entered.
    void (*lay_out)(ToolContext& workbench, int count) = nullptr;
    // Optional: blanks what the last count showed, when a new count replaces it.
    void (*forget)(ToolContext& workbench, int old_count) = nullptr;
    // Optional: done before every question for the count.
    void (*before_count)(ToolContext& workbench) = nullptr;
    TableEsc table_esc = TableEsc::AskCountAgain;
};

// The count kept by the last visit, its table rebuilt from the formulas in
// its cells; 0 when none is kept.
int restore_kept_table(ToolContext& workbench, const TableTool& tool);

// Count, table, computation, again and again from `count` on, until Esc at
// the count (or in the table, with TableEsc::EndRounds); `count` is the one
// last asked.
void table_tool_rounds(ToolContext& workbench, const TableTool& tool, int& count);

// Both: the whole of a tool that is its table.
void run_table_tool(ToolContext& workbench, const TableTool& tool);

}  // namespace workbench
