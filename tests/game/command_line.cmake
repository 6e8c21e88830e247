# The command line as a new user meets it: --version prints the version,
# --help gives every option a line of its own that says what it does, and a
# command line that cannot run names what is wrong and exits with 2, before
# any window or sound is tried.
#   GAME  the velmora program;  VERSION  the project's version
foreach(var DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER)
    unset(ENV{${var}})
endforeach()

function(run expect_rc expect_out expect_err)
    execute_process(COMMAND ${GAME} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 30)
    if(NOT rc EQUAL expect_rc OR NOT out MATCHES "${expect_out}" OR NOT err MATCHES "${expect_err}")
        message(SEND_ERROR "velmora ${ARGN}: status ${rc} (wanted ${expect_rc})\n[stdout]\n${out}\n[stderr]\n${err}")
    endif()
    set(last_out "${out}" PARENT_SCOPE)
    set(last_err "${err}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." version_re "${VERSION}")
run(0 "^velmora ${version_re}\n$" "^$" --version)
# --version wins wherever it stands, even after an option it would refuse.
run(0 "^velmora ${version_re}\n$" "^$" --headless --version)

# Every option the program takes, each on one line of --help with words
# after it (its value's name may stand between).
run(0 "^usage: velmora" "^$" --help)
set(help "${last_out}")
foreach(option --headless --script --data-dir --assets --software --gallery --still --size --exit-after --frame-check --version --help)
    if(NOT help MATCHES "\n  ${option}( [A-Z][A-Z ]*)?  +[a-z][^\n]+\n")
        message(SEND_ERROR "--help has no line saying what ${option} does:\n${help}")
    endif()
endforeach()

# Cannot run: status 2, nothing on stdout, the culprit named on stderr.
set(bad_cases
    "--frobnicate|unknown option '--frobnicate'"
    "-x|unknown option '-x'"
    "stray|unexpected argument 'stray'"
    "--size 800|option '--size' needs a width and a height"
    "--size wide tall|option '--size' needs a width and a height"
    "--exit-after soon|option '--exit-after' needs a whole number"
    "--script|option '--script' needs a value"
    "--headless --data-dir|option '--data-dir' needs a value")
foreach(case ${bad_cases})
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} args)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${case}" ${bar} -1 why)
    separate_arguments(args UNIX_COMMAND "${args}")
    run(2 "^$" "^velmora: ${why}[^\n]*\nTry 'velmora --help'" ${args})
endforeach()
