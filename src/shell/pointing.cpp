#include "shell/pointing.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "shell/cp866.h"
#include "shell/keyboard.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

// Pixel sizes of the cells: text cells are 8 x 14; grid rows are 7 pixels
// apart and a glyph in row r covers lines 7r .. 7r + 13.
constexpr int CELL_WIDTH = 8;
constexpr int TEXT_CELL_HEIGHT = 14;
constexpr int GRID_ROW_HEIGHT = 7;

struct Cell {
    int row;
    int col;
};

// The cell of the window's own kind under the press, relative to the
// window's top left; nothing outside the window.
std::optional<Cell> cell_in(const WindowRecord& window, const PointerPress& press) {
    if (press.x < 0 || press.y < 0 || press.x >= SCREEN_WIDTH || press.y >= SCREEN_HEIGHT) return std::nullopt;
    const int col = press.x / CELL_WIDTH;
    // A grid glyph is centred on line 7r + 7: the press belongs to the
    // nearest row centre.
    const int row = window.kind == TEXT_WINDOW ? press.y / TEXT_CELL_HEIGHT
                                               : (press.y - GRID_ROW_HEIGHT / 2) / GRID_ROW_HEIGHT;
    if (row < window.top || row > window.bottom || col < window.left || col > window.right) return std::nullopt;
    return Cell{row - window.top, col - window.left};
}

void add_key(std::vector<std::uint8_t>& bytes, KeyCode key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        if (key > 255) {
            bytes.push_back(0);
            bytes.push_back(static_cast<std::uint8_t>(key >> 8));
        } else {
            bytes.push_back(static_cast<std::uint8_t>(key));
        }
    }
}

std::vector<std::uint8_t> menu_keys(const MenuPointing& menu, const PointerPress& press) {
    const auto cell = cell_in(menu.window, press);
    if (!cell || menu.page + cell->row >= menu.count) return {};
    std::vector<std::uint8_t> bytes;
    if (cell->row == menu.selected) add_key(bytes, KEY_ENTER);
    else if (cell->row > menu.selected) add_key(bytes, KEY_DOWN, cell->row - menu.selected);
    else add_key(bytes, KEY_UP, menu.selected - cell->row);
    return bytes;
}

constexpr int YES_WIDTH = 2;  // "Да"
constexpr int NO_WIDTH = 3;   // "Нет", after a blank

std::vector<std::uint8_t> yes_no_keys(const YesNoPointing& question, const PointerPress& press) {
    const auto cell = cell_in(question.window, press);
    if (!cell || cell->row != question.row) return {};
    const int yes = question.yes_column;
    const int no = yes + YES_WIDTH + 1;
    int pointed = -1;
    if (cell->col >= yes && cell->col < yes + YES_WIDTH) pointed = 1;
    else if (cell->col >= no && cell->col < no + NO_WIDTH) pointed = 0;
    if (pointed < 0) return {};
    std::vector<std::uint8_t> bytes;
    if (pointed == question.choice) add_key(bytes, KEY_ENTER);
    else add_key(bytes, pointed == 1 ? KEY_LEFT : KEY_RIGHT);
    return bytes;
}

std::vector<std::uint8_t> editor_keys(const EditorPointing& editor, const PointerPress& press) {
    const auto cell = cell_in(editor.window, press);
    if (!cell) return {};
    // Inside the window the arrows move one cell each and never meet the
    // border rule.
    const int rows = editor.window.top + cell->row - editor.row;
    const int cols = editor.window.left + cell->col - editor.col;
    std::vector<std::uint8_t> bytes;
    add_key(bytes, rows > 0 ? KEY_DOWN : KEY_UP, std::abs(rows));
    add_key(bytes, cols > 0 ? KEY_RIGHT : KEY_LEFT, std::abs(cols));
    return bytes;
}

// Sets what pointer presses act on, and gives the old target back after.
class PointingScope {
public:
    PointingScope(PointingState& state, const PointingTarget& target) : state_(state), old_(state.target) {
        state_.target = target;
    }
    ~PointingScope() { state_.target = std::move(old_); }
    PointingScope(const PointingScope&) = delete;
    PointingScope& operator=(const PointingScope&) = delete;

private:
    PointingState& state_;
    PointingTarget old_;
};

}  // namespace

std::vector<std::uint8_t> pointer_keys(const PointingTarget& target, const PointerPress& press) {
    if (const auto* menu = std::get_if<MenuPointing>(&target)) return menu_keys(*menu, press);
    if (const auto* question = std::get_if<YesNoPointing>(&target)) return yes_no_keys(*question, press);
    if (const auto* editor = std::get_if<EditorPointing>(&target)) return editor_keys(*editor, press);
    return {};
}

KeyCode read_key_pointed(ShellContext& workbench, const PointingTarget& target) {
    const PointingScope scope(workbench.pointing, target);
    return read_key(workbench);
}

std::string highlighted_text(const PointingTarget& target) {
    if (const auto* menu = std::get_if<MenuPointing>(&target)) {
        const int item = menu->page + menu->selected;
        if (item < 0 || item >= menu->count || item >= static_cast<int>(menu->items.size())) return {};
        const std::string_view text = menu->items[static_cast<std::size_t>(item)];
        return std::string(text.substr(0, text.find('\0')));
    }
    if (const auto* question = std::get_if<YesNoPointing>(&target))
        return std::string(question->choice == 1 ? "Да"_cp866 : "Нет"_cp866);
    return {};
}

}  // namespace workbench
