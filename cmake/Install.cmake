# What `cmake --install` puts in place, and the Debian package CPack makes of
# it (cpack -G DEB in the build folder):
#   bin/workbench                          the program
#   lib/workbench/workbench-sdl.so         its window, found relative to it
#   share/workbench/lessons/               the lessons: keystroke files, texts, GIFs
#   share/applications/ID.desktop          the start-menu entry, every tool offered
#   share/icons/hicolor/128x128/apps/ID.png  the icon, made from the title screen
#   share/metainfo/ID.metainfo.xml         AppStream metainfo
#   bin/workbench-lesson                   the lesson program (lesson texts into keystroke files)
#   share/man/man1/workbench.1.gz          the man pages (and workbench-lesson.1.gz)
#   share/doc/workbench/                   the guide, its pictures, copyright

include(GNUInstallDirs)

set(WORKBENCH_APP_ID "ru.school.Workbench" CACHE STRING
    "The AppStream and desktop-entry id (reverse domain name)")
set(WORKBENCH_LICENSE "the project's licence is yet to be named" CACHE STRING
    "The licence named in the package's copyright file")
set(WORKBENCH_PACKAGE_MAINTAINER "Workbench developers <workbench@example.org>" CACHE STRING
    "The Debian package's maintainer")

set(WORKBENCH_MODULE_DIR "lib/workbench")
set(WORKBENCH_LESSON_DIR "${CMAKE_INSTALL_DATADIR}/workbench/lessons")
set(WORKBENCH_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/workbench")
set(packaging ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${packaging})

install(TARGETS workbench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The lesson program, for teachers who write lessons as text.
install(TARGETS lesson_compiler RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS workbench_sdl LIBRARY DESTINATION ${WORKBENCH_MODULE_DIR})
# Each lesson also as an animated GIF, played headless as --export-animation does.
set(WORKBENCH_LESSON_GIFS)
foreach(lesson ${WORKBENCH_LESSON_FILES})
  get_filename_component(name ${lesson} NAME_WE)
  add_custom_command(OUTPUT ${WORKBENCH_LESSONS_DIR}/${name}.gif
    COMMAND $<TARGET_FILE:workbench> --headless --export-animation=${name}.gif
            1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 *${name}.c
    WORKING_DIRECTORY ${WORKBENCH_LESSONS_DIR}
    DEPENDS workbench ${lesson}
    VERBATIM)
  list(APPEND WORKBENCH_LESSON_GIFS ${WORKBENCH_LESSONS_DIR}/${name}.gif)
endforeach()
add_custom_target(lesson_gifs ALL DEPENDS ${WORKBENCH_LESSON_GIFS})
install(FILES ${WORKBENCH_LESSON_FILES} ${WORKBENCH_LESSON_INDEX} ${WORKBENCH_LESSON_TITLES} ${WORKBENCH_LESSON_TEXTS}
  ${WORKBENCH_LESSON_GIFS} DESTINATION ${WORKBENCH_LESSON_DIR})

configure_file(${PROJECT_SOURCE_DIR}/packaging/workbench.desktop.in
  ${packaging}/${WORKBENCH_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/workbench.metainfo.xml.in
  ${packaging}/${WORKBENCH_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${packaging}/copyright @ONLY)
install(FILES ${packaging}/${WORKBENCH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${WORKBENCH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${packaging}/changelog @ONLY)
install(FILES ${packaging}/copyright DESTINATION ${WORKBENCH_DOC_DIR})
# The guide, with its pictures beside it as it links them.
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION ${WORKBENCH_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/pictures DESTINATION ${WORKBENCH_DOC_DIR})
# Debian keeps a package's change log compressed beside its copyright.
add_custom_command(OUTPUT ${packaging}/changelog.gz
  COMMAND gzip -9 -n -c ${packaging}/changelog > ${packaging}/changelog.gz
  DEPENDS ${packaging}/changelog
  VERBATIM)
install(FILES ${packaging}/changelog.gz DESTINATION ${WORKBENCH_DOC_DIR})

# The man pages, with the installed places filled in when they are installed.
foreach(page workbench workbench-lesson)
install(CODE "
  set(MAN_SOURCE [[${PROJECT_SOURCE_DIR}/docs/${page}.1]])
  set(MAN_WORK [[${packaging}]])
  set(VERSION [[${PROJECT_VERSION}]])
  set(MANDIR [[${CMAKE_INSTALL_MANDIR}]])
  set(LESSONDIR [[${WORKBENCH_LESSON_DIR}]])
  set(DOCDIR [[${WORKBENCH_DOC_DIR}]])
  set(MODULEDIR [[${WORKBENCH_MODULE_DIR}]])
  include([[${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake]])")
endforeach()

# The icon: the title screen as the program shows it, dumped headless, and
# its two pictures made into a square (title-screen.c: a playback that ends
# on the title screen).
add_executable(title_icon src/app/title_icon/title_icon.cpp)
target_include_directories(title_icon SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_options(title_icon PRIVATE -w)
add_custom_command(OUTPUT ${packaging}/icon.png
  COMMAND $<TARGET_FILE:workbench> --headless --dump-screen=${packaging}/title.png
          *${PROJECT_SOURCE_DIR}/packaging/title-screen.c
  COMMAND $<TARGET_FILE:title_icon> ${packaging}/title.png ${packaging}/icon.png
  DEPENDS workbench title_icon ${PROJECT_SOURCE_DIR}/packaging/title-screen.c
  VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${packaging}/icon.png ${packaging}/changelog.gz)
install(FILES ${packaging}/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
  RENAME ${WORKBENCH_APP_ID}.png)

# The Debian package. Its dependencies come from the libraries the program
# and the window's module link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME workbench)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive mathematics workbench for school classes")
set(CPACK_PACKAGE_DESCRIPTION "Pupils draw formulas the way they are written on paper (fractions,
roots, exponents, modulus bars) into windows of a 640 x 350, 16-colour
screen, and the workbench evaluates them, checks identities and
derivatives, solves equations and systems, finds limits, zeros and
discontinuities, draws graphs and treats tables of data. Every text on
its screen is Russian. Lessons for every tool come with it.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WORKBENCH_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's module is the program's own, no library for others: no ldconfig.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
include(CPack)
