// The front end without a window: for tests and scripted demonstrations.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace workbench {

// The clock is virtual and moves only when the program waits (each idle call
// is one millisecond, a wait of known length moves it to its end at once), so a run is instantaneous and the same on every
// machine. There is no live keyboard: waiting for a key ends the run.
class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform() = default;
    // `clipboard`: what every Ctrl+V pastes, as the desktop's clipboard would.
    explicit HeadlessPlatform(std::optional<std::string> clipboard) : clipboard_(std::move(clipboard)) {}
    int read_key_byte() override { throw ProgramEnd{}; }
    bool key_available() override { return false; }
    std::uint32_t time_of_day_ms() override { return clock_ms_; }
    void idle() override { ++clock_ms_; }
    // Where the waiting ends is known: straight there.
    void idle_for(std::uint32_t ms) override { clock_ms_ += ms > 0 ? ms : 1; }
    std::optional<std::string> take_pasted_text() override { return clipboard_; }

private:
    std::uint32_t clock_ms_ = 0;
    std::optional<std::string> clipboard_;
};

}  // namespace workbench
