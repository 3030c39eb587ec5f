// Feeds arbitrary linear text to the expression compiler: each line of the
// input goes into every formula slot of a fresh engine, and the engine's
// tables and the slots compiled earlier are checked after each compilation.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compiler_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    workbench::fuzzing::CompilerChecker checker;
    const std::string failure =
        checker.run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
