// The page's runs made for prepared code: the evaluator's module bytes
// compiled by the browser into a function of the program's own table.
#include "app/web_made_runs.h"

#include <emscripten.h>

#include "formula/made_runs.h"
#include "formula/wasm_runs.h"

namespace {

// The module's imports are the program's memory and the table's functions
// it names by index; its run goes into a new place of the table, whose
// index is the run's pointer. 0 when anything fails.
EM_JS(int, workbench_compile_run, (const std::uint8_t* bytes, int size), {
    try {
        var module = new WebAssembly.Module(HEAPU8.slice(bytes, bytes + size));
        var functions = {};
        WebAssembly.Module.imports(module).forEach(function(entry) {
            if (entry.module === 'f' && entry.kind === 'function')
                functions[entry.name] = wasmTable.get(Number(entry.name));
        });
        var instance = new WebAssembly.Instance(module, {env: {memory: wasmMemory}, f: functions});
        var index = wasmTable.length;
        wasmTable.grow(1);
        wasmTable.set(index, instance.exports.run);
        return index;
    } catch (error) {
        return 0;
    }
});

EM_JS(int, workbench_valid_module, (const std::uint8_t* bytes, int size), {
    return WebAssembly.validate(HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
});

[[maybe_unused]] const bool registered = (workbench::set_run_compiler(workbench::compile_web_run), true);

}  // namespace

namespace workbench {

evaluator_runs::Run compile_web_run(const std::uint8_t* bytes, std::size_t size) {
    if (size > LARGEST_RUN_MODULE) return nullptr;
    const int index = workbench_compile_run(bytes, static_cast<int>(size));
    return reinterpret_cast<evaluator_runs::Run>(static_cast<std::uintptr_t>(index));
}

bool valid_web_module(const std::uint8_t* bytes, std::size_t size) {
    return size <= LARGEST_RUN_MODULE && workbench_valid_module(bytes, static_cast<int>(size)) != 0;
}

}  // namespace workbench
