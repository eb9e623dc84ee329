# Fails when code every system shares includes a system's own header. A platform service that needs
# a system's own calls keeps them in a subfolder per system (posix/, linux/, win32/, web/); the rest
# of that service, like the platform's interface headers (platform/*.h), is built for every system,
# so it includes only standard C++ headers and the program's own, and never a system part's header.
# A system part includes no other system's part, except the one it builds on: linux/ adds to posix/
# (so posix/ never includes linux/). A service without system subfolders is shared code throughout.
# The hosts (sdl/, headless/, win32/, web/) are one system's code and are not looked at here.
# Header-only libraries built for every system (stb) count as the program's own.
# Run as: cmake -DROOT=<source tree> -P check_system_parts.cmake
cmake_policy(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not given")
endif()

set(systems posix linux win32 web)
string(JOIN "|" system_pattern ${systems})
set(builds_on_linux posix)

# Standard C++ headers have no extension and no folder; anything else is a system's or a library's.
function(check_file file own_system)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  file(RELATIVE_PATH where ${ROOT} ${file})
  foreach(line ${includes})
    string(STRIP "${line}" line)
    if(line MATCHES "\"platform/[a-z_]+/(${system_pattern})/")
      set(system ${CMAKE_MATCH_1})
      if(NOT own_system STREQUAL system AND NOT (own_system AND system IN_LIST builds_on_${own_system}))
        list(APPEND faults "${where}: ${line}: ${system}/ is one system's part")
      endif()
    elseif(NOT own_system AND line MATCHES "<([^>]*)>")
      set(header ${CMAKE_MATCH_1})
      if(header MATCHES "[./]" AND NOT header MATCHES "^stb/")
        list(APPEND faults "${where}: ${line} is a system header in code every system shares")
      endif()
    endif()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB interface_headers ${ROOT}/platform/*.h)
foreach(file ${interface_headers})
  check_file(${file} "")
endforeach()

set(hosts sdl headless win32 web)
file(GLOB services LIST_DIRECTORIES true ${ROOT}/platform/*)
foreach(service ${services})
  get_filename_component(folder ${service} NAME)
  if(NOT IS_DIRECTORY ${service} OR folder IN_LIST hosts)
    continue()
  endif()
  file(GLOB_RECURSE files ${service}/*.h ${service}/*.cpp)
  foreach(file ${files})
    file(RELATIVE_PATH inside ${service} ${file})
    set(own_system "")
    if(inside MATCHES "^(${system_pattern})/")
      set(own_system ${CMAKE_MATCH_1})
    endif()
    check_file(${file} "${own_system}")
  endforeach()
endforeach()

if(faults)
  foreach(fault ${faults})
    message(NOTICE "${fault}")
  endforeach()
  message(FATAL_ERROR "A system header in shared code")
endif()
message(STATUS "Shared code includes no system header")
