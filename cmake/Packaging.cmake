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

include(CPack)
