# Debian package: cpack -G DEB in the build folder, after building; the test
# in tests/packaging checks it with lintian.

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

include(${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ManPages.cmake)

install(FILES ${_debian_dir}/copyright DESTINATION ${AMPSUPPLY_PACKAGE_DOCDIR})
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${AMPSUPPLY_PACKAGE_DOCDIR})

include(CPack)
