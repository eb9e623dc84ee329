# The language catalogues: each po/<lang>.po is checked and compiled by msgfmt into
# <build>/po/<lang>.mo, which the resource generator embeds as the resource CATALOG "<lang>".
# The Linux, Windows and browser builds all take them from here. With no catalogue in po/ the
# program is English only and msgfmt is not needed.
get_filename_component(PINTALOO_CATALOGUE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# pintaloo_catalogues(out [PO_DIR dir] [OUT_DIR dir]): sets out to the list of compiled catalogues,
# each made by its own rule. PO_DIR and OUT_DIR (po/ and <build>/po) are for the tests' fixtures.
function(pintaloo_catalogues out)
  cmake_parse_arguments(arg "" "PO_DIR;OUT_DIR" "" ${ARGN})
  if(NOT arg_PO_DIR)
    set(arg_PO_DIR ${PINTALOO_CATALOGUE_ROOT}/po)
  endif()
  if(NOT arg_OUT_DIR)
    set(arg_OUT_DIR ${CMAKE_BINARY_DIR}/po)
  endif()
  file(GLOB po_files CONFIGURE_DEPENDS ${arg_PO_DIR}/*.po)
  if(po_files)
    find_program(PINTALOO_MSGFMT msgfmt)
    if(NOT PINTALOO_MSGFMT)
      message(FATAL_ERROR "msgfmt (Debian package gettext) compiles po/*.po: scripts/install-deps.sh installs it")
    endif()
  endif()
  set(mo_files)
  foreach(po ${po_files})
    get_filename_component(lang ${po} NAME_WE)
    set(mo ${arg_OUT_DIR}/${lang}.mo)
    add_custom_command(
      OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_OUT_DIR}
      COMMAND ${PINTALOO_MSGFMT} --check -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling the ${lang} catalogue"
      VERBATIM)
    list(APPEND mo_files ${mo})
  endforeach()
  set(${out} ${mo_files} PARENT_SCOPE)
endfunction()
