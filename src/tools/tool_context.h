// The tools' part of the workbench context, on top of the formula engine's.
// What the tools share beyond it (the number table, the plot table) lives
// here; a tool's own values stay in the tool.
#pragma once

#include "formula/engine_context.h"
#include "tools/compare_expressions.h"

namespace workbench {

class ToolContext : public EngineContext {
public:
    using EngineContext::EngineContext;

    // The variable that compare_expressions varies.
    VariedVariable varied_variable;
    // The step of the derivative check's difference quotient.
    double derivative_step = 0;

protected:
    ~ToolContext() = default;
};

}  // namespace workbench
