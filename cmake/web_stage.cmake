# Stages what the web build preloads: the asset tree in its lightweight form
# and the settings file. Run as a script:
#   cmake -DTREE=<build>/assets -DSETTINGS=config/velmora.ini -DSTAGE=<dir> -DLIST=<file>
#         -DLINKS=<name inside the stage> -P web_stage.cmake
# The lightweight form:
# - a frame folder sprites/NAME that has a twin sprites/NAME_web is left
#   out (web builds read only the twin);
# - a .png picture with a .webp twin beside it is left out (every screen
#   tries the .webp first);
# - a file whose bytes equal an earlier one's is packed once: LINKS names
#   each copy beside the file it repeats (the intro's frames are the same
#   pictures for both languages), and the game links them at start.
# Only changed files are copied, files no longer wanted are removed, and
# LIST (one line per file: path, size, time) is rewritten only when it
# changes, so the packing step runs only then.
foreach(v TREE SETTINGS STAGE LIST LINKS)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "web_stage: ${v} is not set")
    endif()
endforeach()
if(NOT IS_DIRECTORY "${TREE}/sprites" OR NOT IS_DIRECTORY "${TREE}/ui")
    message(FATAL_ERROR "web_stage: no asset tree at ${TREE} (build the native game first: "
                        "cmake --build build --target assets velmora_sounds)")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${TREE}" "${TREE}/*")
file(GLOB sprite_dirs LIST_DIRECTORIES true RELATIVE "${TREE}/sprites" "${TREE}/sprites/*_web")
set(heavy "")
foreach(d ${sprite_dirs})
    string(REGEX REPLACE "_web$" "" base "${d}")
    list(APPEND heavy "sprites/${base}/")
endforeach()

set(lines "")
set(links "")
foreach(f ${files})
    set(skip FALSE)
    foreach(h ${heavy})
        string(FIND "${f}" "${h}" at)
        if(at EQUAL 0)
            set(skip TRUE)
            break()
        endif()
    endforeach()
    if(NOT skip AND f MATCHES "\\.png$")
        string(REGEX REPLACE "\\.png$" ".webp" twin "${f}")
        if(EXISTS "${TREE}/${twin}")
            set(skip TRUE)
        endif()
    endif()
    # The generator's own bookkeeping never ships.
    if(f MATCHES "(^|/)\\.")
        set(skip TRUE)
    endif()
    if(skip)
        continue()
    endif()
    file(SIZE "${TREE}/${f}" size)
    file(TIMESTAMP "${TREE}/${f}" when "%Y%m%d%H%M%S" UTC)
    string(APPEND lines "assets/${f} ${size} ${when}\n")
    file(SHA256 "${TREE}/${f}" digest)
    if(DEFINED "FIRST_${digest}")
        string(APPEND links "assets/${f} ${FIRST_${digest}}\n")
        continue()
    endif()
    set("FIRST_${digest}" "assets/${f}")
    set("KEEP_assets/${f}" 1)
    get_filename_component(dir "${STAGE}/assets/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${TREE}/${f}" "${STAGE}/assets/${f}" ONLY_IF_DIFFERENT)
endforeach()
# Rewritten only when it changes, like the list.
set(old_links "")
if(EXISTS "${STAGE}/${LINKS}")
    file(READ "${STAGE}/${LINKS}" old_links)
endif()
if(NOT old_links STREQUAL links)
    file(WRITE "${STAGE}/${LINKS}" "${links}")
endif()
set("KEEP_${LINKS}" 1)
string(APPEND lines "${links}")
file(COPY_FILE "${SETTINGS}" "${STAGE}/velmora.ini" ONLY_IF_DIFFERENT)
set(KEEP_velmora.ini 1)
file(SIZE "${SETTINGS}" size)
file(TIMESTAMP "${SETTINGS}" when "%Y%m%d%H%M%S" UTC)
string(APPEND lines "velmora.ini ${size} ${when}\n")

# Files a former run staged that are no longer wanted.
file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
foreach(f ${staged})
    if(NOT DEFINED "KEEP_${f}")
        file(REMOVE "${STAGE}/${f}")
    endif()
endforeach()

set(old "")
if(EXISTS "${LIST}")
    file(READ "${LIST}" old)
endif()
if(NOT old STREQUAL lines)
    file(WRITE "${LIST}" "${lines}")
endif()
