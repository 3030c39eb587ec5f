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

# The page. The key wait yields to the browser through ASYNCIFY; its saved
# stack must hold the deepest wait (a tool, the editor, the keyboard).
add_executable(workbench-page src/app/web_main.cpp src/platform/web_platform.cpp)
set_target_properties(workbench-page PROPERTIES OUTPUT_NAME workbench)
target_link_libraries(workbench-page PRIVATE workbench_app)
target_link_options(workbench-page PRIVATE
  -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','ccall','UTF8ToString','stringToUTF8']"
  # The lesson export after a playback (web_main.cpp).
  "-sEXPORTED_FUNCTIONS=['_main','_workbench_lesson_export_available','_workbench_export_lesson','_workbench_export_message']")

set(WEB_PAGE_FILES index.html page.js page.css offline.js file-budget.js share.js formula-line.js)
set(WEB_PAGE_OUTPUTS)
foreach(file ${WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/${file}
            ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file})
  list(APPEND WEB_PAGE_OUTPUTS ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_target(web-page-files ALL DEPENDS ${WEB_PAGE_OUTPUTS})

# The evaluator's timing for node beside the native build's (scripts/bench-web).
add_executable(evaluator-timing bench/evaluator_timing.cpp)
target_link_libraries(evaluator-timing PRIVATE workbench_app)
target_link_options(evaluator-timing PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# The elementary functions' sweep for node beside the native one (tests/web/maths_sweep.sh).
add_executable(maths-sweep tests/maths_sweep.cpp)
target_link_libraries(maths-sweep PRIVATE workbench_maths)
target_link_options(maths-sweep PRIVATE
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
