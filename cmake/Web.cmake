# The web build: threaded WebAssembly made with Debian's emscripten. The root CMakeLists.txt
# includes this file when the emscripten toolchain is in use (the `web` preset).
#
# The libraries are the static ones scripts/web-deps.sh builds from Debian's source packages into
# a cache outside the clone. pkg-config and CMake's find modules would answer with the desktop's
# libraries, so every library is named here by its path in that cache, and the pkg_check_modules
# calls of the source folders are answered by cmake/web/FindPkgConfig.cmake from the same list.

# Where the libraries are: BB_WEB_DEPS (a cache variable or the environment, as printed by
# scripts/web-deps.sh), else the last folder the script built.
set(BB_WEB_DEPS "$ENV{BB_WEB_DEPS}" CACHE PATH "The web libraries built by scripts/web-deps.sh")
set(BB_WEB_DEPS_DIR "${BB_WEB_DEPS}")
if(NOT BB_WEB_DEPS_DIR)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(BB_WEB_DEPS_DIR "$ENV{XDG_CACHE_HOME}/bubblebloom-web/current")
  else()
    set(BB_WEB_DEPS_DIR "$ENV{HOME}/.cache/bubblebloom-web/current")
  endif()
endif()
if(NOT EXISTS "${BB_WEB_DEPS_DIR}/.complete")
  message(FATAL_ERROR "The web build's libraries are not in '${BB_WEB_DEPS_DIR}'. Build them with "
                      "scripts/web-deps.sh, then configure with BB_WEB_DEPS set to the folder it prints: "
                      "BB_WEB_DEPS=$(scripts/web-deps.sh) cmake --preset web")
endif()
get_filename_component(BB_WEB_DEPS_DIR "${BB_WEB_DEPS_DIR}" REALPATH)
file(READ "${BB_WEB_DEPS_DIR}/share/versions.txt" _bb_web_versions)
string(REPLACE "\n" "; " _bb_web_versions "${_bb_web_versions}")
message(STATUS "Web libraries: ${BB_WEB_DEPS_DIR} (${_bb_web_versions})")

# Debian's emcc finds its JavaScript helpers (acorn) only through NODE_PATH, which every link
# needs; the preset sets it for the configure step, the launcher for the build.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Threads need every object built with atomics (-pthread); the app catches exceptions, which
# emscripten turns off unless told. libc++ 13 offers coroutines only in std::experimental (see
# src/engine/Coroutine.h), which clang 14 reports as deprecated at every coroutine.
add_compile_options(-pthread -fexceptions -Wno-deprecated-experimental-coroutine)

