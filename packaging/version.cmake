# The one version a parent sees: the About picture's "Version 20", the Debian package, Setup and
# Apps & features, the programs' version resources and manifests. It is the first line of VERSION;
# included before project() by the Linux and the Windows builds alike. The About picture, the
# package's changelog and the man pages say it in their own words, so configuring checks that they
# agree.
get_filename_component(pintaloo_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(STRINGS ${pintaloo_root}/VERSION PINTALOO_VERSION LIMIT_COUNT 1)
if(NOT PINTALOO_VERSION MATCHES "^[0-9]+(\\.[0-9]+)*$")
  message(FATAL_ERROR "VERSION holds \"${PINTALOO_VERSION}\", not a version like 20 or 20.1")
endif()
file(READ ${pintaloo_root}/resources/art/about.svg about)
if(NOT about MATCHES ">Version ${PINTALOO_VERSION}<")
  message(FATAL_ERROR "the About picture (resources/art/about.svg) does not say \"Version ${PINTALOO_VERSION}\"")
endif()
file(STRINGS ${pintaloo_root}/packaging/changelog changelog LIMIT_COUNT 1)
if(NOT changelog MATCHES "^pintaloo \\(${PINTALOO_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog's first entry is not for version ${PINTALOO_VERSION}: ${changelog}")
endif()
foreach(page pintaloo.6 pintaloo-page.1 pintaloo-midi.1)
  file(STRINGS ${pintaloo_root}/packaging/man/${page} heading LIMIT_COUNT 1)
  if(NOT heading MATCHES "\"Pintaloo ${PINTALOO_VERSION}\"")
    message(FATAL_ERROR "packaging/man/${page} is not headed \"Pintaloo ${PINTALOO_VERSION}\": ${heading}")
  endif()
endforeach()
# The four numbers Windows wants (20.0.0.0), with dots for a manifest and commas for VERSIONINFO.
string(REPLACE "." ";" numbers "${PINTALOO_VERSION}")
list(LENGTH numbers count)
while(count LESS 4)
  list(APPEND numbers 0)
  math(EXPR count "${count} + 1")
endwhile()
list(JOIN numbers "." PINTALOO_VERSION_QUAD)
list(JOIN numbers "," PINTALOO_VERSION_COMMAS)
