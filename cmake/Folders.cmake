# Every folder below the current one that has a CMakeLists.txt is a part of the build, so that
# adding a folder needs no edit of its parent's list.
function(orbvale_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# orbvale_expose(<target>)
# The target, and every target that links it, include its headers as "<folder>/<path>", where
# <folder> is its top folder under src/ (engine, run, ball, ...) or service/. The include path is
# a build-tree folder that holds only a link to that one folder, so a header of a folder the
# target does not link does not resolve. scripts/check-layering keeps the finer rules.
function(orbvale_expose target)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts ${relative})
  list(GET parts 0 top)
  if(top STREQUAL "src")
    list(GET parts 1 folder)
    set(source ${PROJECT_SOURCE_DIR}/src/${folder})
  else()
    set(folder ${top})
    set(source ${PROJECT_SOURCE_DIR}/${top})
  endif()
  set(view ${CMAKE_BINARY_DIR}/include/${folder})
  set(linked "")
  if(IS_SYMLINK ${view}/${folder})
    file(READ_SYMLINK ${view}/${folder} linked)
  endif()
  if(NOT linked STREQUAL source)
    file(MAKE_DIRECTORY ${view})
    file(REMOVE ${view}/${folder})
    file(CREATE_LINK ${source} ${view}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${view})
endfunction()
