# Runs one script (a velmora-sim scenario or a UI script for the game) in a
# fresh data directory, which is also its working directory, and compares its
# standard output with the .out file beside it. A script that is meant to stop
# with an error says so in a comment line "# exit: N".
#   RUNNER  the command before the script's path, its words joined by "|"
#   SCRIPT  the script;  WORK  the fresh data directory
#   ANY_OUTPUT  set: only the exit status counts (the script run at another
#               window size, where positions in its output differ)
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected_file ${dir}/${name}.out)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(expected_exit 0)
file(STRINGS ${SCRIPT} exit_lines REGEX "^# exit: [0-9]+")
if(exit_lines)
    list(GET exit_lines 0 line)
    string(REGEX REPLACE "^# exit: ([0-9]+).*" "\\1" expected_exit "${line}")
endif()

string(REPLACE "|" ";" runner "${RUNNER}")
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${runner} ${SCRIPT}
    WORKING_DIRECTORY ${WORK}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 300)
file(WRITE ${WORK}/actual.out "${out}")

if(NOT rc STREQUAL expected_exit)
    message(FATAL_ERROR "${name}: exit status ${rc}, expected ${expected_exit}\n${err}")
endif()
if(ANY_OUTPUT)
    return()
endif()
if(NOT EXISTS ${expected_file})
    message(FATAL_ERROR "${name}: no expected output ${expected_file}; actual output is in ${WORK}/actual.out")
endif()
file(READ ${expected_file} expected)
if(NOT out STREQUAL expected)
    execute_process(COMMAND diff -u ${expected_file} ${WORK}/actual.out OUTPUT_VARIABLE d)
    message(FATAL_ERROR "${name}: output differs from ${name}.out\n${d}\n${err}")
endif()
