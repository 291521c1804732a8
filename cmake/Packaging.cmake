# Debian package: cpack -G DEB in the build folder, after building.

set(CPACK_PACKAGE_NAME ampsupply)
set(CPACK_PACKAGE_VENDOR "AmpSupply developers")
set(CPACK_PACKAGE_CONTACT "AmpSupply developers <ampsupply@users.noreply.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "power supply calculator for audio power amplifiers")
set(CPACK_PACKAGE_DESCRIPTION
"AmpSupply sizes the bipolar power supply of an audio power amplifier: the
mains transformer with its two secondary windings, the bridge rectifier
diodes and the two filter capacitors. It uses the large short-time peak
power and the small mean power of music, so that the transformer can be
much smaller than one sized for a continuous sine signal.

The package holds the desktop program (ampsupply), the command-line
calculator (ampsupply-cli) and the pages that describe the method.")
# The project has no public home page yet: leave the Homepage field out.
set(CPACK_PACKAGE_HOMEPAGE_URL "")

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Files get fixed modes from install(); folders are set to 0755 whatever
# the packager's umask.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFolderModes.cmake)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies come from dpkg-shlibdeps (dpkg-dev); xdg-open opens
# the pages and web links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the X11 platform
# plugin, the SVG image support and the link opener.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, qt6-qpa-plugins, libqt6svg6")
# Fonts close to the windows' designed metrics, so fixed labels are not cut.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation | fonts-urw-base35")

set(CPACK_GENERATOR DEB)

# --- Documents every Debian package carries ---------------------------------
# In Debian's folder for them, named after the package: CMAKE_INSTALL_DOCDIR
# would name it after the project (AmpSupply).
set(AMPSUPPLY_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/ampsupply)
set(_debian_dir ${PROJECT_SOURCE_DIR}/resources/debian)

find_program(GZIP_EXECUTABLE gzip REQUIRED)
# Compresses file into file.gz at build time, as Debian wants manual pages
# and changelogs. -n leaves out the name and time stamp, so the bytes depend
# on the content alone; -k keeps file, which is the output of another rule.
# gzip gives the result the time of file: the touch makes it newer.
function(ampsupply_gzip file)
    get_filename_component(_name ${file} NAME)
    add_custom_command(
        OUTPUT ${file}.gz
        COMMAND ${GZIP_EXECUTABLE} -9nkf ${file}
        COMMAND ${CMAKE_COMMAND} -E touch ${file}.gz
        DEPENDS ${file}
        COMMENT "Compressing ${_name}"
        VERBATIM)
endfunction()

# The newest changelog entry must be the version being built. Its date dates
# the manual pages, so that a rebuild gives the same bytes.
file(STRINGS ${_debian_dir}/changelog _changelog_lines)
list(GET _changelog_lines 0 _changelog_head)
if(NOT _changelog_head MATCHES "^ampsupply \\(([^)]+)\\) ")
    message(FATAL_ERROR "${_debian_dir}/changelog must start with an entry \"ampsupply (<version>) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${_debian_dir}/changelog: the newest entry is for version ${CMAKE_MATCH_1}, "
                        "the project is version ${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()
foreach(_line IN LISTS _changelog_lines)
    if(_line MATCHES "^ -- .+>  (.+)$")
        set(_release_date "${CMAKE_MATCH_1}")
        break()
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d "${_release_date}" +%s
                OUTPUT_VARIABLE AMPSUPPLY_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _date_failed)
if(_date_failed OR NOT AMPSUPPLY_RELEASE_EPOCH MATCHES "^[0-9]+$")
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

install(FILES ${_debian_dir}/copyright DESTINATION ${AMPSUPPLY_PACKAGE_DOCDIR})
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${AMPSUPPLY_PACKAGE_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/ManPages.cmake)

include(CPack)
