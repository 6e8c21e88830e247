# The asset path header's generator on small manifests: the names it gives,
# and the manifests it refuses (two paths one name, a file named like the
# folder beside it), each with the path at fault.
#   cmake -DSRC=<repo> -DWORK=<dir> -P tests/engine/asset_paths_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")

function(generate name text result_var output_var)
    file(WRITE "${WORK}/${name}.txt" "${text}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK}/${name}.txt -DOUT=${WORK}/${name}.h
                            -P ${SRC}/cmake/asset_paths.cmake
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result_var} "${rc}" PARENT_SCOPE)
    set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

# Names: a PNG by its name, other files by name and kind, every folder (and
# each above it) a namespace with its own path; optional entries and folders
# of frames named like the rest; a path listed twice is one constant.
generate(names [=[
# a comment
file assets/ui/btn_play.png
file assets/ui/btn_play.json
file assets/ui/btn_play.json
file assets/audio/sfx/ui/ui-click.mp3
optional assets/sprites/characters/husky
frames assets/sprites/clips/beagle_eat/ 12
]=] rc out)
if(NOT rc EQUAL 0)
    string(APPEND failures "a good manifest was refused: ${out}\n")
else()
    file(READ "${WORK}/names.h" header)
    foreach(line
            "namespace velmora::asset {\ninline constexpr char dir[] = \"assets/\";"
            "namespace velmora::asset::ui {\ninline constexpr char dir[] = \"assets/ui/\";"
            "inline constexpr char btn_play[] = \"assets/ui/btn_play.png\";"
            "inline constexpr char btn_play_json[] = \"assets/ui/btn_play.json\";"
            "namespace velmora::asset::audio::sfx {\ninline constexpr char dir[] = \"assets/audio/sfx/\";"
            "inline constexpr char ui_click_mp3[] = \"assets/audio/sfx/ui/ui-click.mp3\";"
            "inline constexpr char husky[] = \"assets/sprites/characters/husky\";"
            "namespace velmora::asset::sprites::clips::beagle_eat {\ninline constexpr char dir[] = \"assets/sprites/clips/beagle_eat/\";")
        string(FIND "${header}" "${line}" at)
        if(at EQUAL -1)
            string(APPEND failures "the header lacks: ${line}\n")
        endif()
    endforeach()
    string(REGEX MATCHALL "btn_play_json\\[\\]" twice "${header}")
    list(LENGTH twice n)
    if(NOT n EQUAL 1)
        string(APPEND failures "a path listed twice gave ${n} constants\n")
    endif()
endif()

# Refusals, each naming what is at fault; a refused manifest leaves no header.
set(refusals
    "two paths, one name|file assets/ui/a-b.png\nfile assets/ui/a_b.png\n|assets/ui/a_b.png and assets/ui/a-b.png both give a_b"
    "a file named like a folder|file assets/ui/walk.png\npngs assets/ui/walk/\n|assets/ui/walk.png is named like the folder"
    "a name that is not one|file assets/ui/2x.png\n|assets/ui/2x.png gives no usable name"
    "an entry of no kind|picture assets/ui/a.png\n|an entry this script cannot read")
set(i 0)
foreach(r IN LISTS refusals)
    string(REPLACE "|" ";" parts "${r}")
    list(GET parts 0 what)
    list(GET parts 1 text)
    list(GET parts 2 why)
    string(REPLACE "\\n" "\n" text "${text}")
    math(EXPR i "${i} + 1")
    generate(refused${i} "${text}" rc out)
    string(REPLACE "\n" " " flat "${out}")
    string(REGEX REPLACE "  +" " " flat "${flat}")
    if(rc EQUAL 0)
        string(APPEND failures "${what}: the manifest was taken\n")
    elseif(NOT flat MATCHES "${why}")
        string(APPEND failures "${what}: refused without saying '${why}': ${out}\n")
    elseif(EXISTS "${WORK}/refused${i}.h")
        string(APPEND failures "${what}: a header was written anyway\n")
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "asset paths: names and refusals as expected")
