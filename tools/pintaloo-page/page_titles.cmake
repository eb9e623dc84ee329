# page_titles(OUT): writes OUT, a C++ file defining kPageTitles (page_place.h) from
# resources/pages/titles.txt, the names the program's title strips show, one per page file.
function(pintaloo_page_titles out)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../.. ABSOLUTE)
  set(list ${root}/resources/pages/titles.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} lines ENCODING UTF-8)
  set(names "")
  set(count 0)
  foreach(line ${lines})
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    string(REPLACE "\\" "\\\\" line "${line}")
    string(REPLACE "\"" "\\\"" line "${line}")
    string(APPEND names "    \"${line}\",\n")
    math(EXPR count "${count} + 1")
  endforeach()
  if(NOT count EQUAL 26)
    message(FATAL_ERROR "${list} names ${count} pages, not 26")
  endif()
  file(CONFIGURE OUTPUT ${out} CONTENT "// Made from resources/pages/titles.txt at configure time.
#include \"tools/pintaloo-page/page_place.h\"

const char* const kPageTitles[kPageFiles] = {
${names}};
" @ONLY)
endfunction()
