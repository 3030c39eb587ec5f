# double-conversion for the browser build, compiled from Debian's source
# package (scripts/fetch-double-conversion puts it in a cache folder outside
# the tree; scripts/build-web names it in WORKBENCH_DOUBLE_CONVERSION_SOURCE),
# so the page converts numbers with the same code as the desktop's
# libdouble-conversion-dev. The objects go to the build tree only.
set(WORKBENCH_DOUBLE_CONVERSION_SOURCE "" CACHE PATH
  "double-conversion's source folder for the browser build (scripts/fetch-double-conversion)")
set(DOUBLE_CONVERSION_FILES bignum.cc bignum-dtoa.cc cached-powers.cc double-to-string.cc
  fast-dtoa.cc fixed-dtoa.cc string-to-double.cc strtod.cc)
if(NOT EXISTS ${WORKBENCH_DOUBLE_CONVERSION_SOURCE}/double-conversion/double-to-string.cc)
  message(FATAL_ERROR "The browser build needs double-conversion's source: run scripts/fetch-double-conversion "
    "and give its folder as WORKBENCH_DOUBLE_CONVERSION_SOURCE (scripts/build-web does)")
endif()
list(TRANSFORM DOUBLE_CONVERSION_FILES PREPEND ${WORKBENCH_DOUBLE_CONVERSION_SOURCE}/double-conversion/)
# string-to-double.cc lowers letters (for "Infinity" and "NaN" in any case)
# through the classic locale's ctype, which brings the whole of the C++
# locales into the page: every facet, with its money, time and stream
# functions, about a tenth of the wasm. The classic locale lowers A to Z and
# nothing else, so its copy in the build tree does just that.
set(DOUBLE_CONVERSION_READER ${WORKBENCH_DOUBLE_CONVERSION_SOURCE}/double-conversion/string-to-double.cc)
file(READ ${DOUBLE_CONVERSION_READER} reader)
set(classic_lower "std::use_facet<std::ctype<char> >(std::locale::classic());\n  return cType.tolower(ch);")
string(FIND "${reader}" "static const std::ctype<char>& cType =\n      ${classic_lower}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${DOUBLE_CONVERSION_READER}: its ToLower is not the one cmake/WebDoubleConversion.cmake replaces")
endif()
string(REPLACE "static const std::ctype<char>& cType =\n      ${classic_lower}"
  "return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;" reader "${reader}")
set(DOUBLE_CONVERSION_ASCII_READER ${CMAKE_BINARY_DIR}/generated/double-conversion/string-to-double.cc)
file(CONFIGURE OUTPUT ${DOUBLE_CONVERSION_ASCII_READER} CONTENT "${reader}" @ONLY)
list(TRANSFORM DOUBLE_CONVERSION_FILES REPLACE ".*/string-to-double\\.cc$" ${DOUBLE_CONVERSION_ASCII_READER})
add_library(web_double_conversion STATIC ${DOUBLE_CONVERSION_FILES})
# Debian's own code; its warnings are not ours.
target_compile_options(web_double_conversion PRIVATE -w)
target_include_directories(web_double_conversion SYSTEM PUBLIC ${WORKBENCH_DOUBLE_CONVERSION_SOURCE})
# The copy above finds the headers beside the source.
target_include_directories(web_double_conversion PRIVATE ${WORKBENCH_DOUBLE_CONVERSION_SOURCE}/double-conversion)
add_library(double-conversion::double-conversion ALIAS web_double_conversion)
add_library(workbench_double_conversion ALIAS web_double_conversion)
message(STATUS "Browser build: double-conversion from ${WORKBENCH_DOUBLE_CONVERSION_SOURCE}")
