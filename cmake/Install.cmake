# Where an installed game lives, and its Debian package (`make package`): the executable in
# games/, the baked resources in share/loan-office/ (the game finds them from its own folder, as
# ../share/loan-office/), the desktop entry, the AppStream metainfo, the icon in the hicolor sizes
# the baker draws, the manual page and, in share/doc/loan-office/, the copyright file and the
# changelog. The package leaves out the resources' copy of the font and depends on the font's own
# package instead; `cmake --install` keeps the copy, for systems without that package.
include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/Changelog.cmake)

set(LOAN_OFFICE_APP_ID org.loanoffice.LoanOffice)
set(LOAN_OFFICE_INSTALL_BINDIR games CACHE STRING "folder of the installed executable, under the prefix")
set(LOAN_OFFICE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)

loan_office_read_changelog(${CMAKE_SOURCE_DIR}/dist/changelog)
# The catalogue of the maker's other apps is asked for, and shown, only by a build given its address.
set(LOAN_OFFICE_OARS_CATALOGUE "")
if(NOT KESTO_INFO_URL STREQUAL "")
  set(LOAN_OFFICE_OARS_CATALOGUE "    <content_attribute id=\"social-info\">mild</content_attribute>\n\
    <content_attribute id=\"money-advertising\">moderate</content_attribute>\n")
endif()
configure_file(${CMAKE_SOURCE_DIR}/dist/${LOAN_OFFICE_APP_ID}.metainfo.xml.in
               ${LOAN_OFFICE_DIST_DIR}/${LOAN_OFFICE_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/copyright.in ${LOAN_OFFICE_DIST_DIR}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/loan-office.6.in ${LOAN_OFFICE_DIST_DIR}/loan-office.6 @ONLY)
set(LOAN_OFFICE_DESKTOP_FILE ${CMAKE_SOURCE_DIR}/dist/${LOAN_OFFICE_APP_ID}.desktop)
set(LOAN_OFFICE_METAINFO_FILE ${LOAN_OFFICE_DIST_DIR}/${LOAN_OFFICE_APP_ID}.metainfo.xml)

# The manual page and the changelog as Debian keeps them: gzip at its best, with no name or time
# stored, so the same sources give the same bytes.
find_program(GZIP gzip REQUIRED)
set(LOAN_OFFICE_GZIPPED ${LOAN_OFFICE_DIST_DIR}/loan-office.6.gz ${LOAN_OFFICE_DIST_DIR}/changelog.gz)
add_custom_command(OUTPUT ${LOAN_OFFICE_DIST_DIR}/loan-office.6.gz
  COMMAND ${GZIP} -9nc ${LOAN_OFFICE_DIST_DIR}/loan-office.6 > ${LOAN_OFFICE_DIST_DIR}/loan-office.6.gz
  DEPENDS ${LOAN_OFFICE_DIST_DIR}/loan-office.6 VERBATIM)
add_custom_command(OUTPUT ${LOAN_OFFICE_DIST_DIR}/changelog.gz
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/dist/changelog > ${LOAN_OFFICE_DIST_DIR}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog VERBATIM)
add_custom_target(dist-files ALL DEPENDS ${LOAN_OFFICE_GZIPPED})

install(TARGETS loan-office RUNTIME DESTINATION ${LOAN_OFFICE_INSTALL_BINDIR})
# A stripped install (the package's, or `cmake --install --strip`) also drops the compilers'
# notes, as Debian's own packaging does.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${LOAN_OFFICE_INSTALL_BINDIR}/loan-office\")
endif()")
# The icons go to the theme folder only; the game keeps the size its window shows.
install(DIRECTORY ${LOAN_OFFICE_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/loan-office
        PATTERN icons EXCLUDE PATTERN fonts EXCLUDE)
install(DIRECTORY ${LOAN_OFFICE_RESOURCE_DIR}/fonts DESTINATION ${CMAKE_INSTALL_DATADIR}/loan-office
        COMPONENT bundled-font)
install(FILES ${LOAN_OFFICE_RESOURCE_DIR}/icons/hicolor/128x128/apps/loan-office.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/loan-office/icons/hicolor/128x128/apps)
install(DIRECTORY ${LOAN_OFFICE_RESOURCE_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${LOAN_OFFICE_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LOAN_OFFICE_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LOAN_OFFICE_DIST_DIR}/loan-office.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${LOAN_OFFICE_DIST_DIR}/copyright ${LOAN_OFFICE_DIST_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/loan-office)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loan-office)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Loan Office developers")
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle tapping game about running a small loan office")
set(CPACK_PACKAGE_DESCRIPTION "Tap the telephone to collect repayments, lend to ten debtors who repay\n\
every second, grow the offices, break open doors, drive off an intruder,\n\
and keep earning while the game is closed. The game (钱庄风云) is in\n\
simplified Chinese.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY loan-office)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PACKAGE_HOMEPAGE})
# Stripped: the package carries no debugging symbols.
set(CPACK_STRIP_FILES ON)
# Everything but the resources' copy of the font, which the font's package provides.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
# The libraries' packages are read from the executable's links (dpkg-shlibdeps); the font's
# package is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-microhei)
include(CPack)
