# The generator sizes its pool from the cores it may use: pinned to two CPUs
# it must run two workers, however many the machine has.
#   GEN  the assetgen program; SRC the source tree; FONTS the font folder; WORK a scratch folder
find_program(TASKSET taskset REQUIRED)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${TASKSET} -c 0,1 ${GEN} --source ${SRC} --out ${WORK} --fonts ${FONTS} --only no-such-output
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "assetgen failed (${rc}): ${out}${err}")
endif()
if(NOT out MATCHES " on 2 threads")
    message(FATAL_ERROR "pinned to two CPUs, assetgen did not run two workers: ${out}")
endif()
