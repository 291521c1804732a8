# Manual pages, installed gzipped in man1. ampsupply.1 is written by hand;
# ampsupply-cli.1 is made by help2man from the built program's --help, so it
# always lists the options the program has. Included by Packaging.cmake,
# which gives ampsupply_gzip and the release date of both pages.

find_program(HELP2MAN_EXECUTABLE help2man)

set(_man_source_dir ${PROJECT_SOURCE_DIR}/resources/man)
set(_man_dir ${PROJECT_BINARY_DIR}/man)
set(_man_pages)
file(MAKE_DIRECTORY ${_man_dir})

if(AMPSUPPLY_BUILD_GUI)
    configure_file(${_man_source_dir}/ampsupply.1.in ${_man_dir}/ampsupply.1 @ONLY)
    ampsupply_gzip(${_man_dir}/ampsupply.1)
    list(APPEND _man_pages ${_man_dir}/ampsupply.1.gz)
endif()

if(HELP2MAN_EXECUTABLE)
    # The C locale keeps the month in the page's date in English.
    add_custom_command(
        OUTPUT ${_man_dir}/ampsupply-cli.1
        COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C SOURCE_DATE_EPOCH=${AMPSUPPLY_RELEASE_EPOCH}
                ${HELP2MAN_EXECUTABLE} --no-info --section=1
                --version-string=${PROJECT_VERSION}
                --include=${_man_source_dir}/ampsupply-cli.h2m
                --output=${_man_dir}/ampsupply-cli.1
                $<TARGET_FILE:ampsupply-cli>
        DEPENDS ampsupply-cli ${_man_source_dir}/ampsupply-cli.h2m
        COMMENT "Writing the manual page of ampsupply-cli from its --help"
        VERBATIM)
    ampsupply_gzip(${_man_dir}/ampsupply-cli.1)
    list(APPEND _man_pages ${_man_dir}/ampsupply-cli.1.gz)
else()
    message(STATUS "AmpSupply: help2man not found (Debian package help2man); "
                   "ampsupply-cli is built and installed without its manual page")
endif()

add_custom_target(ampsupply_man_pages ALL DEPENDS ${_man_pages})
if(_man_pages)
    install(FILES ${_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
