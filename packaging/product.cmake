# What a family gets, in one list: `make run`, `make install` and `make deb` build the target
# pintaloo_product, and every file installed comes from the rules below, so a program added to the
# list is built, installed and packaged alike, and one left out of it is none of them.
#
# The pristine pages and song go into the program's own folder PREFIX/lib/pintaloo/data, never into
# PREFIX/share/pintaloo: with PREFIX=~/.local that is a child's working folder.
include(GNUInstallDirs)

# program | where it is installed
set(pintaloo_programs
  "pintaloo|lib/pintaloo"
  "pintaloo-seed|lib/pintaloo"
  "pintaloo-page|${CMAKE_INSTALL_BINDIR}"
  "pintaloo-midi|${CMAKE_INSTALL_BINDIR}")
set(pintaloo_product_targets pintaloo_data pintaloo_icons pintaloo_man pintaloo_desktop_entry)
foreach(entry ${pintaloo_programs})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 destination)
  if(NOT TARGET ${program})
    message(FATAL_ERROR "the product's program ${program} is not built by this tree (see the warnings above)")
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${destination})
  list(APPEND pintaloo_product_targets ${program})
endforeach()
add_custom_target(pintaloo_product DEPENDS ${pintaloo_product_targets})

install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION lib/pintaloo/data)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/pintaloo-launcher DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME pintaloo)
# The desktop entry in every language with a catalogue (desktop_entry.cmake).
file(GLOB desktop_catalogues CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(desktop_entry ${CMAKE_BINARY_DIR}/packaging/pintaloo.desktop)
add_custom_command(
  OUTPUT ${desktop_entry}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_SOURCE_DIR}/resources/pintaloo.desktop -DPO_DIR=${CMAKE_SOURCE_DIR}/po
          -DOUT=${desktop_entry} -P ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/pintaloo.desktop ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cmake ${desktop_catalogues}
  COMMENT "Merging the catalogues into the desktop entry" VERBATIM)
add_custom_target(pintaloo_desktop_entry ALL DEPENDS ${desktop_entry})
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/resources/icons/${size}x${size}/pintaloo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/art/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME pintaloo.svg)
foreach(page ${man_pages})
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${man_out}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${man_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
