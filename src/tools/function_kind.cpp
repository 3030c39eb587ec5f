/*
 * Prints one fixed question and returns no answer.
 */
#include "tools/function_kind.h"

#include "shell/cp866.h"
#include "shell/text_output.h"
#include "tools/tool_context.h"

namespace workbench {

// The target is read from shared.message_window on each call, so set that first.
void prompt_function_kind(ToolContext& workbench) {
    print_at(workbench, workbench.shared.message_window, "Укажите способ задания функции"_cp866, 0,
             CENTRE, Bell::Silent);
}

}  // namespace workbench
