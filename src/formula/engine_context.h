// The formula engine's part of the workbench context, on top of the shell's:
// the editor, the formula slots with their
// variables and constants, the evaluator and the input driver. Every engine
// operation takes this.
#pragma once

#include "formula/evaluator_state.h"
#include "formula/formula_editor_state.h"
#include "formula/formula_engine.h"
#include "formula/input_driver_state.h"
#include "shell/shell_context.h"

namespace workbench {

class EngineContext : public ShellContext {
public:
    using ShellContext::ShellContext;

    FormulaEditorState editor;
    FormulaEngineState engine;
    EvaluatorState evaluator;
    InputDriverState input_driver;

protected:
    ~EngineContext() = default;
};

}  // namespace workbench
