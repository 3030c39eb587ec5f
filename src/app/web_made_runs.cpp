// The page's runs made for prepared code: the evaluator's module bytes
// compiled by the browser into a function of the program's own table.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>

#include "formula/made_runs.h"

namespace {

// The module's imports are the program's memory and the table's functions
// it names by index; its run goes into a new place of the table, whose
// index is the run's pointer. 0 when anything fails (a module too large to
// compile at once on the page's thread, a table that cannot grow).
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

workbench::evaluator_runs::Run compile_run(const std::uint8_t* bytes, std::size_t size) {
    const int index = workbench_compile_run(bytes, static_cast<int>(size));
    return reinterpret_cast<workbench::evaluator_runs::Run>(static_cast<std::uintptr_t>(index));
}

[[maybe_unused]] const bool registered = (workbench::set_run_compiler(compile_run), true);

}  // namespace
