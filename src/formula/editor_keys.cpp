#include "formula/editor_keys.h"

#include "shell/text_output.h"
#include "shell/workbench.h"

namespace workbench {

void show_editor_keys(Workbench& workbench, int window) {
    int row = 0;
    for (const EditorKeyHelp& entry : EDITOR_KEY_HELP) {
        print_at(workbench, window, entry.key_name, row, 0, 0);
        print_at(workbench, window + 1, entry.description, row, 0, 0);
        ++row;
    }
}

}  // namespace workbench
