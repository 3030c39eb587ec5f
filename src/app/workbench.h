// The workbench context of one run: the shell's, the formula engine's and the
// tools' parts together. The application makes one; tests make a fresh one each.
#pragma once

#include <span>

#include "shell/main_menu_state.h"
#include "tools/tool_context.h"

namespace workbench {

class Workbench final : public ToolContext {
public:
    explicit Workbench(Platform& platform);

    // The shell hands a tool handler back the context it was given, which is
    // always a whole Workbench: this recovers it.
    static Workbench& of(ShellContext& shell) { return static_cast<Workbench&>(shell); }
};

// The main menu's fifteen entries in table order.
std::span<const ToolEntry, TOOL_COUNT> tool_table();

}  // namespace workbench
