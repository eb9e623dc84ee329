# Fails when a folder includes one above it. The program's folders stand in layers, and an arrow
# may only go down (or stay inside its folder):
#   app  >  screen, print  >  pages  >  music  >  diag  >  resources  >  platform
# screen and print stand side by side and include neither each other. The application folders
# include no system or library header either: only standard C++ headers, the rest through
# platform/. Run as: cmake -DROOT=<source tree> -P check_layering.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not given")
endif()

set(level_app 6)
set(level_screen 5)
set(level_print 5)
set(level_pages 4)
set(level_music 3)
set(level_diag 2)
set(level_resources 1)
set(level_platform 0)
set(folders app screen print pages music diag resources platform)

set(faults "")
foreach(folder ${folders})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH where ${ROOT} ${file})
    foreach(line ${includes})
      if(line MATCHES "\"([a-z_]+)/[^\"]*\"")
        set(target ${CMAKE_MATCH_1})
        if(NOT DEFINED level_${target} OR target STREQUAL folder)
          continue()
        endif()
        if(level_${target} GREATER_EQUAL level_${folder})
          string(STRIP "${line}" line)
          list(APPEND faults "${where}: ${line}: ${target}/ is not below ${folder}/")
        endif()
      elseif(NOT folder STREQUAL "platform" AND line MATCHES "<([^>]*)>")
        # Standard C++ headers have no extension and no folder; anything else is a system's or a
        # library's and belongs behind platform/.
        set(header ${CMAKE_MATCH_1})
        if(header MATCHES "[./]")
          string(STRIP "${line}" line)
          list(APPEND faults "${where}: ${line} is a system or library header above platform/")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  foreach(fault ${faults})
    message(NOTICE "${fault}")
  endforeach()
  message(FATAL_ERROR "Layering broken")
endif()
message(STATUS "Layering holds")
