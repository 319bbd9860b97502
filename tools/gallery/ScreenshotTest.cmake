# Runs the gallery headless and has it check its own screenshots. First page: the design size,
# and enough distinct colours that something was really drawn. Screen rules page, scripted: the
# anchored page fills its list (its green rows show inside the list's box), the price is black,
# then red, then black again, and the missing picture is a shown placeholder.
get_filename_component(dir ${OUT} DIRECTORY)
set(rules ${dir}/gallery-rules)
file(REMOVE ${OUT} ${rules}-black1.png ${rules}-red.png ${rules}-black2.png)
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

file(WRITE ${rules}.txt
  "expect 100/12/13/24/text=第 1 位客户\n"
  "expect-not 100/12/13/21   # the fourth row lies below the list's edge\n"
  "expect 100/frame=gallery/no_such_picture.png\n"
  "wait 0.5\n"
  "screenshot ${rules}-black1.png\n"
  "wait 0.75\n"
  "screenshot ${rules}-red.png\n"
  "wait 0.5\n"
  "screenshot ${rules}-black2.png\n")
execute_process(
  COMMAND ${GALLERY} --headless --page 11 --seed 1 --play ${rules}.txt --data-dir ${DATA_DIR}
  RESULT_VARIABLE rules_rc)
if(NOT rules_rc EQUAL 0)
  message(FATAL_ERROR "engine-gallery screen rules run failed: ${rules_rc}")
endif()
set(rows --colour 20,645,600,330,78C88C,50000)
foreach(shot black1:0,0 red:500,-1 black2:0,0)
  string(REPLACE ":" ";" parts ${shot})
  list(GET parts 0 name)
  list(GET parts 1 bounds)
  execute_process(COMMAND ${GALLERY} --check-screenshot ${rules}-${name}.png ${rows}
                          --colour 370,490,160,75,FF0000,${bounds}
                  RESULT_VARIABLE shot_rc)
  if(NOT shot_rc EQUAL 0)
    message(FATAL_ERROR "screen rules screenshot ${name} failed its check: ${shot_rc}")
  endif()
endforeach()
