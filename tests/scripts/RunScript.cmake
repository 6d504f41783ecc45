# Runs one script with a fresh data folder; the screenshots stay in OUT for a look.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
execute_process(
  COMMAND ${BIN} --headless --size 540x960 --script ${SCRIPT} --data ${OUT}/data --log ${OUT}/events.log
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed (exit ${rc})")
endif()

# A script may come with a list of record checks (NAME.records beside it): each line names a
# record file in the data folder and a text that the records tool's reading of it must hold.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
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
