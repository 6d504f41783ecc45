# The controllers' typed views and the interface pictures' names are C++ written by the asset
# generators into the build tree (never committed): assets/src/layout/views.py writes
# views/<folder>/<View>.h and .cpp from the layouts, assets/src/ui/pictures.py writes
# assets/Pictures.h from the pictures. They are remade when a generator source changes, and only
# files whose text changed are rewritten, so a layout edit recompiles what it changes. Every
# preset (and a fresh clone) makes them the same way; only Python is needed, as for the bake.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(BB_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(_bb_layout_dir ${CMAKE_SOURCE_DIR}/assets/src/layout)
set(_bb_ui_dir ${CMAKE_SOURCE_DIR}/assets/src/ui)

# Which files views.py writes comes from its tables alone, so it is known here, before any build;
# an edit of views.py configures again.
execute_process(COMMAND ${Python3_EXECUTABLE} ${_bb_layout_dir}/views.py --list
                OUTPUT_VARIABLE BB_VIEW_FILES RESULT_VARIABLE _bb_views_status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _bb_views_status EQUAL 0)
  message(FATAL_ERROR "assets/src/layout/views.py --list failed")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_bb_layout_dir}/views.py)
string(REPLACE "\n" ";" BB_VIEW_FILES "${BB_VIEW_FILES}")
list(TRANSFORM BB_VIEW_FILES PREPEND ${BB_GENERATED_DIR}/)

file(GLOB _bb_layout_sources CONFIGURE_DEPENDS ${_bb_layout_dir}/*.py)
file(GLOB _bb_ui_sources CONFIGURE_DEPENDS ${_bb_ui_dir}/*.py ${CMAKE_SOURCE_DIR}/assets/src/shared/*.py)

# The stamps make the commands run only when a source is newer than their last run; the files a
# run leaves as they were keep their times, so nothing that includes them compiles again.
add_custom_command(
  OUTPUT ${BB_GENERATED_DIR}/views.stamp
  BYPRODUCTS ${BB_VIEW_FILES}
  COMMAND ${Python3_EXECUTABLE} ${_bb_layout_dir}/views.py --out ${BB_GENERATED_DIR}
          --levels ${CMAKE_SOURCE_DIR}/docs/architecture.md
  COMMAND ${CMAKE_COMMAND} -E touch ${BB_GENERATED_DIR}/views.stamp
  DEPENDS ${_bb_layout_sources} ${CMAKE_SOURCE_DIR}/docs/architecture.md
  COMMENT "Writing the controllers' views from the layouts"
  VERBATIM)
add_custom_command(
  OUTPUT ${BB_GENERATED_DIR}/pictures.stamp
  BYPRODUCTS ${BB_GENERATED_DIR}/assets/Pictures.h
  COMMAND ${Python3_EXECUTABLE} ${_bb_ui_dir}/pictures.py --out ${BB_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BB_GENERATED_DIR}/pictures.stamp
  DEPENDS ${_bb_ui_sources}
  COMMENT "Writing the interface pictures' names"
  VERBATIM)
add_custom_target(bb_generated DEPENDS ${BB_GENERATED_DIR}/views.stamp ${BB_GENERATED_DIR}/pictures.stamp)

# bb_use_views(<library> <folder>): the library of src/<folder> compiles the views generated for
# its folder, and it and its users see the generated headers ("views/<folder>/<View>.h",
# "assets/Pictures.h").
function(bb_use_views target folder)
  set(sources ${BB_VIEW_FILES})
  list(FILTER sources INCLUDE REGEX "/views/${folder}/[^/]+\\.cpp$")
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PUBLIC ${BB_GENERATED_DIR})
  add_dependencies(${target} bb_generated)
endfunction()
