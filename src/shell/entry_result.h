// How a field or a table the user fills in was left: with Enter, what was
// typed is taken; with Esc, the user turned back.
#pragma once

#include <cstdint>

namespace workbench {

enum class EntryResult : std::uint8_t { Confirmed, Cancelled };

}  // namespace workbench
