# The text font comes from a Linux console font, converted at build time into
# C++ (glyphs in CP866 order). Sets WORKBENCH_FONT_SOURCES to the generated
# source; the hand-drawn glyphs live in src/shell and are globbed with it.

set(WORKBENCH_CONSOLE_FONT "/usr/share/consolefonts/Uni2-VGA14.psf.gz" CACHE FILEPATH
    "8 x 14 console font (PSF1 or PSF2 with a Unicode table, may be gzipped) for the text font")

if(NOT EXISTS "${WORKBENCH_CONSOLE_FONT}")
  message(FATAL_ERROR "Console font ${WORKBENCH_CONSOLE_FONT} not found: install "
                      "console-setup-linux or set WORKBENCH_CONSOLE_FONT")
endif()

if(CMAKE_CROSSCOMPILING)
  # The converter must run on the build machine; build it there and name it.
  set(WORKBENCH_PSF_TO_CPP "" CACHE FILEPATH "psf_to_cpp built for the build machine")
  if(NOT WORKBENCH_PSF_TO_CPP)
    message(FATAL_ERROR "Cross-compiling: set WORKBENCH_PSF_TO_CPP to a host build of "
                        "src/shell/font_converter/psf_to_cpp.cpp")
  endif()
  set(_psf_to_cpp "${WORKBENCH_PSF_TO_CPP}")
else()
  add_executable(psf_to_cpp src/shell/font_converter/psf_to_cpp.cpp)
  target_include_directories(psf_to_cpp PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(psf_to_cpp PRIVATE ZLIB::ZLIB)
  set(_psf_to_cpp psf_to_cpp)
endif()

set(_text_font_source "${CMAKE_BINARY_DIR}/generated/text_font_data.cpp")
add_custom_command(
  OUTPUT "${_text_font_source}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND ${_psf_to_cpp} "${WORKBENCH_CONSOLE_FONT}" "${_text_font_source}"
  DEPENDS ${_psf_to_cpp} "${WORKBENCH_CONSOLE_FONT}"
  COMMENT "Converting ${WORKBENCH_CONSOLE_FONT} into the text font"
  VERBATIM)

set(WORKBENCH_FONT_SOURCES "${_text_font_source}")
