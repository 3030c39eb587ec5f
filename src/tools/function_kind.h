// The question both the graphs and the definite integral start with: how
// the function is given.
#pragma once

namespace workbench {

class ToolContext;

// "Укажите способ задания функции" on the message line.
void prompt_function_kind(ToolContext& workbench);

}  // namespace workbench
