// Feeds arbitrary linear text to the expression compiler: each line of a
// short input goes into every formula slot of a fresh engine, and the engine's
// tables and the slots compiled earlier are checked after each compilation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "compiler_fuzz_input.h"

// libFuzzer's length limit is MAX_INPUT_BYTES unless the command line sets
// one: without it the limit would grow to 4 096 bytes, every line of which
// is compiled into each slot. libFuzzer reads its flags after this.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static std::string limit = "-max_len=" + std::to_string(workbench::fuzzing::MAX_INPUT_BYTES);
    const bool given = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::string_view(argument).starts_with("-max_len=");
    });
    if (!given) {
        arguments.push_back(limit.data());
        *argc = static_cast<int>(arguments.size());
        arguments.push_back(nullptr);
        *argv = arguments.data();
    }
    return 0;
}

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
