# Link options of the game's program in the web build: an emscripten .js and .wasm (our own page,
# web/index.html, loads them) and a .data package of the shared assets, the first theme and the
# fonts, preloaded into the program's file system before main() runs. No threads, so any static
# host serves it as it is.
#
# The other themes' sprites are packages of their own, packs/<folder>.pack beside the page
# (web/packs/make-asset-pack.mjs), fetched when the game asks for them (engine/net/AssetPacks.h);
# the first package lists them in /assets/packs.txt. Of those folders it keeps only what is shown
# before the theme is picked: the theme list's preview (its board and four tiles,
# scenes/main/ThemePanel.cpp) and the merge glow (scenes/main/Templates.cpp).
set(PELLUX_WEB_LATER_FOLDERS sprite1 sprite2)
set(PELLUX_WEB_PREVIEW_FILES "BG Top.png" 1.png 4.png 7.png 10.png Glow.png)

# packs/<folder>.pack for each later folder, built beside the program (scripts/dev web copies
# packs/ into build-web/).
function(pellux_web_asset_packs target)
  find_program(PELLUX_NODE NAMES node nodejs REQUIRED)
  set(packs)
  foreach(folder IN LISTS PELLUX_WEB_LATER_FOLDERS)
    set(pack ${CMAKE_BINARY_DIR}/packs/${folder}.pack)
    file(GLOB files CONFIGURE_DEPENDS ${PELLUX_ASSETS_SOURCE_DIR}/${folder}/*)
    add_custom_command(OUTPUT ${pack}
      COMMAND ${PELLUX_NODE} ${PELLUX_SOURCE_DIR}/web/packs/make-asset-pack.mjs ${pack}
              ${PELLUX_ASSETS_SOURCE_DIR}/${folder}
      DEPENDS ${files} ${PELLUX_SOURCE_DIR}/web/packs/make-asset-pack.mjs
      COMMENT "Asset package ${folder}.pack")
    list(APPEND packs ${pack})
  endforeach()
  add_custom_target(${target}_asset_packs ALL DEPENDS ${packs})
  add_dependencies(${target} ${target}_asset_packs)
endfunction()

function(pellux_web_program target)
  set(functions ${CMAKE_BINARY_DIR}/web-library-functions.json)
  file(WRITE ${functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  set(fonts /usr/share/fonts/truetype/dejavu)
  # One argument each: CMake drops a repeated option word, which would orphan the paths after it.
  set(packaged)
  file(GLOB entries RELATIVE ${PELLUX_ASSETS_SOURCE_DIR} ${PELLUX_ASSETS_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(entry IN_LIST PELLUX_WEB_LATER_FOLDERS)
      foreach(file IN LISTS PELLUX_WEB_PREVIEW_FILES)
        if(NOT EXISTS ${PELLUX_ASSETS_SOURCE_DIR}/${entry}/${file})
          message(FATAL_ERROR "${entry}/${file} is missing: the theme list's preview needs it")
        endif()
        list(APPEND packaged "--preload-file=${PELLUX_ASSETS_SOURCE_DIR}/${entry}/${file}@/assets/${entry}/${file}")
      endforeach()
    else()
      list(APPEND packaged --preload-file=${PELLUX_ASSETS_SOURCE_DIR}/${entry}@/assets/${entry})
    endif()
  endforeach()
  set(later ${CMAKE_BINARY_DIR}/web-packs.txt)
  list(JOIN PELLUX_WEB_LATER_FOLDERS "\n" lines)
  file(WRITE ${later} "${lines}\n")
  list(APPEND packaged --preload-file=${later}@/assets/packs.txt)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${fonts}/${font})
      message(FATAL_ERROR "${fonts}/${font} is missing (scripts/setup installs fonts-dejavu-core)")
    endif()
    list(APPEND packaged --preload-file=${fonts}/${font}@${fonts}/${font})
  endforeach()
  # The desktop streams the music from its WAV, with nothing to decode as it plays; the page carries
  # the Ogg Vorbis copy alone, a ninth of the download.
  if(NOT EXISTS ${PELLUX_ASSETS_SOURCE_DIR}/audio/music.ogg)
    message(FATAL_ERROR "audio/music.ogg is missing (tools/make_sounds writes it)")
  endif()
  list(APPEND packaged "--exclude-file=*/audio/music.wav")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sTOTAL_STACK=1MB
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS,callMain
    -lidbfs.js
    # SDL2's audio and main-loop code call these helpers of emscripten's library, which an
    # SDL2 of emscripten's own ports would have pulled in (from a file: a shell takes "$name").
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${functions}
    ${packaged})
  # A changed asset packs the assets again.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PELLUX_ASSETS_SOURCE_DIR}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
endfunction()
