# What an installation holds besides the program (desktop entry, AppStream metadata, manual page,
# copyright and changelog) and the Debian package that CPack makes of it (scripts/package.sh).
#
# Every install rule belongs to the component "ombrevalte". A plain `cmake --install` installs them all
# and writes install_manifest.txt, the list the README's uninstall line reads; the tests and CPack
# install that component alone, so they write install_manifest_ombrevalte.txt and never overwrite the
# user's list.
include(GNUInstallDirs)

set(OMBREVALTE_PACKAGE_MAINTAINER "Orvandel Pradeck <logiciels@${OMBREVALTE_SITE_HOST}>"
    CACHE STRING "Maintainer of the Debian package (name <address>)")
# The day this version was released: metadata, manual page and changelog carry it.
set(OMBREVALTE_RELEASE_DATE "2026-12-17")
set(OMBREVALTE_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 12:00:00 +0000")
# Where the publisher's site shows the screenshots that software centres display.
set(OMBREVALTE_SCREENSHOTS_URL "${OMBREVALTE_SOFTWARE_PAGE_URL}ombrevalte/captures/")
# The metadata names the software page and its screenshots (scripts/screenshots.sh makes them) only
# once they are online: a software centre shows nothing for an address that does not answer, and
# appstreamcli warns about each one.
option(OMBREVALTE_PUBLISHED_PAGES "The software page and its screenshots are online" OFF)
set(OMBREVALTE_METAINFO_HOMEPAGE "")
set(OMBREVALTE_METAINFO_SCREENSHOTS "")
if(OMBREVALTE_PUBLISHED_PAGES)
  set(OMBREVALTE_METAINFO_HOMEPAGE "  <url type=\"homepage\">${OMBREVALTE_SOFTWARE_PAGE_URL}</url>\n")
  file(READ ${PROJECT_SOURCE_DIR}/data/ombrevalte.metainfo-screenshots.xml.in _shots)
  string(CONFIGURE "${_shots}" OMBREVALTE_METAINFO_SCREENSHOTS @ONLY)
endif()

# The notes of this version (data/release-notes.txt): AppStream list items and changelog lines.
file(STRINGS ${PROJECT_SOURCE_DIR}/data/release-notes.txt _note_lines ENCODING UTF-8)
set(OMBREVALTE_METAINFO_NOTES "")
set(OMBREVALTE_CHANGELOG_NOTES "")
set(_in_version FALSE)
foreach(_line IN LISTS _note_lines)
  if(_line MATCHES "^#" OR _line STREQUAL "")
    continue()
  elseif(_line MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    if(_line STREQUAL PROJECT_VERSION)
      set(_in_version TRUE)
    else()
      set(_in_version FALSE)
    endif()
  elseif(_in_version)
    string(REPLACE "&" "&amp;" _xml "${_line}")
    string(REPLACE "<" "&lt;" _xml "${_xml}")
    string(REPLACE ">" "&gt;" _xml "${_xml}")
    string(APPEND OMBREVALTE_METAINFO_NOTES "          <li>${_xml}</li>\n")
    string(APPEND OMBREVALTE_CHANGELOG_NOTES "  * ${_line}\n")
  endif()
endforeach()
if(OMBREVALTE_METAINFO_NOTES STREQUAL "")
  message(FATAL_ERROR "data/release-notes.txt has no notes for version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/release-notes.txt
             ${PROJECT_SOURCE_DIR}/data/ombrevalte.metainfo-screenshots.xml.in)

set(_packaging_dir ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/data/ombrevalte.metainfo.xml.in
               ${_packaging_dir}/${OMBREVALTE_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/ombrevalte.1.in ${_packaging_dir}/ombrevalte.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${_packaging_dir}/changelog @ONLY)
# Debian wants both compressed with gzip -9n (no name, no time stamp: the same bytes on every build).
foreach(_doc ombrevalte.1 changelog)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${_packaging_dir}/${_doc}
                  OUTPUT_FILE ${_packaging_dir}/${_doc}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/data/ombrevalte.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${OMBREVALTE_APP_ID}.desktop COMPONENT ombrevalte)
install(FILES ${_packaging_dir}/${OMBREVALTE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT ombrevalte)
install(FILES ${_packaging_dir}/ombrevalte.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ombrevalte)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${_packaging_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ombrevalte COMPONENT ombrevalte)

# The Debian package: the component above under /usr, the program stripped, its library dependencies
# worked out by dpkg-shlibdeps. The fonts and Qt's platform plugins are loaded at run time rather than
# linked, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ombrevalte)
set(CPACK_PACKAGE_VENDOR "Orvandel Pradeck")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${OMBREVALTE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};Ombrevalte;ombrevalte;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OMBREVALTE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${OMBREVALTE_SOFTWARE_PAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins are loaded, not linked: X11 (qt6-qpa-plugins) and Wayland (qt6-wayland), the
# session Debian's desktops start by default.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, qt6-translations-l10n, fonts-inter, fonts-quicksand, fonts-dejavu-core, fonts-materialdesignicons-webfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "avahi-daemon, network-manager")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis is the project's description; CPack indents the text below and marks its empty line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Ombrevalte dresse la carte des appareils du réseau local IPv4 et estime
l'électricité que chacun consomme : une analyse lancée par l'utilisateur lit
les adresses matérielles, sonde quelques ports TCP, écoute les services
Bonjour par Avahi et demande les noms au DNS ; chaque appareil reçoit une
catégorie et une estimation de puissance, et les totaux donnent l'énergie et
son coût sur 30 et 365 jours.

L'interface est en français.")
include(CPack)
