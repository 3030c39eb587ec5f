// The names a screen's owner gives its windows: what each one shows, said
// once beside the screen, so that the window dump, the tests and the page's
// screen reader can find a window without its number or its coordinates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace workbench {

// `count` windows from `first` on share the name; the dump numbers them in
// order from `first_index` (a name may be given in several runs, as to
// windows interleaved with others).
struct WindowName {
    std::uint8_t first = 0;
    std::uint8_t count = 1;
    std::string_view name;
    std::uint8_t first_index = 0;
    bool in_run = false;  // one of several windows of the name, even if alone in this entry

    constexpr WindowName() = default;
    constexpr WindowName(int first_window, int window_count, std::string_view window_name)
        : first(static_cast<std::uint8_t>(first_window)), count(static_cast<std::uint8_t>(window_count)),
          name(window_name), in_run(window_count > 1) {}
    constexpr WindowName(int first_window, int window_count, std::string_view window_name, int index)
        : first(static_cast<std::uint8_t>(first_window)), count(static_cast<std::uint8_t>(window_count)),
          name(window_name), first_index(static_cast<std::uint8_t>(index)), in_run(true) {}
};

using WindowNames = std::span<const WindowName>;

struct NamedWindow {
    std::string_view name;
    int index = 0;        // within its run of windows
    bool in_run = false;  // the name is shared by several windows
};

constexpr std::optional<NamedWindow> name_of_window(WindowNames names, int number) {
    for (const WindowName& entry : names)
        if (entry.first <= number && number < entry.first + entry.count)
            return NamedWindow{entry.name, entry.first_index + number - entry.first, entry.in_run};
    return std::nullopt;
}

// Two tables of names as one: the names of a shared screen's windows and
// those of one tool's own.
template <std::size_t A, std::size_t B>
constexpr std::array<WindowName, A + B> joined_names(const std::array<WindowName, A>& a,
                                                     const std::array<WindowName, B>& b) {
    std::array<WindowName, A + B> all{};
    for (std::size_t i = 0; i < A; ++i) all[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) all[A + i] = b[i];
    return all;
}

}  // namespace workbench
