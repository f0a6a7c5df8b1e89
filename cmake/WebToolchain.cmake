# The browser build: Debian's emscripten, its own libc++, and nothing fetched at build time (its
# "ports" download and fail on these machines, so SDL and friends are not used here).
set(SHUNTLING_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "emscripten's install folder")
include("${SHUNTLING_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

set(SHUNTLING_WEB ON CACHE BOOL "" FORCE)
set(SHUNTLING_DESKTOP OFF CACHE BOOL "" FORCE)
set(SHUNTLING_BENCH OFF CACHE BOOL "" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)

# The game catches exceptions (bad saved data, bad numbers); emscripten leaves catching off unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# One level for the whole bundle, -O2, and binaryen's size pass over the linked wasm afterwards
# (web/CMakeLists.txt): 374 KB gzip against 388 KB. Compiling at -Oz -flto instead gives 307 KB, but
# the game's own code then runs 1.7 times slower (a driver script's level: 229 ms against 137 ms).
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2" CACHE STRING "" FORCE)
set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
