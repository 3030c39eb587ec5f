# Run at install time (install(CODE) in Install.cmake): the man page names
# the installed places under the prefix of this installation, which for the
# Debian package is /usr, and is installed compressed, as Debian keeps them.
# Set by the caller: MAN_SOURCE (docs/NAME.1), MAN_WORK, VERSION, MANDIR, LESSONDIR, DOCDIR, MODULEDIR
# (the last four relative to the prefix).
foreach(place LESSONDIR DOCDIR MODULEDIR)
  set(${place} "${CMAKE_INSTALL_PREFIX}/${${place}}")
endforeach()
get_filename_component(page ${MAN_SOURCE} NAME)
configure_file(${MAN_SOURCE} ${MAN_WORK}/${page} @ONLY)
execute_process(COMMAND gzip -9 -n -f ${MAN_WORK}/${page} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress the man page")
endif()
file(INSTALL ${MAN_WORK}/${page}.gz DESTINATION "${CMAKE_INSTALL_PREFIX}/${MANDIR}/man1")
