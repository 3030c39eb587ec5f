// The tools' part of the workbench context, on top of the formula engine's.
// What the tools share beyond it (the number table, the plot table) lives
// here; a tool's own values stay in the tool.
#pragma once

#include "formula/engine_context.h"
#include "tools/plot_table_state.h"

namespace workbench {

class ToolContext : public EngineContext {
public:
    using EngineContext::EngineContext;

    PlotTable plot;

protected:
    ~ToolContext() = default;
};

}  // namespace workbench
