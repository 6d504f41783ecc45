# Installs the build into a fresh temporary prefix, checks that the programs, the asset tree, the
# desktop entry and the icons are where a desktop expects them, and runs the installed app
# off-screen through a script, checking from its log that it read the installed assets.
# Arguments: -DBUILD_DIR=... -DWORK=... -DSCRIPT=...
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
include(GNUInstallDirs)
set(share "${prefix}/${CMAKE_INSTALL_DATADIR}")
foreach(f "${CMAKE_INSTALL_BINDIR}/bubblebloom" "${CMAKE_INSTALL_BINDIR}/bubblebloom-records"
          "${CMAKE_INSTALL_DATADIR}/bubblebloom/Screens/05.Avatar.json"
          "${CMAKE_INSTALL_DATADIR}/bubblebloom/Texts/Languages.json"
          "${CMAKE_INSTALL_DATADIR}/applications/bubblebloom.desktop"
          "${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps/bubblebloom.png"
          "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/bubblebloom.png"
          "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps/bubblebloom.png")
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
if(EXISTS "${share}/bubblebloom/Desktop")
  message(FATAL_ERROR "the icons' sources were installed into the asset tree")
endif()
file(READ "${share}/applications/bubblebloom.desktop" entry)
foreach(key "Type=Application" "Exec=bubblebloom" "Icon=bubblebloom")
  string(FIND "${entry}" "${key}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${key}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK}/shots")
execute_process(COMMAND "${prefix}/${CMAKE_INSTALL_BINDIR}/bubblebloom" --headless --size 720x1280
                        --script "${SCRIPT}" --data "${WORK}/data" --log "${WORK}/run.log"
                WORKING_DIRECTORY "${WORK}/shots" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed app failed its script (${rc})")
endif()
file(READ "${WORK}/run.log" log)
file(REAL_PATH "${share}/bubblebloom" installed)
string(FIND "${log}" "assets ${installed}" at)
if(at LESS 0)
  message(FATAL_ERROR "the installed app did not read ${installed}:\n${log}")
endif()
file(REMOVE_RECURSE "${WORK}")
