# Runs one script with a fresh data folder; the screenshots stay in OUT for a look. A first line
# "#! OPTIONS" gives the app more options (the device or build played).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)

# A script may start from saved records (NAME.setup beside it): each line names a record as JSON,
# relative to the script's folder, and the file in the data folder that the records tool writes.
if(EXISTS ${dir}/${name}.setup)
  file(STRINGS ${dir}/${name}.setup records)
  foreach(record ${records})
    string(REGEX MATCH "^([^ ]+) (.*)$" _ "${record}")
    get_filename_component(target_dir ${OUT}/data/${CMAKE_MATCH_2} DIRECTORY)
    file(MAKE_DIRECTORY ${target_dir})
    execute_process(COMMAND ${RECORDS} encode ${dir}/${CMAKE_MATCH_1} ${OUT}/data/${CMAKE_MATCH_2} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the records tool cannot write ${CMAKE_MATCH_2} from ${CMAKE_MATCH_1} (exit ${rc})")
    endif()
  endforeach()
endif()

file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(options "")
if(first MATCHES "^#! (.*)$")
  separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
execute_process(
  COMMAND ${BIN} --headless --size 540x960 ${options} --script ${SCRIPT} --data ${OUT}/data --log ${OUT}/events.log
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed (exit ${rc})")
endif()

# A script may come with a list of record checks (NAME.records beside it): each line names a
# record file in the data folder and a text that the records tool's reading of it must hold.
if(EXISTS ${dir}/${name}.records)
  file(STRINGS ${dir}/${name}.records checks)
  foreach(check ${checks})
    string(REGEX MATCH "^([^ ]+) (.*)$" _ "${check}")
    set(file ${CMAKE_MATCH_1})
    set(expected "${CMAKE_MATCH_2}")
    execute_process(COMMAND ${RECORDS} decode ${OUT}/data/${file}
                    OUTPUT_VARIABLE decoded RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the records tool cannot read ${file} (exit ${rc})")
    endif()
    string(FIND "${decoded}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${file} does not hold ${expected}:\n${decoded}")
    endif()
  endforeach()
endif()

# A script may come with a list of outcomes (NAME.expect beside it): "log REGEX" lines that some
# line of the event log must match, and "file GLOB" lines that exactly one file of the data folder
# must match.
if(EXISTS ${dir}/${name}.expect)
  file(STRINGS ${OUT}/events.log events)
  file(STRINGS ${dir}/${name}.expect checks)
  foreach(check ${checks})
    if(check MATCHES "^log (.*)$")
      set(pattern "${CMAKE_MATCH_1}")
      set(found FALSE)
      foreach(event ${events})
        if(event MATCHES "${pattern}")
          set(found TRUE)
        endif()
      endforeach()
      if(NOT found)
        message(FATAL_ERROR "no line of the event log matches ${pattern}")
      endif()
    elseif(check MATCHES "^file (.*)$")
      file(GLOB matched ${OUT}/data/${CMAKE_MATCH_1})
      list(LENGTH matched count)
      if(NOT count EQUAL 1)
        message(FATAL_ERROR "${count} files match ${CMAKE_MATCH_1}, not one")
      endif()
    endif()
  endforeach()
endif()
