# The browser build, made by scripts/build-web with emscripten: the page
# (index.html, workbench.js, workbench.wasm) and, for the tests and the
# benchmark, the same core as a headless program for node.

# The headless program: the desktop entry and its options, with node's own
# files; it plays keystroke files to dumps like build/workbench --headless.
add_executable(workbench-node src/app/main.cpp src/platform/web_no_desktop.cpp)
target_link_libraries(workbench-node PRIVATE workbench_app)
target_link_options(workbench-node PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# How the page waits: the key wait and the turns given to the browser
# unwind the stack through ASYNCIFY, and its saved stack must hold the
# deepest wait (a tool, the editor, the keyboard). ASYNCIFY instruments
# every function that may be on the stack at a wait, which, with virtual
# calls everywhere, is any function that calls through a pointer; the
# evaluator never waits, so it is left out and runs as plain code (its
# functions call nothing that could wait: the formula layer's evaluator
# sees only its own state). The evaluator's timing below is linked the same way.
set(WEB_PAGE_WAIT_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  "-sASYNCIFY_REMOVE=['workbench::evaluate_many*','workbench::evaluate_slot*','workbench::*anonymous*::evaluate*FormulaEngineState*EvaluatorState*']")

# The page.
add_executable(workbench-page src/app/web_main.cpp src/platform/web_platform.cpp)
set_target_properties(workbench-page PROPERTIES OUTPUT_NAME workbench)
target_link_libraries(workbench-page PRIVATE workbench_app)
target_link_options(workbench-page PRIVATE
  -sENVIRONMENT=web ${WEB_PAGE_WAIT_OPTIONS}
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall','UTF8ToString','stringToUTF8']"
  # The lesson export after a playback (web_main.cpp).
  "-sEXPORTED_FUNCTIONS=['_main','_workbench_lesson_export_available','_workbench_export_lesson','_workbench_export_message']")

set(WEB_PAGE_FILES index.html page.js page.css offline.js file-budget.js share.js formula-line.js
  key-bar.js page-controls.js announcer.js lessons.js)
set(WEB_PAGE_OUTPUTS)
foreach(file ${WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/${file}
            ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file})
  list(APPEND WEB_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_target(web-page-files ALL DEPENDS ${WEB_PAGE_OUTPUTS})

# The evaluator's timing for node beside the native build's (scripts/bench-web),
# with the page's own ASYNCIFY, so that it measures the evaluator the page
# runs; and, for the comparison only, the same with ASYNCIFY over the whole program.
add_executable(evaluator-timing bench/evaluator_timing.cpp)
target_link_libraries(evaluator-timing PRIVATE workbench_app)
target_link_options(evaluator-timing PRIVATE ${WEB_PAGE_WAIT_OPTIONS}
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
add_executable(evaluator-timing-whole-asyncify EXCLUDE_FROM_ALL bench/evaluator_timing.cpp)
target_link_libraries(evaluator-timing-whole-asyncify PRIVATE workbench_app)
target_link_options(evaluator-timing-whole-asyncify PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
add_executable(evaluator-timing-plain EXCLUDE_FROM_ALL bench/evaluator_timing.cpp)
target_link_libraries(evaluator-timing-plain PRIVATE workbench_app)
target_link_options(evaluator-timing-plain PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# The elementary functions' sweep for node beside the native one (tests/web/maths_sweep.sh).
add_executable(maths-sweep tests/maths_sweep.cpp)
target_link_libraries(maths-sweep PRIVATE workbench_maths)
target_link_options(maths-sweep PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
