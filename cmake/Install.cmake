# Where an installed game lives, and its Debian package (`make package`): the executable in bin/,
# the baked resources in share/loan-office/ (the game finds them from its own folder, as
# ../share/loan-office/), the desktop entry, the AppStream metainfo and the icon in the hicolor
# sizes the baker draws.
include(GNUInstallDirs)

set(LOAN_OFFICE_APP_ID org.loanoffice.LoanOffice)
# The metainfo names the version and the game page its screenshots are published under.
configure_file(${CMAKE_SOURCE_DIR}/dist/${LOAN_OFFICE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${LOAN_OFFICE_APP_ID}.metainfo.xml @ONLY)
set(LOAN_OFFICE_DESKTOP_FILE ${CMAKE_SOURCE_DIR}/dist/${LOAN_OFFICE_APP_ID}.desktop)
set(LOAN_OFFICE_METAINFO_FILE ${CMAKE_BINARY_DIR}/dist/${LOAN_OFFICE_APP_ID}.metainfo.xml)

install(TARGETS loan-office RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The icons go to the theme folder only; the game keeps the size its window shows.
install(DIRECTORY ${LOAN_OFFICE_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/loan-office
        PATTERN icons EXCLUDE)
install(FILES ${LOAN_OFFICE_RESOURCE_DIR}/icons/hicolor/128x128/apps/loan-office.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/loan-office/icons/hicolor/128x128/apps)
install(DIRECTORY ${LOAN_OFFICE_RESOURCE_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${LOAN_OFFICE_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LOAN_OFFICE_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loan-office)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Loan Office developers")
set(CPACK_PACKAGE_CONTACT "The Loan Office developers <loanoffice@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle tapping game about running a small loan office (钱庄风云)")
set(CPACK_PACKAGE_DESCRIPTION "Tap the telephone to collect repayments, lend to ten debtors who repay every\n\
second, grow the offices, break open doors, drive off an intruder, and keep earning while\n\
the game is closed. The game's text is in simplified Chinese.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY loan-office)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GAME_PAGE_URL})
# The libraries' packages are read from the executable's links (dpkg-shlibdeps); the font is
# baked into the resources, so nothing else is needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
