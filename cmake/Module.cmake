# shuntling_expose(TARGET FOLDER...): TARGET's include path shows the headers of its own FOLDERs
# (relative to the source root) and nothing else, so a target sees the headers of itself and of
# what it links, and an include of anything else fails to compile. Sources keep their spellings
# from the root ("engine/core/World.h"): the headers (.h, and .inc tables) are linked one by one into
# <build>/include/TARGET/FOLDER/, which is the target's include directory. Only the folder's own
# headers are linked, not its subfolders', which are other targets (engine/render and
# engine/render/gl, game/board and game/board/model); a target that owns a subfolder lists it.
# The links are remade at every configure, and a header added or removed re-runs it.
function(shuntling_expose target)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  # Once per configure and target, so a folder the target no longer owns leaves nothing behind.
  get_property(fresh GLOBAL PROPERTY "SHUNTLING_EXPOSED_${target}" SET)
  if(NOT fresh)
    file(REMOVE_RECURSE "${root}")
    set_property(GLOBAL PROPERTY "SHUNTLING_EXPOSED_${target}" TRUE)
  endif()
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}")
      message(FATAL_ERROR "shuntling_expose(${target}): no folder ${folder}")
    endif()
    file(MAKE_DIRECTORY "${root}/${folder}")
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/${folder}/*.h"
      "${PROJECT_SOURCE_DIR}/${folder}/*.inc")
    foreach(header IN LISTS headers)
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${header}" "${root}/${header}" SYMBOLIC)
    endforeach()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
