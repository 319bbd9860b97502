# Reads the checked-in build settings into a generated header, config/BuildSettings.h.
include(${CMAKE_SOURCE_DIR}/config/settings.cmake)
set(LOAN_OFFICE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/config/BuildSettings.h.in
               ${LOAN_OFFICE_GENERATED_DIR}/config/BuildSettings.h @ONLY)
