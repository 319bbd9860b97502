# Runs the gallery headless for three seconds, then has it check its own screenshot: the design
# size, and enough distinct colours that something was really drawn.
file(REMOVE ${OUT})
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(
  COMMAND ${GALLERY} --headless --seconds 3 --screenshot ${OUT} --data-dir ${DATA_DIR}
  RESULT_VARIABLE run_rc)
if(NOT run_rc EQUAL 0)
  message(FATAL_ERROR "engine-gallery headless run failed: ${run_rc}")
endif()
execute_process(COMMAND ${GALLERY} --check-screenshot ${OUT} RESULT_VARIABLE check_rc)
if(NOT check_rc EQUAL 0)
  message(FATAL_ERROR "screenshot check failed: ${check_rc}")
endif()