# The app is a page: the workers of the thread pool must exist before threads start, since the
# browser starts a worker only when the main thread yields; memory is fixed, because growing a
# shared memory is slow; the HTML minifier emcc would call is not packaged; SDL's audio calls two
# JavaScript helpers that emscripten 3.1.6 leaves out unless asked for.
# Those helpers' names begin with a dollar sign, which would have to survive both Ninja and the
# shell; emcc reads the list from a file instead.
set(CMAKE_EXECUTABLE_SUFFIX ".html")
file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
add_link_options(
  -pthread
  -fexceptions
  "-sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency+6"
  -sINITIAL_MEMORY=1024MB
  -sMINIFY_HTML=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json")

# bb_web_library(NAME LIBS <archive>... [INCLUDES <dir>...] [DEPS <bb_web library>...]): the
# library as the target bb_web::NAME; paths are relative to the cache.
function(bb_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  set(includes "${BB_WEB_DEPS_DIR}/include")
  foreach(dir IN LISTS arg_INCLUDES)
    list(APPEND includes "${BB_WEB_DEPS_DIR}/include/${dir}")
  endforeach()
  set(libs "")
  foreach(lib IN LISTS arg_LIBS)
    set(path "${BB_WEB_DEPS_DIR}/lib/${lib}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "The web library ${path} is missing: run scripts/web-deps.sh again.")
    endif()
    list(APPEND libs "${path}")
  endforeach()
  foreach(dep IN LISTS arg_DEPS)
    list(APPEND libs bb_web::${dep})
  endforeach()
  add_library(bb_web::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(bb_web::${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

# Named as the pkg-config modules the source folders ask for.
bb_web_library(zlib LIBS libz.a)
bb_web_library(libzip LIBS libzip.a DEPS zlib)
bb_web_library(spng LIBS libspng.a DEPS zlib)
bb_web_library(libdeflate LIBS libdeflate.a)
bb_web_library(imagequant LIBS libimagequant.a)
bb_web_library(icu-uc LIBS libicuuc.a libicudata.a)
bb_web_library(sdl2 LIBS libSDL2.a INCLUDES SDL2)
bb_web_library(SDL2_ttf LIBS libSDL2_ttf.a libharfbuzz.a libfreetype.a INCLUDES SDL2 DEPS sdl2 zlib)
bb_web_library(SDL2_mixer LIBS libSDL2_mixer.a INCLUDES SDL2 DEPS sdl2)

# The libraries found through CMake's own means: giflib through FindGIF's cache variables, the
# JSON headers as the target its package config would make.
set(GIF_INCLUDE_DIR "${BB_WEB_DEPS_DIR}/include" CACHE PATH "giflib's headers for the web build" FORCE)
set(GIF_LIBRARY "${BB_WEB_DEPS_DIR}/lib/libgif.a" CACHE FILEPATH "giflib for the web build" FORCE)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${BB_WEB_DEPS_DIR}/include")

list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/web")

# bb_web_page(TARGET): makes the app's executable the site in build/web/site. What the page needs
# before its first frame is preloaded (index.data): the part of the baked asset tree that the
# intro, the menu and the loading screen use, at /assets, and Debian's Noto fonts at the paths
# where the desktop finds them, so the app's code looks for both as it does there; of the Chinese,
# Japanese and Korean font only a subset of the characters of the app's own texts
# (cmake/web/cjk_subset.py). The page fetches the rest of the tree (assets-rest.data and its index
# assets-rest.json, cut by cmake/web/split_assets.py) and the whole CJK font (fonts/) once the first
# frame is up. The page's own script (src/platform/web/pre.js) reads the address, holds the
# store's lock, loads the data folder from IndexedDB (IDBFS) before main, and fetches those files.
set(BB_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(BB_WEB_FONTS
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf)
# The Chinese, Japanese and Korean faces are 20 MB each; the bold one is drawn from the regular
# one (SDL_ttf's bold style), and the regular one comes after the first frame.
set(BB_WEB_CJK_FONT /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
set(BB_WEB_CJK_SUBSET NotoSansCJK-Subset.otf)
# fontTools is Debian's python3-fonttools, a module of the system's Python.
find_program(BB_WEB_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT BB_WEB_SYSTEM_PYTHON)
  set(BB_WEB_SYSTEM_PYTHON python3)
endif()
execute_process(COMMAND "${BB_WEB_SYSTEM_PYTHON}" -c "import fontTools.subset"
                RESULT_VARIABLE _bb_fonttools OUTPUT_QUIET ERROR_QUIET)
if(NOT _bb_fonttools EQUAL 0)
  message(FATAL_ERROR "The web page's font subset needs fontTools: install Debian's python3-fonttools")
endif()
function(bb_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/src/platform/web")
  set(first "${CMAKE_BINARY_DIR}/assets-first")
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  set(stamp "${CMAKE_BINARY_DIR}/assets-first.stamp")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index RUNTIME_OUTPUT_DIRECTORY "${BB_WEB_SITE}")
  foreach(font IN LISTS BB_WEB_FONTS BB_WEB_CJK_FONT)
    if(NOT EXISTS "${font}")
      message(FATAL_ERROR "The web page needs ${font} (Debian packages fonts-noto-core and fonts-noto-cjk)")
    endif()
  endforeach()
  # Runs on every build, after the bake; each step rewrites only what changed, and the stamp
  # relinks the page only when the preloaded files did.
  add_custom_target(bb_web_files ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory "${BB_WEB_SITE}/fonts" "${fonts}"
    COMMAND "${BB_WEB_SYSTEM_PYTHON}" "${CMAKE_SOURCE_DIR}/cmake/web/split_assets.py" --assets "${BB_ASSET_DIR}"
            --first "${first}" --rest-data "${BB_WEB_SITE}/assets-rest.data"
            --rest-index "${BB_WEB_SITE}/assets-rest.json" --stamp "${stamp}"
    COMMAND "${BB_WEB_SYSTEM_PYTHON}" "${CMAKE_SOURCE_DIR}/cmake/web/cjk_subset.py" --assets "${BB_ASSET_DIR}"
            --font "${BB_WEB_CJK_FONT}" --out "${fonts}/${BB_WEB_CJK_SUBSET}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${BB_WEB_CJK_FONT}" "${BB_WEB_SITE}/fonts/"
    BYPRODUCTS "${stamp}" "${fonts}/${BB_WEB_CJK_SUBSET}" "${BB_WEB_SITE}/assets-rest.data" "${BB_WEB_SITE}/assets-rest.json"
    COMMENT "Splitting the asset tree and cutting the CJK font for the page"
    VERBATIM)
  if(TARGET bb_assets)
    add_dependencies(bb_web_files bb_assets)
  endif()
  add_dependencies(${target} bb_web_files)
  set(preload "--preload-file=${first}@/assets")
  foreach(font IN LISTS BB_WEB_FONTS)
    list(APPEND preload "--preload-file=${font}@${font}")
  endforeach()
  get_filename_component(cjk_dir "${BB_WEB_CJK_FONT}" DIRECTORY)
  list(APPEND preload "--preload-file=${fonts}/${BB_WEB_CJK_SUBSET}@${cjk_dir}/${BB_WEB_CJK_SUBSET}")
  target_link_options(${target} PRIVATE
    "--shell-file=${web}/shell.html" "--pre-js=${web}/pre.js" -lidbfs.js ${preload})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/shell.html" "${web}/pre.js" "${stamp}"
                                                            "${fonts}/${BB_WEB_CJK_SUBSET}")
  # The scripts the browser tests run, in the site's own folder (the page fetches only from there).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/tests/scripts" "${BB_WEB_SITE}/scripts"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/tests/web/scripts" "${BB_WEB_SITE}/scripts"
    COMMAND ${CMAKE_COMMAND} -E remove -f "${BB_WEB_SITE}/scripts/CMakeLists.txt" "${BB_WEB_SITE}/scripts/RunScript.cmake"
    COMMENT "Copying the test scripts into the site")
  # Last, on every build: the service worker's version covers the files fetched later too, which
  # change without a new link.
  add_custom_target(bb_web_site ALL
    COMMAND "${BB_WEB_SYSTEM_PYTHON}" "${CMAKE_SOURCE_DIR}/cmake/web/finish_site.py" --site "${BB_WEB_SITE}"
            --assets "${BB_ASSET_DIR}" --web "${web}"
    COMMENT "The manifest, the icons and the service worker"
    VERBATIM)
  add_dependencies(bb_web_site ${target} bb_web_files)
endfunction()
