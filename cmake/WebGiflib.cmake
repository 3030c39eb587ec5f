# giflib's encoder for the browser build, compiled from Debian's source
# package (scripts/fetch-giflib puts it in a cache folder outside the tree;
# scripts/build-web names it in WORKBENCH_GIFLIB_SOURCE). The objects go to
# the build tree only. Without the source the page is built without the
# lesson export and says so.
set(WORKBENCH_GIFLIB_SOURCE "" CACHE PATH "giflib's source folder for the browser build (scripts/fetch-giflib)")
set(WORKBENCH_WEB_GIFLIB OFF)
if(WORKBENCH_GIFLIB_SOURCE AND EXISTS ${WORKBENCH_GIFLIB_SOURCE}/egif_lib.c)
  enable_language(C)
  # The encoder and what it calls: the colour maps, the error texts, the
  # LZW hash table and the overflow-checked reallocation.
  add_library(web_giflib STATIC
    ${WORKBENCH_GIFLIB_SOURCE}/egif_lib.c
    ${WORKBENCH_GIFLIB_SOURCE}/gifalloc.c
    ${WORKBENCH_GIFLIB_SOURCE}/gif_err.c
    ${WORKBENCH_GIFLIB_SOURCE}/gif_hash.c
    ${WORKBENCH_GIFLIB_SOURCE}/openbsd-reallocarray.c)
  # Debian's own code, built as its Makefile builds it; its warnings are not ours.
  set_target_properties(web_giflib PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
  target_compile_options(web_giflib PRIVATE -w)
  target_include_directories(web_giflib SYSTEM PUBLIC ${WORKBENCH_GIFLIB_SOURCE})
  set(WORKBENCH_WEB_GIFLIB ON)
  message(STATUS "Browser build: the lesson export with giflib from ${WORKBENCH_GIFLIB_SOURCE}")
else()
  message(STATUS "Browser build: no giflib source (scripts/fetch-giflib), so no lesson export")
endif()
