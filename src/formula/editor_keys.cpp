/*
 * Walks the key help table once, printing each entry's two texts on the same row of neighbouring
 * windows, with the bell silent.
 */
#include "formula/editor_keys.h"

#include "shell/text_output.h"
#include "formula/engine_context.h"

namespace workbench {

void show_editor_keys(EngineContext& workbench, int window) {
    int row = 0;
    for (const EditorKeyHelp& entry : EDITOR_KEY_HELP) {
        print_at(workbench, window, entry.key_name, row, 0, Bell::Silent);
        print_at(workbench, window + 1, entry.description, row, 0, Bell::Silent);
        ++row;
    }
}

}  // namespace workbench
