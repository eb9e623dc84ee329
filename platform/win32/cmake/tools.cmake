# pintaloo-page.exe and pintaloo-midi.exe: the tools' shared code as on Linux, over the program's
# Windows platform, with the tools' Windows parts (pictures through the Windows Imaging Component,
# the wide command line, %APPDATA%\Pintaloo seeded from the install folder). Both are console
# programs, installed beside pintaloo.exe. Included at the end of platform/win32/CMakeLists.txt.
set(tools ${root}/tools)

# The quiet host and the recording MIDI and timer devices the tools run over (null/, as on Linux).
add_library(pintaloo_tool_hosts STATIC
  ${root}/platform/null/recording_audio.cpp ${root}/platform/null/recording_midi.cpp
  ${root}/platform/null/virtual_timer.cpp
  ${tools}/tool-system/win32/tool_system.cpp)
target_link_libraries(pintaloo_tool_hosts PUBLIC pintaloo_platform_win32)
target_compile_definitions(pintaloo_tool_hosts PRIVATE UNICODE _UNICODE WINVER=0x0A00 _WIN32_WINNT=0x0A00)

set(tool_program -Wl,--start-group ${app_libraries} pintaloo_resources pintaloo_tool_hosts pintaloo_platform_win32
    -Wl,--end-group)

include(${tools}/pintaloo-page/page_titles.cmake)
pintaloo_page_titles(${gen}/page_titles.cpp)
add_executable(pintaloo-page
  ${tools}/pintaloo-page/main.cpp ${tools}/pintaloo-page/page_tool.cpp ${tools}/pintaloo-page/line_art.cpp
  ${tools}/pintaloo-page/page_place.cpp ${gen}/page_titles.cpp
  ${tools}/pintaloo-page/page_image_files.cpp ${tools}/pintaloo-page/grey_picture.cpp
  ${tools}/pintaloo-page/png_encoder.cpp ${tools}/pintaloo-page/page_history_commands.cpp
  ${tools}/pintaloo-page/win32/picture_decoder_wic.cpp
  ${tools}/pintaloo-page/win32/path_kind.cpp ${root}/app/static_objects.cpp)
target_compile_definitions(pintaloo-page PRIVATE UNICODE _UNICODE WINVER=0x0A00 _WIN32_WINNT=0x0A00)
target_link_libraries(pintaloo-page PRIVATE ${tool_program} windowscodecs ole32 uuid)

add_executable(pintaloo-midi
  ${tools}/pintaloo-midi/main.cpp ${tools}/pintaloo-midi/song_check.cpp
  ${tools}/pintaloo-midi/win32/render_unavailable.cpp ${root}/app/static_objects.cpp)
target_link_libraries(pintaloo-midi PRIVATE ${tool_program})

set_target_properties(pintaloo-page pintaloo-midi PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# Each tool with a manifest of its own (no elevation, this processor) and its version.
foreach(TOOL pintaloo-page pintaloo-midi)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/tool.manifest.in ${gen}/${TOOL}.manifest @ONLY)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/tool.rc.in ${gen}/${TOOL}.rc @ONLY)
  set_source_files_properties(${gen}/${TOOL}.rc PROPERTIES OBJECT_DEPENDS ${gen}/${TOOL}.manifest)
  target_sources(${TOOL} PRIVATE ${gen}/${TOOL}.rc)
endforeach()

# The installer carries both: it is made again when either changes.
if(TARGET pintaloo_installer)
  add_custom_command(OUTPUT ${installer} APPEND DEPENDS pintaloo-page pintaloo-midi)
endif()
