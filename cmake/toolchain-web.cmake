# Build for a web page with Debian's Emscripten; the tests run under Node:
#   cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-web.cmake
# (emcmake would pass Node a flag that Node 20 refuses.)
find_program(MIRVANE_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MIRVANE_NODE} CACHE FILEPATH "Runs the tests built for the page")

find_program(MIRVANE_EMXX NAMES em++ REQUIRED)
get_filename_component(mirvane_emxx_path ${MIRVANE_EMXX} REALPATH)
get_filename_component(mirvane_emscripten_root ${mirvane_emxx_path} DIRECTORY)
include(${mirvane_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# bad_alloc is caught where a text that cannot be made is left empty: exceptions must be caught.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fexceptions")
# Emscripten's optimiser, run at link time, finds Debian's acorn through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
