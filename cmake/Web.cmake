# Header-only libraries for the browser build, from the host's Debian packages. Only their own
# folders are exposed (through links in the build tree), never the whole of /usr/include, whose
# glibc headers would shadow emscripten's libc.
set(SHUNTLING_WEB_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${SHUNTLING_WEB_INCLUDE}")
foreach(_lib glm nlohmann)
  if(NOT EXISTS "/usr/include/${_lib}")
    message(FATAL_ERROR "/usr/include/${_lib} is missing: run scripts/install-web-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${_lib}" "${SHUNTLING_WEB_INCLUDE}/${_lib}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
  "${SHUNTLING_WEB_INCLUDE}")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SHUNTLING_WEB_INCLUDE}")
add_library(Threads::Threads INTERFACE IMPORTED)
# EM_ASM's JavaScript names its arguments $0, $1...; the coroutine header is the one this libc++ has.
target_compile_options(shuntling_options INTERFACE -Wno-dollar-in-identifier-extension
  -Wno-deprecated-experimental-coroutine)
