# Run at install time on the installed asset tree (DIR): the generator
# shares one file between identical frames (the intro's held stills) with
# hard links, which an install copies apart; here every copy after the first
# becomes a relative symbolic link to it again, so the installed game and its
# package are as small as the build's tree.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${DIR}/*")
list(SORT files)
set(linked 0)
foreach(f ${files})
    if(IS_SYMLINK "${f}")
        continue()
    endif()
    file(SHA256 "${f}" sum)
    if(DEFINED first_${sum})
        get_filename_component(dir "${f}" DIRECTORY)
        file(RELATIVE_PATH target "${dir}" "${first_${sum}}")
        file(REMOVE "${f}")
        file(CREATE_LINK "${target}" "${f}" SYMBOLIC)
        math(EXPR linked "${linked} + 1")
    else()
        set(first_${sum} "${f}")
    endif()
endforeach()
message(STATUS "Installed asset tree: ${linked} identical files linked to their first copy")
