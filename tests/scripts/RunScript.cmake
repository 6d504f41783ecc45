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
