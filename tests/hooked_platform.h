// Scripted keys with a look inside: hooks run when the program reads a key
// byte or waits, so a test can see the screen at that moment, and typing
// can take time on the virtual clock.
#pragma once

#include <functional>

#include "scripted_platform.h"

namespace workbench::testing {

class HookedPlatform : public ScriptedPlatform {
public:
    int read_key_byte() override {
        clock_ms += ms_per_byte;
        if (on_read) on_read();
        return ScriptedPlatform::read_key_byte();
    }
    void idle() override {
        ScriptedPlatform::idle();
        if (on_idle) on_idle();
    }

    std::uint32_t ms_per_byte = 0;  // the time each typed byte takes
    std::function<void()> on_read;
    std::function<void()> on_idle;
};

}  // namespace workbench::testing
