// The tools' part of the workbench context, on top of the formula engine's.
// What the tools share beyond it (the number table, the plot table) lives
// here; a tool's own values stay in the tool.
#pragma once

#include "formula/engine_context.h"
#include "tools/number_table_state.h"
#include "tools/plot_table_state.h"

namespace workbench {

class ToolContext : public EngineContext {
public:
    using EngineContext::EngineContext;

    // The table the table tools type their data into, and its windows.
    NumberTable number_table;
    CellWindowTable cell_windows{};
    // The rows the plotting tools fill right before they draw.
    PlotTable plot;
    // The rounding step of an answer before reals are compared with it (the
    // limit's and the derivative's search leave theirs here).
    double answer_step = 0.01;

    // What every tool starts from, set before each visit.
    void reset_for_tool() {
        answer_step = 0.01;
        editor.infinity_key_allowed = 0;
        editor.formula_changed = 1;
    }

protected:
    ~ToolContext() = default;
};

}  // namespace workbench
