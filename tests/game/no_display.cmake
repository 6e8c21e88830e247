# A window start on a machine with no display and no sound card: one clear
# line on standard error, nothing on standard output, a non-zero status.
#   GAME  the velmora program;  WORK  a scratch data directory
foreach(var DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER SDL_AUDIODRIVER XDG_RUNTIME_DIR)
    unset(ENV{${var}})
endforeach()
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GAME} --data-dir ${WORK} --exit-after 1
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
string(STRIP "${err}" err)
if(rc EQUAL 0)
    message(FATAL_ERROR "without a display the game exited 0:\n${out}${err}")
endif()
if(NOT out STREQUAL "" OR err MATCHES "\n" OR NOT err MATCHES "^velmora: cannot open a window \\(no display found")
    message(FATAL_ERROR "without a display the game should say so in one line, not:\n[stdout]\n${out}\n[stderr]\n${err}")
endif()
