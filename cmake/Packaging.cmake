# The Debian package tiksuno3_<version>_<arch>.deb, made by `cpack -G DEB` in
# a build configured with the prefix /usr (scripts/package does both).
set(TIKSU_PACKAGE_MAINTAINER "Tiksuno3 <paketit@tiksuno3.example.org>" CACHE STRING
  "The maintainer named in the Debian package, its changelog and copyright")
set(TIKSU_HOMEPAGE "https://tiksuno3.example.org/")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tiksuno3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tiksuno3)
set(CPACK_PACKAGE_CONTACT "${TIKSU_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIKSU_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TIKSU_HOMEPAGE}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries the programs link, from dpkg-shlibdeps; then what they open
# only at run time: the sound library and its alarm sounds, the opener of
# documents and addresses, Qt's Finnish texts and the certificates of https.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libcanberra0, sound-theme-freedesktop, xdg-utils, qt6-translations-l10n, ca-certificates")
# Alarm sounds through the desktop's sound server; without it they go to ALSA.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finnish desk clock with reminders, sky tools and converters")
# The summary is the synopsis; CPack puts it before this extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tiksuno3 keeps a small clock window on the desktop with the date, the week
number, the Moon's phase and the coming reminders, and raises the reminders'
alarms with a sound and a notice. Its menu opens sky tools (the Sun, the Moon,
planets and stars for any place and date, an almanac, Jupiter's moons), a
currency converter, unit converters, file tools, a backup copier, a text
editor and an egg timer.
.
The package also holds the converter Mittano, the updater Tiksora and the
command-line front end tiksu. The programs speak Finnish.")
include(CPack)
