# The web build's stand-in for CMake's FindPkgConfig (cmake/Web.cmake puts this folder first on
# the module path). pkg-config would answer with the desktop's libraries, so pkg_check_modules
# hands out the web libraries cmake/Web.cmake names by path, as the same PkgConfig::<prefix>
# targets, and fails loudly for a module the web build does not have.
set(PKG_CONFIG_FOUND TRUE)
set(PkgConfig_FOUND TRUE)

macro(pkg_check_modules prefix)
  set(_bb_modules ${ARGN})
  list(REMOVE_ITEM _bb_modules REQUIRED QUIET IMPORTED_TARGET GLOBAL NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
  if(NOT TARGET PkgConfig::${prefix})
    add_library(PkgConfig::${prefix} INTERFACE IMPORTED)
  endif()
  foreach(_bb_module IN LISTS _bb_modules)
    # A module may carry a version ("sdl2>=2.0"); the cache holds one version of each.
    string(REGEX REPLACE "[<>=].*$" "" _bb_module "${_bb_module}")
    if(NOT TARGET bb_web::${_bb_module})
      message(FATAL_ERROR "The web build has no library for the pkg-config module '${_bb_module}' "
                          "(${CMAKE_CURRENT_LIST_FILE}): build it in scripts/web-deps.sh and name it "
                          "in cmake/Web.cmake.")
    endif()
    target_link_libraries(PkgConfig::${prefix} INTERFACE bb_web::${_bb_module})
  endforeach()
  set(${prefix}_FOUND TRUE)
endmacro()
