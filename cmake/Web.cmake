# The browser build, made by scripts/build-web with emscripten: the page
# (index.html, workbench.js, workbench.wasm) and, for the tests and the
# benchmark, the same core as a headless program for node.

# The headless program: the desktop entry and its options, with node's own
# files; it plays keystroke files to dumps like build/workbench --headless.
add_executable(workbench-node src/app/main.cpp src/platform/web_no_desktop.cpp src/app/web_made_runs.cpp)
target_link_libraries(workbench-node PRIVATE workbench_app)
target_link_options(workbench-node PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sALLOW_TABLE_GROWTH)

# How the page waits: the key wait and the turns given to the browser
# unwind the stack through ASYNCIFY, and its saved stack must hold the
# deepest wait (a tool, the editor, the keyboard). ASYNCIFY instruments only
# the functions that may be on the stack at a wait (ASYNCIFY_ONLY), which
# web/asyncify-list.mjs finds in the page linked without ASYNCIFY: its own
# analysis would take every call through a pointer and every call inside a
# try or a cleanup for a possible wait, and instrument most of the program.
# The evaluator's timing below is linked the same way.
set(WEB_PAGE_SOURCES src/app/web_main.cpp src/platform/web_platform.cpp src/app/web_made_runs.cpp)
set(WEB_PAGE_LINK_OPTIONS
  -sENVIRONMENT=web
  # emscripten's small allocator: a first visit downloads 2 KB less of wasm.
  -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  # The runs the evaluator makes for its slots' code go into the table (web_made_runs.cpp).
  -sALLOW_TABLE_GROWTH
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall','UTF8ToString','stringToUTF8']"
  # The lesson export after a playback (web_main.cpp).
  "-sEXPORTED_FUNCTIONS=['_main','_workbench_lesson_export_available','_workbench_export_lesson','_workbench_export_message']"
  # The functions' names as the linker has them, which the list below gives.
  -Wl,--no-demangle)

# The page without ASYNCIFY, with its functions' names, and the list read from it.
add_executable(workbench-page-unwaited ${WEB_PAGE_SOURCES})
target_link_libraries(workbench-page-unwaited PRIVATE workbench_app)
target_link_options(workbench-page-unwaited PRIVATE ${WEB_PAGE_LINK_OPTIONS} --profiling-funcs)
set_target_properties(workbench-page-unwaited PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/asyncify)
find_program(WORKBENCH_WASM_DIS wasm-dis REQUIRED)
# Named from the build folder, where every program here is linked: binaryen
# reads the file, and on the way emscripten would read any "." in its name as a blank.
set(WEB_ASYNCIFY_LIST_NAME asyncify/may-wait)
set(WEB_ASYNCIFY_LIST ${CMAKE_BINARY_DIR}/${WEB_ASYNCIFY_LIST_NAME})
add_custom_command(OUTPUT ${WEB_ASYNCIFY_LIST}
  COMMAND ${CMAKE_COMMAND} -E env WASM_DIS=${WORKBENCH_WASM_DIS}
          node ${PROJECT_SOURCE_DIR}/web/asyncify-list.mjs
          $<TARGET_FILE:workbench-page-unwaited> ${WEB_ASYNCIFY_LIST}
  DEPENDS workbench-page-unwaited ${PROJECT_SOURCE_DIR}/web/asyncify-list.mjs)
add_custom_target(web-asyncify-list DEPENDS ${WEB_ASYNCIFY_LIST})
set(WEB_PAGE_WAIT_OPTIONS -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 "-sASYNCIFY_ONLY=['@${WEB_ASYNCIFY_LIST_NAME}']")
function(link_with_the_page_waits target)
  target_link_options(${target} PRIVATE ${WEB_PAGE_WAIT_OPTIONS} -Wl,--no-demangle)
  add_dependencies(${target} web-asyncify-list)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${WEB_ASYNCIFY_LIST})
endfunction()

