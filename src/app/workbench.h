// The workbench context of one run: the shell's, the formula engine's and the
// tools' parts together. The application makes one; tests make a fresh one each.
#pragma once

#include <array>
#include <string_view>

#include "shell/main_menu_state.h"
#include "tools/tool_context.h"

namespace workbench {

class Workbench final : public ToolContext {
public:
    explicit Workbench(Platform& platform);

private:
    // The main menu's entries, bound to this context.
    std::array<ToolEntry, TOOL_COUNT> tool_entries_;
};

// The main menu's fifteen entries in table order, each tool bound to `tools`.
std::array<ToolEntry, TOOL_COUNT> tool_table(ToolContext& tools);
// Their titles, in the same order.
std::array<std::string_view, TOOL_COUNT> tool_titles();

}  // namespace workbench
