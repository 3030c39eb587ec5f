# Lessons are written as text (lessons/*.lesson) and turned into keystroke
# files at build time by the lesson program, into ${WORKBENCH_LESSONS_DIR},
# with lessons.json, their list (file, title, description, seconds), and
# lessons.txt, their titles for workbench --help.

if(CMAKE_CROSSCOMPILING)
  # The lesson program runs on the build machine; build it there and name it.
  set(WORKBENCH_LESSON_COMPILER "" CACHE FILEPATH "lesson_compiler built for the build machine")
  if(NOT WORKBENCH_LESSON_COMPILER)
    message(FATAL_ERROR "Cross-compiling: set WORKBENCH_LESSON_COMPILER to a host build of "
                        "src/shell/lesson_compiler")
  endif()
  set(_lesson_compiler "${WORKBENCH_LESSON_COMPILER}")
else()
  add_executable(lesson_compiler src/shell/lesson_compiler/main.cpp
    src/shell/lesson_compiler/lesson_text.cpp src/shell/keystroke_file_format.cpp)
  target_include_directories(lesson_compiler PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # Installed for teachers under the program's name: workbench-lesson.
  set_target_properties(lesson_compiler PROPERTIES OUTPUT_NAME workbench-lesson)
  set(_lesson_compiler lesson_compiler)
endif()

set(WORKBENCH_LESSONS_DIR "${CMAKE_BINARY_DIR}/lessons")
file(GLOB WORKBENCH_LESSON_TEXTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/lessons/*.lesson)
list(SORT WORKBENCH_LESSON_TEXTS)
set(WORKBENCH_LESSON_FILES)
foreach(text ${WORKBENCH_LESSON_TEXTS})
  get_filename_component(name ${text} NAME_WE)
  set(output ${WORKBENCH_LESSONS_DIR}/${name}.c)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WORKBENCH_LESSONS_DIR}
    COMMAND ${_lesson_compiler} ${text} ${output}
    DEPENDS ${_lesson_compiler} ${text}
    COMMENT "Lesson ${name}"
    VERBATIM)
  list(APPEND WORKBENCH_LESSON_FILES ${output})
endforeach()
set(WORKBENCH_LESSON_INDEX ${WORKBENCH_LESSONS_DIR}/lessons.json)
add_custom_command(OUTPUT ${WORKBENCH_LESSON_INDEX}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WORKBENCH_LESSONS_DIR}
  COMMAND ${_lesson_compiler} --index=${WORKBENCH_LESSON_INDEX} ${WORKBENCH_LESSON_TEXTS}
  DEPENDS ${_lesson_compiler} ${WORKBENCH_LESSON_TEXTS}
  COMMENT "The lessons' list"
  VERBATIM)
# The same as FILE<tab>TITLE lines, which workbench --help lists.
set(WORKBENCH_LESSON_TITLES ${WORKBENCH_LESSONS_DIR}/lessons.txt)
add_custom_command(OUTPUT ${WORKBENCH_LESSON_TITLES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WORKBENCH_LESSONS_DIR}
  COMMAND ${_lesson_compiler} --titles=${WORKBENCH_LESSON_TITLES} ${WORKBENCH_LESSON_TEXTS}
  DEPENDS ${_lesson_compiler} ${WORKBENCH_LESSON_TEXTS}
  COMMENT "The lessons' titles"
  VERBATIM)
add_custom_target(lessons ALL DEPENDS ${WORKBENCH_LESSON_FILES} ${WORKBENCH_LESSON_INDEX}
  ${WORKBENCH_LESSON_TITLES})
