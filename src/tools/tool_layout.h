// A tool's layout: its screen, the windows blanked when it is left, where it
// shows messages, the editor's key help and its parameter fields. Every tool
// describes one as constant data and starts with enter_tool; the window
// numbers are checked against the screen's own records when it is built.
#pragma once

#include <cstdint>

#include "formula/input_driver_state.h"
#include "shell/main_menu_state.h"
#include "shell/screen_description.h"
#include "shell/window_labels.h"
#include "tools/tool_handlers.h"

namespace workbench {

class ToolContext;

// Whether a visit shows again what the last one left on the grid.
enum class SavedGrid : std::uint8_t { Restore, Discard };

inline constexpr int NO_KEY_HELP = -1;

struct ToolLayout {
    ScreenBytes screen;
    WindowClearList clear_list;
    std::uint8_t message_window = 0;
    int key_help_window = NO_KEY_HELP;  // key names; their actions in the next window
    ParameterFields parameter_fields{};
    SavedGrid saved_grid = SavedGrid::Restore;
    WindowNames window_names{};  // what each window shows, for the dumps and the screen reader
    WindowNames frame_names{};   // the frames drawn into (plot areas, axes), for the dumps

    // Fails to build when a window named here is missing from the screen or
    // is of the wrong kind.
    constexpr ToolLayout(ScreenBytes screen_, WindowClearList clear_list_, std::uint8_t message_window_,
                         int key_help_window_, ParameterFields parameter_fields_ = {},
                         SavedGrid saved_grid_ = SavedGrid::Restore)
        : screen(screen_), clear_list(clear_list_), message_window(message_window_),
          key_help_window(key_help_window_), parameter_fields(parameter_fields_),
          saved_grid(saved_grid_) {
        require_kind(message_window, TEXT_WINDOW);
        if (key_help_window != NO_KEY_HELP) {
            require_kind(key_help_window, TEXT_WINDOW);
            require_kind(key_help_window + 1, TEXT_WINDOW);
        }
        if (parameter_fields.count > parameter_fields.windows.size()) throw "too many parameter fields";
        for (int i = 0; i < parameter_fields.count; ++i) {
            require_grid(parameter_fields.windows[i]);
            require_grid((parameter_fields.windows[i] + parameter_fields.label_offset) % 256);
        }
        if (clear_list.size() < 2 || clear_list.size() != std::size_t{clear_list[0]} + 2u)
            throw "a clear list is its count, its mode and the windows";
        for (std::size_t i = 2; i < clear_list.size(); ++i) require_grid(clear_list[i]);
    }

    // The layout with its windows' names; fails to build when a name covers
    // a window the screen does not have, or has no label for the screen
    // reader.
    constexpr ToolLayout named(WindowNames names) const {
        ToolLayout layout = *this;
        for (const WindowName& entry : names)
            for (int i = 0; i < entry.count; ++i) described_window(screen, entry.first + i);
        if (!every_window_labelled(names)) throw "a window name without a label";
        layout.window_names = names;
        return layout;
    }

    // The layout with the names of the frames its drawings go into; fails to
    // build when a name covers a frame the screen does not have.
    constexpr ToolLayout named_frames(WindowNames names) const {
        ToolLayout layout = *this;
        for (const WindowName& entry : names)
            for (int i = 0; i < entry.count; ++i) described_frame(screen, entry.first + i);
        layout.frame_names = names;
        return layout;
    }

private:
    constexpr void require_kind(int number, std::uint8_t kind) const {
        if (described_window(screen, number).kind != kind) throw "a named window of the wrong kind";
    }
    constexpr void require_grid(int number) const {
        if (described_window(screen, number).kind == TEXT_WINDOW) throw "a named window of the wrong kind";
    }
};

// What every tool does first: the editor's cursor is not placed yet, the
// screen is loaded (with the last visit's grid, unless discarded), the key
// help is shown, and the message window and parameter fields are set.
void enter_tool(ToolContext& workbench, const ToolLayout& layout);

// The "=" drawn after each parameter's name (outside the name's window) is
// blanked where the window-clear list is about to blank the name, so that
// no "=" without a name is kept for the next visit. Called as the tool
// returns.
void clear_parameter_signs(ToolContext& workbench, WindowClearList clear_list);

// The main menu's view of a tool: its handler and its clear list.
constexpr ToolDefinition define_tool(void (*handler)(ToolContext&), const ToolLayout& layout) {
    return {handler, layout.clear_list};
}

}  // namespace workbench
