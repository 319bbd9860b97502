# Debian's hardening flags for the release build, read from dpkg-buildflags with every hardening
# feature asked for: _FORTIFY_SOURCE, -fstack-protector-strong, format checks, and the linker's
# relro and bindnow. Its -g and -O levels are left out (the build type chooses those); its
# -ffile-prefix-map stays, so the executable names no folder of the machine it was built on.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "No dpkg-buildflags: the release build is not hardened")
  return()
endif()
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*)$")
  set(LOAN_OFFICE_HARDENING_${kind} ${flags})
endforeach()
add_compile_options(${LOAN_OFFICE_HARDENING_CPPFLAGS}
                    "$<$<COMPILE_LANGUAGE:C>:${LOAN_OFFICE_HARDENING_CFLAGS}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${LOAN_OFFICE_HARDENING_CXXFLAGS}>")
add_link_options(${LOAN_OFFICE_HARDENING_LDFLAGS})
message(STATUS "Hardened with dpkg-buildflags: ${LOAN_OFFICE_HARDENING_CPPFLAGS} ${LOAN_OFFICE_HARDENING_CXXFLAGS} "
               "${LOAN_OFFICE_HARDENING_LDFLAGS}")
