# Link options of the game's program in the web build: an emscripten .js and .wasm (our own page,
# web/index.html, loads them) and a .data package of the assets and fonts, preloaded into the
# program's file system before main() runs. No threads, so any static host serves it as it is.
function(pellux_web_program target)
  set(functions ${CMAKE_BINARY_DIR}/web-library-functions.json)
  file(WRITE ${functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  set(fonts /usr/share/fonts/truetype/dejavu)
  # One argument each: CMake drops a repeated option word, which would orphan the paths after it.
  set(packaged --preload-file=${PELLUX_ASSETS_SOURCE_DIR}@/assets)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${fonts}/${font})
      message(FATAL_ERROR "${fonts}/${font} is missing (scripts/setup installs fonts-dejavu-core)")
    endif()
    list(APPEND packaged --preload-file=${fonts}/${font}@${fonts}/${font})
  endforeach()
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
