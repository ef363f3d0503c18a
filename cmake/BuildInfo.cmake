# Generates BuildInfo.h (name, version, publisher's addresses) and exposes it
# through the interface target ombrevalte_buildinfo: #include "BuildInfo.h".
set(OMBREVALTE_DISPLAY_NAME "Ombrevalte")
set(OMBREVALTE_PRODUCT_KEY "ombrevalte")
# The application's reverse-DNS id, from the publisher's domain: the desktop entry is
# share/applications/<id>.desktop, Wayland matches windows to it, and the AppStream metadata carries it.
set(OMBREVALTE_APP_ID "fr.orvandelpradeck.ombrevalte")

if(NOT OMBREVALTE_SITE_URL MATCHES "^https://[^/]+/")
  message(FATAL_ERROR "OMBREVALTE_SITE_URL must be an https:// address ending with a path, got '${OMBREVALTE_SITE_URL}'")
endif()
string(REGEX REPLACE "^https://([^/:]+).*$" "\\1" OMBREVALTE_SITE_HOST "${OMBREVALTE_SITE_URL}")
# The software page is the site's "/logiciels/" page (kept as given when the
# setting already names that page).
string(REGEX REPLACE "/+$" "" _site_base "${OMBREVALTE_SITE_URL}")
if(_site_base MATCHES "/logiciels$")
  set(OMBREVALTE_SOFTWARE_PAGE_URL "${_site_base}/")
else()
  set(OMBREVALTE_SOFTWARE_PAGE_URL "${_site_base}/logiciels/")
endif()

set(_buildinfo_dir ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildInfo.h.in ${_buildinfo_dir}/BuildInfo.h @ONLY)

add_library(ombrevalte_buildinfo INTERFACE)
target_include_directories(ombrevalte_buildinfo INTERFACE ${_buildinfo_dir})
