# The elementary functions (src/maths/elementary.h), compiled from musl's
# source in every build, the desktop's and the browser's alike, so that both
# give the same bits. scripts/fetch-musl (run by scripts/install-deps) puts
# Debian's source package in a cache folder outside the tree; the objects go
# to the build tree only. WORKBENCH_SYSTEM_MATHS=ON builds with the C
# library's functions instead (results then differ between builds).
set(WORKBENCH_MUSL_SOURCE "" CACHE PATH "musl's source folder (scripts/fetch-musl)")
option(WORKBENCH_SYSTEM_MATHS "The C library's elementary functions instead of musl's (builds then differ)" OFF)
if(NOT WORKBENCH_MUSL_SOURCE)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-musl --where
    OUTPUT_VARIABLE WORKBENCH_MUSL_FOUND OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE MUSL_MISSING)
  if(MUSL_MISSING EQUAL 0)
    set(WORKBENCH_MUSL_SOURCE ${WORKBENCH_MUSL_FOUND} CACHE PATH "musl's source folder (scripts/fetch-musl)" FORCE)
  endif()
endif()

set(MATHS_TREE ${CMAKE_BINARY_DIR}/layers/workbench_maths)
file(MAKE_DIRECTORY ${MATHS_TREE})
if(NOT EXISTS ${MATHS_TREE}/maths)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/maths ${MATHS_TREE}/maths SYMBOLIC)
endif()

if(WORKBENCH_SYSTEM_MATHS)
  message(WARNING "The C library's elementary functions: this build's results differ from the other builds'")
  add_library(workbench_maths INTERFACE)
  target_include_directories(workbench_maths INTERFACE ${MATHS_TREE})
  target_compile_definitions(workbench_maths INTERFACE WORKBENCH_SYSTEM_MATHS)
  return()
endif()
if(NOT WORKBENCH_MUSL_SOURCE OR NOT EXISTS ${WORKBENCH_MUSL_SOURCE}/src/internal/libm.h)
  message(FATAL_ERROR "No musl source for the elementary functions: run scripts/fetch-musl "
    "(scripts/install-deps does), or configure with -DWORKBENCH_SYSTEM_MATHS=ON")
endif()

enable_language(C)
set(MUSL_MATH_FILES
  sin cos tan __sin __cos __tan __rem_pio2 __rem_pio2_large
  asin acos atan
  exp exp_data log log_data log10 pow pow_data
  tgamma hypot
  __math_oflow __math_uflow __math_xflow __math_invalid __math_divzero)
set(MUSL_MATH_SOURCES "")
foreach(file ${MUSL_MATH_FILES})
  list(APPEND MUSL_MATH_SOURCES ${WORKBENCH_MUSL_SOURCE}/src/math/${file}.c)
endforeach()
add_library(workbench_maths STATIC ${MUSL_MATH_SOURCES})
# musl's code, built as musl builds it (C99, optimised however this build
# is), with its public and internal names made ours (prefix.h) and the
# <math.h> it needs; its warnings are not ours. The sanitizers stay out: its
# bit manipulations are the point of it.
set_target_properties(workbench_maths PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
target_compile_options(workbench_maths PRIVATE -w -O2 -ffp-contract=off -fno-sanitize=all
  "SHELL:-include ${PROJECT_SOURCE_DIR}/src/maths/musl/prefix.h"
  "SHELL:-iquote ${WORKBENCH_MUSL_SOURCE}/src/internal" "SHELL:-iquote ${WORKBENCH_MUSL_SOURCE}/arch/generic")
target_include_directories(workbench_maths PRIVATE ${PROJECT_SOURCE_DIR}/src/maths/musl)
target_include_directories(workbench_maths PUBLIC ${MATHS_TREE})
set_target_properties(workbench_maths PROPERTIES POSITION_INDEPENDENT_CODE ON)
file(READ ${WORKBENCH_MUSL_SOURCE}/VERSION MUSL_VERSION)
string(STRIP "${MUSL_VERSION}" MUSL_VERSION)
message(STATUS "Elementary functions: musl ${MUSL_VERSION} from ${WORKBENCH_MUSL_SOURCE}")
