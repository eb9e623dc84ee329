# Fails when a folder includes one above it. The program's folders stand in layers, and an arrow
# may only go down (or stay inside its folder):
#   app  >  screen, print  >  pages  >  music  >  diag  >  resources  >  platform
# screen and print stand side by side and include neither each other. The application folders
# include no system or library header either: only standard C++ headers, the rest through
# platform/.
# Inside platform/, each service keeps its internals to itself: the other services, the hosts and
# the tools include a service's own headers only through its public header, platform/<service>/
# public.h, or, for a system part's, platform/<service>/<system>/public.h (the application's headers,
# platform/*.h, are everyone's; platform/<service>.h belongs to its service). core/, the host interface and the handle table every service is
# built on, is open to all; the hosts (sdl/, headless/, null/, win32/, web/) are used only by tools
# and tests. Tests look inside what they test (tests/, and the Windows tests in platform/win32/tests/).
# Run as: cmake -DROOT=<source tree> -P check_layering.cmake
cmake_policy(VERSION 3.25)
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

set(open_folders core sdl headless null win32 web)

# Appends to `faults` when `line`, in a file of `owner` (a platform folder, or "" outside platform/),
# reaches into another service's own headers.
function(check_service_include where owner line)
  if(NOT line MATCHES "\"platform/([a-z_]+)/([^\"]*)\"")
    return()
  endif()
  set(service ${CMAKE_MATCH_1})
  set(inside ${CMAKE_MATCH_2})
  if(service STREQUAL owner OR service IN_LIST open_folders OR inside MATCHES "^([a-z0-9_]+/)?public\\.h$")
    return()
  endif()
  string(STRIP "${line}" line)
  set(faults ${faults} "${where}: ${line}: ${service}/ is reached only through its public.h" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(folder ${folders})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH where ${ROOT} ${file})
    set(owner "")
    set(tests FALSE)
    if(folder STREQUAL "platform" AND where MATCHES "^platform/([a-z_0-9]+)/")
      set(owner ${CMAKE_MATCH_1})
      if(where MATCHES "/tests/")
        set(tests TRUE)
      endif()
    elseif(folder STREQUAL "platform" AND where MATCHES "^platform/([a-z_0-9]+)\\.h$")
      set(owner ${CMAKE_MATCH_1})  # the service's header for the program (platform/files.h: files/)
    endif()
    foreach(line ${includes})
      if(folder STREQUAL "platform" AND NOT tests)
        check_service_include(${where} "${owner}" "${line}")
      endif()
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

# The tools are programs over the platform, as the application is.
file(GLOB_RECURSE files ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp)
foreach(file ${files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/")
  file(RELATIVE_PATH where ${ROOT} ${file})
  foreach(line ${includes})
    check_service_include(${where} "" "${line}")
  endforeach()
endforeach()

if(faults)
  foreach(fault ${faults})
    message(NOTICE "${fault}")
  endforeach()
  message(FATAL_ERROR "Layering broken")
endif()
message(STATUS "Layering holds")
