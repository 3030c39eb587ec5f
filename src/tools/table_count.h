// The tools' whole-number questions: a count in a range, and the size of a
// table tool's table, which the tool keeps in its own byte between visits.
#pragma once

#include <optional>
#include <string_view>

#include "tools/number_table.h"

namespace workbench {

class ToolContext;

// A whole number typed into a digits-only field, truncated toward zero; Esc:
// nothing. `message` greets the user as the field is edited.
std::optional<double> input_whole_number(ToolContext& workbench, int window, std::string_view message = {});

// Asked until it lies in [smallest, largest], greeting the user with
// `message` at the first question; Esc: nothing.
std::optional<int> ask_whole_number(ToolContext& workbench, int window, int smallest, int largest,
                                    std::string_view message = {});

struct TableCount {
    int window = 0;    // where the count is typed (digits only)
    int smallest = 0;  // the counts the tool takes
    int largest = 0;
    // A count in range that is still refused, with the message that says
    // why; nothing when every count in range is taken.
    std::optional<std::string_view> (*refusal)(int count) = nullptr;

    bool takes(int count) const {
        return count >= smallest && count <= largest && !(refusal && refusal(count));
    }
};

// The count kept by an earlier visit, or 0: a byte that holds no count the
// tool takes (the 1 that a first visit leaves) keeps no table.
int kept_table_count(ToolContext& workbench, const TableCount& count);

// Asks for the count until the tool takes it: TableMode::Edit when it is the
// kept count `n`, else TableMode::New with `n` and the tool's byte set to it.
// Counts out of range are asked again silently, refused ones with their
// message. Esc: nothing. `message` (the caller's, such as why the last
// table gave no result) greets the user at the first question.
std::optional<TableMode> ask_table_count(ToolContext& workbench, const TableCount& count, int& n,
                                         std::string_view message = {});

}  // namespace workbench
