# Man pages, the changelog, what is installed (product.cmake) and the Debian package (`make deb`, packaging/make-deb.sh).
include(GNUInstallDirs)
set(man_out ${CMAKE_BINARY_DIR}/man)
set(man_pages pintaloo.6 pintaloo-page.1 pintaloo-midi.1)
set(man_files)
foreach(page ${man_pages})
  string(REGEX REPLACE ".*\\." "" section ${page})
  add_custom_command(
    OUTPUT ${man_out}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${man_out}
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/man/${page} > ${man_out}/${page}.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/${page}
    VERBATIM)
  list(APPEND man_files ${man_out}/${page}.gz)
endforeach()
add_custom_command(
  OUTPUT ${man_out}/changelog.gz
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${man_out}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  VERBATIM)
add_custom_target(pintaloo_man ALL DEPENDS ${man_files} ${man_out}/changelog.gz)

include(${CMAKE_CURRENT_LIST_DIR}/product.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pintaloo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pintaloo developers <pintaloo@pintaloo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colouring book for young children")
set(CPACK_PACKAGE_DESCRIPTION "Pintaloo fills the whole screen with a cheerful picture frame around a
line drawing. The child picks one of 224 colours on the frame and clicks
an area of the drawing, which floods with colour, with a little sound.
Every page is saved as the child goes and comes back coloured next time.
.
Includes pintaloo-page, which turns any line drawing into a page, and
pintaloo-midi, which checks a song before it replaces the music.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The song's instruments, and the fonts of the print screen's texts: read at run time, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
