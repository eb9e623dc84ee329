# Assembles the site from the build's files: run by the browser build (cmake -P) with BUILD, SITE,
# SOURCES (the page's own files), ICONS (the desktop's), WEB_ICONS (the site's), SOUNDFONT and SYNTH
# (the js-synthesizer package), PO_DIR (the catalogues) and PYTHON.
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/assets)

# name -> assets/stem.HASH.ext, the hash of the content, so every release's files have names of their own.
set(asset_map "")
set(asset_list "")
set(asset_sizes "")
set(asset_files "")
function(add_asset logical path)
  file(SHA256 ${path} hash)
  string(SUBSTRING ${hash} 0 12 short)
  string(REGEX REPLACE "^(.+)\\.([^.]+)$" "\\1.${short}.\\2" hashed ${logical})
  file(COPY_FILE ${path} ${SITE}/assets/${hashed})
  set(asset_map "${asset_map}\"${logical}\":\"assets/${hashed}\"," PARENT_SCOPE)
  set(asset_list "${asset_list}\"assets/${hashed}\"," PARENT_SCOPE)
  file(SIZE ${path} size)
  set(asset_sizes "${asset_sizes}\"${logical}\":${size}," PARENT_SCOPE)
  set(asset_files ${asset_files} ${SITE}/assets/${hashed} PARENT_SCOPE)
  set(version_parts "${version_parts}${short}" PARENT_SCOPE)
  set("asset_${logical}" "assets/${hashed}" PARENT_SCOPE)
endfunction()

# The page's texts with their translations, and the manifest's description in each language.
set(texts ${BUILD}/site-texts)
file(MAKE_DIRECTORY ${texts})
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/../../packaging/site_texts.py ${SOURCES}/pintaloo-texts.js
                        ${SOURCES}/index.html.in ${SOURCES}/manifest.webmanifest.in ${PO_DIR}
                        ${texts}/pintaloo-texts.js ${texts}/description_localized.json
                RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "The page's texts could not be written")
endif()
file(READ ${texts}/description_localized.json DESCRIPTION_LOCALIZED)

set(version_parts "")
add_asset(pintaloo.js ${BUILD}/pintaloo.js)
add_asset(pintaloo.wasm ${BUILD}/pintaloo.wasm)
add_asset(pintaloo.data ${BUILD}/pintaloo.data)
add_asset(pintaloo-page.js ${SOURCES}/pintaloo-page.js)
add_asset(pintaloo-texts.js ${texts}/pintaloo-texts.js)
add_asset(pintaloo-store.js ${SOURCES}/pintaloo-store.js)
add_asset(pintaloo-music.js ${SOURCES}/pintaloo-music.js)
add_asset(pintaloo-worklet.js ${SOURCES}/pintaloo-worklet.js)
add_asset(pintaloo.css ${SOURCES}/pintaloo.css)
add_asset(icon-128.png ${ICONS}/128x128/pintaloo.png)
add_asset(icon-256.png ${ICONS}/256x256/pintaloo.png)
add_asset(icon-192.png ${WEB_ICONS}/icon-192.png)
add_asset(icon-512.png ${WEB_ICONS}/icon-512.png)
add_asset(icon-maskable-512.png ${WEB_ICONS}/icon-maskable-512.png)
add_asset(apple-touch-icon.png ${WEB_ICONS}/apple-touch-icon.png)
# The music: FluidSynth in WebAssembly and the SoundFont, fetched after the intro is on screen.
add_asset(libfluidsynth.js ${SYNTH}/externals/libfluidsynth-2.4.6.js)
add_asset(js-synthesizer.worklet.js ${SYNTH}/dist/js-synthesizer.worklet.min.js)
add_asset(soundfont.sf2 ${SOUNDFONT})
string(REGEX REPLACE ",$" "" asset_map "${asset_map}")
string(REGEX REPLACE ",$" "" asset_list "${asset_list}")
string(REGEX REPLACE ",$" "" asset_sizes "${asset_sizes}")
string(SHA256 version "${version_parts}")
string(SUBSTRING ${version} 0 12 version)
set(ASSETS "{${asset_map}}")
set(ASSET_LIST "[${asset_list}]")
set(ASSET_SIZES "{${asset_sizes}}")
# What the page itself loads before its script runs: a first install of the worker caches these.
set(SHELL_LIST "[\"${asset_pintaloo-texts.js}\",\"${asset_pintaloo-page.js}\",\"${asset_pintaloo-store.js}\",\"${asset_pintaloo.css}\"]")
set(VERSION ${version})
set(ICON ${asset_icon-128.png})
set(ICON128 ${asset_icon-128.png})
set(ICON256 ${asset_icon-256.png})
set(ICON192 ${asset_icon-192.png})
set(ICON512 ${asset_icon-512.png})
set(ICON_MASKABLE ${asset_icon-maskable-512.png})
set(APPLE_TOUCH_ICON ${asset_apple-touch-icon.png})
set(CSS ${asset_pintaloo.css})
set(PAGE_JS ${asset_pintaloo-page.js})
set(STORE_JS ${asset_pintaloo-store.js})
set(TEXTS_JS ${asset_pintaloo-texts.js})
configure_file(${SOURCES}/index.html.in ${SITE}/index.html @ONLY)
configure_file(${SOURCES}/sw.js.in ${SITE}/sw.js @ONLY)
configure_file(${SOURCES}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)
# The description in each language with a catalogue, beside the English (the source stays plain JSON,
# which po/ reads).
file(READ ${SITE}/manifest.webmanifest manifest)
string(JSON manifest SET "${manifest}" description_localized "${DESCRIPTION_LOCALIZED}")
file(WRITE ${SITE}/manifest.webmanifest "${manifest}\n")
file(COPY_FILE ${SYNTH}/LICENSE ${SITE}/assets/js-synthesizer-LICENSE.txt)
file(COPY_FILE ${SYNTH}/externals/LICENSE.fluidsynth.txt ${SITE}/assets/fluidsynth-LICENSE.txt)

# The large files precompressed beside themselves, for a host to send with Content-Encoding.
find_program(NODE NAMES node nodejs REQUIRED)
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/precompress.js ${SITE}/index.html ${SITE}/sw.js
                        ${SITE}/manifest.webmanifest ${asset_files}
                RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "The site's files could not be precompressed")
endif()
