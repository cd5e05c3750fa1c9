# Version constants of the programs, in place of a file version resource.
set(SUITE_BUILD_TEXT "${PROJECT_VERSION}")
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in ${PROJECT_BINARY_DIR}/generated/version.h @ONLY)
