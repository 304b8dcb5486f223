# Installation and the Debian package (cpack -G DEB): the three programs, the desktop entry and
# its icon, the manual pages, the licence. Dependencies come from dpkg-shlibdeps.
include(GNUInstallDirs)

set(TABULEX_PROGRAMS tabulex tabulex-report tabulex-sql)
foreach(program ${TABULEX_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
if(NOT WIN32)
  install(FILES ${packaging}/tabulex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging}/tabulex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # Debian wants manual pages and the changelog compressed, without a time stamp (gzip -n).
  set(compressed)
  foreach(page tabulex.1 tabulex-report.1 tabulex-sql.1)
    set(out ${PROJECT_BINARY_DIR}/packaging/${page}.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
      COMMAND gzip -9n -c ${packaging}/man/${page} > ${out}
      DEPENDS ${packaging}/man/${page} VERBATIM)
    list(APPEND compressed ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${packaging}/changelog > ${changelog}
    DEPENDS ${packaging}/changelog VERBATIM)
  list(APPEND compressed ${changelog})
  add_custom_target(tabulex_packaging_files ALL DEPENDS ${compressed})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tabulex)
  install(FILES ${packaging}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tabulex)
endif()

set(CPACK_PACKAGE_NAME tabulex)
set(CPACK_PACKAGE_VENDOR "Tabulex")
set(CPACK_PACKAGE_CONTACT "Tabulex <tabulex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "enrolment statistics from an institute's Paradox tables")
set(CPACK_PACKAGE_DESCRIPTION
"Tabulex reads a job-training institute's enrolment database (a folder of
Paradox tables, one sub-folder per campus) and turns it into enrolment
statistics: the student-course records of a campus and period, and summaries
by course authorization, by service type and by age group and schooling.
Results are copied, saved as HTML, XML, XLS, text or XLSX, and printed.
The interface speaks Spanish. tabulex-report does the same without windows;
tabulex-sql runs one SQL statement over a folder of tables.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see it: Qt's own Spanish catalogue (qtbase_es.qm),
# without which the standard buttons of the dialogs speak English; and DejaVu Sans, the charts'
# typeface (book and bold in -core, oblique in -extra). Merged with the shlibdeps list.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core, fonts-dejavu-extra")
# Wine's Tahoma, the interface's own font, used where the system has no Tahoma of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine")
set(CPACK_DEBIAN_PACKAGE_LICENSE "GPL-3+")
include(CPack)
