# The package's changelog (resources/debian/changelog, Debian's format),
# gzipped into the build folder. Its newest entry must be the version being
# built; its date becomes AMPSUPPLY_RELEASE_EPOCH and AMPSUPPLY_RELEASE_MONTH
# ("December 2026"), which date the manual pages, so that a rebuild gives the
# same bytes. Included by Packaging.cmake.

file(STRINGS ${_debian_dir}/changelog _changelog_lines)
list(GET _changelog_lines 0 _changelog_head)
if(NOT _changelog_head MATCHES "^ampsupply \\(([^)]+)\\) ")
    message(FATAL_ERROR "${_debian_dir}/changelog must start with an entry \"ampsupply (<version>) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${_debian_dir}/changelog: the newest entry is for version ${CMAKE_MATCH_1}, "
                        "the project is version ${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()
set(_release_date "")
foreach(_line IN LISTS _changelog_lines)
    if(_line MATCHES "^ -- .+>  (.+)$")
        set(_release_date "${CMAKE_MATCH_1}")
        break()
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d "${_release_date}" +%s
                OUTPUT_VARIABLE AMPSUPPLY_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _date_failed)
# (date(1) reads an empty date as today.)
if(NOT _release_date OR _date_failed OR NOT AMPSUPPLY_RELEASE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${_debian_dir}/changelog: the newest entry has no date that date(1) reads "
                        "(a line \" -- Name <address>  Wed, 16 Dec 2026 12:00:00 +0000\")")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d @${AMPSUPPLY_RELEASE_EPOCH} "+%B %Y"
                OUTPUT_VARIABLE AMPSUPPLY_RELEASE_MONTH OUTPUT_STRIP_TRAILING_WHITESPACE)

# A native package (its version has no Debian revision: the packaging lives
# with the program), so the changelog is changelog.gz, not changelog.Debian.gz.
configure_file(${_debian_dir}/changelog ${PROJECT_BINARY_DIR}/debian/changelog COPYONLY)
ampsupply_gzip(${PROJECT_BINARY_DIR}/debian/changelog)
add_custom_target(ampsupply_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