# Branch hints in the linked program (web/branch-hints.mjs): the link writes
# its symbol map, and the step after it marks every branch that leads only
# to the evaluator's evaluation by call as unlikely, so that the browser's
# compiler keeps a caller's loop in registers around it (evaluator.h).
function(hint_the_evaluators_branches target)
  target_link_options(${target} PRIVATE --emit-symbol-map)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND node ${PROJECT_SOURCE_DIR}/web/branch-hints.mjs
            $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.wasm
            $<TARGET_FILE:${target}>.symbols _ZN9workbench14evaluator_runs18evaluation_by_call
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/branch-hints.mjs)
endfunction()

# The page.
add_executable(workbench-page ${WEB_PAGE_SOURCES})
set_target_properties(workbench-page PROPERTIES OUTPUT_NAME workbench)
target_link_libraries(workbench-page PRIVATE workbench_app)
target_link_options(workbench-page PRIVATE ${WEB_PAGE_LINK_OPTIONS})
link_with_the_page_waits(workbench-page)
hint_the_evaluators_branches(workbench-page)
# Every name of the list must be one of the page's functions.
set_target_properties(workbench-page PROPERTIES
  RULE_LAUNCH_LINK "sh ${PROJECT_SOURCE_DIR}/cmake/link-with-every-listed-wait.sh")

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
# with the page's own ASYNCIFY and branch hints, so that it measures the
# evaluator the page runs; and, for the comparison only, the same with ASYNCIFY over the whole program.
add_executable(evaluator-timing bench/evaluator_timing.cpp src/app/web_made_runs.cpp)
target_link_libraries(evaluator-timing PRIVATE workbench_app)
link_with_the_page_waits(evaluator-timing)
hint_the_evaluators_branches(evaluator-timing)
target_link_options(evaluator-timing PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sALLOW_TABLE_GROWTH)
# The same for chromium (bench/timing_in_chromium.mjs): the page's machine,
# its allocator and table, and the page's waits, with nothing of node's.
add_executable(evaluator-timing-web bench/evaluator_timing.cpp src/app/web_made_runs.cpp)
target_link_libraries(evaluator-timing-web PRIVATE workbench_app)
link_with_the_page_waits(evaluator-timing-web)
hint_the_evaluators_branches(evaluator-timing-web)
target_link_options(evaluator-timing-web PRIVATE
  -sENVIRONMENT=web -sMALLOC=emmalloc -sALLOW_MEMORY_GROWTH=1 -sALLOW_TABLE_GROWTH)
add_executable(evaluator-timing-whole-asyncify EXCLUDE_FROM_ALL bench/evaluator_timing.cpp src/app/web_made_runs.cpp)
target_link_libraries(evaluator-timing-whole-asyncify PRIVATE workbench_app)
target_link_options(evaluator-timing-whole-asyncify PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sALLOW_TABLE_GROWTH)
add_executable(evaluator-timing-plain EXCLUDE_FROM_ALL bench/evaluator_timing.cpp src/app/web_made_runs.cpp)
target_link_libraries(evaluator-timing-plain PRIVATE workbench_app)
target_link_options(evaluator-timing-plain PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sALLOW_TABLE_GROWTH)

# The page's made runs against the evaluator's own, for node (tests/CMakeLists.txt).
add_executable(made-runs-check tests/made_runs_check.cpp src/app/web_made_runs.cpp)
target_link_libraries(made-runs-check PRIVATE workbench_app)
target_link_options(made-runs-check PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sALLOW_TABLE_GROWTH)

# Short formulas' evaluations for node beside the native ones (tests/web/same_lines_in_node.sh).
add_executable(evaluation-sweep tests/evaluation_sweep.cpp src/app/web_made_runs.cpp)
target_link_libraries(evaluation-sweep PRIVATE workbench_app)
target_link_options(evaluation-sweep PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sALLOW_TABLE_GROWTH)

# The elementary functions' sweep for node beside the native one (tests/web/same_lines_in_node.sh).
add_executable(maths-sweep tests/maths_sweep.cpp)
target_link_libraries(maths-sweep PRIVATE workbench_maths)
target_link_options(maths-sweep PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
