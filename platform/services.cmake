# The platform's services and the system parts each build takes: the one list the three builds read
# (platform/CMakeLists.txt for Linux, platform/win32/CMakeLists.txt for Windows,
# platform/web/CMakeLists.txt for the browser). A service keeps the code every system shares in its
# folder and each system's own calls in a subfolder: posix/ for what any POSIX system runs, linux/
# for what only Linux has, win32/ for Windows, web/ for the browser.
set(PINTALOO_PLATFORM_DIR ${CMAKE_CURRENT_LIST_DIR})

# Every service, below the program and above the hosts.
set(PINTALOO_SERVICES core window gdi files instance clock sound display resources timer midi print language)
# The services that cannot work without a part of the system's (the others may have one).
set(PINTALOO_SERVICES_WITH_SYSTEM_PART files instance clock timer midi print language)

# The subfolders each system's build takes, in every service.
set(PINTALOO_SYSTEM_FOLDERS_linux posix linux)
set(PINTALOO_SYSTEM_FOLDERS_win32 win32)
set(PINTALOO_SYSTEM_FOLDERS_web web)

# The browser: Emscripten's C library serves the POSIX file, clock and timer calls (and Linux's
# getrandom; posix_compat.h gives renameat2), so those services take the POSIX and Linux parts
# beside their web/ part. Its single-instance guard is web/ alone (the page refuses a second tab),
# and its printing has no dialog of the program's nor a deadline on the printer list.
set(PINTALOO_SYSTEM_FOLDERS_web_files posix linux web)
set(PINTALOO_SYSTEM_FOLDERS_web_clock posix web)
set(PINTALOO_SYSTEM_FOLDERS_web_timer posix web)
set(PINTALOO_SHARED_EXCLUDED_web_instance instance.cpp)
set(PINTALOO_SHARED_EXCLUDED_web_print deadline_call.cpp print_dlg.cpp)

# The sources of one service for one system: the shared *.cpp of its folder (less what that system
# replaces) and every *.cpp of the system's subfolders it has.
function(pintaloo_service_sources out system service)
  set(folder ${PINTALOO_PLATFORM_DIR}/${service})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(excluded ${PINTALOO_SHARED_EXCLUDED_${system}_${service}})
    list(REMOVE_ITEM sources ${folder}/${excluded})
  endforeach()
  if(DEFINED PINTALOO_SYSTEM_FOLDERS_${system}_${service})
    set(subfolders ${PINTALOO_SYSTEM_FOLDERS_${system}_${service}})
  elseif(DEFINED PINTALOO_SYSTEM_FOLDERS_${system})
    set(subfolders ${PINTALOO_SYSTEM_FOLDERS_${system}})
  else()
    message(FATAL_ERROR "No system folders for ${system} (platform/services.cmake)")
  endif()
  set(system_sources)
  foreach(subfolder ${subfolders})
    file(GLOB part CONFIGURE_DEPENDS ${folder}/${subfolder}/*.cpp)
    list(APPEND system_sources ${part})
  endforeach()
  if(NOT system_sources AND service IN_LIST PINTALOO_SERVICES_WITH_SYSTEM_PART)
    message(FATAL_ERROR "${service}/ has no part for ${system} (none in ${subfolders})")
  endif()
  set(${out} ${sources} ${system_sources} PARENT_SCOPE)
endfunction()
