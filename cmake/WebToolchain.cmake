# The web build: Debian's emscripten, with the libraries scripts/web-deps built into its cache.
# PELLUX_WEB_DEPS (a cache variable or the environment's) names that folder; scripts/dev web sets it.
set(PELLUX_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN}")
if(NOT PELLUX_EMSCRIPTEN_ROOT)
  set(PELLUX_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include(${PELLUX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

if(NOT PELLUX_WEB_DEPS)
  set(PELLUX_WEB_DEPS "$ENV{PELLUX_WEB_DEPS}")
endif()
if(NOT PELLUX_WEB_DEPS OR NOT EXISTS "${PELLUX_WEB_DEPS}/.complete")
  message(FATAL_ERROR "PELLUX_WEB_DEPS must name the libraries built by scripts/web-deps "
                      "(got '${PELLUX_WEB_DEPS}'); scripts/dev web sets it")
endif()
# try_compile projects read this file again and need the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PELLUX_WEB_DEPS)
list(APPEND CMAKE_FIND_ROOT_PATH "${PELLUX_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${PELLUX_WEB_DEPS}")
# pkg-config sees the web libraries alone, never the desktop's.
set(ENV{PKG_CONFIG_LIBDIR} "${PELLUX_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Debian's emcc runs the first python3 in PATH, which may not be Debian's, and its JavaScript
# optimiser needs Debian's node packages; every compile and link gets both.
set(PELLUX_EMCC_ENV env EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs)
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${PELLUX_EMCC_ENV})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${PELLUX_EMCC_ENV})
endforeach()
