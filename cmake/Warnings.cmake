# Common warning and sanitizer flags for every project target.
add_library(shuntling_options INTERFACE)
target_compile_options(shuntling_options INTERFACE -Wall -Wextra -Wpedantic
  -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(SHUNTLING_WERROR)
  target_compile_options(shuntling_options INTERFACE -Werror)
endif()
if(SHUNTLING_SANITIZE)
  target_compile_options(shuntling_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(shuntling_options INTERFACE -fsanitize=address,undefined)
endif()
if(SHUNTLING_FUZZ)
  target_compile_options(shuntling_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(shuntling_options INTERFACE -fsanitize=address,undefined)
endif()

# SHUNTLING_ONLY (a list of folder names) limits tests/, bench/, fuzz/, tools/, scenes/ and app/ to
# those subfolders, for partial builds while other folders are being worked on.
# Adds every immediate subfolder of the current folder that has a CMakeLists.txt,
# so each area owns its own build file.
macro(shuntling_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _children)
  foreach(_child IN LISTS _children)
    set(_wanted TRUE)
    if(SHUNTLING_ONLY AND NOT "${CMAKE_CURRENT_SOURCE_DIR}" STREQUAL "${PROJECT_SOURCE_DIR}/engine"
       AND NOT "${CMAKE_CURRENT_SOURCE_DIR}" STREQUAL "${PROJECT_SOURCE_DIR}/game")
      list(FIND SHUNTLING_ONLY "${_child}" _at)
      if(_at EQUAL -1)
        set(_wanted FALSE)
      endif()
    endif()
    if(_wanted AND IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${_child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt")
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
